// The blog manager's side of publishing: the submission, the stop of a job's
// task and the handlers of the start, completion and ping events.

#include "JovDesktopAlert.h"
#include "JovFileDataUtils.h"
#include "KibBlogSignature.h"
#include "KibRoTaskManager_p.h"
#include "KibRoTaskMessages.h"
#include "KibRoTaskPublishComplete.h"
#include "dmApplicationMain.h"

namespace {

const QString kCalledFrom = QStringLiteral("Called from: %1\r\nError Details: %2");

// The cast comes first because Exception holds its text as a QString; what() of other exceptions
// is read as UTF-8.
QString MessageOf(const std::exception& e) {
    if (const auto* ours = dynamic_cast<const Exception*>(&e))
        return ours->Message();
    return QString::fromUtf8(e.what());
}

// Runs a job-list step and re-raises its failure named after the caller.
template <class Work>
void Named(const QString& name, Work&& work) {
    // Whatever standard exception the step throws leaves as an Exception, so callers can tell
    // failures apart by the name in the text and not by type.
    try {
        work();
    } catch (const std::exception& e) {
        throw Exception(kCalledFrom.arg(name, MessageOf(e)));
    }
}

// Null for a row without data as well as for one with another kind of data, so the result is
// tested before use.
TKibRoTaskPublishBlogPostDataInfo* PublishData(const TKibRoTaskTaskInfoRec& job) {
    return dynamic_cast<TKibRoTaskPublishBlogPostDataInfo*>(job.SpecializeData);
}

void StoreError(TKibRoTaskSpecializeDataInfo* data, const TKibErrorInfoRec& info) {
    if (!data)
        return;
    data->ErrorType = info.ErrorType;
    data->ErrorKnown = info.IsKnown;
    data->BriefMessage = info.Message;
    data->DetailedMessage = info.Details;
}

// The steps of one request share its task id; each step's job is its blog
// element's, which the library hands back as the reference.
int32_t JobIdOf(const TVeyTaskActionRec& header) {
    return header.ReferenceID;
}

bool IsEditType(uint16_t type) {
    return type == kKibJobEdit || type == kKibJobEditKind2;
}

const QString kProductSite = QStringLiteral("https://www.tesmar-pennolo.example/");

// The built-in signatures hold no text of their own: one is a link to the
// product's site, which the blog library puts at the end of the post.
QString SignatureHtml(int32_t kind) {
    // Text wins over Link, and Link over the product's site. A kind with no entry returns an empty
    // string, which SubmitPublish turns into HasSignature 0.
    const TKibBlogSignatureEntry entry =
        TKibBlogSignature::BuildBlogSignature(TKibBlogSignature::IndexOfId(kind));
    if (entry.Id < 0)
        return {};
    if (!entry.Text.isEmpty())
        return entry.Text;
    const QString link = entry.Link.isEmpty() ? kProductSite : entry.Link;
    // Escaping keeps a quote or an ampersand in the link from breaking the attribute.
    return QStringLiteral("<p><a href=\"%1\">Shared with Pennolo</a></p>")
        .arg(link.toHtmlEscaped());
}

}  // namespace

void TdmRoTaskManager::SubmitPublish(const std::vector<TPublishEntry>& Entries) {
    if (!state_->BlogManager)
        throw EKibNotAvailable(QStringLiteral("UIPublishPost: the blog library is not available"));
    TVeyPublishPostRec request;
    for (const TPublishEntry& entry : Entries) {
        // A new task starts whenever the article differs from the entry before, so entries must
        // come grouped by article, as UIPublishPost makes them. Articles 5, 5, 7 give two tasks,
        // with two blogs and one; 5, 7, 5 would give three tasks.
        if (request.Tasks.isEmpty() || request.Tasks.last().ArticleID != entry.ArticleId) {
            TVeyPublishPostTaskRec task;
            task.ArticleID = entry.ArticleId;
            request.Tasks.append(task);
        }
        TKibPostBlogListInfoRec blog;
        blog.BlogID = entry.BlogId;
        // JobID carries the entry's task id, not the list's row id. It comes back as the reference
        // in the completion, where together with the type it finds the row again.
        blog.JobID = entry.TaskId;
        blog.JobType = static_cast<int16_t>(entry.TaskType);
        blog.PublishKey = entry.PublishKey;
        blog.SeekPublished = entry.SeekPublished ? 1 : 0;
        blog.ScheduledAt = entry.ScheduledAt;
        blog.Signature.Value1 = entry.SignatureKind;
        blog.Signature.Text1 = SignatureHtml(entry.SignatureKind);
        blog.HasSignature = blog.Signature.Text1.isEmpty() ? 0 : 1;
        request.Tasks.last().Blogs.append(blog);
    }
    (void)state_->BlogManager->PublishPost(request);
}

void TdmRoTaskManager::AlertQueuedPosts(uint8_t Kind, int32_t Count) {
    // The message carries the address of this local record, so it has to be handled before Send
    // returns.
    TJovAlertInfoRec alert;
    alert.AlertKind = 25;
    alert.ScheduledBatch.BatchKind = Kind;
    alert.ScheduledBatch.Count = Count;
    (void)Send(WM_KIB_DESKTOP_ALERT, reinterpret_cast<WPARAM>(&alert), 0);
}

void TdmRoTaskManager::StopJobTask(const TKibRoTaskTaskInfoRec& Job) {
    // Id 0 means there is no task to end. Types 100 to 105 are stopped and 106 to 110 cancelled;
    // for other types nothing is done here.
    if (Job.SubSystemTaskId == 0 || !state_->BlogManager)
        return;
    if (Job.TaskType >= 100 && Job.TaskType <= 105)
        (void)state_->BlogManager->StopTask(Job.SubSystemTaskId);
    else if (Job.TaskType >= 106 && Job.TaskType <= 110)
        (void)state_->BlogManager->CancelTask(Job.SubSystemTaskId, false);
}

bool TdmRoTaskManager::CancelBlogTask(int32_t TaskId) {
    return state_->BlogManager && state_->BlogManager->CancelTask(TaskId, false);
}

void TdmRoTaskManager::DoPublishPostStart(WPARAM taskId, LPARAM pingServers) {
    const auto id = static_cast<int32_t>(taskId);
    if (id == 0)
        throw Exception(QStringLiteral("DoPublishPostStart TaskId cannot be 0. "));
    TKibRoTaskTaskInfoRec job;
    Named(QStringLiteral("DoPublishPostStart"),
          [&] { (void)taskList_->FindTaskBySubsystemTaskId(id, job); });
    job.Status = kKibJobInProgress;
    (void)taskList_->UpdateTaskStatus(job);
    const auto* data = PublishData(job);
    // The array belongs to the sender and is filled in place. It is replaced only when the job
    // names its own providers; an empty choice leaves the sender's ids as they are.
    if (data && !data->PingProviderIds.isEmpty() && pingServers) {
        auto& ids = *reinterpret_cast<TVeyIntegerArray*>(pingServers);
        ids.clear();
        for (const int32_t provider : data->PingProviderIds)
            ids.append(provider);
    }
}

void TdmRoTaskManager::DoPublishPostComplete(WPARAM record) {
    const auto& c = *reinterpret_cast<const TVeyPublishPostCompleteRec*>(record);
    const auto type = static_cast<uint16_t>(c.JobType);
    const bool update = IsEditType(type);
    const bool success = c.Header.Status.Success;
    TKibRoTaskTaskInfoRec job;
    // If the row cannot be looked up, the alerts further down are not reached, so the exception
    // text carries the permalink or the reason.
    try {
        (void)taskList_->FindTaskByTaskId(JobIdOf(c.Header), type, job);
    } catch (const std::exception& e) {
        QString text = kCalledFrom.arg(QStringLiteral("DoPublishPostComplete"), MessageOf(e)) +
                       QStringLiteral("\r\n\r\n");
        text += success
                    ? QStringLiteral("Publish Status: Success\r\nPermalink: %1").arg(c.Permalink)
                    : QStringLiteral("Publish Status: Fail\r\nReason: %1")
                          .arg(c.Header.Status.ErrorMessage);
        throw Exception(text);
    }
    // Borrowed from the row and good only until the status update of a finished job. That is why
    // the permalink and the error go in before that call and nothing reads the data after it.
    auto* data = PublishData(job);
    // A finished job's row, and its data with it, goes in its status update.
    const uint8_t browse = success && data ? data->BrowseMode : 2;
    TKibErrorInfoRec error;
    if (success) {
        if (data)
            data->Permalink = c.Permalink;
        // A job with pings stays open here; DoWeblogPingComplete gives it its closing status.
        if (c.PingsFollow) {
            job.Status = kKibJobPingInProgress;
        } else {
            // No ping will end these; the job is done now.
            taskList_->DropSubTasks(job.JobID);
            job.Status = kKibJobSuccess;
        }
        // Published, whether pings follow or not.
        SetPublishStatus(c.ArticleID, 2);
        Named(QStringLiteral("DoPublishPostComplete(1.UpdateTaskStatus)"),
              [&] { (void)taskList_->UpdateTaskStatus(job); });
    } else {
        CreateTaskError(c.Header.Status)->GetErrorInfo(error);
        StoreError(data, error);
        // An abort is not recorded as a failure: the article gets 4 if this was an edit and 0 if
        // it was new, where a failure gives 3 for both.
        if (c.Header.Status.ErrorCode == VeyErrorCodeAborted) {
            job.Status = kKibJobAborted;
            Named(QStringLiteral("DoPublishPostComplete(2.UpdateTaskStatus)"),
                  [&] { (void)taskList_->UpdateTaskStatus(job); });
            SetPublishStatus(c.ArticleID, update ? 4 : 0);
        } else {
            job.Status = kKibJobFail;
            Named(QStringLiteral("DoPublishPostComplete(3.UpdateTaskStatus)"),
                  [&] { (void)taskList_->UpdateTaskStatus(job); });
            SetPublishStatus(c.ArticleID, 3);
        }
    }
    const uint8_t alertKind = update ? 1 : 0;
    const QString blogName = NodeName(c.BlogID);
    if (success)
        AlertTaskSucceeded(alertKind, c.ArticleID, c.Permalink, blogName, c.BlogID,
                           job.Description);
    else
        AlertTaskFailed(alertKind, c.ArticleID, error, c.Permalink, blogName, c.BlogID,
                        job.Description);

    TVeyPublishBlogCompleteRec notice;
    // Kind does not separate an abort from a failure: both give 161 for an edit and 160 for a new
    // post. Result does, with 2 for the abort and 1 for the failure.
    notice.Status.Result = success ? 0 : (c.Header.Status.ErrorCode == VeyErrorCodeAborted ? 2 : 1);
    notice.Kind = static_cast<uint16_t>(success ? (update ? 11 : 10) : (update ? 161 : 160));
    notice.ArticleId = c.ArticleID;
    notice.BlogId = c.BlogID;
    notice.Value = c.PostKey;
    // The sense is turned round: a set Flag arrives as 0.
    notice.Flag = c.Flag ? 0 : 1;
    notice.Permalink = c.Permalink;
    notice.PingsFollow = c.PingsFollow;
    notice.Categories = c.Categories;
    notice.Slug = c.Slug;
    notice.PostDate = c.PostDate;
    // The notice lives on this stack frame, so receivers must take what they need during the
    // broadcast. The refresh message after it is posted instead and carries no pointer.
    if (BroadcastToForms)
        BroadcastToForms(WM_KIB_ARTICLE_PUBLISHED_NOTICE, reinterpret_cast<WPARAM>(&notice),
                         c.ArticleID);
    else if (TdmApplicationMain* app = dmApplicationMain())
        app->BroadcastToForms(WM_KIB_ARTICLE_PUBLISHED_NOTICE, reinterpret_cast<WPARAM>(&notice),
                              c.ArticleID);
    if (const HWND main = MainMessageWindow ? MainMessageWindow() : 0)
        (void)PostMessage(main, WM_KIB_MAIN_REFRESH_MY_ARTICLES, 0, 0);
    // A publish may have made categories on the blog.
    if (ReloadCategories)
        ReloadCategories();

    if (c.Permalink.isEmpty())
        return;
    // Mode 1 does not open the post, 2 leaves it to the user's option, and other values open it.
    bool open = browse != 1;
    if (browse == 2)
        open = BrowseAfterPublish ? BrowseAfterPublish()
                                  : TJovFileDataUtilsAppOptions().GetBrowseAfterPublish() != 0;
    if (open && ShellOpen)
        ShellOpen(c.Permalink);
}

void TdmRoTaskManager::DoWeblogPingComplete(WPARAM record) {
    const auto& c = *reinterpret_cast<const TVeyWeblogPingCompleteRec*>(record);
    const bool kind2 = c.Trailing != 0;
    // The job type is rebuilt from two flags, because the row is looked up by id and type
    // together. Byte set with Trailing 0 gives kKibJobPublish; both 0 give kKibJobEdit.
    const uint16_t type = c.Byte ? (kind2 ? kKibJobPublishKind2 : kKibJobPublish)
                                 : (kind2 ? kKibJobEditKind2 : kKibJobEdit);
    TKibRoTaskTaskInfoRec job;
    Named(QStringLiteral("DoWeblogPingComplete"),
          [&] { (void)taskList_->FindTaskByTaskId(JobIdOf(c.Header), type, job); });
    job.Status = kKibJobPingCompleted;
    Named(QStringLiteral("DoWeblogPingComplete(UpdateTaskStatus)"),
          [&] { (void)taskList_->UpdateTaskStatus(job); });
    // Reached only when the row update went through; it sets the same article status as a
    // successful completion does.
    SetPublishStatus(c.Value1, 2);
}
