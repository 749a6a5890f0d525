// Completions of micro-blog publications and of single pings: the store,
// the job row through the job list, the note views and the alerts.

#include "KibRoTaskManager_p.h"
#include "KibRoTaskMessages.h"

#include "Exception.h"
#include "KibDataRoTaskTaskMaintenance.h"
#include "KibDataTavrickDB.h"
#include "KibDataType.h"
#include "LannixMicroBlogAccountIntf.h"

namespace {

constexpr uint8_t kAlertStatusPublication = 6;
constexpr uint8_t kPublishDirectMessage = 3;
constexpr uint8_t kResultComment = 2;

// The outcome is appended after both placeholders are filled, so percent signs in a permalink,
// such as %20, are never taken for placeholders.
[[noreturn]] void RaiseFromPublish(const QString& message, const QString& outcome) {
    throw Exception(QStringLiteral("Called from: %1\r\nError Details: %2")
                        .arg(QStringLiteral("DoMicroBlogPublishStatusComplete"), message) +
                    outcome);
}

// The service's verdict travels in the exception text, because a failed job lookup leaves the
// handler before an alert or a row update could show it.
QString PublishOutcome(const TVeyMicroBlogPublishStatusCompleteRec& c, const QString& link) {
    if (c.Header.Status.Success)
        return QStringLiteral("\r\n\r\nPublish Status: Success\r\nPermalink: %1").arg(link);
    return QStringLiteral("\r\n\r\nPublish Status: Fail\r\nReason: %1")
        .arg(c.Header.Status.ErrorMessage);
}

// Account id and provider come from the publishing account, not from the user, so both the author
// and the other user of a post are filed under that account.
TVeyMicroBlogPostUserRec PartOf(const TVeyMicroBlogUserRec& user,
                                const TVeyMicroBlogAccountRec& a) {
    TVeyMicroBlogPostUserRec part;
    part.UserId = user.UserId;
    part.UserName = user.ScreenName;
    part.DisplayName = user.DisplayName;
    part.PictureURL = user.PictureURL;
    part.Picture = user.Picture;
    part.AccountId = a.AccountId;
    part.ServiceProvider = a.ServiceProvider;
    return part;
}

// A published reply goes under "involving the account", a direct message
// and a comment under their own kinds.
uint8_t PublishedCategory(const TVeyMicroBlogPublishStatusCompleteRec& c) {
    // The order of the tests decides. With no name for the other user the result is 2, even for a
    // direct message. With a name, Kind 3 gives 4, then ResultKind 2 gives 9, and the remaining
    // results give 3.
    if (c.OtherUser.ScreenName.isEmpty() && c.OtherUser.DisplayName.isEmpty())
        return 2;
    if (c.Kind == kPublishDirectMessage)
        return 4;
    return c.ResultKind == kResultComment ? 9 : 3;
}

}  // namespace

void TdmRoTaskManager::DoMicroBlogPublishStatusComplete(WPARAM record) {
    if (record)
        DoMicroBlogPublishStatusComplete(
            *reinterpret_cast<const TVeyMicroBlogPublishStatusCompleteRec*>(record));
}

// The job found by the task id carries status and error from step to step, so the lookup comes
// before the store, the views and the alert. The job row is written last.
void TdmRoTaskManager::DoMicroBlogPublishStatusComplete(
    const TVeyMicroBlogPublishStatusCompleteRec& c) {
    // With no hook, or with one that answers false, the completion is dropped whole: no store, no
    // alert and no change to the job row.
    if (!HasNotes || !HasNotes())
        return;
    TVeyMicroBlogAccountRec account;
    if (MicroBlogAccountReader)
        (void)MicroBlogAccountReader(c.AccountId, account);

    TVeyMicroBlogGetStatusPermalinkRec permalink;
    permalink.ServiceType = account.ServiceProvider;
    // For a comment the link is built around the status it answers: that status and its author
    // fill the main fields, and the comment itself goes into the Retweet pair. Other results use
    // the account as author and the new status id.
    if (c.ResultKind == kResultComment) {
        permalink.Author = {c.OtherUser.UserId, c.OtherUser.ScreenName, c.OtherUser.DisplayName};
        permalink.StatusId = c.Status.InReplyToStatusId;
        permalink.RetweetStatusId = c.Status.StatusId;
        permalink.RetweetAuthor = {c.User.UserId, c.User.ScreenName, c.User.DisplayName};
    } else {
        permalink.Author = {account.AccountUserId, account.Username, account.DisplayName};
        permalink.StatusId = c.Status.StatusId;
    }
    QString link;
    if (StatusPermalink)
        link = StatusPermalink(permalink);
    else if (state_->MicroBlogManager)
        state_->MicroBlogManager->GetStatusPermalink(permalink, link);

    TKibMicroBlogJobRec job;
    try {
        // The throw lands in the catch just below, so a missing hook, a missing row and an
        // exception from the hook all leave with the publish outcome attached. The lookup also
        // uses up the task's publication flags, so it must run once per completion.
        if (!FindMicroBlogJob || !FindMicroBlogJob(c.Header.TaskID, job))
            throw Exception(
                QStringLiteral("No job of the task %1 is in the job list.").arg(c.Header.TaskID));
    } catch (const std::exception& e) {
        RaiseFromPublish(ExceptionMessage(e), PublishOutcome(c, link));
    }

    const bool failed = !c.Header.Status.Success;
    if (failed) {
        job.Status = 2;
        CreateTaskError(c.Header.Status, TKibErrorLibrary::MicroBlogManager)
            ->GetErrorInfo(job.ErrorInfo);
    } else {
        StorePublishedStatus(c, account, job);
        job.Status = 3;
        // Keyed by job id, unlike the publication flags, which go by task id. A failed publication
        // keeps its entry.
        state_->ScheduledPublications.erase(job.JobId);
    }
    if (RefreshNoteInViews)
        RefreshNoteInViews(job.SourceId, job.TargetId, failed);
    // Quiet holds back the alert here and the counts in StorePublishedStatus; the post is stored
    // and the row updated all the same.
    if (!job.Quiet)
        AlertMicroBlogResult(kAlertStatusPublication, !failed, job.SourceId, account.AccountId,
                             account.AccountName, account.Homepage, link, job.ErrorInfo, true);
    try {
        if (UpdateMicroBlogJob)
            UpdateMicroBlogJob(job);
    } catch (const std::exception& e) {
        // Store, views and alert are already done by now, and a failing row update takes none of
        // them back.
        RaiseFromPublish(ExceptionMessage(e), QString());
    }
}

void TdmRoTaskManager::StorePublishedStatus(const TVeyMicroBlogPublishStatusCompleteRec& c,
                                            const TVeyMicroBlogAccountRec& account,
                                            const TKibMicroBlogJobRec& job) {
    TVeyMicroBlogPostRec post;
    post.PostId = job.ReferenceId;
    post.ServerId = c.Status.StatusId;
    post.NoteId = job.SourceId;
    post.AccountId = account.AccountId;
    post.ServiceProvider = account.ServiceProvider;
    post.Text = c.Status.Text;
    post.Html = c.Status.Html;
    post.PostTime = c.Status.CreatedAt;
    post.User = PartOf(c.User, account);
    post.SecondUser = PartOf(c.OtherUser, account);
    post.ReplyToUserId = c.Status.InReplyToUserId;
    post.ReplyToStatusId = c.Status.InReplyToStatusId;
    post.Favourite = c.Status.Favorited;
    post.SourceName = c.Status.SourceName;
    post.SourceLink = c.Status.SourceLink;
    const TVeyMicroBlogRetweetStatusRec& rt = c.Status.Retweet;
    if (!rt.StatusId.isEmpty()) {
        post.HasRetweet = true;
        // The values are matched to the fields by position, so a change to that record's field
        // order has to be repeated here.
        post.Retweet = {rt.StatusId,  rt.Text,       rt.Html,       rt.CreatedAt,
                        rt.Favorited, rt.SourceName, rt.SourceLink, PartOf(rt.User, account)};
    }
    post.Category = PublishedCategory(c);
    // The counts are settled first: a kind outside them stores nothing.
    TKibMicroblogAccountPostStatisticArray statistics;
    if (!job.Quiet)
        CountMicroBlogPost(statistics, QString::number(account.AccountId), 0, post.Category);
    IPtr<ILannixMicroBlogAccount> accounts;
    if (LannixRoot())
        LannixRoot()->GetMicroBlogAccount(accounts.put());
    // With no store at hand the post is skipped, and a refused one is only logged: the service has
    // already accepted the status, so the caller still ends the job as done.
    if (accounts) {
        TJovExecResultRec result;
        accounts->AddPost(post, job.Quiet, 1, result);
        if (result.Result != 0)
            qCWarning(lcTasks, "The published status of note %d was not stored: %s", job.SourceId,
                      qPrintable(result.Error.ErrorMessage));
    }
    if (!job.Quiet && ApplyNoteUpdate)
        ApplyNoteUpdate(statistics);
}

// Single pings

void TdmRoTaskManager::HandleIndividualPingComplete(WPARAM record) {
    if (!record)
        return;
    const auto& ping = *reinterpret_cast<const TVeyIndividualWeblogPingCompleteRec*>(record);
    TKibErrorInfoRec errorInfo;
    // 3 stands for success. On failure, error code 4 becomes 6 and other codes become 2.
    uint8_t status = 3;
    if (!ping.Header.Status.Success) {
        status = ping.Header.Status.ErrorCode == 4 ? 6 : 2;
        CreateTaskError(ping.Header.Status)->GetErrorInfo(errorInfo);
    }
    if (CompletePingSubTask)
        CompletePingSubTask(ping.Value1, ping.Value2, errorInfo, status, ping.ServerID);
}

// Post imports

int32_t TdmRoTaskManager::ImportPosts(const TVeyNMImportBlogInputRec& input) {
    // Kept before the manager is looked for, so LastImportOrder also returns an order for which no
    // manager was there.
    importOrder_ = input;
    if (!state_->BlogManager)
        return 0;
    TVeyImportPostRec request;
    BuildImportRequest(input, request);
    return state_->BlogManager->ImportPost(request);
}

// The first option byte is the blog manager's own.
void TdmRoTaskManager::BuildImportRequest(const TVeyNMImportBlogInputRec& input,
                                          TVeyImportPostRec& request) {
    request = TVeyImportPostRec{};
    for (const TVeyNMSelectedBlogListInfoRec& blog : input.Blogs)
        request.Blogs.append({blog.BlogId, blog.SecondId, 0});
    request.Option2 = input.Option6 == 1 ? 1 : 0;
    request.RePublish = input.Option5;
    // The option numbers of the two records do not line up: 1 goes to 4, 2 to 5, 4 to 6 and 3 to
    // 7, so the last two cross.
    request.Option4 = input.Option1;
    request.Option5 = input.Option2;
    request.Option6 = input.Option4;
    request.Option7 = input.Option3;
    // Choice 0 imports none of the kind (-1), 1 all (0), 2 the count.
    const auto limit = [](const TKibRoTaskImportLimitRec& l) {
        if (l.Choice == 0)
            return -1;
        return l.Choice == 1 ? 0 : l.Count;
    };
    request.PostLimit = limit(input.Posts);
    request.PageLimit = limit(input.Pages);
    request.CommentLimit = limit(input.Comments);
}

const TVeyNMImportBlogInputRec& TdmRoTaskManager::LastImportOrder() const {
    return importOrder_;
}

// The job list settles the jobs; without it a completion finds no job.
void TdmRoTaskManager::BindJobListHooks() {
    // The hooks capture this and ask for the list at each call. They follow a list that is created
    // or dropped later, but must not be called once the manager is gone.
    FindMicroBlogJob = [this](int32_t taskId, TKibMicroBlogJobRec& job) {
        TdmRoTaskTaskMaintenance* list = TaskList();
        TKibRoTaskTaskInfoRec row;
        if (!list || !list->FindTaskByTaskId(taskId, kKibJobMicroBlog, row))
            return false;
        job.JobId = row.JobID;
        job.SourceId = row.SourceID;
        job.TargetId = row.TargetID;
        job.ReferenceId = row.ReferenceID;
        job.Status = row.Status;
        // A publication ends once: its flags go with it.
        const auto flags = state_->PublicationFlags.find(taskId);
        if (flags != state_->PublicationFlags.end()) {
            // The second value of the pair is the quiet mark; without an entry Quiet stays as the
            // caller set it.
            job.Quiet = flags->second.second != 0;
            state_->PublicationFlags.erase(flags);
        }
        return true;
    };
    UpdateMicroBlogJob = [this](const TKibMicroBlogJobRec& job) {
        TdmRoTaskTaskMaintenance* list = TaskList();
        if (!list)
            return;
        // The row is read again by job id because the job record carries just part of it. The
        // status and, for a failure, the error fields are changed before it is written back.
        TKibRoTaskTaskInfoRec row;
        (void)list->FindTaskById(job.JobId, row);
        row.Status = job.Status;
        if (row.SpecializeData && job.Status == kKibJobFail) {
            row.SpecializeData->ErrorType = job.ErrorInfo.ErrorType;
            row.SpecializeData->ErrorKnown = job.ErrorInfo.IsKnown;
            row.SpecializeData->BriefMessage = job.ErrorInfo.Message;
            row.SpecializeData->DetailedMessage = job.ErrorInfo.Details;
        }
        (void)list->UpdateTaskStatus(row);
    };
    CompletePingSubTask = [this](int32_t sourceId, int32_t targetId,
                                 const TKibErrorInfoRec& errorInfo, uint8_t status,
                                 int32_t serverId) {
        if (TdmRoTaskTaskMaintenance* list = TaskList())
            (void)list->CompletePingSubTask(sourceId, targetId, errorInfo, status, serverId);
    };
}
