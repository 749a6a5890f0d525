#pragma once

#include "DataSet.h"
#include "Interfaces.h"

#include <memory>

class TKibBlogPostObserver;
class TKibBlogPostObserverLink;
struct ILannixBlogPost;

struct TKibBlogPostCommentAuthorInfoRec {
    QString Name;
    QString WebSite;
    QString Email;
    QString IPAddress;
};

// One comment row.
struct TKibBlogPostCommentRec {
    int32_t Id = 0;
    int32_t Pid = 0;
    QString CommentId;
    QString CommentIdHash;
    QString CommentPid;
    QString CommentPidHash;
    int32_t BlogId = 0;
    QString ArticleTitle;
    QString Content;
    QString TextContent;
    QString Permalink;
    uint8_t Status = 0;
    TDateTime PublishDate = NoDateTime;
    TDateTime UpdateDate = NoDateTime;
    int32_t PostPropertyId = 0;
    QString ServerPostId;
    TKibBlogPostCommentAuthorInfoRec Author;
    QString UserId;
    int16_t TaskStatus = 0;
};

// The text of a comment's task status in its card: by the units digit.
[[nodiscard]] QString CommentTaskStatusText(int16_t TaskStatus);

// The comments of one blog and status kind, kept in step with the running
// moderation jobs.
class TdmBlogPostComment {
public:
    TdmBlogPostComment();
    ~TdmBlogPostComment();
    TdmBlogPostComment(const TdmBlogPostComment&) = delete;
    TdmBlogPostComment& operator=(const TdmBlogPostComment&) = delete;

    // Store errors pass on; the table then stays as it was.
    void LoadComments(int32_t BlogId, uint8_t StatusKind, int16_t Period);
    [[nodiscard]] int32_t GetCommentCount(int32_t BlogId, uint8_t StatusKind);
    [[nodiscard]] int GetRecordCount() const;
    [[nodiscard]] TClientDataSet& GetDataSource() { return cdsBlogPostComment; }
    void GetFocusedComment(TKibBlogPostCommentRec& Comment);
    [[nodiscard]] QString GetPermalink(int32_t CommentId);

    void CommentStatusChanged(int32_t CommentId, uint8_t Kind);
    void CommentTaskStatusChanged(int32_t CommentId, int16_t TaskStatus);
    void CommentDeleted(int32_t CommentId);

    TClientDataSet cdsBlogPostComment{QStringLiteral("cdsBlogPostComment")};
    TClientDataSet cdsBlogPostCommentProcess{QStringLiteral("cdsBlogPostCommentProcess")};

private:
    void DefineFields();
    void DeleteRow(int32_t CommentId);
    ILannixBlogPost* BlogPost();

    IPtr<ILannixBlogPost> blogPost_;
    std::unique_ptr<TKibBlogPostObserver> observer_;
    std::unique_ptr<TKibBlogPostObserverLink> link_;
    bool loaded_ = false;
};
