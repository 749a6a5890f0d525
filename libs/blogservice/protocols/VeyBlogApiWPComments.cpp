// The WordPress comment calls: counting, reading, writing, moderating,
// deleting, and the download of all comments of a blog.

#include "VeyBlogApi.h"
#include "VeyBlogApiRead.h"

#include "JebXmlRpcCommon.h"

#include <utility>

using namespace VeyRpc;

namespace {

int32_t CountOf(IJebRpcStruct* st, const char* key) {
    return ToInt(TVeyBlogApi::MemberAsText(st, S(key)));
}

// The progress share of the non-spam fetch, in percent.
int32_t FirstFetchShare(int32_t a, int32_t s, int32_t t, int32_t n) {
    if (n <= 0)
        return a + s > 0 ? a * 100 / (a + s) : 100;
    if (a > n && n < s)
        return 50;
    if (a > n && n > s)
        return n * 100 / (n + s);
    if (a < n && n > s && a + s > 0)
        return a * 100 / (a + s);
    if (a < n && n < s)
        return a * 100 / (a + n);
    return t != 0 ? a * 100 / t : 100;
}

}  // namespace

uint8_t TVeyBlogApi::WPCommentStatusCode(const QString& text) {
    if (text.compare(S("approve"), Qt::CaseInsensitive) == 0)
        return 1;
    if (text.compare(S("hold"), Qt::CaseInsensitive) == 0)
        return 2;
    if (text.compare(S("spam"), Qt::CaseInsensitive) == 0)
        return 3;
    return 0;
}

void TVeyBlogApi::WPCommentStatusText(uint8_t code, QString& text) {
    switch (code) {
        case 1:
            text = S("approve");
            break;
        case 2:
            text = S("hold");
            break;
        case 3:
            text = S("spam");
            break;
        default:
            break;
    }
}

void TVeyBlogApi::ReadWPComment(IJebRpcStruct* st, TJebWPCommentDetailRec& comment) {
    // As for posts: the UTC member when there is one, as local time.
    comment.DateCreated = ReadPostDate(st);
    comment.UserId = Required(st, "user_id");
    comment.CommentId = Required(st, "comment_id");
    comment.ParentId = Required(st, "parent");
    comment.StatusCode = WPCommentStatusCode(Required(st, "status"));
    comment.Content = Required(st, "content").replace(S("\r\n"), S("<br />"));
    comment.Link = Required(st, "link");
    comment.PostId = Required(st, "post_id");
    comment.PostTitle = Required(st, "post_title").replace(S("&nbsp;"), S(" "));
    comment.Author = Required(st, "author");
    comment.AuthorURL = Required(st, "author_url");
    comment.AuthorEMail = Required(st, "author_email");
    comment.AuthorIP = Required(st, "author_ip");
}

IPtr<IJebRpcStruct> TVeyBlogApi::BuildWPCommentFilter(const TJebWPGetCommentsParamRec& filter) {
    auto st = NewRpcStruct();
    if (!filter.PostId.isEmpty())
        st->AddInteger(S("post_id"), ToInt(filter.PostId));
    QString status;
    WPCommentStatusText(filter.StatusCode, status);
    if (!status.isEmpty())
        st->AddString(S("status"), status);
    if (filter.Offset != 0)
        st->AddInteger(S("offset"), filter.Offset);
    if (filter.Number != 0)
        st->AddInteger(S("number"), filter.Number);
    return st;
}

void TVeyBlogApi::SortWPCommentsById(TJebWPCommentDetailArray& comments) {
    QList<int32_t> ids;
    ids.reserve(comments.size());
    for (const auto& c : comments)
        ids.append(ToInt(c.CommentId));
    for (qsizetype i = 0; i < comments.size(); ++i) {
        for (qsizetype j = i + 1; j < comments.size(); ++j) {
            if (ids[j] > ids[i]) {
                std::swap(ids[i], ids[j]);
                comments.swapItemsAt(i, j);
            }
        }
    }
}

void TVeyBlogApi::CountWPComments(const TJebWPGetCommentCountRec& request,
                                  TJebWPGetCommentCountResultRec& result) {
    auto call = BlogCall("wp.getCommentCount", request.BlogId, request.UserName, request.Password);
    if (!request.PostId.isEmpty())
        call->AddString(request.PostId);
    IPtr<IJebRpcResult> answer;
    if (!Call(call.get(), answer))
        return;
    const auto read = [](IJebRpcStruct* st) {
        return TJebWPCommentCountInfoRec{CountOf(st, "approved"),
                                         CountOf(st, "awaiting_moderation"), CountOf(st, "spam"),
                                         CountOf(st, "total_comments")};
    };
    if (answer->IsStruct()) {
        result.Counts = {read(answer->AsStruct().get())};
    } else if (answer->IsArray()) {
        const auto list = answer->AsArray();
        result.Counts.clear();
        result.Counts.resize(list->Count());
        for (int i = 0; i < list->Count(); ++i)
            result.Counts[i] = read(list->GetItem(i)->AsStruct().get());
    }
}

bool TVeyBlogApi::FetchWPComments(const TJebWPGetCommentsRec& request,
                                  const TJebWPGetCommentsParamRec& filter,
                                  TJebWPCommentDetailArray& into) {
    auto call = BlogCall("wp.getComments", request.BlogId, request.UserName, request.Password);
    call->AddStruct(BuildWPCommentFilter(filter).get());
    IPtr<IJebRpcResult> answer;
    if (!Call(call.get(), answer))
        return false;
    const auto list = answer->AsArray();
    const qsizetype first = into.size();
    into.resize(first + list->Count());
    for (int i = 0; i < list->Count(); ++i)
        ReadWPComment(list->GetItem(i)->AsStruct().get(), into[first + i]);
    return true;
}

void TVeyBlogApi::WPGetCommentCount(TJebWPGetCommentCountRec request,
                                    TJebWPGetCommentCountResultRec& result) {
    Operation([&] { CountWPComments(request, result); });
}

void TVeyBlogApi::WPDeleteComment(TJebWPDeleteCommentRec request, bool& result) {
    result = false;
    Operation([&] {
        auto call =
            BlogCall("wp.deleteComment", request.BlogId, request.UserName, request.Password);
        call->AddInteger(ToInt(request.CommentId));
        IPtr<IJebRpcResult> answer;
        if (Call(call.get(), answer))
            result = answer->AsBoolean();
    });
}

void TVeyBlogApi::WPEditComment(TJebWPEditCommentRec request, bool& result) {
    result = false;
    Operation([&] {
        const auto& c = request.Comment;
        auto call = BlogCall("wp.editComment", request.BlogId, request.UserName, request.Password);
        call->AddInteger(ToInt(c.CommentId));
        auto st = NewRpcStruct();
        // WordPress refuses an empty status: code 0 leaves the status alone.
        QString status;
        WPCommentStatusText(c.StatusCode, status);
        if (!status.isEmpty())
            st->AddString(S("status"), status);
        if (request.StatusOnly == 0) {
            // Without a date the comment keeps its own.
            if (!IsNoDateTime(c.DateCreatedGMT))
                st->AddDate(S("date_created_gmt"), c.DateCreatedGMT);
            st->AddString(S("content"), c.Content);
            st->AddString(S("author"), c.Author);
            st->AddString(S("author_url"), c.AuthorURL);
            st->AddString(S("author_email"), c.AuthorEMail);
        }
        call->AddStruct(st.get());
        IPtr<IJebRpcResult> answer;
        if (Call(call.get(), answer))
            result = answer->AsBoolean();
    });
}

void TVeyBlogApi::WPNewComment(TJebWPNewCommentRec request, TJebWPNewCommentResultRec& result) {
    Operation([&] {
        const auto& c = request.Comment;
        auto call = BlogCall("wp.newComment", request.BlogId, request.UserName, request.Password);
        call->AddInteger(ToInt(request.PostId));
        auto st = NewRpcStruct();
        QString status;
        WPCommentStatusText(c.StatusCode, status);
        st->AddString(S("status"), status);
        st->AddInteger(S("comment_parent"), ToInt(c.ParentId));
        st->AddString(S("content"), c.Content);
        st->AddString(S("author"), c.Author);
        st->AddString(S("author_url"), c.AuthorURL);
        st->AddString(S("author_email"), c.AuthorEMail);
        call->AddStruct(st.get());
        IPtr<IJebRpcResult> answer;
        if (Call(call.get(), answer))
            result.CommentId = ValueAsText(answer.get());
    });
}

void TVeyBlogApi::WPGetCommentStatusList(TJebWPGetCommentStatusListRec request,
                                         TJebWPGetCommentStatusListResultRec& result) {
    Operation([&] {
        auto call =
            BlogCall("wp.getCommentStatusList", request.BlogId, request.UserName, request.Password);
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        const auto st = answer->AsStruct();
        TJebWPGetCommentStatusListResultRec list;
        list.Hold = Required(st.get(), "hold");
        list.Approve = Required(st.get(), "approve");
        list.Spam = Required(st.get(), "spam");
        result = list;
    });
}

void TVeyBlogApi::WPGetComment(TJebWPGetCommentRec request, TJebWPGetCommentResultRec& result) {
    Operation([&] {
        auto call = BlogCall("wp.getComment", request.BlogId, request.UserName, request.Password);
        call->AddInteger(ToInt(request.CommentId));
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        TJebWPCommentDetailRec comment;
        ReadWPComment(answer->AsStruct().get(), comment);
        result.Comment = comment;
    });
}

void TVeyBlogApi::WPGetComments(TJebWPGetCommentsRec request, TJebWPGetCommentsResultRec& result) {
    Operation([&] {
        // The connect time-out of the first request only.
        SetNextTimeouts(5000, 0);
        auto filter = request.Filter;
        if (filter.StatusCode != 0) {
            if (filter.Number == 0)
                filter.Number = 30000;
            result.Comments.clear();
            FetchWPComments(request, filter, result.Comments);
            return;
        }

        TJebWPGetCommentCountResultRec counts;
        CountWPComments({request.UserName, request.Password, request.BlogId, filter.PostId},
                        counts);
        TVeyExecutionStatusRec countStatus;
        GetExecutionStatus(countStatus);
        // Newer servers count the comments of one post only ("Invalid post
        // ID." for the whole blog): the blog's comments come without a count.
        if (!countStatus.Success && filter.PostId.isEmpty() && !IsCancelled()) {
            if (filter.Number == 0)
                filter.Number = 30000;
            result.Comments.clear();
            ResetStatus();
            FetchWPComments(request, filter, result.Comments);
            return;
        }
        if (!countStatus.Success)
            return;
        // A count without any element: nothing to fetch.
        if (counts.Counts.isEmpty()) {
            result.Comments.clear();
            return;
        }
        const auto& count = counts.Counts.first();
        const int32_t a = count.Approved + count.AwaitingModeration;
        const int32_t s = count.Spam;
        const int32_t share = FirstFetchShare(a, s, count.Total, filter.Number);
        struct TScaleBack {
            TVeyBlogApi* self;
            ~TScaleBack() { self->SetProgressScale(100, 0); }
        } scaleBack{this};
        SetProgressScale(share, 0);

        const bool derived = filter.Number == 0;
        if (derived)
            filter.Number = a;
        filter.Offset = request.NonSpamOffset;
        if (IsCancelled())
            return;
        TJebWPCommentDetailArray comments;
        // The first failure stays: no spam fetch hides it.
        if (!FetchWPComments(request, filter, comments)) {
            result.Comments = comments;
            return;
        }
        result.Comments = comments;
        if (IsCancelled() || s <= 0)
            return;

        filter.StatusCode = 3;
        SetProgressScale(100 - share, share);
        if (derived)
            filter.Number = s;
        filter.Offset = request.SpamOffset;
        if (!FetchWPComments(request, filter, comments))
            return;
        if (!derived) {
            SortWPCommentsById(comments);
            if (comments.size() > filter.Number)
                comments.resize(filter.Number);
        }
        result.Comments = comments;
    });
}
