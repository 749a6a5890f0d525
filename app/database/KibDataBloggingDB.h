#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TClientDataSet;

// Told that an account was removed; its owner sets the event.
class TVeyBlogObserver {
public:
    std::function<void(int32_t accountId)> OnAccountRemoved;
};

// The observers belong to their owners.
class TVeyBlogSubject {
public:
    void Attach(TVeyBlogObserver* observer);
    void Detach(TVeyBlogObserver* observer);
    void Notify(int32_t accountId);
    [[nodiscard]] int Count() const { return static_cast<int>(observers_.size()); }

private:
    std::vector<TVeyBlogObserver*> observers_;
};

struct TVeyBlogListIdUpdateRec {
    int32_t BlogId = 0;
    QString ListId;
};

// Blog hosts with their account counts, the flat list of every blog, the
// publish records of articles and the blog subject.
class TdmBloggingDB {
public:
    TdmBloggingDB();
    ~TdmBloggingDB();
    TdmBloggingDB(const TdmBloggingDB&) = delete;
    TdmBloggingDB& operator=(const TdmBloggingDB&) = delete;

    [[nodiscard]] TClientDataSet& BlogHost() { return *cdsBlogHost_; }
    [[nodiscard]] TClientDataSet& BlogHostClone() { return *cdsBlogHostClone_; }
    [[nodiscard]] TClientDataSet& BlogHostShow() { return *cdsBlogHostShow_; }
    [[nodiscard]] TClientDataSet& BlogHostFiltered() { return *cdsBlogHostFiltered_; }
    [[nodiscard]] TClientDataSet& BlogList() { return *cdsBlogList_; }
    [[nodiscard]] TClientDataSet& CreateAccountWarning() { return *cdsCreateAccountWarning_; }
    // The posts waiting to be sent again (CVKDPP_ID, CVKDPP_CVKDAR_ID,
    // CVKDPP_CVKDBL_ID, CVKDPP_USE_FOR_PING), a cursor of its own.
    [[nodiscard]] TClientDataSet& OutboxPostClone() { return *cdsOutboxPostClone_; }

    void Initialize();
    void LoadBlogHosts();
    void LoadBlogLists();
    // Writes the row of the blog; an insert of an existing blog becomes an
    // update. Every other failure rolls back and passes on.
    void SaveBlogListRow(TClientDataSet& dataSet, bool insert, int32_t blogId);

    void AddObserver(TVeyBlogObserver* observer) { subject_.Attach(observer); }
    void RemoveObserver(TVeyBlogObserver* observer) { subject_.Detach(observer); }
    void RefreshAfterAccountChange(int32_t accountId);
    // The blog lists read again, with the neighbours that show their blogs.
    void RefreshBlogData();

    // Publish records of articles.
    [[nodiscard]] int32_t GetBlogIdOfPost(int32_t postPropertyId);
    void ClearPostId(int32_t postPropertyId);
    void SetPostStatus(int32_t postPropertyId, int32_t status);
    void DeletePostProperty(int32_t articleId, int32_t blogId);
    void GetPostPermalink(int32_t postPropertyId, QString& text);
    void GetPostInfo(int32_t postPropertyId, int32_t& articleId, int32_t& blogId,
                     QString& serverPostId, QString& title, uint8_t& postType);
    [[nodiscard]] int32_t GetArticleIdOfPost(int32_t postPropertyId);
    void GetPostArticleAndBlog(int32_t postPropertyId, int32_t& articleId, int32_t& blogId);
    void GetPostArticleTitle(int32_t postPropertyId, QString& title);
    void PostRefreshMyArticles();
    void SetBlogPing(int32_t articleId, int32_t blogId, bool value);
    // The blog the article is tied to in the task layer; 0 for none or
    // while the layer is not bound.
    [[nodiscard]] int32_t GetArticleBlogKey(int32_t articleId);

    // The outbox posts: the records whose last job failed or still waits.
    void LoadOutboxPosts();
    void RemoveOutboxPost(int32_t postPropertyId);
    // Sends one outbox post again through ResendPost; false while nothing
    // is set to send it.
    bool ResendOutboxPost(int32_t articleId, int32_t blogId, bool useForPing);
    std::function<void(int32_t articleId, int32_t blogId, bool useForPing)> ResendPost;

    // Data steps of the schema upgrade.
    void AssignBlogPostGuids();
    void RewriteBloggerListIds();
    // The host of the post-feed addresses of the version-18 step.
    QString BloggerFeedHost = QStringLiteral("www.blogger.com");

    // Where the main window's article list is told to refresh; set by it.
    std::function<void()> RefreshMyArticles;
    // Neighbours reloaded after an account was removed; each set by its module.
    std::function<void()> ReloadBlogCategories;
    std::function<void(int32_t accountId)> RemoveTemplateAccount;
    std::function<void()> ReloadOnlineAlbums;
    std::function<void(int32_t blogId)> RefreshPostInfo;
    std::function<QString()> NewUniqueText;

private:
    void WriteBlogListRow(TClientDataSet& dataSet, bool insert);

    std::unique_ptr<TClientDataSet> cdsBlogHost_;
    std::unique_ptr<TClientDataSet> cdsBlogHostClone_;
    std::unique_ptr<TClientDataSet> cdsBlogHostShow_;
    std::unique_ptr<TClientDataSet> cdsBlogHostFiltered_;
    std::unique_ptr<TClientDataSet> cdsBlogList_;
    std::unique_ptr<TClientDataSet> cdsCreateAccountWarning_;
    std::unique_ptr<TClientDataSet> cdsOutboxPost_;
    std::unique_ptr<TClientDataSet> cdsOutboxPostClone_;
    TVeyBlogSubject subject_;
};

[[nodiscard]] TdmBloggingDB* dmBloggingDB();
void SetdmBloggingDB(std::unique_ptr<TdmBloggingDB> module);
