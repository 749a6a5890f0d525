#include "KibDataNoteTag.h"
#include "NotesStore.h"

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
