// Posts read again from their blogs: one read task per post, then the posts
// that arrived are stored by an import pool per blog. The request holds its
// slot until the last pool is done; the host hears once, with every post
// that did not make it.
#include "Exception.h"
#include "OskelleLog.h"
#include "VeyBlogInfo.h"
#include "VeyBlogManagerQueue.h"
#include "VeyDBTaskInfo.h"
#include "VeyNetTask.h"
#include "VeyPostProcessPool.h"

#include <QMap>

namespace {

// Why a post of the batch is listed: it could not be read.
constexpr int32_t kGetPostReadFailed = 5;
// The post-processing of a get-post batch.
constexpr uint8_t kTaskTypeGetPostImport = 6;

}  // namespace

struct TVeyBlogManagerQueue::TGetPostJob {
    TVeyNetGetPostRec Request;
    std::mutex Lock;
    QList<bool> Reported;                    // by post index
    QList<bool> Arrived;                     // by post index: read
    QList<TVeyTaskGetPostCompleteRec> Read;  // by post index
    QList<TVeyTaskBlogInfoRec> Blogs;        // by post index
    int32_t Remaining = 0;                   // posts not yet reported
    int32_t Pools = 0;                       // pools not yet done
    TVeyFailedGetPostArray Failed;
    TVeyCompletionPtr Done;
};

TVeyFailedGetPostRec TVeyBlogManagerQueue::FailedPost(const TGetPostJob& job, qsizetype index,
                                                      int32_t blogID,
                                                      const TVeyExecutionStatusRec& status) {
    TVeyFailedGetPostRec failed;
    failed.Value1 = blogID;
    failed.Value2 = job.Request.Posts.value(index).PostID;
    failed.Failed.Text1 = job.Request.PostKeys.value(index);
    failed.Failed.Value1 = failed.Value2;
    failed.Failed.Reason = kGetPostReadFailed;
    failed.Failed.Text3 = status.ErrorMessage;
    return failed;
}

void TVeyBlogManagerQueue::StartGetPosts(const TVeyNetGetPostRec& request, TVeySlotGuard slot) {
    auto job = std::make_shared<TGetPostJob>();
    job->Request = request;
    const qsizetype count = request.Posts.size();
    job->Reported = QList<bool>(count, false);
    job->Arrived = QList<bool>(count, false);
    job->Read.resize(count);
    job->Blogs.resize(count);
    job->Remaining = static_cast<int32_t>(count);
    // Ended before its posts are in (teardown): every post still out is
    // listed aborted. The report holds the job weakly: the job owns it.
    const std::weak_ptr<TGetPostJob> weak = job;
    job->Done = std::make_shared<TVeyRequestCompletion>(
        std::move(slot), MainThreadName(), [this, weak, request] {
            TVeyTaskActionRec header = request.Header;
            MarkTaskActionAborted(header);
            const std::shared_ptr<TGetPostJob> job = weak.lock();
            if (!job) {
                GetPostsReport(request, header)();
                return;
            }
            TVeyFailedGetPostArray failed;
            {
                std::lock_guard guard(job->Lock);
                failed = job->Failed;
                for (qsizetype i = 0; i < job->Reported.size(); ++i)
                    if (!job->Reported[i]) {
                        (void)registry_.Unregister(job->Request.Posts[i].SubTaskID);
                        failed.append(FailedPost(*job, i, 0, header.Status));
                    }
            }
            FireHost(host_.GetOnGetPostsComplete(), failed);
        });
    if (count == 0) {
        job->Done->Fire([&] { FireHost(host_.GetOnGetPostsComplete(), job->Failed); });
        return;
    }
    int32_t total = static_cast<int32_t>(count);
    FireHost(host_.GetOnImportItemCount(), total);
    for (qsizetype i = 0; i < count; ++i)
        StartGetPost(job, i);
}

void TVeyBlogManagerQueue::StartGetPost(const TGetPostJobPtr& job, qsizetype index) {
    const TVeyNetGetPostRec& request = job->Request;
    TVeyTaskGetPostRec task;
    task.Header = request.Header;
    task.Header.ReferenceID = request.Posts[index].SubTaskID;
    task.PostKey = request.PostKeys.value(index);
    TVeyTaskGetPostCompleteRec record;
    record.Header = task.Header;
    record.Post.PostKey = task.PostKey;
    try {
        if (!store_)
            throw Exception(QStringLiteral("The blog manager has no store"));
        TVeyImportPostInfoRec info;
        store_->GetImportPostInfoByText(task.PostKey, info);
        TVeyBlogInfoRec blog;
        if (info.BlogList.BlogId == 0 || !store_->GetBlogInfo(info.BlogList.BlogId, blog))
            throw Exception(QStringLiteral("The post %1 is not in the store.").arg(task.PostKey));
        record.BlogID = info.BlogList.BlogId;
        task.Permalink = info.Permalink;
        if (IsCancelled(task.Header.TaskID)) {
            MarkTaskActionAborted(record.Header);
            GetPostResult(job, index, record);
            return;
        }
        if (!blogInfo_.GetTaskBlogInfo(blog, task.Blog, record.Header)) {
            GetPostResult(job, index, record);
            return;
        }
        {
            std::lock_guard guard(job->Lock);
            job->Blogs[index] = task.Blog;
        }
        TVeyTaskGetPostCompleteRec abortedPost = record;
        MarkTaskActionAborted(abortedPost.Header);
        auto postDone = std::make_shared<TVeyRequestCompletion>(
            TVeySlotGuard{}, QString(),
            [this, job, index, abortedPost]() mutable { GetPostResult(job, index, abortedPost); });
        TKibBlogTaskEventRec events = Bundle(job->Done);
        events.Keep = postDone;
        events.OnGetPostComplete = [this, job, index,
                                    postDone](TVeyTaskGetPostCompleteRec& result) {
            postDone->Fire([&] { GetPostResult(job, index, result); });
        };
        StartBlogTask(task, events);
    } catch (...) {
        record.Header.Status = FailureOfCurrent();
        GetPostResult(job, index, record);
    }
}

void TVeyBlogManagerQueue::GetPostResult(const TGetPostJobPtr& job, qsizetype index,
                                         TVeyTaskGetPostCompleteRec& record) {
    bool last = false;
    {
        std::lock_guard guard(job->Lock);
        if (job->Reported[index])
            return;
        job->Reported[index] = true;
        if (record.Header.Status.Success) {
            job->Read[index] = record;
            job->Arrived[index] = true;
        } else
            job->Failed.append(FailedPost(*job, index, record.BlogID, record.Header.Status));
        last = --job->Remaining == 0;
    }
    (void)registry_.Unregister(record.Header.ReferenceID);
    if (!record.Header.Status.Success) {
        record.Header.Action = VeyActionFinished;
        FireTaskAction(record.Header);
    }
    if (last)
        StoreGetPosts(job);
}

// The posts read, one import pool per blog; the request ends with the last.
void TVeyBlogManagerQueue::StoreGetPosts(const TGetPostJobPtr& job) {
    QMap<int32_t, TVeyImportPostJobRec> perBlog;
    {
        std::lock_guard guard(job->Lock);
        for (qsizetype i = 0; i < job->Read.size(); ++i) {
            if (!job->Arrived[i])
                continue;
            const TVeyTaskGetPostCompleteRec& read = job->Read[i];
            TVeyImportPostJobRec& blogJob = perBlog[read.BlogID];
            blogJob.Header = job->Request.Header;
            blogJob.Header.TaskType = kTaskTypeGetPostImport;
            blogJob.Blog = job->Blogs[i];
            // The options as an import reads them: update what is stored,
            // and fetch the pictures.
            blogJob.UpdateExisting = job->Request.Option2;
            blogJob.DownloadPictures = job->Request.Option1 != 0 ? job->Request.Option4 : 0;
            blogJob.Posts.append(read.Post);
        }
        job->Pools = static_cast<int32_t>(perBlog.size());
    }
    const auto finish = [this, job] {
        TVeyFailedGetPostArray failed;
        {
            std::lock_guard guard(job->Lock);
            failed = job->Failed;
        }
        job->Done->Fire([&] { FireHost(host_.GetOnGetPostsComplete(), failed); });
    };
    if (perBlog.isEmpty()) {
        finish();
        return;
    }
    TVeyBlogDownloadQueue* downloads = nullptr;
    QString folder;
    {
        std::lock_guard guard(lock_);
        downloads = downloads_;
        folder = pictureFolder_;
    }
    for (auto it = perBlog.cbegin(); it != perBlog.cend(); ++it) {
        const int32_t blogID = it.key();
        auto pool = MakeInterfaced<TVeyPostProcessPool>();
        pool->SetOnImportComplete(
            [this, job, blogID, finish](const TVeyBlogImportPostCompleteRec& batch,
                                        const TVeyIntegerArray&) {
                bool last = false;
                {
                    std::lock_guard guard(job->Lock);
                    for (const TVeyFailedImportRec& item : batch.FailedItems) {
                        const qsizetype at = job->Request.PostKeys.indexOf(item.Text1);
                        job->Failed.append({blogID, job->Request.Posts.value(at).PostID, item});
                    }
                    last = --job->Pools == 0;
                }
                if (last)
                    finish();
            });
        {
            std::lock_guard guard(lock_);
            importPools_.push_back(IPtr<IVeyPostProcessPool>(pool.get()));
        }
        pool->SetDownloads(downloads, folder);
        pool->Start(IPtr<IVeyDBTaskInfo>(store_), {}, it.value());
    }
}

TVeyRequestCompletion::TReport TVeyBlogManagerQueue::GetPostsReport(
    const TVeyNetGetPostRec& request, const TVeyTaskActionRec& header) {
    return [this, request, header] {
        TGetPostJob job;
        job.Request = request;
        TVeyFailedGetPostArray failed;
        for (qsizetype i = 0; i < request.Posts.size(); ++i) {
            (void)registry_.Unregister(request.Posts[i].SubTaskID);
            failed.append(FailedPost(job, i, 0, header.Status));
        }
        FireHost(host_.GetOnGetPostsComplete(), failed);
    };
}
