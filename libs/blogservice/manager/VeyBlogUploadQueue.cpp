/*
 * Keeps count of the picture uploads and downloads that belong to blog jobs and reports each job
 * once its last picture is in. A job is listed first and only then handed to the photo manager,
 * because a completion for an unlisted job is dropped. Each completion fills a picture row and
 * raises the job's count; the one that reaches the total takes the job off the list and calls the
 * handler. Both queues guard their lists and handlers with lock_, and job handlers run after it is
 * released, so they may call back into the queue. Cancelling an upload also ends in the handler,
 * with a cancelled status.
 */
#include "VeyBlogUploadQueue.h"

#include "Exception.h"
#include "KibLibraryGetters.h"
#include "OskelleLog.h"

#include <algorithm>

namespace {

constexpr uint8_t kErrorCancelled = 4;
constexpr uint8_t kBothSizes = 1;  // the link kind of a picture linked to its full size

std::mutex& FactoryLock() {
    static std::mutex lock;
    return lock;
}

TVeyPhotoManagerFactory& FactorySlot() {
    static TVeyPhotoManagerFactory factory;
    return factory;
}

}  // namespace

void SetPhotoManagerFactory(TVeyPhotoManagerFactory factory) {
    std::lock_guard guard(FactoryLock());
    FactorySlot() = std::move(factory);
}

// The factory is copied under the lock and run outside it, so it may itself call
// SetPhotoManagerFactory. A factory that is set has the last word, even if it returns null.
// Without one the library is asked, and an exception there is only logged, so callers must be
// ready for null.
IPtr<IVeyPhotoManagerIntf> NewPhotoManager() {
    TVeyPhotoManagerFactory factory;
    {
        std::lock_guard guard(FactoryLock());
        factory = FactorySlot();
    }
    if (factory)
        return factory();
    IPtr<IVeyPhotoManagerIntf> photos;
    try {
        GetPhotoManager(photos);
    } catch (...) {
        qCDebug(lcOskelle, "No photo library: %s", qPrintable(CurrentExceptionText()));
    }
    return photos;
}

// ------------------------------------------------------------ uploads

TVeyBlogUploadQueue::TVeyBlogUploadQueue(IPtr<IVeyPhotoManagerIntf> photos)
    : photos_(std::move(photos)) {
    // The callback holds a plain pointer to this queue, which is why the destructor and
    // ReleasePhotoManager take it off the manager again.
    if (photos_)
        photos_->SetOnUploadComplete([this](const TVeyPMBlogUploadPhotoCompleteRec& completion) {
            (void)PhotoUploaded(completion);
        });
}

// Open jobs are dropped without calling the handler. The manager is detached after lock_ is
// released, so a completion arriving meanwhile can take the lock, find no entry and return.
TVeyBlogUploadQueue::~TVeyBlogUploadQueue() {
    IPtr<IVeyPhotoManagerIntf> photos;
    {
        std::lock_guard guard(lock_);
        entries_.clear();
        photos = std::move(photos_);
    }
    if (photos)
        photos->SetOnUploadComplete({});
}

void TVeyBlogUploadQueue::SetOnPhotosUploaded(TJobEvent handler) {
    std::lock_guard guard(lock_);
    onUploaded_ = std::move(handler);
}

void TVeyBlogUploadQueue::SetTrace(TTrace trace) {
    std::lock_guard guard(lock_);
    trace_ = std::move(trace);
}

void TVeyBlogUploadQueue::ReleasePhotoManager() {
    IPtr<IVeyPhotoManagerIntf> photos;
    {
        std::lock_guard guard(lock_);
        photos = std::move(photos_);
        // Without this flag the next call of Photos would fetch a new manager and undo the
        // release.
        released_ = true;
    }
    if (photos)
        photos->SetOnUploadComplete({});
}

// Returns the manager, fetching it on first need. The result is null after a release or while no
// library can be had.
IPtr<IVeyPhotoManagerIntf> TVeyBlogUploadQueue::Photos() {
    {
        std::lock_guard guard(lock_);
        if (photos_ || released_)
            return photos_;
    }
    // The photo library may be loaded after the blog manager was made.
    IPtr<IVeyPhotoManagerIntf> photos = NewPhotoManager();
    if (!photos)
        return photos;
    // NewPhotoManager ran without the lock, so another thread may have stored a manager or
    // released the queue by now. The second check keeps that outcome and drops the manager just
    // made.
    std::lock_guard guard(lock_);
    if (photos_ || released_)
        return photos_;
    photos_ = photos;
    photos_->SetOnUploadComplete([this](const TVeyPMBlogUploadPhotoCompleteRec& completion) {
        (void)PhotoUploaded(completion);
    });
    return photos_;
}

// The trace function is copied out and called unlocked, as it may come back into the queue.
void TVeyBlogUploadQueue::Trace(int32_t taskID, const QString& text) {
    TTrace trace;
    {
        std::lock_guard guard(lock_);
        trace = trace_;
    }
    if (trace)
        trace(taskID, text);
}

int TVeyBlogUploadQueue::Entries() {
    std::lock_guard guard(lock_);
    return static_cast<int>(entries_.size());
}

// Fills three lists that stay parallel by index: photos and varieties for the manager, and the
// rows that wait for completions. A full-size picture linked to both sizes is listed twice, so
// three photos with one such picture give four rows and a total of four.
void TVeyBlogUploadQueue::ExpandPictures(const TVeySelectedPhotoArray& photos,
                                         const TVeyPMPhotoVarietyInfoArray& varieties,
                                         TVeySelectedPhotoArray& listedPhotos,
                                         TVeyPMPhotoVarietyInfoArray& listedVarieties,
                                         TVeyBlogUploadPhotoInfoArray& templ) {
    listedPhotos.clear();
    listedVarieties.clear();
    templ.clear();
    const auto list = [&](const TVeySelectedPhotoRec& photo,
                          const TVeyPMPhotoVarietyInfoRec& variety) {
        listedPhotos.append(photo);
        listedVarieties.append(variety);
        TVeyBlogUploadPhotoInfoRec picture;
        picture.PictureID = variety.PictureId;
        picture.SecondID = variety.StoredPictureId;
        // 0 stands for the full size and 1 for any other variant. Two rows of one picture share
        // their PictureID, and this flag is what tells their completions apart.
        picture.SizeFlag = variety.Variant == kVeyPhotoVariantFullSize ? 0 : 1;
        templ.append(picture);
    };
    for (qsizetype i = 0; i < photos.size(); ++i) {
        // The varieties may be fewer than the photos. A photo without one gets an empty record and
        // still counts as a picture.
        const TVeyPMPhotoVarietyInfoRec variety =
            i < varieties.size() ? varieties[i] : TVeyPMPhotoVarietyInfoRec{};
        list(photos[i], variety);
        if (variety.LinkKind == kBothSizes && variety.Variant == kVeyPhotoVariantFullSize) {
            TVeySelectedPhotoRec copy = photos[i];
            // The second listing is the same photo in its smaller variant. Photo and variety must
            // change together, as the manager receives both lists.
            copy.Variant = 0;
            TVeyPMPhotoVarietyInfoRec smaller = variety;
            smaller.Variant = 0;
            list(copy, smaller);
        }
    }
}

// One set of pictures is uploaded once for several blogs. Each blog gets its own entry with its
// own ReferenceID and all the rows.
void TVeyBlogUploadQueue::UploadArticlePhotos(const TVeyPMBlogUploadPhotoRec& request) {
    TVeyPMBlogUploadPhotoRec expanded = request;
    TVeyBlogUploadPhotoInfoArray templ;
    ExpandPictures(request.Photos, request.Varieties, expanded.Photos, expanded.Varieties, templ);
    // Runs to the end of the shorter list: three reference ids with two blogs make two entries.
    for (qsizetype i = 0; i < request.ReferenceIds.size() && i < request.BlogListIds.size(); ++i) {
        TVeyBlogArticleUploadInfoRec entry;
        entry.Header = request.Header;
        entry.Header.ReferenceID = request.ReferenceIds[i];
        entry.ArticleID = request.ArticleId;
        entry.BlogListID = request.BlogListIds[i];
        entry.Total = static_cast<int32_t>(templ.size());
        entry.Pictures = templ;
        (void)AddEntry(entry);
    }
    if (const IPtr<IVeyPhotoManagerIntf> photos = Photos())
        (void)photos->UploadBlogPhotos(expanded);
}

// The form for a single blog. Unlike UploadArticlePhotos it takes ReferenceID from the header as
// it is.
void TVeyBlogUploadQueue::UploadPostPhotos(const TVeyPMBlogPostUploadPhotoRec& request) {
    TVeyPMBlogPostUploadPhotoRec expanded = request;
    TVeyBlogUploadPhotoInfoArray templ;
    ExpandPictures(request.Photos, request.Varieties, expanded.Photos, expanded.Varieties, templ);
    TVeyBlogArticleUploadInfoRec entry;
    entry.Header = request.Header;
    entry.ArticleID = request.ArticleId;
    entry.BlogListID = request.BlogListId;
    entry.Total = static_cast<int32_t>(templ.size());
    entry.Pictures = templ;
    (void)AddEntry(entry);
    const IPtr<IVeyPhotoManagerIntf> photos = Photos();
    if (!photos) {
        // Nobody would ever report these pictures: the job ends failed now.
        TVeyExecutionStatusRec failed{false, 0, QStringLiteral("Exception"),
                                      QStringLiteral("The photo library is not available")};
        // Fire takes lock_ itself, so the job is taken out inside this block and fired after it.
        // Once off the list, it cannot be fired again by a cancel from another thread.
        std::shared_ptr<TVeyBlogArticleUploadInfoRec> job;
        {
            std::lock_guard guard(lock_);
            for (qsizetype i = 0; i < entries_.size(); ++i)
                if (entries_[i]->ArticleID == request.ArticleId &&
                    entries_[i]->BlogListID == request.BlogListId) {
                    job = entries_.takeAt(i);
                    break;
                }
        }
        if (job) {
            job->Header.Status = failed;
            Fire(*job);
        }
        return;
    }
    (void)photos->UploadBlogPostPhotos(expanded);
    Trace(request.Header.TaskID, QStringLiteral("BlogUploadQueue 491 TaskID: %1; Pic Count: %2")
                                     .arg(request.Header.ReferenceID)
                                     .arg(request.Photos.size()));
}

// Article and blog together identify a job; the task and reference ids are not compared. Check and
// append share one lock, so two threads cannot list the same pair. A refused entry leaves the
// listed job and its count unchanged.
bool TVeyBlogUploadQueue::AddEntry(const TVeyBlogArticleUploadInfoRec& entry) {
    std::lock_guard guard(lock_);
    const bool known = std::any_of(entries_.cbegin(), entries_.cend(), [&](const auto& e) {
        return e->ArticleID == entry.ArticleID && e->BlogListID == entry.BlogListID;
    });
    if (known)
        return false;
    entries_.append(std::make_shared<TVeyBlogArticleUploadInfoRec>(entry));
    return true;
}

// Drops the job without calling the handler. Completions that still arrive for it find no entry
// and are ignored.
void TVeyBlogUploadQueue::RemoveEntry(int32_t articleID, int32_t blogListID) {
    std::lock_guard guard(lock_);
    entries_.removeIf(
        [&](const auto& e) { return e->ArticleID == articleID && e->BlogListID == blogListID; });
}

// Must be called without lock_, which it takes to copy the handler. A handler's exception ends
// here, so it reaches neither the photo manager's callback nor the loop in CancelWhere, which
// still has other jobs to report.
void TVeyBlogUploadQueue::Fire(TVeyBlogArticleUploadInfoRec& job) {
    TJobEvent handler;
    {
        std::lock_guard guard(lock_);
        handler = onUploaded_;
    }
    if (!handler)
        return;
    try {
        handler(job);
    } catch (...) {
        qCWarning(lcOskelle, "The upload result of article %d failed: %s", job.ArticleID,
                  qPrintable(CurrentExceptionText()));
    }
}

// Returns false if the job is not listed, because it was finished, cancelled or removed, and true
// if the completion was counted.
bool TVeyBlogUploadQueue::PhotoUploaded(const TVeyPMBlogUploadPhotoCompleteRec& completion) {
    Trace(completion.Header.TaskID,
          QStringLiteral("BlogUploadQueue 298 TaskID: %1").arg(completion.Header.ReferenceID));
    std::shared_ptr<TVeyBlogArticleUploadInfoRec> finished;
    {
        std::lock_guard guard(lock_);
        const auto at = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) {
            return e->ArticleID == completion.ArticleId && e->BlogListID == completion.BlogListId;
        });
        if (at == entries_.end())
            return false;
        TVeyBlogArticleUploadInfoRec& entry = **at;
        for (TVeyBlogUploadPhotoInfoRec& picture : entry.Pictures) {
            // Only a row still waiting is filled. If an article contains the same picture twice in
            // the same size, the first completion takes the first row and the second one the next.
            if (picture.PictureID != completion.PictureId ||
                picture.SizeFlag != completion.SizeFlag || picture.State != kVeyUploadWaiting)
                continue;
            // The outcome is kept per picture. The job's own header status is not changed by a
            // failed picture, so a handler has to look through the rows.
            picture.Status = completion.Header.Status;
            picture.Result1 = completion.Result1;
            picture.Result2 = completion.Result2;
            if (!completion.Success)
                picture.State = kVeyUploadFailed;
            else
                picture.State =
                    completion.Result2.isEmpty() ? kVeyUploadDoneWithoutSecond : kVeyUploadDone;
            break;
        }
        // Failed pictures count as well, so a job ends when everything is reported, not when
        // everything succeeded. With a total of 4, the first three completions return here and the
        // fourth goes on.
        if (++entry.Done < entry.Total)
            return true;
        // The shared pointer is copied before the erase, which keeps the job alive for the
        // handler.
        finished = *at;
        entries_.erase(at);
    }
    Fire(*finished);
    return true;
}

// Takes the matching jobs off the list under the lock, then fires them one by one outside it. The
// photo manager's answer is only passed through and has no influence on which jobs end.
template <class Match>
bool TVeyBlogUploadQueue::CancelWhere(bool photoResult, Match match) {
    QList<std::shared_ptr<TVeyBlogArticleUploadInfoRec>> cancelled;
    {
        std::lock_guard guard(lock_);
        // Going backwards keeps the remaining indexes valid after takeAt. It also means that the
        // job added last is reported first.
        for (qsizetype i = entries_.size() - 1; i >= 0; --i)
            if (match(entries_[i]->Header))
                cancelled.append(entries_.takeAt(i));
    }
    for (const auto& job : cancelled) {
        job->Header.Status = {false, kErrorCancelled, QStringLiteral("EJebAbortException"),
                              QStringLiteral("Terminate Task")};
        Fire(*job);
    }
    return photoResult;
}

// With all set, every listed job ends and taskID is not compared. Without a photo manager there is
// nothing to stop there, and the answer is true.
bool TVeyBlogUploadQueue::CancelUploadsOfTask(int32_t taskID, bool all) {
    const IPtr<IVeyPhotoManagerIntf> photos = Photos();
    // The manager is told before the list is searched. A job whose last picture comes in between
    // finishes normally, is no longer listed and is not reported as cancelled too.
    const bool result = photos ? photos->CancelBlogPhotoTask(taskID, all) : true;
    return CancelWhere(
        result, [&](const TVeyTaskActionRec& header) { return all || header.TaskID == taskID; });
}

// Since each blog of an article has an entry with its own ReferenceID, one of them can be
// cancelled while the others go on.
bool TVeyBlogUploadQueue::CancelUploadsOfJob(int32_t referenceID) {
    const IPtr<IVeyPhotoManagerIntf> photos = Photos();
    const bool result = photos ? photos->CancelBlogPhotoJob(referenceID) : true;
    return CancelWhere(
        result, [&](const TVeyTaskActionRec& header) { return header.ReferenceID == referenceID; });
}

// ------------------------------------------------------------ downloads

TVeyBlogDownloadQueue::TVeyBlogDownloadQueue(IPtr<IVeyPhotoManagerIntf> photos)
    : photos_(std::move(photos)) {
    // This queue has just the manager given here; nothing fetches one later as Photos does for
    // uploads.
    if (photos_)
        photos_->SetOnDownloadComplete([this](const TVeyPMBlogDownloadCompleteRec& completion) {
            (void)PhotoDownloaded(completion);
        });
}

TVeyBlogDownloadQueue::~TVeyBlogDownloadQueue() {
    IPtr<IVeyPhotoManagerIntf> photos;
    {
        std::lock_guard guard(lock_);
        entries_.clear();
        ownEvents_.clear();
        photos = std::move(photos_);
    }
    if (photos)
        photos->SetOnDownloadComplete({});
}

void TVeyBlogDownloadQueue::SetOnPhotosDownloaded(TJobEvent handler) {
    std::lock_guard guard(lock_);
    onDownloaded_ = std::move(handler);
}

void TVeyBlogDownloadQueue::SetLookup(TLookup lookup) {
    std::lock_guard guard(lock_);
    lookup_ = std::move(lookup);
}

void TVeyBlogDownloadQueue::ReleasePhotoManager() {
    IPtr<IVeyPhotoManagerIntf> photos;
    {
        std::lock_guard guard(lock_);
        photos = std::move(photos_);
    }
    if (photos)
        photos->SetOnDownloadComplete({});
}

void TVeyBlogDownloadQueue::DownloadPostPhotos(const TVeyPMBlogDownloadRec& request) {
    (void)DownloadPostPhotos(request, {});
}

// Returns false if the key is already listed, or if a caller wants its own event and there is no
// photo manager to trigger it. In both cases done is not called.
bool TVeyBlogDownloadQueue::DownloadPostPhotos(const TVeyPMBlogDownloadRec& request,
                                               TJobEvent done) {
    TVeyBlogArticleDownloadInfoRec entry;
    entry.Key = request.Key;
    entry.Total = static_cast<int32_t>(request.Photos.size());
    entry.Option1 = request.Option1;
    entry.Option2 = request.Option2;
    // One empty row for each requested photo, to be filled as completions arrive.
    entry.Pictures.resize(request.Photos.size());
    if (!AddEntry(entry))
        return false;
    IPtr<IVeyPhotoManagerIntf> photos;
    {
        std::lock_guard guard(lock_);
        photos = photos_;
        if (!photos && done) {
            // Nobody would ever report to the caller waiting on it: the
            // job does not start.
            entries_.removeIf(
                [&](const TVeyBlogArticleDownloadInfoRec& e) { return e.Key == request.Key; });
            return false;
        }
        // Stored before the download starts, so that even a completion arriving at once finds the
        // caller's own event.
        if (done)
            ownEvents_.insert(request.Key, std::move(done));
    }
    if (photos)
        (void)photos->DownloadBlogPhotos(request);
    return true;
}

bool TVeyBlogDownloadQueue::AddEntry(const TVeyBlogArticleDownloadInfoRec& entry) {
    std::lock_guard guard(lock_);
    for (const TVeyBlogArticleDownloadInfoRec& known : entries_)
        if (known.Key == entry.Key)
            return false;
    entries_.append(entry);
    return true;
}

// Entry and own event go together, without a call. An event left behind would be called for a
// later job that reuses the key.
void TVeyBlogDownloadQueue::RemoveEntry(int32_t key) {
    std::lock_guard guard(lock_);
    ownEvents_.remove(key);
    entries_.removeIf([key](const TVeyBlogArticleDownloadInfoRec& e) { return e.Key == key; });
}

bool TVeyBlogDownloadQueue::PhotoDownloaded(const TVeyPMBlogDownloadCompleteRec& completion) {
    TVeyBlogArticleDownloadInfoRec finished;
    TJobEvent handler;
    {
        std::lock_guard guard(lock_);
        const auto at = std::find_if(
            entries_.begin(), entries_.end(),
            [&](const TVeyBlogArticleDownloadInfoRec& e) { return e.Key == completion.Key; });
        if (at == entries_.end())
            return false;
        TVeyBlogArticleDownloadInfoRec& entry = *at;
        // One failure settles it: starting from 1, the results good, bad, good give 1, 0, 0. A
        // completion marked Ignore leaves the flag as it is but is still counted below.
        if (!completion.Ignore)
            entry.AllSucceeded = entry.AllSucceeded && completion.Ok ? 1 : 0;
        // Rows are filled in the order of arrival, with Done as the index, which need not be the
        // order of the request. SourceURL tells which picture a row holds.
        if (entry.Done < entry.Pictures.size()) {
            TVeyBlogDownloadPhotoInfoRec& picture = entry.Pictures[entry.Done];
            picture.SourceURL = completion.SourceURL;
            if (completion.Header.Status.Success) {
                picture.ContentKey = completion.ContentKey;
                picture.PictureID = completion.PictureId;
                // If the manager gave no picture id, lookup_ is called with the content key and
                // both ids. Unlike the job handler it runs while lock_ is held, so it should be
                // quick and must not wait for a thread that needs this queue.
                picture.SecondID = 0;
                picture.LinkText = completion.LinkText;
                picture.LocalFile = completion.LocalFile;
                if (picture.PictureID == 0 && lookup_)
                    lookup_(picture.ContentKey, picture.PictureID, picture.SecondID);
            } else {
                picture.Error = completion.Header.Status.ErrorMessage;
            }
        }
        if (++entry.Done < entry.Total)
            return true;
        // The job is copied before the erase, because entry refers to the element in the list.
        finished = entry;
        entries_.erase(at);
        // The caller's own event replaces the general handler for this job; they are not both
        // called. Taking it out of the map also means that it runs only once.
        handler = ownEvents_.contains(finished.Key) ? ownEvents_.take(finished.Key) : onDownloaded_;
    }
    if (handler) {
        // An exception from the handler is logged and goes no further, as the caller here is the
        // photo manager's callback.
        try {
            handler(finished);
        } catch (...) {
            qCWarning(lcOskelle, "The download result of job %d failed: %s", finished.Key,
                      qPrintable(CurrentExceptionText()));
        }
    }
    return true;
}
