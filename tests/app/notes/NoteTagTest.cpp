#include "KibDataNoteTag.h"
#include "KibDataNotes.h"
#include "KibFrameNoteList.h"
#include "KibFrameNoteTag.h"
#include "NotesStore.h"

#include <QDropEvent>
#include <QTableView>
#include <QTreeView>
#include <memory>

namespace {

class NoteTags : public NotesStore {
protected:
    void SetUp() override {
        NotesStore::SetUp();
        if (HasFatalFailure())
            return;
        SetdmNoteTag(std::make_unique<TdmNoteTag>());
    }
    void TearDown() override {
        SetdmNoteTag(nullptr);
        NotesStore::TearDown();
    }

    static bool HasFolder(TClientDataSet& table) {
        TClientDataSet look;
        look.CloneCursor(table, true);
        return look.Locate(QStringLiteral("Id"), -3);
    }
};

TEST_F(NoteTags, MyTagsGoesWithTheLastUserTagInEveryTable) {
    ASSERT_TRUE(notes_->AddTag(QStringLiteral("Home")));
    TVeyNoteTagDataController* shared = dmNoteTag()->NewController(true);
    TVeyNoteTagDataController* own = dmNoteTag()->NewController(false);
    dmNoteTag()->Reload();
    // Root, four fixed views, the folder and the tag.
    EXPECT_EQ(dmNoteTag()->cdsNoteTag().RecordCount(), 7);
    for (TClientDataSet* table : {&dmNoteTag()->cdsNoteTag(), &shared->Table(), &own->Table()})
        EXPECT_TRUE(HasFolder(*table));
    const int32_t work = own->AddTag(QStringLiteral("  Work "), true);
    ASSERT_GT(work, 0);
    EXPECT_TRUE(own->GetFocusedSelection());
    EXPECT_EQ(own->GetFocusedTagName(), QStringLiteral("Work"));
    for (const char* name : {"Home", "Work"}) {
        ASSERT_TRUE(shared->LocateTag(kNoteUserTagType, QString::fromLatin1(name)));
        shared->DeleteFocusedTag();
    }
    for (TClientDataSet* table : {&dmNoteTag()->cdsNoteTag(), &shared->Table(), &own->Table()}) {
        SCOPED_TRACE(table->Name().toStdString());
        EXPECT_FALSE(HasFolder(*table));
        EXPECT_EQ(table->RecordCount(), 5);
    }
}

TEST_F(NoteTags, AnAddDifferingInCaseReturnsTheExistingIdAndReloadsGiveNewIds) {
    TVeyNoteTagDataController* tags = dmNoteTag()->NewController(true);
    dmNoteTag()->Reload();
    const int32_t first = tags->AddTag(QStringLiteral("Ideas"), false);
    ASSERT_GT(first, 0);
    EXPECT_EQ(tags->AddTag(QStringLiteral("IDEAS"), false), first);
    EXPECT_EQ(dmNoteTag()->cdsNoteTag().RecordCount(), 7);
    ASSERT_TRUE(tags->LocateId(first));
    dmNoteTag()->Reload();
    const int32_t again = dmNoteTag()->FindMicroBlogTag(QStringLiteral("ideas"));
    EXPECT_GT(again, first);
    // The view went back to a row that still exists: the first one.
    EXPECT_EQ(tags->GetFocusedTagType(), 0);
    // Exact names for the selection, any case for finding.
    tags->SetSelectedTags({{QStringLiteral("ideas"), 15}});
    TVeyTagInfoArray chosen;
    tags->GetSelectedTags(chosen);
    EXPECT_TRUE(chosen.isEmpty());
    tags->SetSelectedTags({{QStringLiteral("Ideas"), 15}});
    tags->GetSelectedTags(chosen);
    EXPECT_EQ(chosen.size(), 1);
}

TEST_F(NoteTags, WithoutAStoreOnlyTheFixedNodesAreThereAndNoteStatesAreFive) {
    LannixRoot() = nullptr;
    dmNoteTag()->Reload();
    EXPECT_EQ(dmNoteTag()->cdsNoteTag().RecordCount(), 5);
    TdmNoteStatus states;
    states.Reload();
    EXPECT_EQ(states.cdsNoteStatus().RecordCount(), 5);
    states.Reload();
    EXPECT_EQ(states.cdsNoteStatus().RecordCount(), 5);
}

}  // namespace

namespace {

// Notes dragged from the list onto the tag tree: the list hands over the
// selected notes with the tag it shows them under; the tree takes them only
// on a user tag and hands each on once, unless it is the tag they came from.
class NoteTagDrops : public NoteTags {
protected:
    void SetUp() override {
        NoteTags::SetUp();
        if (HasFatalFailure())
            return;
        SetdmNotes(std::make_unique<TdmNotes>());
        for (const char* name : {"Home", "Work"})
            ASSERT_TRUE(notes_->AddTag(QString::fromLatin1(name)));
        for (const char* text : {"Water the plants", "Call the plumber"}) {
            TJovNoteInfoRec note;
            note.Content = QString::fromLatin1(text);
            TJovExecResultRec result;
            const int32_t id = notes_->InsertNote(note, result);
            ASSERT_GT(id, 0);
            TJovNoteInfoRec tagged;
            notes_->TagNote(id, QStringLiteral("Home"), tagged, 0, result);
            ids_.append(id);
        }
        dmNoteTag()->Reload();
    }
    void TearDown() override {
        SetdmNotes(nullptr);
        NoteTags::TearDown();
    }

    // Where a tag's node is in the tree.
    static QPoint NodeAt(TframNoteTag& frame, const QString& name) {
        QTreeView* tree = frame.cxdbtlTagView();
        const QModelIndexList found =
            tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, name, 1,
                                 Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? QPoint(-1, -1) : tree->visualRect(found.first()).center();
    }
    static bool Drop(TframNoteTag& frame, QMimeData* data, const QPoint& at) {
        QWidget* viewport = frame.cxdbtlTagView()->viewport();
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        const bool accepted = enter.isAccepted();
        QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        return accepted;
    }

    QList<int32_t> ids_;
};

TEST_F(NoteTagDrops, SelectedNotesDropOnceEachOnAnotherUserTagOnly) {
    TframNoteList list;
    list.LoadNotesOfTag(QStringLiteral("Home"), kNoteUserTagType);
    ASSERT_EQ(list.RowCount(), 2);
    list.cxgdbtvNotes()->clearSelection();
    EXPECT_EQ(std::unique_ptr<TJovNoteTagDragRecordControlObject>(list.NewNoteDrag(false)),
              nullptr);
    list.cxgdbtvNotes()->selectAll();
    std::unique_ptr<TJovNoteTagDragRecordControlObject> drag(list.NewNoteDrag(true));
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->TagName, QStringLiteral("Home"));
    EXPECT_TRUE(drag->SpecialDrop);
    QList<int32_t> dragged = drag->Ids;
    std::sort(dragged.begin(), dragged.end());
    EXPECT_EQ(dragged, ids_);

    TframNoteTag frame(nullptr, false);
    frame.resize(300, 400);
    frame.show();
    QList<std::tuple<int32_t, QString, bool>> dropped;
    frame.OnNotesDropped = [&](int32_t id, const QString& name, bool special) {
        dropped.append({id, name, special});
    };
    struct {
        const char* what;
        const char* node;
        const char* from;
        bool accepted;
        int handedOn;
    } const cases[] = {
        {"a fixed node", "All Notes", "Home", false, 0},
        {"the tag they came from, in another case", "Home", "HOME", true, 0},
        {"another user tag", "Work", "Home", true, 2},
    };
    for (const auto& c : cases) {
        dropped.clear();
        drag->TagName = QString::fromLatin1(c.from);
        const QPoint at = NodeAt(frame, QString::fromLatin1(c.node));
        ASSERT_GE(at.x(), 0) << c.what;
        EXPECT_EQ(Drop(frame, drag.get(), at), c.accepted) << c.what;
        EXPECT_EQ(dropped.size(), c.handedOn) << c.what;
    }
    ASSERT_EQ(dropped.size(), 2);
    for (const auto& [id, name, special] : dropped) {
        EXPECT_TRUE(ids_.contains(id));
        EXPECT_EQ(name, QStringLiteral("Work"));
        EXPECT_TRUE(special);
    }
    // Not a drag of notes, or not over a node: nothing.
    dropped.clear();
    QMimeData other;
    EXPECT_FALSE(Drop(frame, &other, NodeAt(frame, QStringLiteral("Work"))));
    EXPECT_FALSE(Drop(frame, drag.get(), QPoint(5, 390)));
    EXPECT_TRUE(dropped.isEmpty());
}

// The tag view shows the tag it has just added, as it shows any it focuses.
TEST_F(NoteTagDrops, AnAddedTagIsShownAtOnce) {
    TframNoteTag frame(nullptr, false);
    QStringList shown;
    frame.OnTagChanged = [&](const QString& name, int) { shown.append(name); };
    ASSERT_TRUE(frame.LocateTag(kNoteUserTagType, QStringLiteral("Home")));
    shown.clear();
    ASSERT_GT(frame.AddTag(QStringLiteral("Garden")), 0);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Garden")});
    EXPECT_EQ(frame.GetFocusedTagName(), QStringLiteral("Garden"));
}

}  // namespace
