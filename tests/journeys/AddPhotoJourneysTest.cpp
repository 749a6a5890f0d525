// A new user adds five pictures from disk under a new tag "Trip" through
// My Album's Add, reads the summary and finds the photos under the tag.

#include "DataSet.h"
#include "FbDatabase.h"
#include "JebNavBar.h"
#include "JebRibbonStatusBar.h"
#include "JourneyHarness.h"
#include "JovMyPhotos.h"
#include "KibDataAddPhoto.h"
#include "KibDataPhotoTag.h"
#include "KibDataStore.h"
#include "KibFormMain.h"
#include "KibFrameMyPhoto.h"
#include "KibWizardAddPhoto.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

using namespace journey;

namespace {

// Looks the pane up afresh on each call and gives null while there is no My Photos module, which
// is why the tests show the My Album tab first and then check the result.
TframMyPhoto* AddPhotoPane() {
    return JovMyPhotos() ? JovMyPhotos()->DataPane() : nullptr;
}

// Writes "trip 1.jpg" to "trip 5.jpg" into an existing folder. Each has its own colour and a width
// from 320 to 324, so no two files have the same content.
QStringList TripPictures(const QString& folder) {
    QStringList paths;
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
    for (int i = 0; i < 5; ++i) {
        QImage image(320 + i, 240, QImage::Format_RGB32);
        image.fill(colours[i]);
        const QString path = QDir(folder).filePath(QStringLiteral("trip %1.jpg").arg(i + 1));
        EXPECT_TRUE(image.save(path, "JPG"));
        paths << path;
    }
    return paths;
}

}  // namespace

TEST(AddPhotoJourneys, ANewUserAddsFivePicturesUnderANewTagAndFindsThemThere) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    // The folder and its files vanish when this object is destroyed, so it has to outlive the
    // wizard's import.
    QTemporaryDir files;
    const QStringList pictures = TripPictures(files.path());
    // The chooser takes the place of the file dialog. It holds a reference to the local list, so
    // it is reset once the wizard has closed and before the list goes out of scope.
    TfrmKibWizardAddPhoto::SetPictureChooser([&](QWidget*) { return pictures; });
    // The store may already hold photos, so the later checks compare with this count and not with
    // a fixed number.
    const QString before = StoreScalar(QStringLiteral("select count(*) from JEB_VKD_PHOTO"));
    ASSERT_TRUE(ShowRibbonTab(QStringLiteral("My Album")));
    ASSERT_NE(AddPhotoPane(), nullptr);
    ASSERT_TRUE(AddPhotoPane()->acNewPhoto->isEnabled());
    ClearMessages();

    bool summaryShown = false;
    // The answer is set up before the command is triggered, because the wizard runs inside that
    // trigger: the next lines after it already expect the handler to have finished.
    TModalAnswer wizard(Named(QStringLiteral("frmKibWizardAddPhoto")), [&](QWidget& window) {
        auto& w = static_cast<TfrmKibWizardAddPhoto&>(window);
        Shot(QStringLiteral("addphoto-source"), &w);
        w.acNext()->trigger();
        Click(w.btnBrowse);
        EXPECT_EQ(w.Data().cdsSelectedPhoto.RecordCount(), 5);
        Shot(QStringLiteral("addphoto-list"), &w);
        w.acNext()->trigger();
        Shot(QStringLiteral("addphoto-storage"), &w);
        w.acNext()->trigger();
        // A second answer nested in the first: the click on btnAddTag opens the name dialog, and
        // this handler has to be waiting by then.
        TModalAnswer name(Named(QStringLiteral("frmKibDlgRename")), [](QWidget& dialog) {
            Type(Find<QLineEdit>(QStringLiteral("cxedNewName"), &dialog), QStringLiteral("Trip"));
            Click(Find<QPushButton>(QStringLiteral("btnOk"), &dialog));
        });
        Click(w.btnAddTag);
        EXPECT_TRUE(name.Answered());
        Shot(QStringLiteral("addphoto-tags"), &w);
        w.acNext()->trigger();
        // The preceding Next starts the import. The wizard is cancelled only after the data is no
        // longer busy, or after 60 seconds; the outcome is kept in a variable because a failed
        // ASSERT inside a lambda would leave the lambda and not the test.
        summaryShown = WaitFor([&] { return !w.Data().IsBusy(); }, std::chrono::seconds(60));
        Shot(QStringLiteral("addphoto-progress"), &w);
        w.acCancel()->trigger();
    });
    AddPhotoPane()->acNewPhoto->trigger();
    TfrmKibWizardAddPhoto::SetPictureChooser({});
    ASSERT_TRUE(wizard.Answered());
    ASSERT_TRUE(summaryShown);
    EXPECT_TRUE(MessagesShown().contains(QStringLiteral("5 photos have been successfully added.")))
        << MessagesShown().join(u'|').toStdString();
    EXPECT_EQ(StoreScalar(QStringLiteral("select count(*) from JEB_VKD_PHOTO")).toInt(),
              before.toInt() + 5);
    EXPECT_EQ(StoreScalar(QStringLiteral("select count(*) from JEB_VKD_PHOTO_TAG where "
                                         "CVKDPT_TAG_NAME = 'Trip'")),
              "5");

    // The tag view lists the tag and its five cards.
    auto* main = dynamic_cast<TfrmKibMain*>(MainWindow());
    ASSERT_NE(main, nullptr);
    TJebNavBar* bar = main->NavBar(kModulePhoto);
    // The group is found by its tag and not by position, so the order of the groups in the bar
    // does not matter.
    bar->SetActiveGroup(bar->GroupIndexByTag(0));
    // The static_cast checks nothing, so kind 2 has to remain the tag view's controller; the null
    // check catches only a missing view.
    auto* tags = static_cast<TJovPhotoTagViewController*>(JovMyPhotos()->ViewOfKind(2));
    ASSERT_NE(tags, nullptr);
    ASSERT_TRUE(tags->Active());
    tags->FocusTag(QStringLiteral("Trip"), 15);
    // The cards may arrive some time after the tag is focused, so view and row count are polled
    // together for up to 20 seconds.
    EXPECT_TRUE(WaitFor(
        [] {
            return AddPhotoPane()->ShownView() == 0 &&
                   AddPhotoPane()->Cards()->model()->rowCount() == 5;
        },
        std::chrono::seconds(20)));
    Shot(QStringLiteral("addphoto-trip"), MainWindow());

    // The other photo journeys of this process count the store's photos.
    RunStoreWrite([](TFbQuery& q) {
        // The photos are found through their tag rows, so the statement needs those rows to be
        // still in place when it runs.
        q.SetSQL(
            QStringLiteral("delete from JEB_VKD_PHOTO where CVKDP_ID in (select "
                           "CVKDPT_CVKDP_ID from JEB_VKD_PHOTO_TAG where CVKDPT_TAG_NAME = "
                           "'Trip')"));
        q.Execute();
    });
    EXPECT_EQ(StoreScalar(QStringLiteral("select count(*) from JEB_VKD_PHOTO")), before);
}

// A user adds a folder of pictures (its sub-folder left out), with a file in
// it that is no picture: the summary names that file and why. Under the tag
// the cards and the total follow a rename and a delete at once.
TEST(AddPhotoJourneys, AFolderOfPicturesIsAddedAndTheCardsFollowARenameAndADelete) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    QTemporaryDir files;
    const QStringList pictures = TripPictures(files.path());
    // Together with the five pictures this makes six files at the top level. It has a picture's
    // extension but plain text inside, so only reading it can show that it is no picture.
    QFile broken(QDir(files.path()).filePath(QStringLiteral("broken.jpg")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    // The picture in this sub-folder is valid, so if it turned up in the list the count below
    // would be 7 and not 6.
    ASSERT_TRUE(QDir(files.path()).mkdir(QStringLiteral("later")));
    QImage later(50, 50, QImage::Format_RGB32);
    later.fill(Qt::magenta);
    ASSERT_TRUE(later.save(QDir(files.path()).filePath(QStringLiteral("later/skip.png"))));
    TfrmKibWizardAddPhoto::SetFolderChooser([&](QWidget*) { return files.path(); });
    const int before = StoreScalar(QStringLiteral("select count(*) from JEB_VKD_PHOTO")).toInt();
    ASSERT_TRUE(ShowRibbonTab(QStringLiteral("My Album")));
    ASSERT_NE(AddPhotoPane(), nullptr);
    ClearMessages();

    TModalAnswer wizard(Named(QStringLiteral("frmKibWizardAddPhoto")), [&](QWidget& window) {
        auto& w = static_cast<TfrmKibWizardAddPhoto&>(window);
        w.acNext()->trigger();
        ASSERT_TRUE(w.btnBrowseFolder->isVisible());
        EXPECT_FALSE(w.cxchkSubFolders->isChecked());
        Click(w.btnBrowseFolder);
        // The unreadable file is listed along with the five pictures: 5 + 1 = 6. It is turned down
        // only during the import, which is what the summary reports.
        EXPECT_EQ(w.Data().cdsSelectedPhoto.RecordCount(), 6);
        Shot(QStringLiteral("addfolder-list"), &w);
        // Two steps without a stop: from the list to the storage page, and from there to the tags
        // page with btnAddTag.
        w.acNext()->trigger();
        w.acNext()->trigger();
        TModalAnswer name(Named(QStringLiteral("frmKibDlgRename")), [](QWidget& dialog) {
            Type(Find<QLineEdit>(QStringLiteral("cxedNewName"), &dialog), QStringLiteral("Folder"));
            Click(Find<QPushButton>(QStringLiteral("btnOk"), &dialog));
        });
        Click(w.btnAddTag);
        w.acNext()->trigger();
        EXPECT_TRUE(WaitFor([&] { return !w.Data().IsBusy(); }, std::chrono::seconds(60)));
        Shot(QStringLiteral("addfolder-progress"), &w);
        w.acCancel()->trigger();
    });
    AddPhotoPane()->acNewPhoto->trigger();
    TfrmKibWizardAddPhoto::SetFolderChooser({});
    ASSERT_TRUE(wizard.Answered());
    // The last message is the summary. With no message at all the index is -1, for which value()
    // gives an empty string, so the checks below fail without reading outside the list.
    const QString summary = MessagesShown().value(MessagesShown().size() - 1);
    EXPECT_TRUE(summary.startsWith(QStringLiteral("5 photos have been successfully added.\r\n1 "
                                                  "photos failed to be added.")))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(QDir(files.path()).filePath(QStringLiteral("broken.jpg")) +
                                 QStringLiteral(": The file is not a picture that can be read.")))
        << summary.toStdString();
    EXPECT_EQ(StoreScalar(QStringLiteral("select count(*) from JEB_VKD_PHOTO")).toInt(),
              before + 5);

    auto* main = dynamic_cast<TfrmKibMain*>(MainWindow());
    ASSERT_NE(main, nullptr);
    TJebNavBar* bar = main->NavBar(kModulePhoto);
    bar->SetActiveGroup(bar->GroupIndexByTag(0));
    auto* tags = static_cast<TJovPhotoTagViewController*>(JovMyPhotos()->ViewOfKind(2));
    ASSERT_NE(tags, nullptr);
    tags->FocusTag(QStringLiteral("Folder"), 15);
    TframMyPhoto* pane = AddPhotoPane();
    ASSERT_TRUE(WaitFor([&] { return pane->Cards()->model()->rowCount() == 5; },
                        std::chrono::seconds(20)));
    // Reads the panel anew on each call, so the same lambda serves before and after the delete.
    const auto total = [main] {
        return main->StatusBar()->Item(QStringLiteral("dxribsbMainPanel0"))->text();
    };
    EXPECT_EQ(total(), "Total: 5");

    // A rename in the store's photo list shows on its card at once.
    const QModelIndex first = pane->Cards()->model()->index(0, 0);
    // This role of the card carries the photo's id, the same value that CVKDP_ID holds, which ties
    // the card to its record in the photo list.
    const int32_t renamed = first.data(Qt::UserRole + 1).toInt();
    TClientDataSet& photos = pane->Photos();
    ASSERT_TRUE(photos.Locate(QStringLiteral("CVKDP_ID"), renamed));
    photos.Edit();
    photos.SetFieldValue(QStringLiteral("CVKDP_DESCRIPTION"), QStringLiteral("Harbour at dusk"));
    // The edit takes effect with Post. The next line reads the card without waiting, so the card
    // has to be updated within this call.
    photos.Post();
    EXPECT_EQ(pane->Cards()->model()->index(0, 0).data().toString(), "Harbour at dusk");

    // The delete question names the photo; after it the total is one less.
    Shot(QStringLiteral("addfolder-cards"), MainWindow());
    // The delete command works on the selection, so the renamed photo has to be selected before it
    // runs.
    pane->SelectPhotos({renamed});
    QString question;
    TModalAnswer remove(Named(QStringLiteral("frmKibDlgDeletePhotoConfirmation")),
                        [&](QWidget& dialog) {
                            // The text is copied before btnYes is clicked, while the dialog and
                            // its label still exist, and is compared after the dialog has been
                            // answered.
                            question = Find<QLabel>(QStringLiteral("lblMessage"), &dialog)->text();
                            Shot(QStringLiteral("addfolder-delete"), &dialog);
                            Click(Find<QPushButton>(QStringLiteral("btnYes"), &dialog));
                        });
    ASSERT_TRUE(RunCommand(QStringLiteral("dxblbDeletePhoto"), MainWindow()));
    ASSERT_TRUE(WaitFor([&] { return remove.Answered(); }));
    EXPECT_EQ(question, "Do you want to delete \"Harbour at dusk\"?");
    // One of the five cards goes, leaving 4, and the total in the status bar has to agree with it.
    EXPECT_TRUE(WaitFor([&] { return pane->Cards()->model()->rowCount() == 4; }));
    EXPECT_EQ(total(), "Total: 4");
    Shot(QStringLiteral("addfolder-deleted"), MainWindow());
    // Removes the photos still under the tag, so that later tests on the same store do not count
    // them.
    RunStoreWrite([](TFbQuery& q) {
        q.SetSQL(
            QStringLiteral("delete from JEB_VKD_PHOTO where CVKDP_ID in (select "
                           "CVKDPT_CVKDP_ID from JEB_VKD_PHOTO_TAG where CVKDPT_TAG_NAME = "
                           "'Folder')"));
        q.Execute();
    });
}
