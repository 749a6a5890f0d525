/*
 * Carries an import step from its request to its report. StartImport looks the blog up in the
 * store, starts a blog task that reads the posts, and hands a non-empty list to a post process
 * pool whose completion ends the step through ImportStepDone. A failure, a cancel or an empty list
 * takes that same exit earlier, so a set handler hears of those as well. The handlers, the
 * download settings and the list of pools are guarded by lock_, which is released before a handler
 * runs or a pool is started or cancelled.
 */
#include "Exception.h"
#include "OskelleLog.h"
#include "VeyBlogInfo.h"
#include "VeyBlogManagerQueue.h"
#include "VeyDBTaskInfo.h"
#include "VeyPostProcessPool.h"

#include <algorithm>

void TVeyBlogManagerQueue::SetOnImportStepComplete(TImportStepEvent handler) {
    std::lock_guard guard(lock_);
    onImportStep_ = std::move(handler);
}

void TVeyBlogManagerQueue::SetDownloads(TVeyBlogDownloadQueue* downloads,
                                        const QString& pictureFolder) {
    std::lock_guard guard(lock_);
    downloads_ = downloads;
    pictureFolder_ = pictureFolder;
}

void TVeyBlogManagerQueue::SetOnRePublished(TRePublishedEvent handler) {
    std::lock_guard guard(lock_);
    onRePublished_ = std::move(handler);
}

void TVeyBlogManagerQueue::ImportStepDone(const TVeyBlogImportPostCompleteRec& record,
                                          const TVeyIntegerArray& articles) {
    // The handler is copied under lock_ and run after the lock is released, so it may itself call
    // a method that takes lock_, such as SetOnImportStepComplete.
    TImportStepEvent handler;
    {
        std::lock_guard guard(lock_);
        handler = onImportStep_;
    }
    if (handler)
        handler(record, articles);
}

// The blog's posts are read by a blog task, then stored by a pool of its
// own; the step's slot is held until the pool is done.
TVeyBlogInfoRec TVeyBlogManagerQueue::StoredBlog(int32_t blogID) {
    // A missing store or an unknown blog is thrown, and the catch in StartImport turns it into the
    // step's failed status.
    if (!store_)
        throw Exception(QStringLiteral("The blog manager has no store"));
    TVeyBlogInfoRec blog;
    if (!store_->GetBlogInfo(blogID, blog))
        throw Exception(QStringLiteral("The blog %1 is not in the store.").arg(blogID));
    return blog;
}

void TVeyBlogManagerQueue::StartImport(const TVeyTaskImportPostInfoRec& request,
                                       const TVeyCompletionPtr& done) {
    TVeyBlogImportPostCompleteRec step;
    step.BlogID = request.BlogID;
    step.Stage = request.ItemKind;
    step.Header = request.Header;
    // The record is this call's own copy and the inner lambda only refers to it, so that lambda
    // must have run by the time fail returns.
    const auto fail = [this, done](TVeyBlogImportPostCompleteRec record) {
        done->Fire([this, &record] { ImportStepDone(record); });
    };
    try {
        const TVeyBlogInfoRec blog = StoredBlog(request.BlogID);
        TVeyTaskImportPostRec task;
        task.Header = request.Header;
        task.Count = request.Limit;
        task.ItemKind = request.ItemKind;
        if (!blogInfo_.GetTaskBlogInfo(blog, task.Blog, step.Header)) {
            fail(step);
            return;
        }
        if (IsCancelled(task.Header.TaskID)) {
            MarkTaskActionAborted(step.Header);
            fail(step);
            return;
        }
        {
            // Pools that are over go; their workers have reported.
            std::vector<IPtr<IVeyPostProcessPool>> finished;
            // The vector stands before the guard and is therefore destroyed after it: the
            // references to ended pools are given up once lock_ is free.
            std::lock_guard guard(lock_);
            for (auto it = importPools_.begin(); it != importPools_.end();) {
                // The cast holds because the pools StartImport adds to the list are made as
                // TVeyPostProcessPool.
                if (static_cast<TVeyPostProcessPool*>(it->get())->IsFinished()) {
                    finished.push_back(*it);
                    it = importPools_.erase(it);
                } else {
                    ++it;
                }
            }
        }
        IVeyDBTaskInfo* store = store_;
        const uint8_t update = request.Option2;
        // Option4 counts only while Option1 is set: Option1 = 0 with Option4 = 2 gives 0, Option1
        // = 1 with Option4 = 2 gives 2.
        const uint8_t pictures = request.Option1 != 0 ? request.Option4 : 0;
        TKibBlogTaskEventRec events = Bundle(done);
        events.OnImportPostComplete = [this, done, step, store, update,
                                       pictures](TVeyTaskImportPostCompleteRec& list) {
            TVeyBlogImportPostCompleteRec record = step;
            record.Header = list.Header;
            // With nothing to store no pool is made, and the step ends here with the status the
            // reading task gave.
            if (!list.Header.Status.Success || list.Posts.isEmpty()) {
                record.Header.Action = VeyActionFinished;
                done->Fire([this, &record] { ImportStepDone(record); });
                return;
            }
            auto pool = MakeInterfaced<TVeyPostProcessPool>();
            pool->SetOnImportComplete([this, done, step](const TVeyBlogImportPostCompleteRec& batch,
                                                         const TVeyIntegerArray& articles) {
                TVeyBlogImportPostCompleteRec result = batch;
                result.BlogID = step.BlogID;
                result.Stage = step.Stage;
                result.Header.Action = VeyActionFinished;
                done->Fire([this, &result, &articles] { ImportStepDone(result, articles); });
            });
            TVeyBlogDownloadQueue* downloads = nullptr;
            QString folder;
            {
                std::lock_guard guard(lock_);
                // The list keeps the pool alive after this callback returns and lets CancelImports
                // reach it, so the pool is entered before it starts.
                importPools_.push_back(IPtr<IVeyPostProcessPool>(pool.get()));
                downloads = downloads_;
                folder = pictureFolder_;
            }
            pool->SetDownloads(downloads, folder);
            TVeyImportPostJobRec job;
            job.Header = list.Header;
            job.Blog = list.Blog;
            job.UpdateExisting = update;
            job.DownloadPictures = pictures;
            job.Posts = list.Posts;
            TVeyImportBlogCategoriesStatusRec categories;
            categories.Value = list.CategoriesSupported;
            pool->Start(IPtr<IVeyDBTaskInfo>(store), categories, job);
        };
        StartBlogTask(task, events);
    } catch (...) {
        qCDebug(lcOskelle, "Starting an import step failed: %s",
                qPrintable(CurrentExceptionText()));
        // The step is declared outside the try, so the blog and stage set before the failure are
        // still in the report.
        step.Header.Status = {false, 0, QStringLiteral("Exception"), CurrentExceptionText()};
        step.Header.Action = VeyActionFinished;
        fail(step);
    }
}

void TVeyBlogManagerQueue::CancelImports(int32_t taskID, bool all) {
    std::vector<IPtr<IVeyPostProcessPool>> pools;
    {
        std::lock_guard guard(lock_);
        // Cancelling works on a copy of the list, because a pool that completes meanwhile reports
        // through ImportStepDone, which takes lock_.
        pools = importPools_;
    }
    for (const IPtr<IVeyPostProcessPool>& pool : pools)
        (void)pool->CancelImport(taskID, all);
}

void TVeyBlogManagerQueue::EndImports() {
    // The pools are cancelled while they are still listed. After that the list is swapped into a
    // local that outlives the guard, and a late completion finds no handler to call.
    CancelImports(0, true);
    std::vector<IPtr<IVeyPostProcessPool>> pools;
    {
        std::lock_guard guard(lock_);
        pools.swap(importPools_);
        onImportStep_ = nullptr;
    }
}
