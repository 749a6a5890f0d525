#pragma once

// The article domain of the database task layer. Slots without a caller yet
// are reserved so that the numbered operations keep their positions.

#include "DateTime.h"
#include "JovArticlePictureRecords.h"
#include "JovPostPropertyRecords.h"
#include "LannixIntf.h"
#include "LannixPhotoIntf.h"

#include <QByteArray>
#include <optional>

class TClientDataSet;

using TJovArticlePictureArray = QList<TJovArticlePictureRec>;

struct TJovArticleCollectionInfoRec {
    int32_t Id = 0;  // -2: the unclassified entries
    QString Name;
};

// A category of an article or photo; a selection list fills Id and Name
// only.
struct TJovArticleCategoryInfoRec {
    int32_t Id = 0;
    int32_t Pid = 0;
    QString Name;
    uint8_t CategoryType = 0;
    bool Selection = false;
};
using TJovArticleCategoryInfoArray = QList<TJovArticleCategoryInfoRec>;

// A post the article comments on, told by Pingback (Type 0) or TrackBack
// (Type 1); a TrackBack target keeps no permalink.
struct TVeyArticlePingServerInfoRec {
    int32_t Id = 0;  // 0 for a new target
    QString PingURL;
    QString BlogPermalink;
    uint8_t Type = 0;
};
using TVeyArticlePingServerInfoArray = QList<TVeyArticlePingServerInfoRec>;

// One linked resource of an article or note (RefereeType 2 note, 3 photo).
struct TKibResourceInfoRec {
    int32_t Id = 0;
    QString Description;
    int32_t RefereeId = 0;
    uint8_t RefereeType = 0;
    QString Title;
    QString Name;
    QString FileName;
    std::optional<QByteArray> Thumbnail;  // none: the link module fetches it
    QString ThumbnailExt;
};
using TKibResourceInfoArray = QList<TKibResourceInfoRec>;

struct TKibAttachmentInfoRec {
    int32_t Value = 0;
    uint8_t Flag = 0;
    TKibResourceInfoArray First;
    TKibResourceInfoArray Second;
};

struct TJovPublishTimeRec {
    uint8_t PublishNow = 1;
    TDateTime PublishAt = NoDateTime;
};

// Values of AllowPing and AllowComment that leave the choice to the server.
inline constexpr uint8_t kJovServerDefault = 255;

// One article with both content streams as bytes. The defaults are those
// of a reset article, except the dates, which a reset sets to now.
struct TJovArticleInfoRec {
    uint8_t ArticleType = 0;  // 0 rich text, 1 HTML
    bool Draft = false;
    bool Locked = false;  // a locked article is not published
    uint8_t ReservedFlag = 0;
    QString Title;
    QString ReservedText;
    QString PlainText;
    QString Excerpt;
    QByteArray Content;
    QByteArray ExtraContent;
    TVeyTagInfoArray Tags;
    TVeyArticlePingServerInfoArray PingServers;
    uint8_t AllowPing = kJovServerDefault;
    uint8_t AllowComment = kJovServerDefault;
    TDateTime EntryDate = NoDateTime;
    TDateTime EntryTime = NoDateTime;  // NoDateTime: the article has no time
    TDateTime ModifiedDate = NoDateTime;
    TDateTime ModifiedTime = NoDateTime;
    int32_t ReservedId = 0;
    TJovArticleCollectionInfoRec Collection;
    TJovArticleCategoryInfoArray Categories;
    TJovArticlePictureArray Pictures;
    int32_t Mood = 105;
    int32_t Weather = 205;
    int32_t Temperature = 28;
    int32_t TemperatureUnit = 0;
    int32_t ArticleId = 0;  // 0: not stored yet
    uint8_t TaskPurpose = 0;
    QString Slug;
    uint8_t ReservedByte = 0;
    QString PostPassword;
    TJovPublishTimeRec PublishTime;
    TDateTime ExtraDateTime = NoDateTime;
    TKibAttachmentInfoRec Attachment;
};

// A picture of an imported article: a photo of the store (0: it stays on
// the web) and the key it was stored under (content digest or web key).
struct TJovArticleImageInfoRec {
    int32_t PhotoId = 0;
    QString Key;
    QString Source;
    QString LocalFile;
    uint8_t PictureKind = kJovPictureWeb;
};
using TJovArticleImageInfoArray = QList<TJovArticleImageInfoRec>;

struct TJovSaveImportedArticleRec {
    bool IsNew = false;
    int32_t ArticleId = 0;
    QString ReservedText;
    QString Title;
    QString Excerpt;
    TVeyTagInfoArray Tags;
    QByteArray Content;
    QString PlainText;
    // What an import of a blog's post adds; the editor's own save leaves
    // these at their defaults.
    uint8_t Imported = 0;
    uint8_t RecordKind = 0;
    uint8_t AllowComments = kJovServerDefault;
    uint8_t AllowPings = kJovServerDefault;
    TDateTime CreationDate = NoDateTime;
    // The blog's record of the post; BlogId 0: none is stored. Its
    // categories travel in Categories.
    TJovPostPropertyInfoRec Post;
    int32_t PostDay = 0;         // the post date's whole days
    double PostDayFraction = 0;  // and its time of day
    TJovBlogCategoryArray Categories;
    TJovArticleImageInfoArray Pictures;
    uint8_t EditorKind = 0;  // stored as the article's kind
    uint8_t Draft = 0;       // 1: the post was not published on the blog
    uint8_t Reserved = 0;
};

// The error kind of an imported save whose pictures name photos that the
// store keeps under other ids: nothing is stored, the answer lists those
// pictures with their ids, and the save is made again with them.
inline constexpr int32_t kJovImportPictureIdsChanged = 7;

struct TJovSaveImportArticleReturnRec {
    int32_t ArticleId = 0;
    TJovArticleImageInfoArray Photos;
};

// A category of the user's own ("view category") as the store keeps it.
struct TVeyArticleViewCategoryRec {
    int32_t Id = 0;
    QString Name;
};
using TVeyArticleViewCategoryArray = QList<TVeyArticleViewCategoryRec>;

struct TKibArticleYearlyCountRec {
    int32_t Month = 0;
    int32_t ArticleCount = 0;
};
using TKibArticleYearlyCountArray = QList<TKibArticleYearlyCountRec>;

// A keyword search of the articles. The keyword is compared with titles and
// texts, case ignored; the other fields keep the values every caller uses.
struct TKibArticleSearchInfoRec {
    QString Keyword;
    int16_t Scope = 0;          // 0: title and text
    uint8_t MatchCase = 0;      // 0: case ignored
    int16_t CollectionId = -1;  // -1: every collection
};

// One publish record of an article: a blog it went to or is meant for.
struct TJovArticlePostListInfoRec {
    int32_t PostId = 0;       // the record's id (CVKDPP_ID)
    int32_t BlogListId = 0;   // the blog
    QString ServerPostId;     // empty while the post never reached the server
    uint8_t WantPublish = 0;  // 1: the user marked the blog for publishing
    int16_t PostStatus = -1;
    uint8_t UseForPing = 0;  // 1: the blog is pinged after publishing
};
using TJovArticlePostListInfoArray = QList<TJovArticlePostListInfoRec>;

// Any thread: calls are serialised on the signing-in root's store session. No events. A failing
// operation fills its result record (byte 1 and the text to show) or answers false or empty; it
// raises only where the operation says so.
struct ILannixArticle : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{6B0E2C41-93D7-4C55-8F1A-2E7D4B9A1C30}");

    // Removes the article and every row that belongs to it.
    virtual void DeleteArticle(int32_t ArticleId, TJovExecResultRec& Result) = 0;
    // Flag 1 gives the article the tag, 0 takes it away; Info is filled with
    // the article as it is afterwards.
    virtual void SetArticleTag(int32_t ArticleId, const QString& TagName, TJovArticleInfoRec& Info,
                               uint8_t Flag) = 0;
    virtual void SetPublishStatus(int32_t ArticleId, uint8_t Status, TJovExecResultRec& Result) = 0;
    // Opens Table with the Count most recently changed articles: CVKDAR_ID,
    // CVKDAR_ARTICLE_TITLE, CVKDAR_DATE_MODIFIED, CVKDAR_TIME_MODIFIED.
    virtual void LoadRecentArticles(int32_t Count, TClientDataSet& Table,
                                    TJovExecResultRec& Result) = 0;
    // A tag of the user's list; an existing name is left as it is.
    virtual void AddTag(const QString& Name, TJovExecResultRec& Result) = 0;
    // The user's categories in name order; the list is emptied first and
    // stays empty when the store cannot be read.
    virtual void GetViewCategories(TVeyArticleViewCategoryArray& Categories) = 0;
    // The new category's id; 0 when the store refuses the name (empty, taken).
    virtual int32_t AddViewCategory(const TVeyArticleViewCategoryRec& Category) = 0;
    // Removes the category and its assignments; false when there was none.
    virtual bool DeleteViewCategory(int32_t Id) = 0;
    // Every tag of the user's list (type 15), in name order.
    virtual void GetTags(TVeyTagInfoArray& Tags, TJovExecResultRec& Result) = 0;
    // Removes the tag from the list and from every article (any letter case).
    virtual void DeleteTag(const QString& Name, TJovExecResultRec& Result) = 0;
    // Opens Table with the articles whose title or text contains the
    // keyword and answers their number; 0 and Result filled on failure.
    virtual int32_t SearchArticles(const TKibArticleSearchInfoRec& Info, TClientDataSet& Table,
                                   TJovExecResultRec& Result) = 0;
    virtual void Reserved12() {}
    virtual void Reserved13() {}
    // 1 when any of the articles (up to LastIndex) holds media files that
    // must be uploaded; Flag as well.
    virtual void HasMediaFiles(const QList<int32_t>& ArticleIds, int32_t LastIndex,
                               TJovExecResultRec& Result, uint8_t& Flag) = 0;
    // The imported article with its blog record, categories, tags and
    // pictures in one transaction; Return gets the stored id, or with error
    // kind kJovImportPictureIdsChanged the pictures to save again.
    virtual void SaveImportedArticleEx(const TJovSaveImportedArticleRec& Info,
                                       TJovSaveImportArticleReturnRec& Return,
                                       TJovExecResultRec& Result) = 0;
    virtual void Reserved16() {}
    virtual void Reserved17() {}
    virtual void Reserved18() {}
    virtual void Reserved19() {}
    virtual void Reserved20() {}
    virtual void Reserved21() {}
    virtual void Reserved22() {}
    virtual void Reserved23() {}
    // The article's publish records in record order; Kind 0 every record
    // (target choice), 1 those with a server post id (counting posts). The
    // list is emptied first and stays empty when the store cannot be read.
    virtual void GetArticlePostList(uint8_t Kind, int32_t ArticleId,
                                    TJovArticlePostListInfoArray& List) = 0;
    virtual void Reserved25() {}
    virtual void Reserved26() {}
    virtual void Reserved27() {}
    virtual void Reserved28() {}
    // The blog the article is tied to (the blog it pings); 0 for none.
    virtual int32_t GetPrimaryBlog(int32_t ArticleId) = 0;
    // IsNew 1 inserts, 0 updates the article of Info.ArticleId; Return gets
    // the stored article's id. Failure: Result, nothing stored.
    virtual void SaveArticle(uint8_t IsNew, const TJovArticleInfoRec& Info,
                             TJovExecResultRec& Result, TJovArticleInfoRec& Return) = 0;
    virtual void SaveImportedArticle(const TJovSaveImportedArticleRec& Info, int32_t& ArticleId,
                                     TJovExecResultRec& Result) = 0;
    // Info keeps its TaskPurpose; an unknown id fails Result.
    virtual void LoadArticle(int32_t ArticleId, TJovArticleInfoRec& Info,
                             TJovExecResultRec& Result) = 0;
    // Reserves an id that no other article gets.
    virtual void GetNewArticleId(int32_t& ArticleId, TJovExecResultRec& Result) = 0;
    virtual void GetCollectionInfo(int32_t CollectionId, TJovArticleCollectionInfoRec& Info,
                                   TJovExecResultRec& Result) = 0;
    virtual void Reserved35() {}
    virtual void Reserved36() {}
    // The article's kind, which the editor opens it by; 0 for no article.
    virtual int32_t GetArticleOpenValue(int32_t ArticleId) = 0;
    virtual void Reserved38() {}
    // One pair per month of the year that has articles, by article date.
    virtual void GetYearlyCounts(int32_t Year, TKibArticleYearlyCountArray& Counts) = 0;
    // The database option "PICTURESETTING"; 0 when unset or unreadable.
    virtual int32_t GetPictureSetting() = 0;
    // The album photo and the picture kind of an article picture; false for
    // an id that the store does not know.
    virtual bool GetArticlePicture(int32_t Id, int32_t& PhotoId, uint8_t& Kind) = 0;

protected:
    ~ILannixArticle() = default;
};
