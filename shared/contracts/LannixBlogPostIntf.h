#pragma once

// The blog-post domain of the database task layer.

#include "DateTime.h"
#include "JovPostPropertyRecords.h"
#include "LannixIntf.h"

// Comment counts of one blog.
struct TKibBlogListPostCommentStatisticRec {
    int32_t BlogId = 0;
    int32_t Reserved = 0;
    int32_t Approved = 0;
    int32_t Pending = 0;
    int32_t Spam = 0;
};
using TKibBlogListPostCommentStatisticArray = QList<TKibBlogListPostCommentStatisticRec>;

// Comment status values of JEB_VKD_POST_COMMENT.
inline constexpr int16_t kCommentApproved = 0;
inline constexpr int16_t kCommentPending = 1;
inline constexpr int16_t kCommentSpam = 2;

// Post status values that the blog library writes while it publishes.
inline constexpr int16_t kPostStatusPublishing = 110;
inline constexpr int16_t kPostStatusEditing = 111;

// An article's post on one blog, as the publish and import paths look it up.
struct TJovVerifyPostInfo {
    int32_t ArticleId = 0;
    int32_t BlogId = 0;
    QString PostKey;  // the server's id; empty matches any
};

// The blog-list part of a stored post.
struct TJovPostBlogListPartRec {
    int32_t BlogId = 0;
    QString Name;
    QString URL;  // the blog's home page
    QString ServerBlogId;
    QString APILink;  // the blog's own endpoint; empty: its host's
};

// The account part: Kind is the account's host, the texts its sign-in in
// clear (deciphered for the caller; never written anywhere from here).
struct TJovPostAccountPartRec {
    int32_t AccountId = 0;
    int32_t Kind = 0;
    QString UserName;
    QString Password;
    QString Token;
    QString TokenSecret;
};

struct TVeyImportPostInfoRec {
    int32_t PostId = 0;  // the post-property row
    int32_t ArticleId = 0;
    QString PostKey;
    QString Permalink;
    TJovPostBlogListPartRec BlogList;
    TJovPostAccountPartRec Account;
};

// What a publish of an article to a blog reads before it starts.
struct TVeyPublishPostInfoRec {
    TJovPostBlogListPartRec BlogList;
    TJovPostAccountPartRec Account;
    int32_t PostId = 0;  // 0: the article has no row for the blog yet
    QString PostKey;     // empty: never published there
    QString Permalink;
    int16_t PostStatus = -1;
    uint8_t UseCurrentDate = 0;
    int16_t AllowPing = 0;
    int16_t AllowComment = 0;
    TDateTime PostDate = NoDateTime;
    QList<int32_t> PingServerIds;
    QList<QString> CategoryIds;    // the blog's own category ids
    QList<QString> CategoryNames;  // their names, in the same order
};

// The server's answer to a new or edited post.
struct TJovPostResultRec {
    int32_t ArticleId = 0;
    int32_t BlogId = 0;
    QString PostKey;
    QString Permalink;
    TDateTime PostDate = NoDateTime;
    int16_t PostStatus = 0;
};

// One of an article's posts.
struct TJovArticlePostRec {
    int32_t PostId = 0;  // the post-property row
    int32_t BlogId = 0;
    QString PostKey;
    uint8_t Kind = 0;  // 0 post, 1 page
};
using TJovArticlePostArray = QList<TJovArticlePostRec>;

// Lists of GetArticlePosts.
inline constexpr uint8_t kArticlePostsAll = 0;
inline constexpr uint8_t kArticlePostsPublished = 1;

class TClientDataSet;

// The comment browser's rows.
struct TVeyCommentTreeRec {
    int32_t Id = 0;
    QString Name;
    int32_t Pid = -1;
    int32_t TableType = 0;
};
using TVeyCommentTreeArray = QList<TVeyCommentTreeRec>;

struct TVeySimplePostListRec {
    int32_t PostId = 0;  // the post-property row
    QString ServerPostId;
    int32_t BlogId = 0;
    TDateTime PublishDate = NoDateTime;
    QString PostTitle;
};

struct TVeySimpleCommentPostListRec {
    TVeySimplePostListRec Post;
    int32_t CommentCount = 0;
};
using TVeySimpleCommentPostListArray = QList<TVeySimpleCommentPostListRec>;

// One comment downloaded from a blog; Key is the digest under which the
// store knows it again.
struct TVeyIncomingCommentItemRec {
    QString CommentId;
    QString Key;
    QString Title;
    QString Content;
    QString Permalink;
    QString Author;
    TDateTime Date = NoDateTime;
};
using TVeyIncomingCommentItemArray = QList<TVeyIncomingCommentItemRec>;

// One comment of a blog-wide synchronisation, saved by its key on the blog;
// PostKey is the server's id of its post, which may not be stored.
struct TVeyBlogPostCommentRec {
    int32_t BlogId = 0;
    QString PostKey;
    QString ParentId;
    QString ParentKey;
    TVeyIncomingCommentItemRec Comment;
    int16_t Status = 0;  // kComment...
    QString AuthorURL;
    QString AuthorEmail;
    QString AuthorIP;
    QString UserId;
};

// What a blog's last comment synchronisation left.
struct TKibLastSyncInfoRec {
    QString NewestCommentId;
    TDateTime DownloadTime = NoDateTime;
    uint8_t Mode = 0;
};

// Results of SaveBlogPostComment.
inline constexpr uint8_t kCommentSavedWithPost = 0;
inline constexpr uint8_t kCommentSavedWithoutPost = 1;
inline constexpr uint8_t kCommentNotSaved = 2;  // no key to know it by
inline constexpr uint8_t kCommentKnown = 3;     // stored already, unchanged
inline constexpr uint8_t kCommentUpdated = 4;   // stored already, its text changed

// The comments of one stored post as a download found them.
struct TVeyPostIncomingCommentRec {
    int32_t PostId = 0;  // the post-property row
    TDateTime CheckTime = NoDateTime;
    TVeyIncomingCommentItemArray Comments;
};

// Comment lists by status kind, as the comment views ask for them; the store
// keeps its own codes (kComment...).
inline constexpr uint8_t kCommentKindAll = 0;
inline constexpr uint8_t kCommentKindApproved = 1;
inline constexpr uint8_t kCommentKindPending = 2;
inline constexpr uint8_t kCommentKindSpam = 3;

// The counters of one blog-list row: its published posts and pages, its
// comments and those waiting for approval.
struct TJovBlogListCountersRec {
    int32_t BlogListId = 0;
    int32_t PostCount = 0;
    int32_t PageCount = 0;
    int32_t CommentCount = 0;
    int32_t PendingCommentCount = 0;
};

// A comment-download rule: posts whose age in days lies strictly between
// the bounds are due once they have been quiet for longer than the interval
// of Count units.
struct TVeyCommentDownloadRuleRec {
    int32_t LowerDays = 0;
    int32_t UpperDays = 0;
    uint8_t Unit = 0;  // 0 s, 1 min, 2 h, 3 days, 4 weeks, 5 months, 6 years
    int32_t Count = 0;
};
using TVeyCommentDownloadRuleArray = QList<TVeyCommentDownloadRuleRec>;

// A published post whose comments may be downloaded: when it was published
// and when its comments were last fetched (its publish date while never).
struct TVeyCommentDownloadPostRec {
    int32_t PostID = 0;  // the post-property row
    TDateTime Published = NoDateTime;
    TDateTime LastChecked = NoDateTime;
};
using TVeyCommentDownloadPostArray = QList<TVeyCommentDownloadPostRec>;

// Any thread: calls are serialised on the signing-in root's store session. No events. A failing
// operation fills its result record (byte 1 and the text to show) or answers false or empty; it
// raises only where the operation says so.
struct ILannixBlogPost : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{8E38F1D6-A9D7-48AA-B80E-E0B222124E58}");

    // Published posts (not pages) of every blog of the account, or of one
    // blog; 0 when the store cannot count them.
    virtual int32_t GetAccountPostCount(int32_t AccountId) { return 0; }
    virtual int32_t GetBlogPostCount(int32_t BlogId) { return 0; }
    // Fills Table (fields declared by the caller, matched by name) with the
    // blog's comments of the kind, the newest first; Period limits them by
    // publish date as the post lists do (0 today ... 6 last year, other
    // values everything). Status comes back as the kind. Failure: Result,
    // the table as it was.
    virtual void LoadComments(int32_t BlogId, uint8_t StatusKind, int16_t Period,
                              TClientDataSet& Table, TJovExecResultRec& Result) {
        NotAvailable(Result);
    }
    // Every comment of the blog and kind, whatever its date.
    virtual int32_t GetCommentCount(int32_t BlogId, uint8_t StatusKind) { return 0; }
    // Stores a post status for (article, blog), adding the row when the
    // article has none there yet. Failure: Result.
    virtual void SetPostStatus(int32_t ArticleId, int32_t BlogId, TJovExecResultRec& Result,
                               int16_t Status) {
        NotAvailable(Result);
    }
    // The article's records of the post kind (0 post, 1 page), by blog.
    virtual void GetArticlePostProperties(int32_t ArticleId, uint8_t PostKind,
                                          TJovExecResultRec& Result,
                                          TJovPostPropertiesArray& Records) {
        NotAvailable(Result);
    }
    // Whether the article's page on the blog is on the server (has its id).
    virtual bool IsPagePublished(int32_t ArticleId, int32_t BlogId) { return false; }
    // The comment browser's queries. Filter 0 counts every comment, 1 only
    // those published in the last seven days. Rows are the tree's: type 4
    // an account, 5 one of its blogs (only those with comments).
    virtual void GetCommentTree(TVeyCommentTreeArray& Rows, TJovExecResultRec& Result) {
        NotAvailable(Result);
    }
    virtual void GetCommentPostCount(uint8_t Filter, int32_t RowId, int32_t& Count,
                                     TJovExecResultRec& Result) {
        Count = 0;
        NotAvailable(Result);
    }
    // Posts with comments of every blog of the account, or of one blog.
    virtual void GetGroupCommentPosts(int32_t RowId, uint8_t Filter,
                                      TVeySimpleCommentPostListArray& Posts,
                                      TJovExecResultRec& Result) {
        NotAvailable(Result);
    }
    virtual void GetRowCommentPosts(int32_t RowId, uint8_t Filter,
                                    TVeySimpleCommentPostListArray& Posts,
                                    TJovExecResultRec& Result) {
        NotAvailable(Result);
    }
    // The comments of the post-property row, the oldest first.
    virtual void GetIncomingComments(int32_t PostId, TVeyIncomingCommentArray& Comments,
                                     TJovExecResultRec& Result) {
        NotAvailable(Result);
    }
    // Writes the status of one post-property row. Failure: Result (also for
    // an unknown row).
    virtual void OperationD(int32_t PostId, int32_t Status, TJovExecResultRec& Result) {
        NotAvailable(Result);
    }
    // The blog-list and account parts of a blog, without a post; an unknown
    // blog fails Result.
    virtual void GetImportPostInfoEx(int32_t BlogId, TVeyImportPostInfoRec& Info,
                                     TJovExecResultRec& Result) {
        NotAvailable(Result);
    }
    // The comment-download rules in the order they are tried; none stored:
    // empty.
    virtual void GetCommentDownloadRules(TVeyCommentDownloadRuleArray& Rules,
                                         TJovExecResultRec& Result) {
        NotAvailable(Result);
    }
    // The posts on their servers of blogs whose hosts keep comments, by id.
    virtual void GetPostsForCommentDownload(TVeyCommentDownloadPostArray& Posts,
                                            TJovExecResultRec& Result) {
        NotAvailable(Result);
    }
    virtual void SaveCommentDownloadRules(const TVeyCommentDownloadRuleArray& Rules,
                                          TJovExecResultRec& Result) {
        NotAvailable(Result);
    }
    // The article's posts on their servers with their blogs and accounts.
    virtual void GetCommentDownloadInfo(int32_t ArticleId, QList<TVeyImportPostInfoRec>& Posts,
                                        TJovExecResultRec& Result) {
        NotAvailable(Result);
    }
    // The archive of what went to the servers, for the link library: Kind 0
    // the posts (Flag 0) or pages (Flag 1) of blog Id, Kind 1 the posts of
    // every blog of account Id; only rows with the server's id. Fills Table
    // (fields declared by the caller, matched by name) with CVKDPP_ID,
    // CVKDAR_ID, CVKDAR_ARTICLE_TITLE, CVKDPP_POST_DATE, CVKDPP_POST_TIME and
    // CVKDPP_PERMALINK. Failure: Result, the table as it was.
    virtual void LoadBlogArchive(uint8_t Kind, int32_t Id, uint8_t Flag, TClientDataSet& Table,
                                 TJovExecResultRec& Result) {
        NotAvailable(Result);
    }
    // The post-property id of the article's post on the blog, 0 when there
    // is none; a failure fills Result.
    virtual int32_t VerifyPost(const TJovVerifyPostInfo& Info, TJovExecResultRec& Result) {
        NotAvailable(Result);
        return 0;
    }
    virtual void GetPublishPostInfo(int32_t ArticleId, int32_t BlogId, TVeyPublishPostInfoRec& Info,
                                    TJovExecResultRec& Result) {
        NotAvailable(Result);
    }
    // Writes the status of the article's post on the blog, adding the row
    // when the article has none there yet.
    virtual void UpdatePostRecord(int32_t ArticleId, int32_t BlogId, int16_t Status,
                                  TJovExecResultRec& Result) {
        NotAvailable(Result);
    }
    virtual void SaveNewPostResult(const TJovPostResultRec& Post, TJovExecResultRec& Result) {
        NotAvailable(Result);
    }
    virtual void SaveEditPostResult(const TJovPostResultRec& Post, TJovExecResultRec& Result) {
        NotAvailable(Result);
    }
    // By post-property id; Info stays empty for an unknown one.
    virtual void GetImportPostInfo(int32_t PostId, TVeyImportPostInfoRec& Info,
                                   TJovExecResultRec& Result) {
        NotAvailable(Result);
    }
    // By the server's post id.
    virtual void GetImportPostInfoByText(const QString& PostKey, TVeyImportPostInfoRec& Info) {}
    // The article's posts, by blog; ListKind 1 only those on their servers.
    virtual void GetArticlePosts(int32_t ArticleId, uint8_t ListKind, TJovArticlePostArray& Posts,
                                 TJovExecResultRec& Result) {
        NotAvailable(Result);
    }
    virtual void Reserved28() {}
    virtual void Reserved29() {}
    // The post properties. A layer without them fails every call, so that
    // layers made for one purpose need not carry them.
    // Stores the record by article and blog and gives back its id. Failure:
    // Result, Id unchanged.
    virtual void SavePostProperty(uint8_t Mode, const TJovPostPropertyInfoRec& Info,
                                  TJovExecResultRec& Result, int32_t& Id);
    // One record per blog, by blog id.
    virtual void LoadPostProperties(int32_t ArticleId, TJovPostPropertiesArray& Records,
                                    TJovExecResultRec& Result);
    virtual void LoadPostProperty(int32_t Id, TJovPostPropertyInfoRec& Info,
                                  TJovExecResultRec& Result);
    virtual void Reserved33() {}
    virtual void Reserved34() {}
    virtual void Reserved35() {}
    // Adds the comments the store does not know yet to the post's blog and
    // notes the check time on the post; Count is the number added.
    virtual void SaveIncomingComments(const TVeyPostIncomingCommentRec& Info, int32_t& Count,
                                      TJovExecResultRec& Result) {
        Count = 0;
        Result = {};
    }
    // Adds a comment the blog does not know yet, or brings a known one's
    // text up to date; Saved is one of the kComment... results.
    virtual void SaveBlogPostComment(const TVeyBlogPostCommentRec& Comment, uint8_t& Saved,
                                     int32_t& CommentId, TJovExecResultRec& Result) {
        NotAvailable(Result);
    }
    virtual void SaveLastSyncInfo(int32_t BlogId, const TKibLastSyncInfoRec& Info,
                                  TJovExecResultRec& Result) {
        NotAvailable(Result);
    }
    // Info stays empty for a blog that was never synchronised.
    virtual void GetSyncInfo(int32_t BlogId, TKibLastSyncInfoRec& Info, TJovExecResultRec& Result) {
        NotAvailable(Result);
    }
    virtual void Reserved40() {}
    virtual void Reserved41() {}
    // Forgets the server's id of a post that is gone from its blog.
    virtual void ClearPostKey(int32_t PostId, TJovExecResultRec& Result) { NotAvailable(Result); }
    // One element per blog that has comments.
    virtual void GetCommentStatistics(TKibBlogListPostCommentStatisticArray& Statistics) = 0;

    // Data steps of the schema upgrade, run right after the statements of
    // their version. They bring the rows that older versions wrote into the
    // current form; a layer with nothing of that version to bring forward
    // leaves them as they are. Failure: Result.
    virtual void Upgrade4300(TJovExecResultRec& Result) { Result = {}; }
    virtual void Reserved45() {}
    // The counters of the blog-list row of a post-property row.
    virtual void RefreshPostInfo(int32_t PostId, TJovBlogListCountersRec& Counters,
                                 TJovExecResultRec& Result) {
        NotAvailable(Result);
    }
    virtual void Reserved47() {}
    virtual void DeleteComment(int32_t CommentId, TJovExecResultRec& Result) {
        NotAvailable(Result);
    }
    // Kind: kCommentKindApproved, kCommentKindPending or kCommentKindSpam.
    virtual void SetCommentStatus(int32_t CommentId, uint8_t Kind, TJovExecResultRec& Result) {
        NotAvailable(Result);
    }

protected:
    ~ILannixBlogPost() = default;

private:
    // The answer of a layer that does not keep the posts.
    static void NotAvailable(TJovExecResultRec& Result) {
        Result = {};
        Result.Result = 1;
        Result.Error.ErrorMessage = QStringLiteral("The post properties are not available.");
    }
};

inline void ILannixBlogPost::SavePostProperty(uint8_t, const TJovPostPropertyInfoRec&,
                                              TJovExecResultRec& Result, int32_t&) {
    NotAvailable(Result);
}
inline void ILannixBlogPost::LoadPostProperties(int32_t, TJovPostPropertiesArray&,
                                                TJovExecResultRec& Result) {
    NotAvailable(Result);
}
inline void ILannixBlogPost::LoadPostProperty(int32_t, TJovPostPropertyInfoRec&,
                                              TJovExecResultRec& Result) {
    NotAvailable(Result);
}
