// The program's side of publishing: job rows for a publish order, the
// submission to the blog manager, the start of due jobs and the handlers of
// the blog manager's start, completion and ping events.

// The blog library's records are reached through SubmitPublish only: its
// record header and the blog list's cannot share a unit.

#include "KibRoTaskPublishing.h"
#include "HolvaneIntf.h"
#include "KibCommentTaskManager.h"
#include "KibDataArticle.h"
#include "KibDataMyArticle.h"
#include "KibDataPingProvider.h"
#include "KibDataTavrickDB.h"
#include "KibRoTaskManager.h"
#include "KibRoTaskMessages.h"
#include "LannixBlogPostIntf.h"
#include "LannixDBInfoIntf.h"
#include "dmApplicationMain.h"

#include <QLoggingCategory>
#include <QThread>
#include <QUuid>
#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcTasks)

namespace {

// A function-local static is built on first use, so the factory can be set before other globals
// exist. CreateJobList reads it when it builds the list, so it has to be set before that.
std::function<std::unique_ptr<IKibSchedulerClient>(TKibScheduleDueEvent,
                                                   TdmRoTaskTaskMaintenance&)>&
SchedulerFactory() {
    static std::function<std::unique_ptr<IKibSchedulerClient>(TKibScheduleDueEvent,
                                                              TdmRoTaskTaskMaintenance&)>
        factory;
    return factory;
}

TKibRoTaskPublishBlogPostDataInfo* PublishData(const TKibRoTaskTaskInfoRec& job) {
    return dynamic_cast<TKibRoTaskPublishBlogPostDataInfo*>(job.SpecializeData);
}

QString& OwnAccountTag() {
    static QString tag = QStringLiteral("(Blog via Tarnwick)");
    return tag;
}

}  // namespace

void TdmRoTaskManager::SetOwnAccountTag(const QString& Tag) {
    OwnAccountTag() = Tag;
}

// Joins text and tag with a space when they fit the limit; otherwise the text is cut and ends with
// dots and the tag.
QString TdmRoTaskManager::BuildAnnouncementText(const QString& Text, uint8_t Form,
                                                int32_t ServiceKind, int32_t MaxLength) {
    const bool first = ServiceKind == 1;
    // Form 1 uses fixed limits of 110 or 140 and ignores MaxLength. Other forms use MaxLength,
    // less 30 for service kind 1, so 500 becomes 470.
    const qsizetype limit = Form == 1 ? (first ? 110 : 140) : (first ? MaxLength - 30 : MaxLength);
    const QString tag = ServiceKind == 8 || ServiceKind == 9 ? OwnAccountTag()
                                                             : QStringLiteral("(Blog on Twitter)");
    const QString tail = QStringLiteral(" ...") + tag;
    // The clamp matters for small limits: QString::left returns the whole string for a negative
    // count, so without it a text that is too long would not be cut at all. With it, the tail
    // alone remains.
    if (Text.size() > limit)
        return Text.left(std::max<qsizetype>(0, limit - tail.size())) + tail;
    // The 1 is the joining space. For kind 8 with the default tag of 19 characters and a limit of
    // 140, a text of 120 just fits; one of 121 is cut to 117 and gets the tail of 23, which makes
    // 140 again.
    if (Text.size() + 1 + OwnAccountTag().size() > limit)
        return Text.left(std::max<qsizetype>(0, limit - tail.size())) + tail;
    return Text + u' ' + tag;
}

void TdmRoTaskManager::SetSchedulerFactory(std::function<std::unique_ptr<IKibSchedulerClient>(
                                               TKibScheduleDueEvent, TdmRoTaskTaskMaintenance&)>
                                               factory) {
    SchedulerFactory() = std::move(factory);
}

void TdmRoTaskManager::CreateJobList() {
    // The callbacks set below capture this, so the list must not outlive the manager;
    // DestroyJobList drops both list and callbacks.
    taskList_ = std::make_unique<TdmRoTaskTaskMaintenance>(SchedulerFactory());
    taskList_->OnStartTask = [this](const TKibRoTaskTaskInfoRec& job) {
        TKibRoTaskTaskInfoRec copy = job;
        JobDue(copy);
    };
    taskList_->OnAbortTask = [this](const TKibRoTaskTaskInfoRec& job) { StopJobTask(job); };
    taskList_->ShownPingProviders = [this] {
        if (ShownPingProviders)
            return ShownPingProviders();
        TKibRoTaskPingArray pings;
        if (TdmPingProvider* providers = dmPingProvider()) {
            TKibPingProviderInfoArray shown;
            providers->GetShownProviders(shown);
            for (const TKibPingProviderInfoRec& p : shown)
                pings.append({p.Id, p.Name});
        }
        return pings;
    };
    taskList_->GetTaskAccount = [this](int32_t targetId, uint16_t type, int32_t& accountId,
                                       QString& name) {
        // Only types 100 to 110 are looked up as blog nodes. For others, and without a blog list,
        // both results are left as the caller passed them.
        if (type < 100 || type > 110 || !blogList_)
            return;
        TJovBlogAccountInfoRec account;
        blogList_->GetAccountInfoOfNode(targetId, account);
        accountId = account.Id;
        name = account.Name;
    };
    taskList_->GetPublishTargetInfo = [this](int32_t blogId, TKibStartTaskInfoRec& target) {
        target.BlogName = NodeName(blogId);
    };
}

void TdmRoTaskManager::DestroyJobList() noexcept {
    taskList_.reset();
}

void TdmRoTaskManager::LoadJobList() {
    if (!taskList_)
        return;
    IPtr<ILannixDBInfo> info;
    if (IPtr<ILannix>& root = LannixRoot())
        root->GetNetworkTask(info.put());
    taskList_->SetDBInfo(info);
    taskList_->LoadTasks();
}

int32_t TdmRoTaskManager::CountPendingTasks() const {
    return taskList_ ? taskList_->CountWaitingTasks() : 0;
}

// The argument is a bit mask of categories to leave out: 1u << 3 is 8, which takes out category 3.
void TdmRoTaskManager::StartPendingTasks() {
    // Every job but the micro-blog ones.
    if (taskList_)
        taskList_->ResumeTasksExceptCategories(1u << 3);
}

QString TdmRoTaskManager::NodeName(int32_t BlogId) const {
    if (BlogNodeName)
        return BlogNodeName(BlogId);
    QString name;
    if (TdmMyArticle* articles = dmMyArticle())
        articles->GetNodeName(BlogId, name);
    return name;
}

void TdmRoTaskManager::SetPublishStatus(int32_t ArticleId, uint8_t Status) {
    if (SetArticlePublishStatus)
        SetArticlePublishStatus(ArticleId, Status);
    else if (TdmArticle* articles = dmArticle())
        articles->SetPublishStatus(ArticleId, Status);
}

// Turns one article and one blog into a job row, and also writes the post record, so calling it
// has an effect on the store. On return the caller owns Job.SpecializeData; a refused store call
// leaves by exception through the fail helper.
void TdmRoTaskManager::PrepareBlogTaskInfo(const TVeyNMPublishBlogToRec& Order, int32_t ArticleId,
                                           const TKibPublishTargetInfoRec& Target,
                                           const QString& Title, TKibRoTaskTaskInfoRec& Job,
                                           TDateTime StartTime, bool NoSchedule) {
    IPtr<ILannixBlogPost> posts;
    if (IPtr<ILannix>& root = LannixRoot())
        root->GetBlogPost(posts.put());
    if (!posts)
        throw EKibNotAvailable(QStringLiteral("PrepareBlogTaskInfo failed: no store is open"));
    auto fail = [&](const TJovExecResultRec& result) {
        throw Exception(
            QStringLiteral("PrepareBlogTaskInfo failed: ArticleId(%1), DBBlogListId(%2) - %3")
                .arg(ArticleId)
                .arg(Target.BlogId)
                .arg(result.Error.ErrorMessage));
    };
    TVeyPublishPostInfoRec post;
    TJovExecResultRec result;
    posts->GetPublishPostInfo(ArticleId, Target.BlogId, post, result);
    if (result.Result != 0)
        fail(result);

    Job = TKibRoTaskTaskInfoRec{};
    // Without the system service the id is 0. The function then returns before the post record is
    // touched, and UIPublishPost turns the 0 into an exception.
    Job.SubSystemTaskId = SystemService() ? SystemService()->CreateUniqueID() : 0;
    Job.Description = Title;
    Job.SourceID = ArticleId;
    Job.TargetID = Target.BlogId;
    Job.TargetName = NodeName(Target.BlogId);
    Job.StartTime = StartTime;
    Job.NoSchedule = NoSchedule;
    Job.Status = IsNoDateTime(StartTime) ? kKibJobInProgress : kKibJobScheduled;
    if (Job.SubSystemTaskId == 0)
        return;

    // A post key means that the blog already has the post. This one test settles both values: 111
    // with kKibJobEdit, or 110 with kKibJobPublish. SettleFoundPost later looks for exactly 110,
    // so the two places must agree.
    const bool published = !post.PostKey.isEmpty();
    const int16_t rowStatus = published ? 111 : 110;
    posts->UpdatePostRecord(ArticleId, Target.BlogId, rowStatus, result);
    if (result.Result != 0)
        fail(result);
    // A PostId of 0 means that the first read found no id. The second read takes it after
    // UpdatePostRecord has run, since ReferenceID is how a resubmission finds its row.
    if (post.PostId == 0) {
        posts->GetPublishPostInfo(ArticleId, Target.BlogId, post, result);
        if (result.Result != 0)
            fail(result);
    }
    Job.ReferenceID = post.PostId;
    Job.TaskType = published ? kKibJobEdit : kKibJobPublish;

    auto data = std::make_unique<TKibRoTaskPublishBlogPostDataInfo>();
    data->BrowseMode = Order.BrowseMode;
    // The chosen signature goes with the post, now or at its time.
    data->BlogSignatureText = Order.SignatureKind;
    data->DefaultPingbackBlogList = Order.PrimaryBlogId;
    // The job's rows tell the post archive whether the post is a draft there.
    data->Publish = true;
    for (const TVeyArticleToPostRec& article : Order.Articles)
        if (article.ArticleId == ArticleId)
            data->Publish = article.DraftFlag == 0;
    // Only a new post gets a key. SettleFoundPost later uses it to ask whether the blog has the
    // post; an edit already has its post key.
    if (!published)
        data->PublishKey = QUuid::createUuid().toString(QUuid::WithoutBraces);
    Job.SpecializeData = data.release();
}

void TdmRoTaskManager::UIPublishPost(const TVeyNMPublishBlogToRec& Order, bool NoSchedule) {
    if (!taskList_)
        throw EKibNotAvailable(QStringLiteral("UIPublishPost: the job list is not available"));
    // TDateTime counts days, so 1.0 / 1440.0 is one minute: at 10:15:40 the base is 10:16.
    const TDateTime firstBase = TdmApplicationMain::TruncateToMinute(Now()) + 1.0 / 1440.0;
    TDateTime base = firstBase;
    int32_t scheduled = 0;
    std::vector<TPublishEntry> entries;
    QList<int32_t> added;  // rows this order made, gone again when it fails
    try {
        for (int i = 0; i < Order.Articles.size(); ++i) {
            const TVeyArticleToPostRec& article = Order.Articles[i];
            SetPublishStatus(article.ArticleId, 1);
            for (const TKibPublishTargetInfoRec& target : Order.Targets) {
                // No start time means that the post goes out now. For one target at 12:00 and an
                // interval of 30, the articles start at 12:00, 12:30 and 13:00. With no schedule
                // and a base of 10:16, the first goes at once and the second at 10:46; an interval
                // of 0 sends them all at once.
                TDateTime start = NoDateTime;
                if (!IsNoDateTime(target.ScheduleTime)) {
                    if (i == 0) {
                        base = target.ScheduleTime;
                        start = base;
                    } else {
                        start = base + i * Order.IntervalMinutes / 1440.0;
                    }
                } else if (i > 0 && Order.IntervalMinutes > 0) {
                    start = base + i * Order.IntervalMinutes / 1440.0;
                }
                TKibRoTaskTaskInfoRec job;
                PrepareBlogTaskInfo(Order, article.ArticleId, target, article.Title, job, start,
                                    NoSchedule);
                // Owned here until it is released for AddTask, so the checks and lookups between
                // can throw without leaking it.
                std::unique_ptr<TKibRoTaskSpecializeDataInfo> data(job.SpecializeData);
                if (job.SubSystemTaskId == 0)
                    throw Exception(QStringLiteral("PrepareBlogTaskInfo failed: TaskId is 0"));
                if (job.TaskType == 0)
                    throw Exception(QStringLiteral("PrepareBlogTaskInfo failed: TaskType is 0"));
                int32_t knownTask = 0;
                TKibRoTaskTaskInfoRec known;
                // Asked before AddTask, because afterwards the row would be found in any case. The
                // answer decides whether a failed order may delete the row.
                const bool existed = [&] {
                    std::lock_guard lock(TdmRoTaskTaskMaintenance::Lock());
                    return taskList_->FindTaskOfReference(job.ReferenceID, job.TaskType, knownTask,
                                                          known);
                }();
                // A resubmitted post keeps the key it was first sent with, so
                // that the blog can be asked whether it made the post.
                const auto* before =
                    dynamic_cast<const TKibRoTaskPublishBlogPostDataInfo*>(known.SpecializeData);
                auto* now = dynamic_cast<TKibRoTaskPublishBlogPostDataInfo*>(data.get());
                const bool resent = existed && before && now && !before->PublishKey.isEmpty();
                if (resent)
                    now->PublishKey = before->PublishKey;
                // The job keeps the moment it was scheduled for when it goes
                // out, and on every try after.
                if (now && !IsNoDateTime(start))
                    now->ScheduledAt = start;
                else if (now && NoSchedule && existed && before)
                    now->ScheduledAt = before->ScheduledAt;
                // Copied out now, because the data object is about to be handed over and the entry
                // still needs these values.
                const TDateTime scheduledAt = now ? now->ScheduledAt : NoDateTime;
                const QString key = now ? now->PublishKey : QString();
                const int32_t signature = now ? now->BlogSignatureText : 0;
                // The list owns the data object from here on.
                job.SpecializeData = data.release();
                taskList_->AddTask(job);
                if (!existed)
                    added.append(job.JobID);
                // A waiting job is not submitted here; the list reports it through OnStartTask
                // when it is due, and StartJobRecord sends it then.
                if (job.Status == kKibJobScheduled) {
                    ++scheduled;
                    continue;
                }
                entries.push_back({article.ArticleId, target.BlogId, job.SubSystemTaskId,
                                   job.TaskType, key, resent, signature, scheduledAt});
            }
        }
        for (const TPublishEntry& entry : entries) {
            if (entry.TaskId == 0)
                throw Exception(QStringLiteral("UIPublishPost: TaskId is 0"));
            if (entry.TaskType == 0)
                throw Exception(QStringLiteral("UIPublishPost: TaskType is 0"));
        }
        // One submission for the whole order, made only after all its rows are in the list, so
        // that even an early completion finds its job.
        if (!entries.empty())
            SubmitPublish(entries);
    } catch (...) {
        // Rows that were there before the order stay. A deletion that fails is logged and the loop
        // goes on, and the closing throw still passes on the first exception.
        for (const int32_t id : added) {
            try {
                (void)taskList_->DeleteTask(id, true);
            } catch (const std::exception& e) {
                qCWarning(lcTasks, "UIPublishPost: job %d of a failed order stays: %s", id,
                          e.what());
            }
        }
        throw;
    }
    if (scheduled > 0)
        AlertQueuedPosts(0, scheduled);
}

// From another thread the row is sent by address, so Send has to wait until StartJob is done with
// it.
void TdmRoTaskManager::JobDue(TKibRoTaskTaskInfoRec& Job) {
    // On the UI thread the start runs at once, so its failure reaches the
    // job list, which marks the job failed.
    if (QThread::currentThread() == window_->thread()) {
        StartJobRecord(Job);
        return;
    }
    (void)Send(WM_KIB_START_JOB, reinterpret_cast<WPARAM>(&Job), 0);
}

void TdmRoTaskManager::StartJob(WPARAM job) {
    StartJobRecord(*reinterpret_cast<const TKibRoTaskTaskInfoRec*>(job));
}

void TdmRoTaskManager::StartJobRecord(const TKibRoTaskTaskInfoRec& Job) {
    switch (Job.TaskType) {
        case kKibJobPublish:
        case kKibJobEdit:
        case kKibJobPublishKind2:
        case kKibJobEditKind2: {
            // Checked before anything is sent: a post the blog already has must not be made twice.
            if (SettleFoundPost(Job))
                break;
            // The order is rebuilt from the row alone. It has one article and its target is given
            // no schedule time, so UIPublishPost submits it now instead of queueing it again.
            TVeyNMPublishBlogToRec order;
            TVeyArticleToPostRec article;
            article.ArticleId = Job.SourceID;
            article.Title = Job.Description;
            order.Articles.append(article);
            TKibPublishTargetInfoRec target;
            target.BlogId = Job.TargetID;
            order.Targets.append(target);
            if (const auto* data = PublishData(Job)) {
                order.SignatureKind = data->BlogSignatureText;
                order.PrimaryBlogId = data->DefaultPingbackBlogList;
            }
            // 2 leaves opening the browser to the user's option when the post completes.
            order.BrowseMode = 2;
            // The row is found again by its reference, and the true lets the job keep the moment
            // it was first scheduled for.
            UIPublishPost(order, true);
            break;
        }
        case kKibJobDelete:
        case kKibJobDeleteKind2:
            DeletePosts(Job.SourceID, Job.TargetID);
            break;
        case 106:
        case 107:
        case 108:
        case 110:
            ResumeCommentJob(Job);
            break;
        case kKibJobMicroBlog:
            StartMicroBlogJob(Job);
            break;
        default:
            break;
    }
}

bool TdmRoTaskManager::SettleFoundPost(const TKibRoTaskTaskInfoRec& Job) {
    const auto* data = PublishData(Job);
    // Without a key or a hook the blog cannot be asked, and an edit works on a post known to
    // exist; false lets the caller publish as usual.
    if (!FindPublishedPost || !data || data->PublishKey.isEmpty() ||
        (Job.TaskType != kKibJobPublish && Job.TaskType != kKibJobPublishKind2))
        return false;
    IPtr<ILannixBlogPost> posts;
    if (IPtr<ILannix>& root = LannixRoot())
        root->GetBlogPost(posts.put());
    if (!posts)
        return false;
    TVeyPublishPostInfoRec post;
    TJovExecResultRec result;
    posts->GetPublishPostInfo(Job.SourceID, Job.TargetID, post, result);
    // Only a post that was being made when the program stopped may exist.
    if (result.Result != 0 || !post.PostKey.isEmpty() || post.PostStatus != 110)
        return false;
    TJovPostResultRec found;
    found.ArticleId = Job.SourceID;
    found.BlogId = Job.TargetID;
    // A hit without a post key counts as not found, since the key is what marks a post as
    // published from then on.
    if (!FindPublishedPost(Job.SourceID, Job.TargetID, data->PublishKey, found.PostKey,
                           found.Permalink) ||
        found.PostKey.isEmpty())
        return false;
    found.PostDate = Now();
    posts->SaveNewPostResult(found, result);
    // This throws instead of returning false, because false would make StartJobRecord send the
    // post a second time.
    if (result.Result != 0)
        throw Exception(QStringLiteral("The post found on the blog cannot be stored: %1")
                            .arg(result.Error.ErrorMessage));
    TKibRoTaskTaskInfoRec done = Job;
    if (auto* publish = PublishData(done))
        publish->Permalink = found.Permalink;
    // Closes the job as DoPublishPostComplete does without pings: the permalink goes in first,
    // then the row gets its status, then the article gets 2.
    done.Status = kKibJobSuccess;
    (void)taskList_->UpdateTaskStatus(done);
    SetPublishStatus(Job.SourceID, 2);
    qCDebug(lcTasks, "Job %d: the blog already had its post; not sent again", Job.JobID);
    return true;
}
