// A user browses My Album over a store holding photos: a tag, a card opened,
// renamed and saved, the next photo, turned clockwise, an effect, and Share
// without a web album (the question); then the delete question.

#include "DataSet.h"
#include "JebNavBar.h"
#include "JourneyHarness.h"
#include "JovMyPhotos.h"
#include "KibDataPhotoAlbum.h"
#include "KibDataPhotoTag.h"
#include "KibFormMain.h"
#include "KibFormPhotoEditor.h"
#include "KibFrameMyPhoto.h"
#include "KibLibDlg.h"
#include "LannixPhotoIntf.h"
#include "PhotoStore.h"
#include "VeyPhotoEditorIntf.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTemporaryDir>

using namespace journey;

namespace {

// Null while the photo module does not exist. The journey asserts it once after opening My Album
// and dereferences it freely from then on.
TframMyPhoto* PhotoPane() {
    return JovMyPhotos() ? JovMyPhotos()->DataPane() : nullptr;
}

// Saves the picture as the editor shows it now and reads that file back, so turns and effects are
// checked on real pixels. If saving fails, the test goes on with a null image, whose size is 0 x
// 0.
QImage Shown(TfrmKibPhotoEditor& window) {
    QString file;
    EXPECT_TRUE(window.View()->SavePicture(window.ViewerFolder(), QString(), file, QString()));
    return QImage(file);
}

}  // namespace

TEST(PhotoJourneys, ANewUserBrowsesATagEditsAPhotoTurnsItAppliesAnEffectAndAsksToShare) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    QTemporaryDir files;
    TPhotoStore store;
    ASSERT_TRUE(store.Seed(files.path()));
    ASSERT_TRUE(dmPhotoTag());
    // The program was already running when the store was seeded, so the tags are read again before
    // the journey focuses one.
    dmPhotoTag()->Reload();
    ASSERT_TRUE(ShowRibbonTab(QStringLiteral("My Album")));
    ASSERT_NE(PhotoPane(), nullptr) << "the photo module has no list frame";
    auto* tags = static_cast<TJovPhotoTagViewController*>(JovMyPhotos()->ViewOfKind(2));
    ASSERT_NE(tags, nullptr);
    // The navigation pane's "Photo" group (the tag view), then the tag.
    auto* main = dynamic_cast<TfrmKibMain*>(MainWindow());
    ASSERT_NE(main, nullptr);
    TJebNavBar* bar = main->NavBar(kModulePhoto);
    bar->SetActiveGroup(bar->GroupIndexByTag(0));
    ASSERT_TRUE(tags->Active());
    tags->FocusTag(QStringLiteral("Holiday"), 15);
    ASSERT_TRUE(WaitFor(
        [] {
            return PhotoPane()->ShownView() == 0 && PhotoPane()->Cards()->model()->rowCount() == 3;
        },
        std::chrono::seconds(20)));
    Shot(QStringLiteral("photos-module"), MainWindow());

    // The harbour's card opened from the list.
    const int row = FindRow(PhotoPane()->Cards(), QStringLiteral("Harbour view"));
    ASSERT_GE(row, 0);
    DoubleClickRow(PhotoPane()->Cards(), row);
    const int32_t harbour = store.IdOf(QStringLiteral("Harbour"));
    TfrmKibPhotoEditor* window = nullptr;
    // The predicate assigns window as it polls, so the pointer is set once the wait succeeds.
    ASSERT_TRUE(WaitFor([&] { return (window = TfrmKibPhotoEditor::FindByPhoto(harbour)); },
                        std::chrono::seconds(20)));
    EXPECT_EQ(window->edtName->text(), "Harbour");
    Type(window->edtName, QStringLiteral("Old harbour"));
    ASSERT_TRUE(window->acSavePhotoProperties->isEnabled());
    window->acSavePhotoProperties->trigger();
    // Read from the database and not from the window, so the check proves that the new name was
    // saved.
    EXPECT_EQ(StoreScalar(QStringLiteral("select CVKDP_NAME from JEB_VKD_PHOTO where CVKDP_ID = %1")
                              .arg(harbour)),
              "Old harbour");

    // Going forward and back loads the photo again; the name box must then show the saved name and
    // not the old one.
    window->acNext->trigger();
    EXPECT_NE(window->CurrentPhotoId(), harbour);
    window->acPrevious->trigger();
    EXPECT_EQ(window->edtName->text(), "Old harbour");

    window->acRotateRight->trigger();
    // A quarter turn swaps the sides: 20 x 40 here means the picture was 40 x 20 before.
    EXPECT_EQ(Shown(*window).size(), QSize(20, 40));
    // The program's plug-in: its grey scale in the filter group.
    QAction* grey = nullptr;
    for (QMenu* menu : window->findChildren<QMenu*>())
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("Grayscale"))
                grey = action;
    ASSERT_NE(grey, nullptr) << "no Grayscale effect on the window's ribbon";
    grey->trigger();
    const QImage grey20x40 = Shown(*window);
    EXPECT_EQ(grey20x40.size(), QSize(20, 40));
    // One pixel with equal red and blue stands for the whole picture being grey.
    EXPECT_EQ(qRed(grey20x40.pixel(10, 5)), qBlue(grey20x40.pixel(10, 5)));
    Shot(QStringLiteral("photos-editor"), window);

    ClearMessages();
    // The answer is matched by the start of the question and has to be set before Share is
    // triggered. IDNO declines the account set-up.
    SetMessageAnswers({{QStringLiteral("You have not yet set up your web album account."), IDNO}});
    window->acShare->trigger();
    EXPECT_TRUE(MessagesShown().join(u'|').contains(QStringLiteral(
        "You have not yet set up your web album account. Do you want to set up now?")));
    window->close();
    EXPECT_TRUE(WaitFor([&] { return TfrmKibPhotoEditor::FindByPhoto(harbour) == nullptr; },
                        std::chrono::seconds(20)));

    // The delete question, answered No: the photo stays.
    const QString photos = StoreScalar(QStringLiteral("select count(*) from JEB_VKD_PHOTO"));
    PhotoPane()->SelectPhotos({store.IdOf(QStringLiteral("Beach"))});
    // Has to exist before the delete action is triggered, because the modal dialog holds up
    // trigger() until something closes it. Closing the dialog without choosing counts as No, so
    // the number of photos must stay the same.
    TModalAnswer no(Named(QStringLiteral("frmKibDlgDeletePhotoConfirmation")), [](QWidget& dialog) {
        Shot(QStringLiteral("photos-delete"), &dialog);
        dialog.close();
    });
    PhotoPane()->acDeletePhoto->trigger();
    EXPECT_TRUE(no.Answered());
    EXPECT_EQ(StoreScalar(QStringLiteral("select count(*) from JEB_VKD_PHOTO")), photos);
}
