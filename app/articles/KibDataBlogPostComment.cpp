#include "KibDataBlogPostComment.h"

#include "KibBlogPostMaintenance.h"
#include "KibDataSupport.h"
#include "KibDataTavrickDB.h"
#include "LannixBlogPostIntf.h"

#include <mutex>

namespace {

// The observer callbacks of every comment module run one at a time.
std::recursive_mutex& CallbackLock() {
    static std::recursive_mutex lock;
    return lock;
}

const QString kId = QStringLiteral("CVKDPCM_ID");
const QString kTaskStatus = QStringLiteral("CVKDPCM_TASK_STATUS");

}  // namespace

QString CommentTaskStatusText(int16_t TaskStatus) {
    if (TaskStatus == 0)
        return {};
    switch (TaskStatus % 10) {
        case 1:
            return QStringLiteral("Task failed!");
        case 2:
            return QStringLiteral("Processing...");
        case 3:
            return QStringLiteral("Task not completed yet.");
        default:
            return {};
    }
}

TdmBlogPostComment::TdmBlogPostComment() {
    DefineFields();
    observer_ = std::make_unique<TKibBlogPostObserver>();
    observer_->OnCommentStatusChanged = [this](int32_t id, uint8_t kind) {
        CommentStatusChanged(id, kind);
    };
    observer_->OnCommentTaskStatusChanged = [this](int32_t id, int16_t status) {
        CommentTaskStatusChanged(id, status);
    };
    observer_->OnCommentDeleted = [this](int32_t id) { CommentDeleted(id); };
    link_ = std::make_unique<TKibBlogPostObserverLink>(*observer_);
}

TdmBlogPostComment::~TdmBlogPostComment() {
    link_.reset();
}

void TdmBlogPostComment::DefineFields() {
    using T = TFieldType;
    const auto add = [this](const char* name, T type, int size = 0,
                            TFieldKind kind = TFieldKind::Data) {
        cdsBlogPostComment.AddField(QString::fromLatin1(name), type, size, kind);
    };
    add("CVKDPCM_ID", T::LargeInt);
    add("CVKDPCM_PID", T::LargeInt);
    add("CVKDPCM_COMMENT_ID", T::Blob);
    add("CVKDPCM_COMMENT_ID_HASH", T::String, 40);
    add("CVKDPCM_COMMENT_PID", T::Blob);
    add("CVKDPCM_COMMENT_PID_HASH", T::String, 40);
    add("CVKDAR_ARTICLE_TITLE", T::String, 254);
    add("CVKDPCM_CONTENT", T::Blob);
    add("CVKDPCM_TEXT_CONTENT", T::Blob);
    add("CVKDPCM_PERMALINK", T::Blob);
    add("CVKDPCM_STATUS", T::Integer);
    add("CVKDPCM_PUBLISH_DATE", T::DateTime);
    add("CVKDPCM_UPDATE_DATE", T::DateTime);
    add("CVKDPCM_CVKDPP_ID", T::LargeInt);
    add("CVKDPCM_SERVER_POST_ID", T::Blob);
    add("CVKDPCM_CVKDBL_ID", T::LargeInt);
    add("CVKDPCM_AUTHOR_NAME", T::String, 100);
    add("CVKDPCM_AUTHOR_URL", T::Blob);
    add("CVKDPCM_AUTHOR_EMAIL", T::String, 100);
    add("CVKDPCM_AUTHOR_IP", T::String, 15);
    add("CVKDPCM_USER_ID", T::String, 100);
    add("CVKDPCM_TASK_STATUS", T::Integer);
    add("CVKDPCM_DATETIME_MODIFIED", T::DateTime);
    add("CVKDPCM_DATETIME_CREATED", T::DateTime);
    add("StatusMessage", T::String, 100, TFieldKind::Calculated);
    cdsBlogPostComment.AddIndex(QStringLiteral("DatePublishSort"),
                                QStringLiteral("CVKDPCM_PUBLISH_DATE"), TIndexOptions{true, false});
}

ILannixBlogPost* TdmBlogPostComment::BlogPost() {
    if (LannixRoot()) {
        blogPost_.reset();
        LannixRoot()->GetBlogPost(blogPost_.put());
    }
    return blogPost_.get();
}

void TdmBlogPostComment::LoadComments(int32_t BlogId, uint8_t StatusKind, int16_t Period) {
    ILannixBlogPost* posts = BlogPost();
    if (!posts)
        return;
    TKibControlsOff off(cdsBlogPostComment);
    TJovExecResultRec result;
    posts->LoadComments(BlogId, StatusKind, Period, cdsBlogPostComment, result);
    if (result.Result != 0)
        throw Exception(result.Error.ErrorMessage);
    cdsBlogPostComment.SetTableOnCalcFields([](TClientDataSet& ds) {
        ds.SetFieldValue(
            QStringLiteral("StatusMessage"),
            CommentTaskStatusText(static_cast<int16_t>(ds.FieldValue(kTaskStatus).toInt())));
    });
    cdsBlogPostComment.SetIndexName(QStringLiteral("DatePublishSort"));
    cdsBlogPostComment.First();
    cdsBlogPostCommentProcess.CloneCursor(cdsBlogPostComment, true);
    loaded_ = true;
}

int32_t TdmBlogPostComment::GetCommentCount(int32_t BlogId, uint8_t StatusKind) {
    ILannixBlogPost* posts = BlogPost();
    return posts ? posts->GetCommentCount(BlogId, StatusKind) : 0;
}

int TdmBlogPostComment::GetRecordCount() const {
    return cdsBlogPostComment.Active() ? cdsBlogPostComment.RecordCount() : 0;
}

void TdmBlogPostComment::GetFocusedComment(TKibBlogPostCommentRec& Comment) {
    Comment = {};
    TClientDataSet& ds = cdsBlogPostComment;
    if (!ds.Active() || ds.IsEmpty())
        return;
    const auto text = [&ds](const char* name) {
        return ds.FieldValue(QString::fromLatin1(name)).toString();
    };
    const auto number = [&ds](const char* name) {
        return ds.FieldValue(QString::fromLatin1(name)).toInt();
    };
    const auto when = [&ds](const char* name) {
        const QVariant v = ds.FieldValue(QString::fromLatin1(name));
        return v.isNull() ? NoDateTime : v.toDouble();
    };
    Comment.Id = number("CVKDPCM_ID");
    Comment.Pid = number("CVKDPCM_PID");
    Comment.CommentId = text("CVKDPCM_COMMENT_ID");
    Comment.CommentIdHash = text("CVKDPCM_COMMENT_ID_HASH");
    Comment.CommentPid = text("CVKDPCM_COMMENT_PID");
    Comment.CommentPidHash = text("CVKDPCM_COMMENT_PID_HASH");
    Comment.BlogId = number("CVKDPCM_CVKDBL_ID");
    Comment.ArticleTitle = text("CVKDAR_ARTICLE_TITLE");
    Comment.Content = text("CVKDPCM_CONTENT");
    Comment.TextContent = text("CVKDPCM_TEXT_CONTENT");
    Comment.Permalink = text("CVKDPCM_PERMALINK");
    Comment.Status = static_cast<uint8_t>(number("CVKDPCM_STATUS"));
    Comment.PublishDate = when("CVKDPCM_PUBLISH_DATE");
    Comment.UpdateDate = when("CVKDPCM_UPDATE_DATE");
    Comment.PostPropertyId = number("CVKDPCM_CVKDPP_ID");
    Comment.ServerPostId = text("CVKDPCM_SERVER_POST_ID");
    Comment.Author = {text("CVKDPCM_AUTHOR_NAME"), text("CVKDPCM_AUTHOR_URL"),
                      text("CVKDPCM_AUTHOR_EMAIL"), text("CVKDPCM_AUTHOR_IP")};
    Comment.UserId = text("CVKDPCM_USER_ID");
    Comment.TaskStatus = static_cast<int16_t>(number("CVKDPCM_TASK_STATUS"));
}

QString TdmBlogPostComment::GetPermalink(int32_t CommentId) {
    if (!loaded_)
        return {};
    return cdsBlogPostCommentProcess.Lookup(kId, CommentId, QStringLiteral("CVKDPCM_PERMALINK"))
        .toString();
}

void TdmBlogPostComment::DeleteRow(int32_t CommentId) {
    std::lock_guard guard(CallbackLock());
    if (!loaded_)
        return;
    TKibControlsOff off(cdsBlogPostComment);
    if (cdsBlogPostCommentProcess.Locate(kId, CommentId))
        cdsBlogPostCommentProcess.Delete();
}

void TdmBlogPostComment::CommentStatusChanged(int32_t CommentId, uint8_t) {
    // The comment left this status list.
    DeleteRow(CommentId);
}

void TdmBlogPostComment::CommentDeleted(int32_t CommentId) {
    DeleteRow(CommentId);
}

void TdmBlogPostComment::CommentTaskStatusChanged(int32_t CommentId, int16_t TaskStatus) {
    std::lock_guard guard(CallbackLock());
    if (!loaded_)
        return;
    TKibControlsOff off(cdsBlogPostComment);
    if (!cdsBlogPostCommentProcess.Locate(kId, CommentId))
        return;
    cdsBlogPostCommentProcess.Edit();
    cdsBlogPostCommentProcess.SetFieldValue(kTaskStatus, TaskStatus);
    cdsBlogPostCommentProcess.Post();
}
