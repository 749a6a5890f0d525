// The note views: which notes a tag shows, what a delete does for each mode
// and option, and one editor per stored note.
#include "JovMyNotes.h"
#include "KibDlgDeleteNoteConfirmation.h"
#include "KibFrmNoteEditor.h"
#include "KibNoteModuleHost.h"
#include "KibNoteModules.h"
#include "NoNoteEditorHost.h"
#include "NoNoteViewHost.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>
#include <QTimer>

namespace {

TJovNoteInfoRec NoteWith(uint8_t priority, const QStringList& serverIds,
                         const QString& tag = QString()) {
    TJovNoteInfoRec note;
    note.NoteId = 5;
    note.Priority = priority;
    for (const QString& id : serverIds) {
        TVeyMicroBlogPostRec post;
        post.ServerId = id;
        post.AccountId = 60;
        post.Category = 2;
        post.User.Id = 60;
        note.Posts.append(post);
    }
    if (!tag.isEmpty())
        note.Tags.append({tag, 15});
    return note;
}

TEST(NoteViews, ATagShowsTheNotesOfItsKind) {
    struct {
        int type;
        const char* name;
        TJovNoteInfoRec note;
        bool shown;
    } const cases[] = {
        {1, "Important", NoteWith(1, {}), true},
        {1, "Important", NoteWith(0, {}), false},
        {5, "Not yet Published", NoteWith(0, {QStringLiteral(" ")}), true},
        {5, "Not yet Published", NoteWith(0, {QStringLiteral("s1")}), false},
        {7, "Published", NoteWith(0, {QString(), QStringLiteral("s1")}), true},
        {7, "Published", NoteWith(0, {}), false},
        {10, "All Notes", NoteWith(0, {}), true},
        {15, "tea", NoteWith(0, {}, QStringLiteral("tea")), true},
        {15, "tea", NoteWith(0, {}, QStringLiteral("Tea")), false},
        {15, "tea", NoteWith(0, {}), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            TJovNoteTagViewController::NoteMatchesTag(c.note, c.type, QString::fromLatin1(c.name)),
            c.shown)
            << c.type << " " << c.name;
}

class NoteDeletes : public ::testing::Test, private IKibNoteModuleHost {
protected:
    void SetUp() override { (void)EnsureWidgetTestApp(); }

    bool DeleteStoredNote(int32_t id) override {
        deleted_.append(id);
        return true;
    }
    void DeleteStatuses(const QList<TKibNoteStatusDeleteRequestRec>& r) override {
        requests_.append(r);
    }
    void NoteDeleted(int32_t, int) override {}
    IKibNoteModules& Modules() override { return KibProgramNoteModules(); }

    TJovMyNotes notes_{*this, NoNoteEditorHost(), NoNoteViewHost()};
    QList<int32_t> deleted_;
    QList<TKibNoteStatusDeleteRequestRec> requests_;
};

// The option's text is what happens; a note without messages goes whole
// with option 2 too.
TEST_F(NoteDeletes, EachModeAndOptionDoesWhatItsTextSays) {
    struct {
        bool noteMode;
        int option;
        QStringList messages;
        int deletedNotes;
        int requests;
        bool fromList;
        bool archiveOnly;
    } const cases[] = {
        {true, 1, {QStringLiteral("s1")}, 1, 0, false, false},
        {true, 2, {QStringLiteral("s1"), QStringLiteral("s2")}, 0, 2, false, false},
        {true, 2, {}, 1, 0, false, false},
        {false, 1, {QStringLiteral("s1")}, 0, 1, true, false},
        {false, 2, {QStringLiteral("s1")}, 0, 1, true, true},
    };
    for (const auto& c : cases) {
        deleted_.clear();
        requests_.clear();
        notes_.DeleteChosen(c.noteMode, c.option, {NoteWith(0, c.messages)});
        SCOPED_TRACE(testing::Message() << c.noteMode << " " << c.option);
        EXPECT_EQ(deleted_.size(), c.deletedNotes);
        ASSERT_EQ(requests_.size(), c.requests);
        for (const TKibNoteStatusDeleteRequestRec& r : std::as_const(requests_)) {
            EXPECT_EQ(r.FromMessageList, c.fromList);
            EXPECT_EQ(r.ArchiveOnly, c.archiveOnly);
            EXPECT_TRUE(r.OwnMessage);
            EXPECT_EQ(r.AccountId, 60);
        }
    }
}

// Through the question: the option that reads "archive only" deletes only
// the archive, and "No" deletes nothing.
TEST_F(NoteDeletes, TheCheckedTextIsWhatHappens) {
    for (const bool yes : {true, false}) {
        QString option2;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = dynamic_cast<TfrmKibDlgDeleteNoteConfirmation*>(w);
                if (!dialog || !dialog->isVisible())
                    continue;
                option2 = dialog->rbOption2()->text();
                dialog->rbOption2()->setChecked(true);
                dialog->SetModalResult(yes ? mrYes : mrNo);
            }
        });
        requests_.clear();
        notes_.DeleteNotes(false, {NoteWith(0, {QStringLiteral("s1")})});
        EXPECT_EQ(option2, QStringLiteral("Delete associated message archive only"));
        ASSERT_EQ(requests_.size(), yes ? 1 : 0);
        if (yes) {
            EXPECT_TRUE(requests_[0].ArchiveOnly);
        }
    }
}

// A stored note opens once; new notes each get a window.
TEST(NoteEditors, AStoredNoteOpensOnceANewNoteEveryTime) {
    (void)EnsureWidgetTestApp();
    TKibNoteModuleHost host;
    TJovMyNotes notes(host, NoNoteEditorHost(), NoNoteViewHost());
    TJovNoteInfoRec stored;
    stored.NoteId = 31;
    stored.Content = QStringLiteral("kept");
    notes.OpenNoteRecord(stored, 0);
    notes.OpenNoteRecord(stored, 0);
    notes.NewNote();
    notes.NewNote();
    const QList<TfrmKibNoteEditor*> editors = notes.Editors();
    EXPECT_EQ(editors.size(), 3);
    EXPECT_EQ(std::count_if(editors.begin(), editors.end(),
                            [](TfrmKibNoteEditor* e) { return e->IsNoteId(31); }),
              1);
    for (TfrmKibNoteEditor* editor : editors)
        delete editor;
}

}  // namespace
