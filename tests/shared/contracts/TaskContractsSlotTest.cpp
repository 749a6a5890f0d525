/*
 * Holds the interfaces of the article task and of the blog posts to a vtable order and to ids
 * written out here. SlotOf reads a slot number out of a member pointer, TASK_SLOT pairs it with
 * the operation's name, and ExpectOrder demands consecutive slots from a given start. No object is
 * created and no operation is called, so a failure comes from the declarations: an operation was
 * added, removed or moved, or an id was changed. The longer lists are followed by a check of their
 * last slot against a fixed number.
 */
#include "JovArticleTaskPropertiesIntf.h"
#include "LannixArticleIntf.h"
#include "LannixBlogPostIntf.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The vtable slot of a virtual member function, read from its pointer: on
// this ABI the pointer holds one more than the slot's byte offset.
template <class F>
int SlotOf(F member) {
    // On this ABI a member pointer is two words, the function part and an adjustment of the object
    // pointer. Where its size differs, compilation stops here, before the words could be misread.
    static_assert(sizeof(F) == 2 * sizeof(std::ptrdiff_t));
    std::ptrdiff_t raw[2];
    // Copying the bytes is the permitted way to look inside, since a member pointer cannot be cast
    // to an integer.
    std::memcpy(raw, &member, sizeof raw);
    // With pointers of 8 bytes, slot 3 lies at byte offset 24 and is stored as 25, and (25 - 1) /
    // 8 gives 3. For a function that is not virtual, the word is an address instead and the result
    // is no slot at all. The adjustment in the second word is not used.
    return static_cast<int>((raw[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*)));
}

// The name serves only the failure message; the comparison is made on the number.
struct Slot {
    const char* name;
    int slot;
};

// The operation's name is turned into text and also used to form the member pointer, so the two
// cannot differ. The text leaves out the interface, which has to be told from the test that
// failed. An overloaded operation would be ambiguous here.
#define TASK_SLOT(I, name)      \
    Slot {                      \
#name, SlotOf(&I::name) \
    }

// Each list is the committed order of an interface from slot `first` on.
void ExpectOrder(const std::vector<Slot>& entries, int first) {
    // An operation inserted in the middle moves each later one up by one, so the first name
    // reported marks the place of the change. An operation appended after the last listed one
    // leaves the checked slots as they are. An empty list passes.
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i].slot, first + static_cast<int>(i)) << entries[i].name;
}

TEST(TaskContractSlots, ArticleTaskProperties) {
    using I = IJovArticleTaskProperties;
    // Most properties take two neighbouring slots, getter first: GetArticleType is 4 and
    // SetArticleType 5. GetTitleEscaped in slot 14 has no setter, so the getters after it move
    // from even to odd slots, with GetEntryDate in 15. The reserved properties have to stay listed
    // to keep the numbers after them.
    ExpectOrder({TASK_SLOT(I, ReloadPostProperties),
                 TASK_SLOT(I, GetArticleType),
                 TASK_SLOT(I, SetArticleType),
                 TASK_SLOT(I, GetTaskPurpose),
                 TASK_SLOT(I, SetTaskPurpose),
                 TASK_SLOT(I, GetArticleId),
                 TASK_SLOT(I, SetArticleId),
                 TASK_SLOT(I, GetReservedId),
                 TASK_SLOT(I, SetReservedId),
                 TASK_SLOT(I, GetTitle),
                 TASK_SLOT(I, SetTitle),
                 TASK_SLOT(I, GetTitleEscaped),
                 TASK_SLOT(I, GetEntryDate),
                 TASK_SLOT(I, SetEntryDate),
                 TASK_SLOT(I, GetEntryTime),
                 TASK_SLOT(I, SetEntryTime),
                 TASK_SLOT(I, GetReservedText),
                 TASK_SLOT(I, SetReservedText),
                 TASK_SLOT(I, GetDraft),
                 TASK_SLOT(I, SetDraft),
                 TASK_SLOT(I, GetLocked),
                 TASK_SLOT(I, SetLocked),
                 TASK_SLOT(I, GetReservedFlag),
                 TASK_SLOT(I, SetReservedFlag),
                 TASK_SLOT(I, GetCollectionId),
                 TASK_SLOT(I, SetCollectionId),
                 TASK_SLOT(I, GetCollection),
                 TASK_SLOT(I, SetCollection),
                 TASK_SLOT(I, GetCategories),
                 TASK_SLOT(I, SetCategories),
                 TASK_SLOT(I, GetTags),
                 TASK_SLOT(I, SetTags),
                 TASK_SLOT(I, GetPingServers),
                 TASK_SLOT(I, SetPingServers),
                 TASK_SLOT(I, GetAllowPing),
                 TASK_SLOT(I, SetAllowPing),
                 TASK_SLOT(I, GetAllowComment),
                 TASK_SLOT(I, SetAllowComment),
                 TASK_SLOT(I, GetPictureStoreId),
                 TASK_SLOT(I, GetPicture),
                 TASK_SLOT(I, StorePicture),
                 TASK_SLOT(I, GetPictures),
                 TASK_SLOT(I, SetPictures),
                 TASK_SLOT(I, GetMood),
                 TASK_SLOT(I, SetMood),
                 TASK_SLOT(I, GetWeather),
                 TASK_SLOT(I, SetWeather),
                 TASK_SLOT(I, GetTemperature),
                 TASK_SLOT(I, SetTemperature),
                 TASK_SLOT(I, GetTemperatureUnit),
                 TASK_SLOT(I, SetTemperatureUnit),
                 TASK_SLOT(I, GetPlainText),
                 TASK_SLOT(I, SetPlainText),
                 TASK_SLOT(I, GetExcerpt),
                 TASK_SLOT(I, SetExcerpt),
                 TASK_SLOT(I, GetContentStream),
                 TASK_SLOT(I, SetContentStream),
                 TASK_SLOT(I, GetExtraStream),
                 TASK_SLOT(I, SetExtraStream),
                 TASK_SLOT(I, GetSlug),
                 TASK_SLOT(I, SetSlug),
                 TASK_SLOT(I, GetPostPassword),
                 TASK_SLOT(I, SetPostPassword),
                 TASK_SLOT(I, GetPublishTime),
                 TASK_SLOT(I, SetPublishTime),
                 TASK_SLOT(I, GetExtraDateTime),
                 TASK_SLOT(I, SetExtraDateTime),
                 TASK_SLOT(I, GetModifiedTime),
                 TASK_SLOT(I, SetModifiedTime),
                 TASK_SLOT(I, GetAttachment),
                 TASK_SLOT(I, SetAttachment),
                 TASK_SLOT(I, IsNew),
                 TASK_SLOT(I, GetArticleInfo),
                 TASK_SLOT(I, GetBlogPostList),
                 TASK_SLOT(I, AddBlogPost),
                 TASK_SLOT(I, LoadBlogPost),
                 TASK_SLOT(I, GetPropertiesRecord),
                 TASK_SLOT(I, SetPropertiesRecord),
                 TASK_SLOT(I, NewArticle),
                 TASK_SLOT(I, NewArticleOnDate),
                 TASK_SLOT(I, LoadArticle),
                 TASK_SLOT(I, Save),
                 TASK_SLOT(I, SaveAsImported)},
                3);
    // The list has 83 entries, and 3 + 83 - 1 gives 85. The fixed number catches what the list
    // alone would accept: an operation taken out of both the interface and the list.
    EXPECT_EQ(SlotOf(&I::SaveAsImported), 85);
}

TEST(TaskContractSlots, BlogPostListAndInfo) {
    using L = IVeyBlogPostList;
    // Eleven operations fill slots 3 to 13. Reserved holds slot 10; without it GetItem would move
    // from 11 to 10 and callers compiled earlier would reach the wrong operation.
    ExpectOrder({TASK_SLOT(L, AddNew), TASK_SLOT(L, Add), TASK_SLOT(L, GetRecords),
                 TASK_SLOT(L, SetRecords), TASK_SLOT(L, DeleteByBlogId), TASK_SLOT(L, Clear),
                 TASK_SLOT(L, GetCount), TASK_SLOT(L, Reserved), TASK_SLOT(L, GetItem),
                 TASK_SLOT(L, FindByPostPropertyId), TASK_SLOT(L, FindByBlogId)},
                3);
    using P = IVeyBlogPostInfo;
    // This interface consists of 19 pairs, so getters sit in odd slots and setters in the even
    // slot after them, from GetArticleId in 3 to SetRecord in 40. A new property has to go in as a
    // pair at the end to keep this.
    ExpectOrder({TASK_SLOT(P, GetArticleId),
                 TASK_SLOT(P, SetArticleId),
                 TASK_SLOT(P, GetBlogId),
                 TASK_SLOT(P, SetBlogId),
                 TASK_SLOT(P, GetPostPropertyId),
                 TASK_SLOT(P, SetPostPropertyId),
                 TASK_SLOT(P, GetPostId),
                 TASK_SLOT(P, SetPostId),
                 TASK_SLOT(P, GetPostType),
                 TASK_SLOT(P, SetPostType),
                 TASK_SLOT(P, GetGuid),
                 TASK_SLOT(P, SetGuid),
                 TASK_SLOT(P, GetPublishFlag),
                 TASK_SLOT(P, SetPublishFlag),
                 TASK_SLOT(P, GetPingFlag),
                 TASK_SLOT(P, SetPingFlag),
                 TASK_SLOT(P, GetPostDateTime),
                 TASK_SLOT(P, SetPostDateTime),
                 TASK_SLOT(P, GetPermalink),
                 TASK_SLOT(P, SetPermalink),
                 TASK_SLOT(P, GetPostText2),
                 TASK_SLOT(P, SetPostText2),
                 TASK_SLOT(P, GetPostStatus),
                 TASK_SLOT(P, SetPostStatus),
                 TASK_SLOT(P, GetCategories),
                 TASK_SLOT(P, SetCategories),
                 TASK_SLOT(P, GetTrackBackPingURLs),
                 TASK_SLOT(P, SetTrackBackPingURLs),
                 TASK_SLOT(P, GetIncomingComments),
                 TASK_SLOT(P, SetIncomingComments),
                 TASK_SLOT(P, GetPageInfo),
                 TASK_SLOT(P, SetPageInfo),
                 TASK_SLOT(P, GetPageTemplate),
                 TASK_SLOT(P, SetPageTemplate),
                 TASK_SLOT(P, GetOrder),
                 TASK_SLOT(P, SetOrder),
                 TASK_SLOT(P, GetRecord),
                 TASK_SLOT(P, SetRecord)},
                3);
    // 38 entries from slot 3 end at 3 + 38 - 1 = 40.
    EXPECT_EQ(SlotOf(&P::SetRecord), 40);
}

TEST(TaskContractSlots, EditorTagUtils) {
    using I = IJovEditorTagUtils;
    // The two columns are read row by row, left to right: GetCount is 3, GetNameAt 4, GetValueAt
    // 5. Reading down a column would give a wrong order.
    ExpectOrder({TASK_SLOT(I, GetCount),          TASK_SLOT(I, GetNameAt),
                 TASK_SLOT(I, GetValueAt),        TASK_SLOT(I, GetItemKind),
                 TASK_SLOT(I, GetValue),          TASK_SLOT(I, GetValueText),
                 TASK_SLOT(I, GetBoolean),        TASK_SLOT(I, GetBooleanAt),
                 TASK_SLOT(I, GetInteger),        TASK_SLOT(I, GetIntegerAt),
                 TASK_SLOT(I, SetValue),          TASK_SLOT(I, SetValueAt),
                 TASK_SLOT(I, SetBoolean),        TASK_SLOT(I, SetBooleanAt),
                 TASK_SLOT(I, SetInteger),        TASK_SLOT(I, SetIntegerAt),
                 TASK_SLOT(I, GetStoreId),        TASK_SLOT(I, GetPictureKey),
                 TASK_SLOT(I, BuildPictureTag),   TASK_SLOT(I, ParsePictureTag),
                 TASK_SLOT(I, GetVideoURL),       TASK_SLOT(I, GetVideoHeight),
                 TASK_SLOT(I, GetVideoWidth),     TASK_SLOT(I, BuildVideoTag),
                 TASK_SLOT(I, ParseTag),          TASK_SLOT(I, BuildEmoticonTag),
                 TASK_SLOT(I, ParseEmoticonTag),  TASK_SLOT(I, BuildHyperlinkTag),
                 TASK_SLOT(I, ParseHyperlinkTag), TASK_SLOT(I, GetHref)},
                3);
    // 15 rows of two make 30 entries, and 3 + 30 - 1 gives 32.
    EXPECT_EQ(SlotOf(&I::GetHref), 32);
}

TEST(TaskContractSlots, ItemsCounterAndEmoticons) {
    using I = IJovArticleTaskPictureItem;
    // Fourteen operations fill slots 3 to 16. Slots are counted through the whole chain of
    // interfaces, so an operation added to a parent of the picture item would move the ones
    // declared after it and show up here.
    ExpectOrder(
        {TASK_SLOT(I, Apply), TASK_SLOT(I, Refresh), TASK_SLOT(I, GetItemKind),
         TASK_SLOT(I, GetOnApply), TASK_SLOT(I, SetOnApply), TASK_SLOT(I, GetOnRefresh),
         TASK_SLOT(I, SetOnRefresh), TASK_SLOT(I, SetPresetSize), TASK_SLOT(I, SetAlignment),
         TASK_SLOT(I, GetPicture), TASK_SLOT(I, SetPicture), TASK_SLOT(I, GetPresetSizes),
         TASK_SLOT(I, GetAlignment), TASK_SLOT(I, GetPresetIndex)},
        3);
    // These two interfaces have two listed operations each, in slots 3 and 4, so swapping the pair
    // is the change these checks are most likely to meet.
    ExpectOrder({TASK_SLOT(IJovArticleTaskWordCounter, Reset),
                 TASK_SLOT(IJovArticleTaskWordCounter, Count)},
                3);
    ExpectOrder(
        {TASK_SLOT(IJebEmoticonUtils, Reload), TASK_SLOT(IJebEmoticonUtils, FindEmoticonByAddress)},
        3);
}

// The operations placed in reserved entries keep the entries around them.
TEST(TaskContractSlots, LayerOperationsOfTheEditor) {
    using A = ILannixArticle;
    // The list starts at 32 instead of 3, because the operations before it are not part of this
    // check. Its five entries end with GetCollectionInfo in slot 36.
    ExpectOrder(
        {TASK_SLOT(A, SaveArticle), TASK_SLOT(A, SaveImportedArticle), TASK_SLOT(A, LoadArticle),
         TASK_SLOT(A, GetNewArticleId), TASK_SLOT(A, GetCollectionInfo)},
        32);
    // Checked by itself because it does not follow on from the list: slots 37 and 38 lie between
    // and are not tested here.
    EXPECT_EQ(SlotOf(&A::GetArticleOpenValue), 39);
    using B = ILannixBlogPost;
    // Three entries take slots 32 to 34. GetCommentStatistics follows only in slot 45, so it too
    // gets its own check.
    ExpectOrder({TASK_SLOT(B, SavePostProperty), TASK_SLOT(B, LoadPostProperties),
                 TASK_SLOT(B, LoadPostProperty)},
                32);
    EXPECT_EQ(SlotOf(&B::GetCommentStatistics), 45);
}

TEST(TaskContractIds, InterfaceIds) {
    // Each row holds the id the interface declares, the id it has to have, and the same id as
    // text. The text goes into the failure message, so the second and third columns have to be
    // changed together.
    const struct {
        TGUID id;
        TGUID expected;
        const char* text;
    } ids[] = {
        {IJovArticleTaskProperties::IID, TGUID::Literal("{E48CF77C-D312-403E-9DC3-39FA910A05CF}"),
         "{E48CF77C-D312-403E-9DC3-39FA910A05CF}"},
        {IVeyBlogPostList::IID, TGUID::Literal("{205776D0-F3DF-40C2-AB47-86DF4226E0FA}"),
         "{205776D0-F3DF-40C2-AB47-86DF4226E0FA}"},
        {IVeyBlogPostInfo::IID, TGUID::Literal("{86887ACE-98D1-4ED3-ADC5-5F201433912E}"),
         "{86887ACE-98D1-4ED3-ADC5-5F201433912E}"},
        {IJovEditorTagUtils::IID, TGUID::Literal("{F1E88E95-122A-4CC3-9FFF-37C108F2D2C3}"),
         "{F1E88E95-122A-4CC3-9FFF-37C108F2D2C3}"},
        {IJovArticleTaskItem::IID, TGUID::Literal("{B1725B4D-737A-48B0-9B50-ADE3EDA11E1D}"),
         "{B1725B4D-737A-48B0-9B50-ADE3EDA11E1D}"},
        {IJovArticleTaskGraphicItem::IID, TGUID::Literal("{1F7138CD-BECB-4CAA-9F5A-7345163BF66B}"),
         "{1F7138CD-BECB-4CAA-9F5A-7345163BF66B}"},
        {IJovArticleTaskPictureItem::IID, TGUID::Literal("{30927A1B-D89C-411D-8E21-6FF00A7785A2}"),
         "{30927A1B-D89C-411D-8E21-6FF00A7785A2}"},
        {IJovArticleTaskWordCounter::IID, TGUID::Literal("{7DAB2CAF-1BE0-497F-A429-ADC08DD0FFA4}"),
         "{7DAB2CAF-1BE0-497F-A429-ADC08DD0FFA4}"},
        {IJebEmoticonUtils::IID, TGUID::Literal("{9CD1A938-EE37-49AF-88F8-C6914F01AA31}"),
         "{9CD1A938-EE37-49AF-88F8-C6914F01AA31}"},
    };
    // EXPECT_TRUE prints only true or false for a failed comparison, so the text is added to tell
    // which row it was. The loop goes on after a failure and checks the remaining ids.
    for (const auto& id : ids)
        EXPECT_TRUE(id.id == id.expected) << id.text;
    // A picture item answers for its parents.
    EXPECT_TRUE(InterfaceMatches<IJovArticleTaskPictureItem>(IJovArticleTaskItem::IID));
}

}  // namespace
