// The note editor's "Add" in its Photo group opens Insert Photo on the photo
// tags: a photo added there on the fly under a new tag is attached to the
// note and stays attached once the note is saved.

#include "JebNavBar.h"
#include "JourneyHarness.h"
#include "JovMyNotes.h"
#include "KibDataAddPhoto.h"
#include "KibFormMain.h"
#include "KibFrmNoteEditor.h"
#include "KibLibDlg.h"
#include "KibWizardAddPhoto.h"
#include "KibWizardInsertAlbumPicture.h"
#include "MicroBlogJourneySupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace journey;

namespace note_photo_journey {

// Drives the photo flow through the real windows, using a JPEG drawn for the test and a chooser
// that returns its path in place of a user's pick. Two modal handlers, one inside the other, work
// the wizards while the editor's action is being triggered. They leave what they saw in locals of
// the test, which are checked once the outer handler has answered. The fixture then clears the
// chooser and closes the editors.
class NotePhotoJourney : public TJourneyTest {
protected:
    // The chooser is set through a static call, so it would carry over into later tests. Clearing
    // it here also covers a body that an ASSERT ended early.
    void TearDown() override {
        TfrmKibWizardAddPhoto::SetPictureChooser({});
        CloseNoteEditors();
    }
};

TEST_F(NotePhotoJourney, AddInTheNoteEditorAttachesAPhotoFromItsTag) {
    // Deletes its directory when destroyed, so it has to outlive the wizard that reads the
    // picture.
    QTemporaryDir files;
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(QColor(200, 90, 40));
    const QString picture = QDir(files.path()).filePath(QStringLiteral("harbour.jpg"));
    ASSERT_TRUE(image.save(picture, "JPG"));
    TfrmKibWizardAddPhoto::SetPictureChooser([picture](QWidget*) { return QStringList{picture}; });

    auto* main = static_cast<TfrmKibMain*>(MainWindow());
    ASSERT_TRUE(ShowRibbonTab(QStringLiteral("My Microblog")));
    main->Action(QStringLiteral("dxblbNewNote"))->trigger();
    TfrmKibNoteEditor* editor = nullptr;
    // The predicate assigns as it polls, so editor holds the window found once the wait succeeds.
    ASSERT_TRUE(WaitFor([&] { return (editor = VisibleNoteEditor()) != nullptr; },
                        std::chrono::seconds(10)));
    editor->cxmmContent()->setPlainText(QStringLiteral("The harbour at noon"));
    QAction* add = editor->Item("dxbbAddPhotoReferee");
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(add->isVisible());

    QString title;
    QStringList offered;
    // These start at the opposite of what is expected, so a handler that never runs fails the
    // checks below.
    bool added = false;
    bool backEnabled = true;
    int cards = -1;
    // Set up before the trigger that opens its window, as are the two inner handlers: a modal
    // window runs its own event loop, so code after the trigger would wait for it to close.
    TModalAnswer insert(
        Named(QStringLiteral("frmKibWizardInsertAlbumPicture")), [&](QWidget& shown) {
            auto& w = static_cast<TfrmKibWizardInsertAlbumPicture&>(shown);
            // The ASSERT_EQ below leaves only this lambda, not the test; the guard is destroyed on
            // that path too.
            const TRejectOnExit reject{shown};
            title = WizardTitle(shown);
            backEnabled = w.acBack()->isEnabled();
            Shot(QStringLiteral("note-photo-1-insert-photo"), &shown);
            TModalAnswer wizard(
                Named(QStringLiteral("frmKibWizardAddPhoto")), [&](QWidget& window) {
                    auto& a = static_cast<TfrmKibWizardAddPhoto&>(window);
                    a.acNext()->trigger();
                    Click(a.btnBrowse);
                    a.acNext()->trigger();
                    a.acNext()->trigger();
                    TModalAnswer name(
                        Named(QStringLiteral("frmKibDlgRename")), [](QWidget& dialog) {
                            Type(Find<QLineEdit>(QStringLiteral("cxedNewName"), &dialog),
                                 QStringLiteral("Harbour"));
                            Click(Find<QPushButton>(QStringLiteral("btnOk"), &dialog));
                        });
                    Click(a.btnAddTag);
                    a.acNext()->trigger();
                    // Becomes false on a timeout, and the wizard is still cancelled, so the outer
                    // handler can go on. It tells only that the work ended; cards shows that the
                    // photo arrived.
                    added = WaitFor([&] { return !a.Data().IsBusy(); }, std::chrono::seconds(60));
                    a.acCancel()->trigger();
                });
            Click(w.btnAddPhoto);
            // The search is recursive because the tag may sit below another item. Exactly one
            // match is wanted, so a tag listed twice fails as well.
            const QList<QTreeWidgetItem*> harbour = w.tvChooser->findItems(
                QStringLiteral("Harbour"), Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_EQ(harbour.size(), 1) << "the new tag is not offered";
            for (QTreeWidgetItemIterator it(w.tvChooser); *it; ++it)
                offered.append((*it)->text(0));
            w.tvChooser->setCurrentItem(harbour.first());
            // Read without a wait, so choosing the tag has to fill the grid before setCurrentItem
            // returns.
            cards = w.cxgPhotos->model()->rowCount();
            Shot(QStringLiteral("note-photo-2-tag-photos"), &shown);
            w.acNext()->trigger();
        });
    add->trigger();
    ASSERT_TRUE(WaitFor([&] { return insert.Answered(); }, std::chrono::seconds(20)));
    EXPECT_EQ(title, QStringLiteral("Tag"));
    // Every photo is reachable, tagged by the user or not.
    for (const char* tag : {"Private", "Shared", "All Photos", "Harbour"})
        EXPECT_TRUE(offered.contains(QLatin1String(tag))) << offered.join(u'|').toStdString();
    EXPECT_FALSE(backEnabled) << "started on the photo tags, the window offers no other source";
    EXPECT_TRUE(added);
    EXPECT_EQ(cards, 1);
    Shot(QStringLiteral("note-photo-3-attached"), editor);
    editor->Item("acSave")->trigger();
    // An id above 0 shows that the save stored the note, so the picture count below is that of a
    // saved note.
    ASSERT_GT(editor->Note().NoteId, 0) << MessagesShown().join(u'|').toStdString();
    EXPECT_EQ(editor->Note().Pictures.size(), 1);
}

}  // namespace note_photo_journey
