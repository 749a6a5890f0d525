// Publications of micro-blog statuses: a job row per status and its
// submission to the micro-blog manager, now or when the job falls due.

#include "KibRoTaskManager_p.h"

#include "Exception.h"
#include "KibCommentTaskManager.h"
#include "KibDataRoTaskTaskMaintenance.h"
#include "KibDataTavrickDB.h"
#include "KibRoTaskNotePictures.h"
#include "dmApplicationMain.h"

namespace {

// The manager's kinds: 1 a new status, 2 a reply, 3 a direct message, 4 a
// forward.
uint8_t PublishKindOf(uint8_t kind) {
    switch (kind) {
        case 1:
            return 4;
        case 2:
            return 2;
        case 3:
            return 3;
        default:
            return 1;
    }
}

// What the job list shows of the text: its first 100 characters.
QString JobDescription(const QString& content) {
    constexpr int kShown = 100;
    return content.size() > kShown ? content.left(kShown) + QStringLiteral("...") : content;
}

// The store's row for the post the publication makes; the job refers to it.
int32_t NewPostRowId(int32_t fallback) {
    if (TdmTavrickDB* db = dmTavrickDB()) {
        try {
            const QVariant id =
                db->NextId(QStringLiteral("JEB_GET_CVKDMBP_ID"), QStringLiteral("CVKDMBP_ID"));
            if (id.toInt() != 0)
                return id.toInt();
        } catch (const std::exception& e) {
            qCWarning(lcTasks, "No post row id for a publication: %s", e.what());
        }
    }
    return fallback;
}

}  // namespace

TKibMicroblogAccountInfoRec MicroBlogCredentialsOf(const TVeyMicroBlogAccountRec& a) {
    TKibMicroblogAccountInfoRec account;
    account.AccountId = a.AccountId;
    account.UserName = {a.AccountUserId, a.Username, a.DisplayName};
    account.Password = a.Password;
    account.Token = a.Token;
    account.TokenSecret = a.TokenSecret;
    account.AppKey = a.AppKey;
    account.PrivateKey = a.PrivateKey;
    return account;
}

QList<int32_t> TdmRoTaskManager::PublishMicroBlogStatuses(
    const QList<TVeyRoTaskPublisMicroBlogStatusRec>& statuses, int32_t interval, uint8_t asText,
    uint8_t noAlert) {
    QList<int32_t> taskIds;
    if (!taskList_)
        throw EKibNotAvailable(
            QStringLiteral("PublishMicroBlogStatuses: the job list is not available"));
    const TDateTime base = TdmApplicationMain::TruncateToMinute(Now()) + 1.0 / 1440.0;
    for (int i = 0; i < statuses.size(); ++i) {
        const TVeyRoTaskPublisMicroBlogStatusRec& status = statuses[i];
        TVeyMicroBlogAccountRec account;
        if (!state_->MicroBlogManager || !SystemService() || !MicroBlogAccountReader ||
            !MicroBlogAccountReader(status.AccountId, account)) {
            qCWarning(lcTasks, "The status of note %d cannot be queued for account %d",
                      status.Note.NoteId, status.AccountId);
            taskIds.append(0);
            continue;
        }
        TVeyMicroBlogPublishStatusRec request;
        request.Header.TaskID = SystemService()->CreateUniqueID();
        request.Kind = PublishKindOf(status.Kind);
        request.HostId = account.ServiceProvider;
        request.Account = MicroBlogCredentialsOf(account);
        request.Text = status.Note.Content;
        // A new status or a reply carries the note's first photo; a forward
        // or a private message goes as text.
        if (status.Kind == 0 || status.Kind == 2)
            request.PictureFile = KibNotePictureFile(status.Note);
        // A text too long for the service goes as its picture, which the
        // manager asks for before it publishes; the status is the caption.
        // A picture always goes out as a public status, so a private
        // message or a forward never becomes one.
        if (status.AsPicture && asText == 0 && (status.Kind == 0 || status.Kind == 2)) {
            request.PictureFile.clear();
            request.ArticleId = status.Note.NoteId;
            request.ArticleInfo = status.Note.Content;
            request.ArticleTime = status.Note.DateTimeModified;
            request.EditorKind = kKibNoteTextContentKind;
            request.Text = status.PictureCaption;
        }
        // A reply names the status and its sender; a private message goes to
        // the recipient alone (without one the manager refuses it).
        if (status.Kind == 1) {
            request.StatusId = status.StatusId;
        } else if (status.Kind == 2) {
            request.StatusId = status.ReplyServerPostId;
            request.TargetUser = {status.ReceiverUserId, status.ReplyUserName,
                                  status.ReplyDisplayName};
        } else if (status.Kind == 3) {
            request.TargetUser = {status.ReceiverUserId, status.ReplyUserName,
                                  status.ReplyDisplayName};
        }

        TKibRoTaskTaskInfoRec job;
        job.SubSystemTaskId = request.Header.TaskID;
        job.TaskType = kKibJobMicroBlog;
        job.ReferenceID = NewPostRowId(request.Header.TaskID);
        job.Description = JobDescription(status.Note.Content);
        job.SourceID = status.Note.NoteId;
        job.TargetID = account.AccountId;
        job.TargetName = account.AccountName;
        job.StartTime = status.ScheduleTime;
        if (IsNoDateTime(job.StartTime) && i > 0 && interval > 0)
            job.StartTime = base + i * interval / 1440.0;
        job.Status = IsNoDateTime(job.StartTime) ? kKibJobInProgress : kKibJobScheduled;
        const bool now = job.Status == kKibJobInProgress;
        job.SpecializeData = new TKibRoTaskPublishMicrologPostDataInfo();
        // The list owns the data object from here on.
        state_->PublicationFlags[request.Header.TaskID] = {asText, noAlert};
        taskList_->AddTask(job);
        // Kept until the status is out: a failed job is resumed with it.
        state_->ScheduledPublications[job.JobID] = request;
        if (now)
            (void)state_->MicroBlogManager->PublishStatus(request);
        taskIds.append(request.Header.TaskID);
    }
    return taskIds;
}

// A job loaded from an earlier run has only its row: it goes out as a
// status with the row's text.
void TdmRoTaskManager::StartMicroBlogJob(const TKibRoTaskTaskInfoRec& Job) {
    if (!state_->MicroBlogManager)
        throw EKibNotAvailable(QStringLiteral("Microblog services are not available yet."));
    TVeyMicroBlogPublishStatusRec request;
    const auto kept = state_->ScheduledPublications.find(Job.JobID);
    if (kept != state_->ScheduledPublications.end()) {
        request = kept->second;
    } else {
        TVeyMicroBlogAccountRec account;
        if (!MicroBlogAccountReader || !MicroBlogAccountReader(Job.TargetID, account))
            throw Exception(
                QStringLiteral("The microblog account %1 is not known.").arg(Job.TargetID));
        request.Kind = 1;
        request.HostId = account.ServiceProvider;
        request.Account = MicroBlogCredentialsOf(account);
        request.Text = Job.Description;
    }
    request.Header.TaskID = Job.SubSystemTaskId;
    if (request.Header.TaskID == 0) {
        if (!SystemService())
            throw EKibNotAvailable(QStringLiteral("No task id for the microblog job."));
        // The completion finds its job by this id.
        TKibRoTaskTaskInfoRec row;
        if (!taskList_ || !taskList_->FindTaskById(Job.JobID, row, true))
            return;
        row.SubSystemTaskId = SystemService()->CreateUniqueID();
        row.StartTime = NoDateTime;
        row.Status = kKibJobInProgress;
        taskList_->UpdateTaskData(row);
        request.Header.TaskID = row.SubSystemTaskId;
    }
    (void)state_->MicroBlogManager->PublishStatus(request);
}
