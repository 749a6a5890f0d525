/*
 * Puts the stored posts and comments of blogs behind one interface, ILannixBlogPost, with the
 * database work done through TLannixDomain. TLannix::GetBlogPost builds the object with a session.
 * Methods that take a TJovExecResultRec report their outcome there, with a Result of 0 for
 * success; the plain counts have no such way and give 0 on failure.
 */
#pragma once

#include "LannixBlogPostIntf.h"
#include "LannixDomain.h"

/* The domain is a private base, so its members stay out of reach of users of the interface. The
   inherited constructors are what lets GetBlogPost make the object from a session alone. */
class TLannixBlogPost : public TInterfacedObjectOf<ILannixBlogPost>, private TLannixDomain {
public:
    using TLannixDomain::TLannixDomain;

    /* Counts posts and not pages, and only those with a server id. A 0 can mean none or a failed
       query. */
    int32_t GetAccountPostCount(int32_t AccountId) override;
    int32_t GetBlogPostCount(int32_t BlogId) override;
    /* StatusKind is a view kind, not a stored status; an unknown one brings every status, and a
       Period outside 0 to 6 brings every date. */
    void LoadComments(int32_t BlogId, uint8_t StatusKind, int16_t Period, TClientDataSet& Table,
                      TJovExecResultRec& Result) override;
    int32_t GetCommentCount(int32_t BlogId, uint8_t StatusKind) override;
    void SetPostStatus(int32_t ArticleId, int32_t BlogId, TJovExecResultRec& Result,
                       int16_t Status) override;
    void GetArticlePostProperties(int32_t ArticleId, uint8_t PostKind, TJovExecResultRec& Result,
                                  TJovPostPropertiesArray& Records) override;
    bool IsPagePublished(int32_t ArticleId, int32_t BlogId) override;
    void GetCommentTree(TVeyCommentTreeArray& Rows, TJovExecResultRec& Result) override;
    /* RowId is a blog here, and the count is of posts with comments, not of comments. */
    void GetCommentPostCount(uint8_t Filter, int32_t RowId, int32_t& Count,
                             TJovExecResultRec& Result) override;
    /* RowId is an account here, and the posts of all its blogs are listed. */
    void GetGroupCommentPosts(int32_t RowId, uint8_t Filter, TVeySimpleCommentPostListArray& Posts,
                              TJovExecResultRec& Result) override;
    void GetRowCommentPosts(int32_t RowId, uint8_t Filter, TVeySimpleCommentPostListArray& Posts,
                            TJovExecResultRec& Result) override;
    void GetIncomingComments(int32_t PostId, TVeyIncomingCommentArray& Comments,
                             TJovExecResultRec& Result) override;
    void OperationD(int32_t PostId, int32_t Status, TJovExecResultRec& Result) override;
    void GetImportPostInfoEx(int32_t BlogId, TVeyImportPostInfoRec& Info,
                             TJovExecResultRec& Result) override;
    void GetCommentDownloadRules(TVeyCommentDownloadRuleArray& Rules,
                                 TJovExecResultRec& Result) override;
    void GetPostsForCommentDownload(TVeyCommentDownloadPostArray& Posts,
                                    TJovExecResultRec& Result) override;
    void SaveCommentDownloadRules(const TVeyCommentDownloadRuleArray& Rules,
                                  TJovExecResultRec& Result) override;
    void GetCommentDownloadInfo(int32_t ArticleId, QList<TVeyImportPostInfoRec>& Posts,
                                TJovExecResultRec& Result) override;
    /* Id is a blog for Kind 0 and an account for Kind 1; higher kinds are refused. */
    void LoadBlogArchive(uint8_t Kind, int32_t Id, uint8_t Flag, TClientDataSet& Table,
                         TJovExecResultRec& Result) override;
    /* An empty body: a call does nothing and reports nothing. Because of override it must keep
       matching a method of the interface. */
    void Reserved28() override {}
    void Reserved29() override {}
    void SavePostProperty(uint8_t Mode, const TJovPostPropertyInfoRec& Info,
                          TJovExecResultRec& Result, int32_t& Id) override;
    void LoadPostProperties(int32_t ArticleId, TJovPostPropertiesArray& Records,
                            TJovExecResultRec& Result) override;
    void LoadPostProperty(int32_t Id, TJovPostPropertyInfoRec& Info,
                          TJovExecResultRec& Result) override;
    void Reserved33() override {}
    void Reserved34() override {}
    void Reserved35() override {}
    /* Count is the number of comments added, without those already known. */
    void SaveIncomingComments(const TVeyPostIncomingCommentRec& Info, int32_t& Count,
                              TJovExecResultRec& Result) override;
    /* Saved tells the outcomes apart: not saved, known, updated, or inserted with or without a
       stored post. */
    void SaveBlogPostComment(const TVeyBlogPostCommentRec& Comment, uint8_t& Saved,
                             int32_t& CommentId, TJovExecResultRec& Result) override;
    void SaveLastSyncInfo(int32_t BlogId, const TKibLastSyncInfoRec& Info,
                          TJovExecResultRec& Result) override;
    void GetSyncInfo(int32_t BlogId, TKibLastSyncInfoRec& Info, TJovExecResultRec& Result) override;
    void Reserved40() override {}
    void Reserved41() override {}
    void ClearPostKey(int32_t PostId, TJovExecResultRec& Result) override;
    int32_t VerifyPost(const TJovVerifyPostInfo& Info, TJovExecResultRec& Result) override;
    void GetPublishPostInfo(int32_t ArticleId, int32_t BlogId, TVeyPublishPostInfoRec& Info,
                            TJovExecResultRec& Result) override;
    void UpdatePostRecord(int32_t ArticleId, int32_t BlogId, int16_t Status,
                          TJovExecResultRec& Result) override;
    void SaveNewPostResult(const TJovPostResultRec& Post, TJovExecResultRec& Result) override;
    void SaveEditPostResult(const TJovPostResultRec& Post, TJovExecResultRec& Result) override;
    void GetImportPostInfo(int32_t PostId, TVeyImportPostInfoRec& Info,
                           TJovExecResultRec& Result) override;
    void GetImportPostInfoByText(const QString& PostKey, TVeyImportPostInfoRec& Info) override;
    void GetArticlePosts(int32_t ArticleId, uint8_t ListKind, TJovArticlePostArray& Posts,
                         TJovExecResultRec& Result) override;
    void GetCommentStatistics(TKibBlogListPostCommentStatisticArray& Statistics) override;
    /* Takes one post but refreshes the counters of its whole blog. */
    void RefreshPostInfo(int32_t PostId, TJovBlogListCountersRec& Counters,
                         TJovExecResultRec& Result) override;
    void DeleteComment(int32_t CommentId, TJovExecResultRec& Result) override;
    /* Unlike in LoadComments, a Kind without a stored status is an error here. */
    void SetCommentStatus(int32_t CommentId, uint8_t Kind, TJovExecResultRec& Result) override;

private:
    /* Runs a one-value query with one named parameter; no row or a failure gives 0. */
    [[nodiscard]] int32_t Count(const QString& sql, const QString& param, const QVariant& value);
    void SavePostResult(const TJovPostResultRec& Post, TJovExecResultRec& Result);
};
