#include "DateTime.h"
#include "JebLibUtils.h"
#include "VeyBlogApiMapperIntf.h"
#include "VeyBlogTaskOps.h"

#include <algorithm>

namespace {

constexpr int32_t kErrorNotSupported = 128;

TJebWPCommentInfoRec ServerComment(const TKibCommentInfoRec& comment) {
    TJebWPCommentInfoRec out;
    out.CommentId = comment.ID;
    out.DateCreatedGMT = comment.Date;
    out.Content = comment.Text2;
    out.Author = comment.Text4;
    out.ParentId = comment.Text7;
    out.StatusCode = comment.Status;
    out.AuthorURL = comment.Text8;
    out.AuthorEMail = comment.Text9;
    return out;
}

// What a comment feed gives: the id, the dates, the post's title, the text,
// the link and the author.
TKibCommentInfoRec FeedComment(const TVeyCommentInfoRec& c) {
    TKibCommentInfoRec comment;
    comment.ID = c.CommentId;
    comment.Date = c.DateCreated;
    comment.Date2 = c.DateUpdated;
    comment.Text1 = c.PostTitle;
    comment.Text2 = c.Content;
    comment.Text3 = c.Link;
    comment.Text4 = c.Author;
    return comment;
}

TKibCommentInfoRec StoreComment(const TVeyCommentInfoRec& c) {
    TKibCommentInfoRec comment = FeedComment(c);
    comment.Text5 = c.PostId;
    comment.Text6 = c.UserId;
    comment.Text7 = c.ParentId;
    comment.Status = c.CommentStatus;
    comment.Text8 = c.AuthorURL;
    comment.Text9 = c.AuthorEmail;
    comment.Text10 = c.AuthorIP;
    return comment;
}

constexpr uint8_t kCountingMode = 72;  // 'H'

}  // namespace

namespace VeyTaskOps {

QString CommentFeedURL(QString feedTemplate, const QString& blogListURL, const QString& postID,
                       const QString& blogID) {
    const auto replaceFirst = [&feedTemplate](const QString& marker, const QString& value) {
        const qsizetype at = feedTemplate.indexOf(marker);
        if (at >= 0)
            feedTemplate.replace(at, marker.size(), value);
    };
    replaceFirst(QStringLiteral("..JebBlogListURL.."), blogListURL);
    replaceFirst(QStringLiteral("..JebServerPostID.."), postID);
    replaceFirst(QStringLiteral("..JebBlogListID.."), blogID);
    const qsizetype open = feedTemplate.indexOf(QLatin1Char('('));
    if (open < 0)
        return feedTemplate;
    const qsizetype close = feedTemplate.indexOf(QLatin1Char(')'));
    if (close > open + 1)
        feedTemplate.remove(feedTemplate.mid(open + 1, close - open - 1));
    feedTemplate.remove(QStringLiteral("()"));
    return feedTemplate;
}

int32_t CountingModeNumber(bool countKnown, int32_t total, int32_t known, int32_t requested) {
    if (!countKnown)
        return requested;
    return std::min(total, total - known + 10);
}

void GetComments(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                 const TVeyTaskGetCommentsRec& request, TVeyTaskGetCommentsCompleteRec& record) {
    record.ArticleID = request.ArticleID;
    record.PostID = request.PostID;
    TVeyUIGetCommentsInfoRec info;
    info.BlogId = task.Host.BlogText;
    info.FeedURL = CommentFeedURL(request.Blog.Host.EngineName, request.URL, request.PostKey,
                                  task.Host.BlogText);
    TVeyUIGetCommentsResultRec result;
    mapper.GetComments(info, 0, result, 0);
    record.Header.Status = result.Status;
    if (result.Status.Success) {
        record.Found = result.Changed;
        record.FeedText = result.BlogURL;
        record.DownloadTime = result.ResponseDate;
        for (const TVeyCommentInfoRec& c : result.Comments)
            record.Comments.append(FeedComment(c));
        record.Header.Status = {true, 0, {}, {}};
        return;
    }
    const TVeyExecutionStatusRec feedStatus = result.Status;
    record.Found = 0;
    record.DownloadTime = feedStatus.ErrorCode == kErrorNotSupported ? Now() : 0;
    TVeyUIGetTrackbackPingsInfoRec pingRequest;
    pingRequest.PostId = request.PostKey;
    TVeyUIGetTrackbackPingsResultRec pings;
    mapper.GetTrackbackPings(pingRequest, 0, pings, 0);
    if (pings.Status.Success) {
        record.Found = 1;
        const TDateTime now = Now();
        record.DownloadTime = now;
        for (const auto& ping : pings.Pings) {
            TKibCommentInfoRec comment;
            comment.Date = now;
            comment.Date2 = now;
            comment.Text1 = ping.PingTitle;
            comment.Text2 = ping.PingURL;
            comment.Text3 = ping.PingURL;
            comment.Text4 = ping.PingIP;
            record.Comments.append(comment);
        }
        record.Header.Status = {true, 0, {}, {}};
        return;
    }
    // A host without trackbacks keeps the feed's failure.
    record.Header.Status = pings.Status.ErrorCode == kErrorNotSupported ? feedStatus : pings.Status;
}

// A failure of the download, "Circle Count" of the loop guard included, is
// reported as such.
void SyncComments(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                  const TKibTaskGetCommentsInfoRec& request,
                  TKibTaskGetCommentsCompleteRec& record) {
    record.AccountID = task.Host.BlogValue;
    record.BlogID = request.Blog.BlogID;
    record.Further = request.Further;
    TDateTime newest = 0;
    const auto take = [&](const TVeyExecutionStatusRec& status, uint8_t changed, TDateTime when,
                          const TVeyCommentInfoArray& comments) {
        record.Header.Status = status;
        if (!status.Success)
            return;
        record.Flag = changed;
        record.DownloadTime = when;
        for (const TVeyCommentInfoRec& c : comments) {
            record.Comments.append(StoreComment(c));
            if (TJebLibUtils::DateTimeLess(newest, c.DateCreated)) {
                newest = c.DateCreated;
                record.NewestCommentID = c.CommentId;
            }
        }
    };
    const QString blog = task.Host.BlogText;
    const auto allComments = [&](int32_t count, const QString& text, TDateTime since,
                                 uint8_t counting) {
        TVeyUIGetCommentsInfoRec info;
        info.BlogId = blog;
        info.Count = count;
        info.Text = text;
        info.Since = since;
        info.CommentStatus = request.StatusFilter;
        info.NewerOnly = counting;
        TVeyUIGetCommentsResultRec result;
        mapper.GetComments(info, 0, result, 0);
        take(result.Status, result.Changed, result.ResponseDate, result.Comments);
    };
    if (request.Header.TaskType == kCountingMode) {
        TVeyUIGetCommentCountResultRec counts;
        mapper.GetCommentCount({blog, request.PostKey}, 0, counts, 0);
        record.Header.Status = counts.Status;
        if (task.Terminated() ||
            (!counts.Status.Success && counts.Status.ErrorCode != kErrorNotSupported))
            return;
        const bool known = counts.Status.Success && !counts.Counts.isEmpty();
        record.Mode = 0;
        allComments(CountingModeNumber(known, known ? counts.Counts[0].Total : 0, request.Known,
                                       request.Count),
                    request.Reference.ID, request.Reference.Date, 1);
        return;
    }
    if (!request.CommentKey.isEmpty()) {
        record.Mode = 2;
        TVeyUIGetCommentResultRec result;
        mapper.GetComment({blog, request.CommentKey}, 0, result, 0);
        take(result.Status, 1, 0, {result.Comment});
        return;
    }
    if (!request.PostKey.isEmpty()) {
        record.Mode = 1;
        TVeyUIGetPostCommentsInfoRec info;
        info.BlogId = blog;
        info.PostId = request.PostKey;
        info.Count = request.Count;
        info.Since = request.Since;
        info.CommentStatus = request.StatusFilter;
        TVeyUIGetPostCommentsResultRec result;
        mapper.GetPostComments(info, 0, result, 0);
        take(result.Status, result.Changed, result.ResponseDate, result.Comments);
        return;
    }
    record.Mode = 0;
    allComments(request.Count, {}, request.Since, 0);
}

void GetCommentCount(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                     const TKibTaskGetCommentCountInfoRec& request,
                     TKibTaskGetCommentCountCompleteRec& record) {
    record.BlogServerID = task.Host.BlogText;
    record.PostID = request.PostKey;
    TVeyUIGetCommentCountResultRec result;
    mapper.GetCommentCount({task.Host.BlogText, request.PostKey}, 0, result, 0);
    record.Header.Status = result.Status;
    if (!result.Status.Success)
        return;
    for (const TJebWPCommentCountInfoRec& c : result.Counts)
        record.Counts.append({c.Approved, c.AwaitingModeration, c.Spam, c.Total});
}

void NewComment(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                const TKibTaskNewCommentInfoRec& request, TKibTaskNewCommentCompleteRec& record) {
    record.PostID = request.PostKey;
    TVeyUINewCommentInfoRec info;
    info.BlogId = task.Host.BlogText;
    info.PostId = request.PostKey;
    info.Comment = ServerComment(request.Comment);
    TVeyUINewCommentResultRec result;
    mapper.NewComment(info, 0, result, 0);
    record.Header.Status = result.Status;
    if (result.Status.Success)
        record.CommentID = result.CommentId;
}

// The request's key is the comment's id, its value the status asked for.
void EditComment(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                 const TKibTaskEditCommentInfoRec& request,
                 TKibTaskEditCommentCompleteRec& record) {
    record.CommentID = request.PostKey;
    record.CommentStatus = request.Comment.Status;
    record.RequestedStatus = static_cast<uint8_t>(request.Value);
    TVeyUIEditCommentInfoRec info;
    info.BlogId = task.Host.BlogText;
    info.Comment = ServerComment(request.Comment);
    info.Comment.CommentId = request.PostKey;
    info.Comment.StatusCode = static_cast<uint8_t>(request.Value);
    TVeyUIEditCommentResultRec result;
    mapper.EditComment(info, 0, result, 0);
    record.Header.Status = result.Status;
    if (result.Status.Success)
        record.Edited = result.Done ? 1 : 0;
}

void DeleteComment(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                   const TKibTaskDeleteCommentInfoRec& request,
                   TKibTaskDeleteCommentCompleteRec& record) {
    record.CommentID = request.CommentKey;
    TVeyUIDeleteCommentResultRec result;
    mapper.DeleteComment({task.Host.BlogText, request.CommentKey}, 0, result, 0);
    record.Header.Status = result.Status;
    if (result.Status.Success)
        record.Deleted = result.Done ? 1 : 0;
}

}  // namespace VeyTaskOps
