// A user attaches a photo to an entry in the editor's "Attachment" pane,
// opens it from there and deletes the attachment again.

#include "JebNavBar.h"
#include "JourneyHarness.h"
#include "KibDataPhotoTag.h"
#include "KibDataTavrickDB.h"
#include "KibFormPhotoEditor.h"
#include "KibFrameAttachment.h"
#include "KibFramePhotoReferee.h"
#include "KibRichTextEditor.h"
#include "KibWizardInsertAlbumPicture.h"
#include "LannixIntf.h"
#include "LannixPhotoIntf.h"
#include "PhotoJourneySupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

using namespace journey;

namespace {

// A photo of its own bytes under a tag of its own.
int32_t StorePhoto(const QString& name, const QString& tag) {
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 40));
    TJovPhotoInfoRec info = PngPhoto(name, PngBytes(image), tag);
    info.Description = name;
    const TJovExecResultRec result = SaveLibraryPhoto(info);
    // A fatal ASSERT needs a function returning void, so a failed save is only recorded here, and
    // the caller checks the returned id against 0.
    EXPECT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
    // The tag was written straight to the store, so the loaded tag list is refreshed for the
    // wizard's drop-down to offer it.
    if (dmPhotoTag())
        dmPhotoTag()->Reload();
    return info.PhotoId;
}

}  // namespace

TEST(AttachmentJourney, APhotoIsAttachedOpenedAndDeletedThroughThePanesCommands) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    const int32_t photo = StorePhoto(QStringLiteral("Lantern"), QStringLiteral("Attach walk"));
    ASSERT_NE(photo, 0);
    SetMessageAnswers({});
    ClearMessages();
    TfrmKibRichTextEditor* window =
        WriteEntry(UniqueTitle(QStringLiteral("Attached")), QStringLiteral("With a photo. "));
    ASSERT_NE(window, nullptr);
    // The destructor runs on every way out of the test, a failed ASSERT included, so neither an
    // open editor nor a prepared answer is carried into the next test.
    struct TClose {
        ~TClose() {
            SetMessageAnswers({});
            CloseEditors();
        }
    } close;

    // The information pane shown, the pane is there with its photo and file
    // pages.
    TJebNavBar* bar = window->NavBar();
    // The command is run only for a collapsed bar, since the pane has to be visible for the wait
    // further down.
    if (bar->IsCollapsed()) {
        ASSERT_TRUE(RunCommand(QStringLiteral("acInfoBarShowHide"), window));
    }
    // A negative index means that no group has this tag, so it is checked before the group is
    // activated.
    const int group = bar->GroupIndexByTag(8);
    ASSERT_GE(group, 0);
    bar->SetActiveGroup(group);
    auto* frame = ChildOf<TframAttachment>(window);
    ASSERT_NE(frame, nullptr) << "no attachment pane";
    ASSERT_TRUE(WaitFor([frame] { return frame->isVisible(); }, std::chrono::seconds(10)));
    EXPECT_EQ(frame->cxpcAttachmentType->count(), 2);
    // With nothing attached yet there is nothing to browse, so the command has to be disabled.
    EXPECT_FALSE(FindCommand(QStringLiteral("acBrowseAttachment"), window)->isEnabled());
    Shot(QStringLiteral("attachment-empty"), window);

    TModalAnswer insert(Named(QStringLiteral("frmKibWizardInsertAlbumPicture")),
                        [&](QWidget& shown) {
                            auto& w = static_cast<TfrmKibWizardInsertAlbumPicture&>(shown);
                            Click(w.btnChooser);
                            // The search goes through all levels of the tree, as the tag may sit
                            // below another node. Exactly one match is required before first() is
                            // used; a failure here leaves the handler with the wizard still
                            // unanswered.
                            const QList<QTreeWidgetItem*> tag = w.tvChooser->findItems(
                                QStringLiteral("Attach walk"),
                                Qt::MatchExactly | Qt::MatchRecursive);
                            ASSERT_EQ(tag.size(), 1) << "the tag is not in the drop-down";
                            w.tvChooser->setCurrentItem(tag.first());
                            // The tree sits in a window of its own, the drop-down, which is hidden
                            // by hand because setting the current item in code is not a user's
                            // click.
                            w.tvChooser->window()->hide();
                            // Next is pressed only when the grid shows the tag's single photo, so
                            // that the wizard has a picture to attach.
                            ASSERT_TRUE(WaitFor([&] { return w.cxgPhotos->model()->rowCount() == 1; },
                                                std::chrono::seconds(10)));
                            Shot(QStringLiteral("attachment-choose"), &w);
                            w.acNext()->trigger();
                        });
    ASSERT_TRUE(RunCommand(QStringLiteral("acAttachPicture"), window));
    ASSERT_TRUE(WaitFor([&] { return insert.Answered(); }));
    // The view is kept for the rest of the test, while its model is asked for again at each check,
    // so a replaced model would not matter.
    QTableView* cards = frame->Referee()->Cards();
    ASSERT_TRUE(WaitFor([cards] { return cards->model()->rowCount() == 1; },
                        std::chrono::seconds(10)));
    EXPECT_EQ(cards->model()->index(0, 0).data().toString(), "Lantern");
    EXPECT_TRUE(window->IsModified()) << "an attachment marks the entry changed";
    Shot(QStringLiteral("attachment-attached"), window);

    // Browse opens the photo in its window.
    ASSERT_TRUE(RunCommand(QStringLiteral("acBrowseAttachment"), window));
    // FindByPhoto gives null until the photo's window is open, so it is polled before its result
    // is used to take the picture and close the window.
    ASSERT_TRUE(WaitFor([photo] { return TfrmKibPhotoEditor::FindByPhoto(photo) != nullptr; },
                        std::chrono::seconds(10)));
    Shot(QStringLiteral("attachment-browsed"), TfrmKibPhotoEditor::FindByPhoto(photo));
    TfrmKibPhotoEditor::FindByPhoto(photo)->close();

    // Delete asks, then the pane is empty.
    SetMessageAnswers({{QStringLiteral("delete selected attachment"), 6}});
    ASSERT_TRUE(RunCommand(QStringLiteral("acDeleteAttachment"), window));
    EXPECT_TRUE(MessagesShown().contains(
        QStringLiteral("Are you sure you want to delete selected attachment(s)?")))
        << MessagesShown().join(u'|').toStdString();
    EXPECT_TRUE(WaitFor([cards] { return cards->model()->rowCount() == 0; }));
    // With its last row gone the pane is back in its empty state, so the delete command has to be
    // disabled again.
    EXPECT_FALSE(FindCommand(QStringLiteral("acDeleteAttachment"), window)->isEnabled());
    Shot(QStringLiteral("attachment-deleted"), window);
}
