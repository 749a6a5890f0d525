// A new user adds five pictures from disk under a new tag "Trip" through
// My Album's Add, reads the summary and finds the photos under the tag.

#include "DataSet.h"
#include "FbDatabase.h"
#include "JebNavBar.h"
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
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

using namespace journey;

namespace {

TframMyPhoto* AddPhotoPane() {
    return JovMyPhotos() ? JovMyPhotos()->DataPane() : nullptr;
}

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
    QTemporaryDir files;
    const QStringList pictures = TripPictures(files.path());
    TfrmKibWizardAddPhoto::SetPictureChooser([&](QWidget*) { return pictures; });
    const QString before = StoreScalar(QStringLiteral("select count(*) from JEB_VKD_PHOTO"));
    ASSERT_TRUE(ShowRibbonTab(QStringLiteral("My Album")));
    ASSERT_NE(AddPhotoPane(), nullptr);
    ASSERT_TRUE(AddPhotoPane()->acNewPhoto->isEnabled());
    ClearMessages();

    bool summaryShown = false;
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
        TModalAnswer name(Named(QStringLiteral("frmKibDlgRename")), [](QWidget& dialog) {
            Type(Find<QLineEdit>(QStringLiteral("cxedNewName"), &dialog), QStringLiteral("Trip"));
            Click(Find<QPushButton>(QStringLiteral("btnOk"), &dialog));
        });
        Click(w.btnAddTag);
        EXPECT_TRUE(name.Answered());
        Shot(QStringLiteral("addphoto-tags"), &w);
        w.acNext()->trigger();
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
    bar->SetActiveGroup(bar->GroupIndexByTag(0));
    auto* tags = static_cast<TJovPhotoTagViewController*>(JovMyPhotos()->ViewOfKind(2));
    ASSERT_NE(tags, nullptr);
    ASSERT_TRUE(tags->Active());
    tags->FocusTag(QStringLiteral("Trip"), 15);
    EXPECT_TRUE(WaitFor(
        [] {
            return AddPhotoPane()->ShownView() == 0 &&
                   AddPhotoPane()->Cards()->model()->rowCount() == 5;
        },
        std::chrono::seconds(20)));
    Shot(QStringLiteral("addphoto-trip"), MainWindow());

    // The other photo journeys of this process count the store's photos.
    RunStoreWrite([](TFbQuery& q) {
        q.SetSQL(
            QStringLiteral("delete from JEB_VKD_PHOTO where CVKDP_ID in (select "
                           "CVKDPT_CVKDP_ID from JEB_VKD_PHOTO_TAG where CVKDPT_TAG_NAME = "
                           "'Trip')"));
        q.Execute();
    });
    EXPECT_EQ(StoreScalar(QStringLiteral("select count(*) from JEB_VKD_PHOTO")), before);
}
