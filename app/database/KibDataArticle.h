#pragma once

#include "DataSet.h"
#include "Interfaces.h"
#include "LannixArticleIntf.h"

#include <QDate>
#include <QMap>
#include <QStringList>
#include <functional>
#include <memory>

class TdmTavrickDB;
class TFbQuery;

// Id and title lead so that a short {id, title} still makes one.
struct TKibArticleTitleInfoRec {
    int32_t Id = 0;
    QString Title;
    int32_t ParentId = 0;  // the article of the parent page, 0 for none
    int32_t PostId = 0;    // the post record, for post and page rows
    uint8_t Format = 0;    // 0 rich text, 1 HTML
    uint8_t PublishStatus = 0;
    bool Draft = false;
    bool Locked = false;
    TDateTime ArticleDate = NoDateTime;
    TDateTime LastModified = NoDateTime;
    TDateTime LastPublished = NoDateTime;
};
using TKibArticleTitleInfoArray = QList<TKibArticleTitleInfoRec>;

struct TJovLastModifiedArticleRec {
    int32_t ArticleId = 0;
    QString Title;
};
using TJovLastModifiedArticleArray = QList<TJovLastModifiedArticleRec>;

// Collection types of JEB_VKD_ARTICLE_GROUP.
inline constexpr int16_t kGroupTypeRoot = 0;
inline constexpr int16_t kGroupTypeUnclassified = 1;
inline constexpr int16_t kGroupTypeFolder = 2;
inline constexpr int16_t kGroupTypeUnsaved = 3;
inline constexpr int16_t kGroupTypeNotes = 4;
inline constexpr int16_t kGroupTypeDrafts = 5;
inline constexpr int16_t kGroupTypeNone = 7;

// The program-wide article lists, the collection tree and the article data
// steps of the schema upgrade. Every write is one statement in the store's
// transaction, mirrored in the in-memory rows once the store took it.
class TdmArticle {
public:
    // Works on the program's database module unless given another.
    explicit TdmArticle(TdmTavrickDB* database = nullptr);
    ~TdmArticle();
    TdmArticle(const TdmArticle&) = delete;
    TdmArticle& operator=(const TdmArticle&) = delete;

    void Initialize();

    // Article lists.
    void LoadArticles(uint8_t ViewMode, int32_t ModeArgument, int16_t DateFilterKind,
                      const QString& Name, TDateTime Date);
    void LoadMonthArticles(int Month, int Year);
    // Reads today's list for the first view of the start, so that its scan
    // of the article table runs while the start waits for other work; the
    // next LoadArticles of today takes it unless the entries' days changed.
    void ReadTodaysListAhead();
    void ForgetTodaysListAhead() { todaysListAhead_ = false; }
    // The number of entries of each day, read once for the calendar and again
    // after each save or delete, so that the bold days and the month counts
    // need no read of their own.
    void LoadArticleDates();
    [[nodiscard]] bool ArticleDatesLoaded() const { return datesLoaded_; }
    [[nodiscard]] QMap<QDate, int> ArticleDayCounts(QDate First, QDate Last) const;
    // False while the day counts are not read: the caller asks the store.
    [[nodiscard]] bool GetYearlyCounts(int Year, TKibArticleYearlyCountArray& Counts) const;
    bool StoreArticleRow(const TJovArticleInfoRec& Info);
    bool RemoveArticleRow(int32_t ArticleId);
    void RemoveArticle(int32_t ArticleId);
    void RemoveArticles(const TKibArticleTitleInfoArray& Articles);
    void LockArticle(TClientDataSet& List, int32_t ArticleId);
    void MarkDraft(TClientDataSet& List, int32_t ArticleId);
    void UnlockArticle(TClientDataSet& List, int32_t ArticleId, bool RemoveRow);
    void UnmarkDraft(TClientDataSet& List, int32_t ArticleId, bool RemoveRow);
    bool ToggleLock(TClientDataSet& List, int32_t ArticleId, bool RemoveRow);
    bool ToggleDraft(TClientDataSet& List, int32_t ArticleId, bool RemoveRow);
    void SetArticleLock(int32_t ArticleId, bool Lock);
    void SetPublishStatus(int32_t ArticleId, uint8_t Status);
    void SetArticleTag(int32_t ArticleId, const QString& TagName, TJovArticleInfoRec& Info,
                       uint8_t Flag);
    void ReloadArticle(const TJovArticleInfoRec& Info);
    void StoreDateRow(int32_t ArticleId, TDateTime Date);
    void RemoveDateRow(int32_t ArticleId);

    // Recent articles and counts.
    void LoadRecentArticles();
    [[nodiscard]] TJovLastModifiedArticleArray GetLastModifiedArticles(int Count);
    void RefreshRecentList();
    [[nodiscard]] int32_t GetRecentArticleId(int Position) const;
    [[nodiscard]] const QStringList& RecentTitles() const { return recentTitles_; }
    [[nodiscard]] int CountArticles(int StatusKind);
    [[nodiscard]] int CountInCategory(int32_t CategoryId, const QString& CategoryName);
    [[nodiscard]] int CountWithTag(const QString& TagName);
    void ClearArticlesToPublish();
    [[nodiscard]] static constexpr int32_t NoCategoryId() { return -2; }

    // Collections.
    void LoadGroups();
    int32_t SaveGroupRow(TClientDataSet& Target, bool NoStore, int32_t Id, int16_t Type,
                         int32_t ParentId, const QString& Name, TDateTime Time, TDateTime Date);
    void WriteGroup(const QString& Name, int32_t ParentId, bool Insert, int32_t Id, int16_t Type);
    [[nodiscard]] int32_t FindGroupId(int32_t ParentId, const QString& Name);
    [[nodiscard]] int16_t GetGroupType(int32_t Id);
    void MoveArticleToGroup(int32_t GroupId, int32_t ArticleId);
    void FocusCategory(int32_t Id);
    void InsertArticleTag(const QString& TagName, int32_t ArticleId);

    // Data steps of the schema upgrade.
    void AddDefaultGroups();
    void AddUnclassifiedAndNotesGroups();
    void AddMyDraftsGroup();
    void AssignArticleGuids();
    void MigrateArticleData();

    // What other areas supply: whether a network job of types 100 to 105
    // runs for an article; what to do once an article is gone (close its
    // editor, drop its pending jobs); where a saved article is announced
    // (message 2247 to the main window); new unique texts for the GUIDs.
    void SetJobInProgressQuery(std::function<bool(int32_t ArticleId)> query);
    void SetArticleDeletedHandler(std::function<void(int32_t ArticleId)> handler);
    void SetArticleUpdatedReceiver(std::function<void(const TJovArticleInfoRec&)> receiver);
    void SetUniqueTextSource(std::function<QString()> source);

    TClientDataSet cdsArticle{QStringLiteral("cdsArticle")};
    TClientDataSet cdsArticleClone{QStringLiteral("cdsArticleClone")};
    TClientDataSet cdsRecentArticleLoad{QStringLiteral("cdsRecentArticleLoad")};
    TClientDataSet cdsMostRecentArticleUI{QStringLiteral("cdsMostRecentArticleUI")};
    TClientDataSet cdsArticleUnsave{QStringLiteral("cdsArticleUnsave")};
    TClientDataSet cdsArticleUnsaveClone{QStringLiteral("cdsArticleUnsaveClone")};
    TClientDataSet cdsArticleToPublish{QStringLiteral("cdsArticleToPublish")};
    TClientDataSet cdsSearchArticle{QStringLiteral("cdsSearchArticle")};
    TClientDataSet cdsArticleFromDialog{QStringLiteral("cdsArticleFromDialog")};
    TClientDataSet cdsForUpdate{QStringLiteral("cdsForUpdate")};
    TClientDataSet cdsUpdateVersion18{QStringLiteral("cdsUpdateVersion18")};
    TClientDataSet cdsArticleCategoryFullData{QStringLiteral("cdsArticleCategoryFullData")};
    TClientDataSet cdsArticleCategory{QStringLiteral("cdsArticleCategory")};
    TClientDataSet cdsArticleCategoryChoose{QStringLiteral("cdsArticleCategoryChoose")};
    TClientDataSet cdsArticleCategoryClone{QStringLiteral("cdsArticleCategoryClone")};

private:
    // The recent list from the articles LoadRecentArticles read.
    void TakeRecentList();
    struct TSqlParam {
        QString Name;
        QVariant Value;
        bool operator==(const TSqlParam&) const = default;
    };
    [[nodiscard]] TdmTavrickDB& Database() const;
    [[nodiscard]] ILannixArticle& ArticleDomain();
    void OpenArticles(const QString& sql, const QList<TSqlParam>& params);
    void ExecuteWrite(const QString& sql, const QList<TSqlParam>& params);
    void WriteFlag(const QString& column, int32_t articleId, bool value);
    void MirrorFlag(TClientDataSet& list, const QString& column, int32_t articleId, bool value,
                    bool removeRow);
    int CountOf(const QString& sql, const QList<TSqlParam>& params);
    void InsertGroup(const QString& name, int32_t parentId, int32_t id, int16_t type);
    void UpdateGroup(const QString& name, int32_t parentId, int32_t id, int16_t type);
    void MoveDraftFolderArticles();
    void CopyKeywordsToTags();

    TdmTavrickDB* database_;
    IPtr<ILannixArticle> article_;
    QMap<QDate, int> dayCounts_;
    bool datesWanted_ = false;
    bool datesLoaded_ = false;
    bool todaysListAhead_ = false;
    TJovLastModifiedArticleArray recent_;
    QStringList recentTitles_;
    QString lastSql_;
    QString filterKept_;
    bool filteredKept_ = false;
    QList<TSqlParam> lastParams_;
    std::function<bool(int32_t)> jobInProgress_;
    std::function<void(int32_t)> articleDeleted_;
    std::function<void(const TJovArticleInfoRec&)> articleUpdated_;
    std::function<QString()> uniqueText_;
};

[[nodiscard]] TdmArticle* dmArticle();
void SetdmArticle(std::unique_ptr<TdmArticle> module);

// How a blocked title appears in the refusal list: 40 characters whole,
// longer ones cut to 37 and "...".
[[nodiscard]] QString ShortArticleTitle(const QString& title);
