#pragma once

#include "DateTime.h"
#include "Interfaces.h"
#include "LannixArticleIntf.h"
#include "LannixBlogPostIntf.h"
#include "LannixIntf.h"
#include "LannixOptionsIntf.h"
#include "LannixPhotoIntf.h"
#include "VeyBlogManagerRecords.h"

#include <QList>
#include <cstdint>
#include <memory>
#include <mutex>

struct TVeyCategorySaveResultRec {
    uint8_t Failed = 0;
    TVeyStringArray Errors;
    TVeyStringArray Warnings;
};

// A published post whose comments are downloaded, with its blog.
struct TVeyCommentDownloadInfoRec {
    TVeyBlogInfoRec Blog;
    int32_t PostID = 0;
    QString PostKey;
};
using TVeyCommentDownloadInfoArray = QList<TVeyCommentDownloadInfoRec>;

struct TVeyTaskGetCommentsCompleteRec;
struct TVeyArticleInfoRec;
class TVeySystemInfo;

// The blog library's way into the local store. Any thread: the root is
// bound once under a lock, and every store call runs in the layer's own
// session, which serialises its short transactions.
struct IVeyDBTaskInfo : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{7D1B3C52-0E84-4F4B-9A53-5B8E2C61D0A7}");

    // Raises the binder's error when the layer is not loaded.
    virtual void GetRoot(IPtr<ILannix>& root) = 0;
    virtual bool AttachToken(const TJovDBAuthenticateToken& token) = 0;
    // -1 when the store fails.
    virtual int32_t VerifyPost(const TJovVerifyPostInfo& info) = 0;
    // The stored record's id; -1 when the store fails.
    virtual int32_t SavePostProperty(const TJovPostPropertyInfoRec& post) = 0;
    virtual void SaveBlogListCategories(int32_t blogListID, const TVeyCategoryArray& categories,
                                        TVeyCategorySaveResultRec& result, uint8_t flag) = 0;
    virtual bool IsPublishExportModeSet() = 0;
    virtual void GetPostBlogInfo(int32_t postID, TVeyBlogInfoRec& blog) = 0;
    virtual int32_t GetPostBlogKind(int32_t postID) = 0;
    virtual void GetPublishPostInfo(int32_t articleID, int32_t blogID,
                                    TVeyPublishPostInfoRec& info) = 0;
    virtual void GetImportPostInfo(int32_t postID, TVeyImportPostInfoRec& info) = 0;
    virtual void GetImportPostInfoByText(const QString& postKey, TVeyImportPostInfoRec& info) = 0;
    // The article's posts that are on their servers.
    virtual void GetArticlePostList(int32_t articleID, TKibDBPostInfoArray& posts) = 0;
    virtual void UpdatePostRecord(int32_t articleID, int32_t blogID, int16_t status) = 0;
    virtual void SaveNewPostResult(const TJovPostResultRec& post) = 0;
    virtual void SaveEditPostResult(const TJovPostResultRec& post) = 0;
    virtual void GetEnabledTagProviders(QList<int32_t>& ids) = 0;
    virtual void GetOptionIntegers(QList<int32_t>& values) = 0;
    // The article's published posts with their blogs.
    virtual void GetCommentDownloadInfo(int32_t articleID, TVeyCommentDownloadInfoArray& posts) = 0;
    // Stores a post's downloaded comments; the number of new ones. Raises
    // while the store keeps no comments.
    virtual int32_t SaveIncomingComments(const TVeyTaskGetCommentsCompleteRec& result) = 0;

    // --- comments, imports, synchronisation and accounts
    virtual void GetPublishOptions(TVeyPublishOptionsRec& options) = 0;
    // The stored post of the blog that carries the server's key; false when
    // the blog has none.
    virtual bool FindImportedPost(int32_t blogID, const QString& postKey,
                                  TVeyImportPostInfoRec& info) = 0;
    // The blog of the store's id with its account, as a task needs it; false
    // when the store has no such blog.
    virtual bool GetBlogInfo(int32_t blogID, TVeyBlogInfoRec& blog) = 0;
    // An imported post as an article, with the blog's record of it (its
    // categories move into the save), the article's tags and its pictures,
    // in one store transaction. The editor kind keeps 0, 1 and 50 and makes
    // any other 51. Status fails with 114 and the store's text; the answer's
    // photo list is filled only when the store keeps pictures under other
    // ids (kJovImportPictureIdsChanged), which the caller saves again with.
    virtual void SaveImportedArticle(const TVeyArticleInfoRec& article,
                                     TJovPostPropertyInfoRec& post, const QByteArray& stream,
                                     const QString& text, const TJovArticleImageInfoArray& pictures,
                                     uint8_t draft, uint8_t editorKind, uint8_t reserved,
                                     TJovSaveImportArticleReturnRec& answer,
                                     TVeyExecutionStatusRec& status) = 0;
    // One comment of a blog's synchronisation (the kind byte is the
    // request's and stored nowhere); false with the status when the store
    // fails, else result is one of the kComment... results.
    virtual bool SaveBlogPostComment(uint8_t kind, int32_t blogID,
                                     const TKibCommentInfoRec& comment, uint8_t& result,
                                     int32_t& commentID, TVeyExecutionStatusRec& status) = 0;
    // Both raise the store's error.
    virtual void SaveLastSyncInfo(int32_t blogID, const TKibLastSyncInfoRec& info) = 0;
    virtual void GetSyncInfo(int32_t blogID, TKibLastSyncInfoRec& info) = 0;

    // --- publishing and photos

    // The blog and account of a blog-list id, without a post; empty for a
    // blog the store lacks.
    virtual void GetImportPostInfoEx(int32_t blogID, TVeyImportPostInfoRec& info) = 0;
    // The stored jobs as text, one line each, for a diagnostic report.
    virtual void GetNetworkTaskText(QString& text) = 0;
    // Gives the article a post record on the post list (a blog) with the
    // publish settings it has on blogID, waiting to be published (60).
    virtual void SavePostPropertyOfBlog(int32_t blogID, int32_t postListID, int32_t articleID) = 0;
    virtual void GetPhotoIds(const QString& key, TJovPhotoIdsRec& ids) = 0;
    // Comment downloads: the rules, the posts on their servers, and those
    // posts that some rule makes due now.
    virtual void GetCommentDownloadRules(TVeyCommentDownloadRuleArray& rules) = 0;
    virtual void GetPostsForCommentDownload(TVeyCommentDownloadPostArray& posts) = 0;
    virtual void GetPostsDueForCommentDownload(QList<int32_t>& ids) = 0;
    // The account and post operations; each true when the store did it.
    // A: the account's host; B: its media-upload flag; C: a blog handed to
    // an account (blog id first).
    virtual bool CallBlogAccountA(int32_t accountID, int32_t hostID) = 0;
    virtual bool CallBlogAccountB(int32_t accountID, int32_t newMedia) = 0;
    virtual bool CallBlogAccountC(int32_t blogID, int32_t accountID) = 0;
    // The status of one post record.
    virtual bool CallBlogPostOperation(int32_t postID, int32_t status) = 0;
    // Forgets a micro-blog timeline's newest status (category 1 friends,
    // 3 replies, 4 direct messages).
    virtual bool CallMicroBlogAccount(int32_t accountID, int32_t category) = 0;

protected:
    ~IVeyDBTaskInfo() = default;
};

class TVeyDBTaskInfo : public TInterfacedObjectOf<IVeyDBTaskInfo> {
public:
    TVeyDBTaskInfo();
    // A root of the caller's; nothing is bound then.
    explicit TVeyDBTaskInfo(IPtr<ILannix> root);
    ~TVeyDBTaskInfo() override;

    void GetRoot(IPtr<ILannix>& root) override;
    bool AttachToken(const TJovDBAuthenticateToken& token) override;
    int32_t VerifyPost(const TJovVerifyPostInfo& info) override;
    int32_t SavePostProperty(const TJovPostPropertyInfoRec& post) override;
    void SaveBlogListCategories(int32_t blogListID, const TVeyCategoryArray& categories,
                                TVeyCategorySaveResultRec& result, uint8_t flag) override;
    bool IsPublishExportModeSet() override;
    void GetPostBlogInfo(int32_t postID, TVeyBlogInfoRec& blog) override;
    int32_t GetPostBlogKind(int32_t postID) override;
    void GetPublishPostInfo(int32_t articleID, int32_t blogID,
                            TVeyPublishPostInfoRec& info) override;
    void GetImportPostInfo(int32_t postID, TVeyImportPostInfoRec& info) override;
    void GetImportPostInfoByText(const QString& postKey, TVeyImportPostInfoRec& info) override;
    void GetArticlePostList(int32_t articleID, TKibDBPostInfoArray& posts) override;
    void UpdatePostRecord(int32_t articleID, int32_t blogID, int16_t status) override;
    void SaveNewPostResult(const TJovPostResultRec& post) override;
    void SaveEditPostResult(const TJovPostResultRec& post) override;
    void GetEnabledTagProviders(QList<int32_t>& ids) override;
    void GetOptionIntegers(QList<int32_t>& values) override;
    void GetCommentDownloadInfo(int32_t articleID, TVeyCommentDownloadInfoArray& posts) override;
    int32_t SaveIncomingComments(const TVeyTaskGetCommentsCompleteRec& result) override;

    // --- comments, imports, synchronisation and accounts
    void GetPublishOptions(TVeyPublishOptionsRec& options) override;
    bool FindImportedPost(int32_t blogID, const QString& postKey,
                          TVeyImportPostInfoRec& info) override;
    void SaveImportedArticle(const TVeyArticleInfoRec& article, TJovPostPropertyInfoRec& post,
                             const QByteArray& stream, const QString& text,
                             const TJovArticleImageInfoArray& pictures, uint8_t draft,
                             uint8_t editorKind, uint8_t reserved,
                             TJovSaveImportArticleReturnRec& answer,
                             TVeyExecutionStatusRec& status) override;
    bool GetBlogInfo(int32_t blogID, TVeyBlogInfoRec& blog) override;
    bool SaveBlogPostComment(uint8_t kind, int32_t blogID, const TKibCommentInfoRec& comment,
                             uint8_t& result, int32_t& commentID,
                             TVeyExecutionStatusRec& status) override;
    void SaveLastSyncInfo(int32_t blogID, const TKibLastSyncInfoRec& info) override;
    void GetSyncInfo(int32_t blogID, TKibLastSyncInfoRec& info) override;

    // --- publishing and photos
    void GetImportPostInfoEx(int32_t blogID, TVeyImportPostInfoRec& info) override;
    void GetNetworkTaskText(QString& text) override;
    void SavePostPropertyOfBlog(int32_t blogID, int32_t postListID, int32_t articleID) override;
    void GetPhotoIds(const QString& key, TJovPhotoIdsRec& ids) override;
    void GetCommentDownloadRules(TVeyCommentDownloadRuleArray& rules) override;
    void GetPostsForCommentDownload(TVeyCommentDownloadPostArray& posts) override;
    void GetPostsDueForCommentDownload(QList<int32_t>& ids) override;
    bool CallBlogAccountA(int32_t accountID, int32_t hostID) override;
    bool CallBlogAccountB(int32_t accountID, int32_t newMedia) override;
    bool CallBlogAccountC(int32_t blogID, int32_t accountID) override;
    bool CallBlogPostOperation(int32_t postID, int32_t status) override;
    bool CallMicroBlogAccount(int32_t accountID, int32_t category) override;

    // The key under which an incoming comment is stored: the digest of its
    // id, or of its third text when it has none.
    [[nodiscard]] static QString IncomingCommentKey(TVeySystemInfo& systemInfo, const QString& id,
                                                    const QString& text3);

    // The span a rule waits, in days; 0 for an unknown unit.
    [[nodiscard]] static TDateTime RuleSpan(const TVeyCommentDownloadRuleRec& rule);
    // Appends the ids of the posts that some rule makes due, in post order.
    static void DuePosts(const TVeyCommentDownloadRuleArray& rules,
                         const TVeyCommentDownloadPostArray& posts, TDateTime now,
                         QList<int32_t>& ids);

private:
    // The blog-post domain; raises when no store is attached.
    [[nodiscard]] IPtr<ILannixBlogPost> Posts();
    // Bound on first use: only the comment keys need the system service.
    [[nodiscard]] TVeySystemInfo& SystemInfo();

    std::mutex lock_;
    bool bound_ = false;
    IPtr<ILannix> root_;
    std::unique_ptr<TVeySystemInfo> systemInfo_;
};
