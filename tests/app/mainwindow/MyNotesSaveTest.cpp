// Saving notes through the notes module into the real store, and what the
// note views and the recent notes learn of it.
#include "BlogSideStore.h"
#include "JovMyNotes.h"
#include "KibDataNoteTag.h"
#include "KibNoteModuleHost.h"
#include "NoNoteEditorHost.h"
#include "NoNoteViewHost.h"

namespace {

class MyNotesSave : public BlogSideStore {
protected:
    void SetUp() override {
        BlogSideStore::SetUp();
        SetdmNoteTag(std::make_unique<TdmNoteTag>());
        dmNoteTag()->Reload();
        notes_ = std::make_unique<TJovMyNotes>(noteHost_, NoNoteEditorHost(), NoNoteViewHost());
        // An active tag view, an inactive one (both on "All Notes") and an
        // active micro-blog list.
        for (const uint16_t kind : {1, 1, 2}) {
            auto* view = static_cast<TJovNoteViewController*>(notes_->ViewList().CreateView(kind));
            if (kind == 1)
                static_cast<TJovNoteTagViewController*>(view)->SelectTag(10,
                                                                         QStringLiteral("All Notes"));
            view->SetActive(views_.size() != 1);
            view->SetOnFocusChanged([this](int32_t count) { focusCounts_.append(count); });
            views_.push_back(view);
        }
    }
    void TearDown() override {
        for (TJovNoteViewController* view : views_)
            notes_->ViewList().RemoveAndFree(view);
        notes_.reset();
        SetdmNoteTag(nullptr);
        BlogSideStore::TearDown();
    }

    [[nodiscard]] static QString Stored(int32_t id) {
        return Scalar(QStringLiteral("select cast(CVKDN_CONTENT as varchar(200)) || '|' || "
                                     "CVKDN_OWN_NOTE from JEB_VKD_NOTE where CVKDN_ID = %1")
                          .arg(id))
            .toString();
    }
    [[nodiscard]] static int NoteCount() {
        return Scalar(QStringLiteral("select count(*) from JEB_VKD_NOTE")).toInt();
    }

    static TJovNoteInfoRec Note(const QString& content, int32_t id = 0) {
        TJovNoteInfoRec note;
        note.NoteId = id;
        note.Content = content;
        note.OwnNote = true;
        return note;
    }

    TKibNoteModuleHost noteHost_;
    std::unique_ptr<TJovMyNotes> notes_;
    std::vector<TJovNoteViewController*> views_;
    QList<int32_t> focusCounts_;
};

// A new note gets its id; saving it again updates the same row. Only the
// active note view (not the micro-blog list) shows it, once.
TEST_F(MyNotesSave, ANewNoteGetsItsIdAndAnUpdateKeepsIt) {
    const int before = NoteCount();
    TJovNoteInfoRec note = Note(QStringLiteral("Dinner at eight"));
    QString error;
    ASSERT_TRUE(notes_->SaveNote(note, error)) << error.toStdString();
    const int32_t id = note.NoteId;
    ASSERT_GT(id, 0);
    EXPECT_EQ(Stored(id), "Dinner at eight|Y");

    note.Content = QStringLiteral("Dinner at nine");
    note.OwnNote = false;
    ASSERT_TRUE(notes_->SaveNote(note, error));
    EXPECT_EQ(note.NoteId, id);
    EXPECT_EQ(Stored(id), "Dinner at nine|N");
    EXPECT_EQ(NoteCount(), before + 1);

    ASSERT_EQ(views_[0]->Notes.size(), 1);
    EXPECT_EQ(views_[0]->Notes[0].Content, "Dinner at nine");
    EXPECT_TRUE(views_[1]->Notes.isEmpty());
    EXPECT_TRUE(views_[2]->Notes.isEmpty());
    EXPECT_EQ(focusCounts_, QList<int32_t>({1, 1}));
    ASSERT_EQ(notes_->RecentNotes().size(), 1);
    EXPECT_EQ(notes_->RecentNotes()[0].Content, "Dinner at nine");
}

// A note the store no longer has, and no store at all: the short text, the
// note as it was, and nothing told to the views.
TEST_F(MyNotesSave, ARefusedWriteGivesTheErrorText) {
    const struct {
        const char* name;
        int32_t id;
        bool withStore;
    } cases[] = {{"deleted note", 999999, true}, {"no store", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const IPtr<ILannix> root = LannixRoot();
        if (!c.withStore)
            LannixRoot() = nullptr;
        TJovNoteInfoRec note = Note(QStringLiteral("lost?"), c.id);
        QString error;
        EXPECT_FALSE(notes_->SaveNote(note, error));
        LannixRoot() = root;
        EXPECT_EQ(error, "Error saving note.");
        EXPECT_EQ(note.NoteId, c.id);
    }
    EXPECT_TRUE(views_[0]->Notes.isEmpty());
    EXPECT_TRUE(focusCounts_.isEmpty());
    EXPECT_TRUE(notes_->RecentNotes().isEmpty());
}

// The newest first, a note saved again moves to the front, and the list
// holds ten.
TEST_F(MyNotesSave, RecentNotesKeepTheTenNewest) {
    QList<int32_t> ids;
    QString error;
    for (int i = 0; i < 12; ++i) {
        TJovNoteInfoRec note = Note(QStringLiteral("note %1").arg(i));
        ASSERT_TRUE(notes_->SaveNote(note, error));
        ids.append(note.NoteId);
    }
    TJovNoteInfoRec again = Note(QStringLiteral("note 5 again"), ids[5]);
    ASSERT_TRUE(notes_->SaveNote(again, error));
    QList<int32_t> recent;
    for (const TJovNoteInfoRec& n : notes_->RecentNotes())
        recent.append(n.NoteId);
    EXPECT_EQ(recent, QList<int32_t>({ids[5], ids[11], ids[10], ids[9], ids[8], ids[7], ids[6],
                                      ids[4], ids[3], ids[2]}));
    EXPECT_EQ(views_[0]->Notes.size(), 12);
}

}  // namespace
