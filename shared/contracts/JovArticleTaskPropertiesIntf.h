#pragma once

// What the article task keeps about one article besides the live editor:
// the properties with the per-blog publishing records, the item tags of
// rich-text documents, the selected-item objects, the word counter and the
// emoticon lists. Tarnwick and both editors build against these alone.

#include "DateTime.h"
#include "Interfaces.h"
#include "JovArticlePictureRecords.h"
#include "JovPostPropertyRecords.h"
#include "LannixArticleIntf.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QIODevice;
struct IJovEmoticonInfo;

struct TJovArticleTaskPropertiesRec {
    TJovArticleInfoRec Article;
    TJovPostPropertiesArray PostProperties;
};

// One blog's publishing record; not locked, the list that holds it is.
struct IVeyBlogPostInfo : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{86887ACE-98D1-4ED3-ADC5-5F201433912E}");

    [[nodiscard]] virtual int32_t GetArticleId() = 0;
    virtual void SetArticleId(int32_t Value) = 0;
    [[nodiscard]] virtual int32_t GetBlogId() = 0;
    virtual void SetBlogId(int32_t Value) = 0;
    [[nodiscard]] virtual int32_t GetPostPropertyId() = 0;
    virtual void SetPostPropertyId(int32_t Value) = 0;
    [[nodiscard]] virtual QString GetPostId() = 0;
    virtual void SetPostId(const QString& Value) = 0;
    [[nodiscard]] virtual uint8_t GetPostType() = 0;
    virtual void SetPostType(uint8_t Value) = 0;
    [[nodiscard]] virtual QString GetGuid() = 0;
    virtual void SetGuid(const QString& Value) = 0;
    [[nodiscard]] virtual bool GetPublishFlag() = 0;
    virtual void SetPublishFlag(bool Value) = 0;
    [[nodiscard]] virtual bool GetPingFlag() = 0;
    virtual void SetPingFlag(bool Value) = 0;
    [[nodiscard]] virtual TDateTime GetPostDateTime() = 0;
    virtual void SetPostDateTime(TDateTime Value) = 0;
    [[nodiscard]] virtual QString GetPermalink() = 0;
    virtual void SetPermalink(const QString& Value) = 0;
    [[nodiscard]] virtual QString GetPostText2() = 0;
    virtual void SetPostText2(const QString& Value) = 0;
    [[nodiscard]] virtual int16_t GetPostStatus() = 0;
    virtual void SetPostStatus(int16_t Value) = 0;
    [[nodiscard]] virtual TJovBlogCategoryArray GetCategories() = 0;
    virtual void SetCategories(const TJovBlogCategoryArray& Value) = 0;
    [[nodiscard]] virtual TJovTrackBackPingURLArray GetTrackBackPingURLs() = 0;
    virtual void SetTrackBackPingURLs(const TJovTrackBackPingURLArray& Value) = 0;
    [[nodiscard]] virtual TVeyIncomingCommentArray GetIncomingComments() = 0;
    virtual void SetIncomingComments(const TVeyIncomingCommentArray& Value) = 0;
    [[nodiscard]] virtual TKibPageInfoRec GetPageInfo() = 0;
    virtual void SetPageInfo(const TKibPageInfoRec& Value) = 0;
    [[nodiscard]] virtual TKibPageTemplateRec GetPageTemplate() = 0;
    virtual void SetPageTemplate(const TKibPageTemplateRec& Value) = 0;
    [[nodiscard]] virtual int32_t GetOrder() = 0;
    virtual void SetOrder(int32_t Value) = 0;
    [[nodiscard]] virtual TJovPostPropertyInfoRec GetRecord() = 0;
    virtual void SetRecord(const TJovPostPropertyInfoRec& Value) = 0;

protected:
    ~IVeyBlogPostInfo() = default;
};

// The per-blog records of one article; every operation is locked.
struct IVeyBlogPostList : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{205776D0-F3DF-40C2-AB47-86DF4226E0FA}");

    // A new record with the defaults; gives its index.
    virtual int32_t AddNew(int32_t ArticleId, int32_t BlogId) = 0;
    virtual int32_t Add(const TJovPostPropertyInfoRec& Record) = 0;
    // Appends a copy of every record to Records.
    virtual void GetRecords(TJovPostPropertiesArray& Records) = 0;
    virtual void SetRecords(const TJovPostPropertiesArray& Records) = 0;
    virtual void DeleteByBlogId(int32_t BlogId) = 0;
    virtual void Clear() = 0;
    [[nodiscard]] virtual int32_t GetCount() = 0;
    virtual void Reserved() {}
    // Raises EListError for an index out of range.
    [[nodiscard]] virtual IPtr<IVeyBlogPostInfo> GetItem(int32_t Index) = 0;
    [[nodiscard]] virtual IPtr<IVeyBlogPostInfo> FindByPostPropertyId(int32_t Id) = 0;
    [[nodiscard]] virtual IPtr<IVeyBlogPostInfo> FindByBlogId(int32_t BlogId) = 0;

protected:
    ~IVeyBlogPostList() = default;
};

// Why an article task exists.
inline constexpr uint8_t kJovTaskPurposeEdit = 0;
inline constexpr uint8_t kJovTaskPurposeBlogLibrary = 2;

// The article of one task. UI thread only; getters of arrays and records
// hand out copies.
struct IJovArticleTaskProperties : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{E48CF77C-D312-403E-9DC3-39FA910A05CF}");

    virtual void ReloadPostProperties() = 0;
    [[nodiscard]] virtual uint8_t GetArticleType() = 0;
    virtual void SetArticleType(uint8_t Value) = 0;
    [[nodiscard]] virtual uint8_t GetTaskPurpose() = 0;
    virtual void SetTaskPurpose(uint8_t Value) = 0;
    [[nodiscard]] virtual int32_t GetArticleId() = 0;
    // Id 0 makes the article new again, any other a stored one.
    virtual void SetArticleId(int32_t Value) = 0;
    [[nodiscard]] virtual int32_t GetReservedId() = 0;
    virtual void SetReservedId(int32_t Value) = 0;
    [[nodiscard]] virtual QString GetTitle() = 0;
    virtual void SetTitle(const QString& Value) = 0;
    // The title with the five XML specials as entities.
    [[nodiscard]] virtual QString GetTitleEscaped() = 0;
    [[nodiscard]] virtual TDateTime GetEntryDate() = 0;
    virtual void SetEntryDate(TDateTime Value) = 0;
    [[nodiscard]] virtual TDateTime GetEntryTime() = 0;
    virtual void SetEntryTime(TDateTime Value) = 0;
    [[nodiscard]] virtual QString GetReservedText() = 0;
    virtual void SetReservedText(const QString& Value) = 0;
    [[nodiscard]] virtual bool GetDraft() = 0;
    virtual void SetDraft(bool Value) = 0;
    [[nodiscard]] virtual bool GetLocked() = 0;
    virtual void SetLocked(bool Value) = 0;
    [[nodiscard]] virtual uint8_t GetReservedFlag() = 0;
    virtual void SetReservedFlag(uint8_t Value) = 0;
    [[nodiscard]] virtual int32_t GetCollectionId() = 0;
    virtual void SetCollectionId(int32_t Value) = 0;
    [[nodiscard]] virtual TJovArticleCollectionInfoRec GetCollection() = 0;
    virtual void SetCollection(const TJovArticleCollectionInfoRec& Value) = 0;
    [[nodiscard]] virtual TJovArticleCategoryInfoArray GetCategories() = 0;
    virtual void SetCategories(const TJovArticleCategoryInfoArray& Value) = 0;
    [[nodiscard]] virtual TVeyTagInfoArray GetTags() = 0;
    virtual void SetTags(const TVeyTagInfoArray& Value) = 0;
    [[nodiscard]] virtual TVeyArticlePingServerInfoArray GetPingServers() = 0;
    virtual void SetPingServers(const TVeyArticlePingServerInfoArray& Value) = 0;
    [[nodiscard]] virtual uint8_t GetAllowPing() = 0;
    virtual void SetAllowPing(uint8_t Value) = 0;
    [[nodiscard]] virtual uint8_t GetAllowComment() = 0;
    virtual void SetAllowComment(uint8_t Value) = 0;
    // 0 when no picture has the key.
    [[nodiscard]] virtual int32_t GetPictureStoreId(int32_t Key) = 0;
    // Picture.ItemId is -1 when no picture has the key.
    virtual void GetPicture(int32_t Key, TJovArticlePictureRec& Picture) = 0;
    // Replaces the picture of the same key (keeping its store id) or adds it.
    virtual void StorePicture(const TJovArticlePictureRec& Picture) = 0;
    [[nodiscard]] virtual TJovArticlePictureArray GetPictures() = 0;
    virtual void SetPictures(const TJovArticlePictureArray& Value) = 0;
    [[nodiscard]] virtual int32_t GetMood() = 0;
    virtual void SetMood(int32_t Value) = 0;
    [[nodiscard]] virtual int32_t GetWeather() = 0;
    virtual void SetWeather(int32_t Value) = 0;
    [[nodiscard]] virtual int32_t GetTemperature() = 0;
    virtual void SetTemperature(int32_t Value) = 0;
    [[nodiscard]] virtual int32_t GetTemperatureUnit() = 0;
    virtual void SetTemperatureUnit(int32_t Value) = 0;
    [[nodiscard]] virtual QString GetPlainText() = 0;
    virtual void SetPlainText(const QString& Value) = 0;
    [[nodiscard]] virtual QString GetExcerpt() = 0;
    virtual void SetExcerpt(const QString& Value) = 0;
    // The object's own stream, rewound; it stays the owner.
    [[nodiscard]] virtual QIODevice* GetContentStream() = 0;
    // The object owns the stream from then on.
    virtual void SetContentStream(std::unique_ptr<QIODevice> Stream) = 0;
    // The object's own stream, where it was left.
    [[nodiscard]] virtual QIODevice* GetExtraStream() = 0;
    virtual void SetExtraStream(std::unique_ptr<QIODevice> Stream) = 0;
    [[nodiscard]] virtual QString GetSlug() = 0;
    virtual void SetSlug(const QString& Value) = 0;
    [[nodiscard]] virtual QString GetPostPassword() = 0;
    virtual void SetPostPassword(const QString& Value) = 0;
    [[nodiscard]] virtual TJovPublishTimeRec GetPublishTime() = 0;
    virtual void SetPublishTime(const TJovPublishTimeRec& Value) = 0;
    [[nodiscard]] virtual TDateTime GetExtraDateTime() = 0;
    virtual void SetExtraDateTime(TDateTime Value) = 0;
    // Modified date plus time.
    [[nodiscard]] virtual TDateTime GetModifiedTime() = 0;
    // The next save stores this time instead of the current one.
    virtual void SetModifiedTime(TDateTime Value) = 0;
    [[nodiscard]] virtual TKibAttachmentInfoRec GetAttachment() = 0;
    virtual void SetAttachment(const TKibAttachmentInfoRec& Value) = 0;
    [[nodiscard]] virtual bool IsNew() = 0;
    // The whole record, both streams' bytes included.
    [[nodiscard]] virtual TJovArticleInfoRec GetArticleInfo() = 0;
    [[nodiscard]] virtual IPtr<IVeyBlogPostList> GetBlogPostList() = 0;
    // A new record for the blog; gives its index in the list.
    virtual int32_t AddBlogPost(int32_t BlogId) = 0;
    virtual void LoadBlogPost(int32_t PostPropertyId) = 0;
    // Appends a copy of every post record to Record's own.
    virtual void GetPropertiesRecord(TJovArticleTaskPropertiesRec& Record) = 0;
    // Takes over the article; the post records stay as they are.
    virtual void SetPropertiesRecord(const TJovArticleTaskPropertiesRec& Record) = 0;
    // Both raise the database layer's text when an option cannot be read.
    virtual void NewArticle(int32_t CollectionId) = 0;
    virtual void NewArticleOnDate(TDateTime Date) = 0;
    // Raises the database layer's text when the article cannot be read.
    virtual void LoadArticle(int32_t ArticleId) = 0;
    // False with the database layer's text when the article or one of its
    // post records could not be stored.
    [[nodiscard]] virtual bool Save(QString& ErrorText) = 0;
    virtual void SaveAsImported() = 0;

protected:
    ~IJovArticleTaskProperties() = default;
};

// Item kinds of a tag's "jebttype" and their groups.
inline constexpr int32_t kJovItemNone = 0;
inline constexpr int32_t kJovItemImgLocalAlbum = 1;
inline constexpr int32_t kJovItemImgOnlineAlbum = 2;
inline constexpr int32_t kJovItemImgLocalLink = 3;
inline constexpr int32_t kJovItemImgWebLink = 4;
inline constexpr int32_t kJovItemImgInvalid = 5;
inline constexpr int32_t kJovItemLinkURL = 6;
inline constexpr int32_t kJovItemLinkFile = 7;
inline constexpr int32_t kJovItemLinkBookmark = 8;
inline constexpr int32_t kJovItemLinkEmail = 9;
inline constexpr int32_t kJovItemLinkOrigin = 10;
inline constexpr int32_t kJovItemEmoEmbed = 11;
inline constexpr int32_t kJovItemEmoLink = 12;
inline constexpr int32_t kJovItemVideoLink = 13;
inline constexpr int32_t kJovItemGroupLink = 0;
inline constexpr int32_t kJovItemGroupImage = 1;
inline constexpr int32_t kJovItemGroupOther = 2;

// The key/value tag of one picture, link, emoticon or video item.
struct IJovEditorTagUtils : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{F1E88E95-122A-4CC3-9FFF-37C108F2D2C3}");

    [[nodiscard]] virtual int32_t GetCount() = 0;
    [[nodiscard]] virtual QString GetNameAt(int32_t Index) = 0;
    [[nodiscard]] virtual QString GetValueAt(int32_t Index) = 0;
    [[nodiscard]] virtual int32_t GetItemKind() = 0;
    [[nodiscard]] virtual QString GetValue(const QString& Name) = 0;
    [[nodiscard]] virtual QString GetValueText(int32_t Index) = 0;
    // Both raise EConvertError for a text other than Y/N, True/False, 1/0.
    [[nodiscard]] virtual bool GetBoolean(const QString& Name) = 0;
    [[nodiscard]] virtual bool GetBooleanAt(int32_t Index) = 0;
    [[nodiscard]] virtual int32_t GetInteger(const QString& Name, int32_t Default) = 0;
    [[nodiscard]] virtual int32_t GetIntegerAt(int32_t Index, int32_t Default) = 0;
    // An empty text removes the entry.
    virtual void SetValue(const QString& Name, const QString& Text) = 0;
    virtual void SetValueAt(int32_t Index, const QString& Text) = 0;
    virtual void SetBoolean(const QString& Name, bool Value) = 0;
    virtual void SetBooleanAt(int32_t Index, bool Value) = 0;
    virtual void SetInteger(const QString& Name, int32_t Value) = 0;
    virtual void SetIntegerAt(int32_t Index, int32_t Value) = 0;
    [[nodiscard]] virtual int32_t GetStoreId() = 0;
    [[nodiscard]] virtual int32_t GetPictureKey() = 0;
    [[nodiscard]] virtual QString BuildPictureTag(const TJovArticlePictureRec& Picture) = 0;
    // True for a current tag or a converted old one.
    virtual bool ParsePictureTag(const QString& Text) = 0;
    [[nodiscard]] virtual QString GetVideoURL() = 0;
    [[nodiscard]] virtual int32_t GetVideoHeight() = 0;
    [[nodiscard]] virtual int32_t GetVideoWidth() = 0;
    [[nodiscard]] virtual QString BuildVideoTag(const QString& Address, int32_t Height,
                                                int32_t Width) = 0;
    virtual void ParseTag(const QString& Text) = 0;
    [[nodiscard]] virtual QString BuildEmoticonTag(IJovEmoticonInfo& Emoticon) = 0;
    virtual void ParseEmoticonTag(const QString& Text) = 0;
    [[nodiscard]] virtual QString BuildHyperlinkTag(const TJovHyperlinkInfoRec& Link) = 0;
    virtual void ParseHyperlinkTag(const QString& Text) = 0;
    // The "href" value without an origin marker; LinkKind 3 e-mail, 4
    // origin, else 0.
    [[nodiscard]] virtual QString GetHref(uint8_t& LinkKind) = 0;

protected:
    ~IJovEditorTagUtils() = default;
};

struct IJovArticleTaskItem;
using TJovArticleTaskItemEvent = std::function<void(IJovArticleTaskItem& Item)>;

// The element that the user has selected or is inserting.
struct IJovArticleTaskItem : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{B1725B4D-737A-48B0-9B50-ADE3EDA11E1D}");

    virtual void Apply() = 0;
    virtual void Refresh() = 0;
    [[nodiscard]] virtual int32_t GetItemKind() = 0;
    [[nodiscard]] virtual TJovArticleTaskItemEvent GetOnApply() = 0;
    virtual void SetOnApply(TJovArticleTaskItemEvent Event) = 0;
    [[nodiscard]] virtual TJovArticleTaskItemEvent GetOnRefresh() = 0;
    virtual void SetOnRefresh(TJovArticleTaskItemEvent Event) = 0;

protected:
    ~IJovArticleTaskItem() = default;
};

struct IJovArticleTaskGraphicItem : IJovArticleTaskItem {
    static constexpr TGUID IID = TGUID::Literal("{1F7138CD-BECB-4CAA-9F5A-7345163BF66B}");
    using TParent = IJovArticleTaskItem;

protected:
    ~IJovArticleTaskGraphicItem() = default;
};

inline constexpr int32_t kJovItemKindPicture = 2;

// Picture presets and the code of a custom size.
inline constexpr uint8_t kJovPresetSmall = 0;
inline constexpr uint8_t kJovPresetMedium = 1;
inline constexpr uint8_t kJovPresetLarge = 2;
inline constexpr uint8_t kJovPresetOriginal = 3;
inline constexpr uint8_t kJovPresetNone = 255;

// Alignment codes of a picture.
inline constexpr uint8_t kJovAlignOther = 0;
inline constexpr uint8_t kJovAlignBottom = 1;
inline constexpr uint8_t kJovAlignLeft = 2;
inline constexpr uint8_t kJovAlignRight = 3;

struct TJovPresetSizeRec {
    int32_t Height = 0;
    int32_t HeightPercent = 0;
    int32_t Width = 0;
    int32_t WidthPercent = 0;
};

struct TJovPresetSizeInfoRec {
    uint8_t Preset = 0;
    TJovPresetSizeRec Size;
};
using TJovPresetSizeInfoArray = QList<TJovPresetSizeInfoRec>;

struct IJovArticleTaskPictureItem : IJovArticleTaskGraphicItem {
    static constexpr TGUID IID = TGUID::Literal("{30927A1B-D89C-411D-8E21-6FF00A7785A2}");
    using TParent = IJovArticleTaskGraphicItem;

    // Both apply the change.
    virtual void SetPresetSize(uint8_t Preset) = 0;
    virtual void SetAlignment(uint8_t Code) = 0;
    [[nodiscard]] virtual TJovArticlePictureRec GetPicture() = 0;
    virtual void SetPicture(const TJovArticlePictureRec& Picture) = 0;
    [[nodiscard]] virtual TJovPresetSizeInfoArray GetPresetSizes() = 0;
    [[nodiscard]] virtual uint8_t GetAlignment() = 0;
    // The preset of the shown size, kJovPresetNone when none.
    [[nodiscard]] virtual uint8_t GetPresetIndex() = 0;

protected:
    ~IJovArticleTaskPictureItem() = default;
};

struct TJovWordCountRec {
    int32_t TotalWords = 0;  // Words + DoubleByteChars
    int32_t Words = 0;       // runs of single-byte characters
    int32_t DoubleByteChars = 0;
    int32_t CharsWithSpaces = 0;
    int32_t CharsWithoutSpaces = 0;
};

struct IJovArticleTaskWordCounter : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{7DAB2CAF-1BE0-497F-A429-ADC08DD0FFA4}");

    virtual void Reset() = 0;
    virtual void Count(const QString& Text, TJovWordCountRec& Counts) = 0;

protected:
    ~IJovArticleTaskWordCounter() = default;
};

struct IJebEmoticonUtils : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{9CD1A938-EE37-49AF-88F8-C6914F01AA31}");

    virtual void Reload() = 0;
    // Emoticon is left as it was when nothing is found.
    virtual bool FindEmoticonByAddress(const QString& Address,
                                       IPtr<IJovEmoticonInfo>& Emoticon) = 0;

protected:
    ~IJebEmoticonUtils() = default;
};
