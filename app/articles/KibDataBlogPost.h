#pragma once

#include "DataSet.h"
#include "Interfaces.h"
#include "JovPostPropertyRecords.h"
#include "LannixBlogAccountIntf.h"

#include <QDate>
#include <functional>
#include <memory>

class TKibBlogPostObserver;
class TKibBlogPostObserverLink;
class TVeyBlogListDataController;
struct ILannixBlogPost;

// List kinds of the post lists.
inline constexpr uint8_t kBlogPostListAccount = 0;
inline constexpr uint8_t kBlogPostListBlog = 1;
// Type filters: posts, pages, anything else shows both.
inline constexpr uint8_t kBlogPostTypePosts = 0;
inline constexpr uint8_t kBlogPostTypePages = 1;
// The row that only this list adds for "no parent page".
inline constexpr int32_t kMainPageRowId = -1;
inline constexpr int32_t kMainPagePostType = 50;

// Whether the date lies in the period (0 today, 1 yesterday, 2 the last 7
// days, 3 this month, 4 last month, 5 this year, 6 last year, others always)
// seen from today.
[[nodiscard]] bool PostDateInRange(const QDate& date, int16_t range, const QDate& today);

// The articles published to one blog, or to any blog of one account, as rows
// of post properties joined with their articles; live while it exists.
class TdmBlogPost {
public:
    TdmBlogPost();
    ~TdmBlogPost();
    TdmBlogPost(const TdmBlogPost&) = delete;
    TdmBlogPost& operator=(const TdmBlogPost&) = delete;

    void Load(uint8_t ListKind, int32_t Key, int16_t DateRange, bool PostedOnly,
              uint8_t TypeFilter);
    void LoadForBlog(int32_t BlogId, uint8_t TypeFilter, int16_t DateRange);
    [[nodiscard]] TClientDataSet& GetDataSource() { return cdsBlogPost; }
    [[nodiscard]] int32_t GetAccountPostCount(int32_t AccountKey);
    [[nodiscard]] int32_t GetBlogPostCount(int32_t BlogKey);
    void GetFocusedTitle(QString& Title);
    void GetFocusedPage(TKibPageInfoRec& Page);
    [[nodiscard]] int32_t GetArticleIdOfPost(int32_t PostPropertyId);
    void FocusPost(int32_t PostPropertyId);
    void First();
    void RemoveRow(int32_t PostPropertyId);
    void ShowMainPageRow(bool Show);
    void PostChanged(const TJovPostPropertyInfoRec& Info);

    // The day the periods are measured from; today unless a test sets it.
    void SetTodaySource(std::function<QDate()> source) { today_ = std::move(source); }
    [[nodiscard]] const TJovBlogAccountInfoRec& Account() const { return account_; }

    TClientDataSet cdsBlogPost{QStringLiteral("cdsBlogPost")};
    TClientDataSet cdsBlogPostProcess{QStringLiteral("cdsBlogPostProcess")};

private:
    void DefineFields();
    void CalcFields(TClientDataSet& ds);
    [[nodiscard]] QDate Today() const;
    [[nodiscard]] bool Belongs(const TJovPostPropertyInfoRec& Info);
    void Upsert(const QVariantMap& values);
    [[nodiscard]] bool ReadStoredRow(int32_t PostPropertyId, QVariantMap& values);
    ILannixBlogPost* BlogPost();

    TVeyBlogListDataController* controller_ = nullptr;
    std::unique_ptr<TKibBlogPostObserver> observer_;
    std::unique_ptr<TKibBlogPostObserverLink> link_;
    IPtr<ILannixBlogPost> blogPost_;
    std::function<QDate()> today_;
    uint8_t listKind_ = 0;
    uint8_t typeFilter_ = 0;
    int16_t dateRange_ = 7;
    int32_t blogId_ = 0;
    TJovBlogAccountInfoRec account_;
    bool mainPageShown_ = false;
    bool loaded_ = false;
};
