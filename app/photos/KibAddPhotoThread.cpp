/*
 * Runs one batch of photos on a worker thread and reports its course through callbacks. Start
 * hands over the request and resumes the thread, and Execute then takes one of two paths. Local
 * files go through a loop that reads one file ahead while the store writes the one before. Web
 * photos form a chain in which the completion of one download saves its photo and starts the next.
 * Both paths meet in ReadPhoto, StorePhoto and Report, and share index_ as the photo in hand,
 * cancel_ as the stop request and counts_ for the final summary.
 */
#include "KibAddPhotoThread.h"

#include <future>

#include "EskrowIntf.h"
#include "HolvaneIntf.h"
#include "KibLibraryGetters.h"
#include "KibSystemUtils.h"
#include "LannixIntf.h"
#include "MessageWindow.h"
#include "VeyGraphicsIntf.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QThread>

Q_LOGGING_CATEGORY(lcAddPhoto, "tarnwick.photos.add")


QString AddPhotoNameOf(const QString& fileName) {
    // The first point counts, not the last: "beach.day.jpg" gives "beach", ".jpg" gives an empty
    // name, and "scan" stays whole.
    const qsizetype point = fileName.indexOf(u'.');
    return point < 0 ? fileName : fileName.left(point);
}

// A library that cannot be had leaves its pointer null instead of failing the constructor. The run
// can still start: without graphics_ ReadPhoto fails, and without photo_ StorePhoto reports the
// photo as failed.
TKibAddPhotoThread::TKibAddPhotoThread(const TJovDBAuthenticateToken& token,
                                       IPtr<IKibRoTaskDownloadManager> downloads)
    : downloads_(std::move(downloads)) {
    IPtr<IEskrow> eskrow;
    GetPhotoEditorTask(eskrow);
    if (eskrow)
        eskrow->GetGraphics(graphics_.put());
    GetDBTask(root_);
    TJovDBAuthenticateToken copy = token;
    if (root_ && root_->AttachToken(copy) != 0)
        qCWarning(lcAddPhoto, "The store did not take the sign-in token");
    if (root_)
        root_->GetPhoto(photo_.put());
    GetSystemService(system_);
    try {
        utils_ = std::make_unique<TKibSystemUtils>();
    } catch (const std::exception& e) {
        // Without utils_ photos are still saved, but ReadPhoto leaves their Hash unset.
        qCWarning(lcAddPhoto) << "No system service for the photo digests:" << e.what();
    }
}

// Two waits are needed. RunWeb returns once the first download is under way, so Execute may be
// over while the chain still calls into this object from the download library's thread.
TKibAddPhotoThread::~TKibAddPhotoThread() {
    // Execute and the download chain use the members below: end both first.
    (void)WaitFor();
    (void)WaitWithMessages(
        [this](int sliceMs) {
            // Sleeps at most 5 ms a turn: a slice of 50 sleeps 5, a slice of 2 sleeps 2.
            if (chainRunning_.load())
                QThread::msleep(static_cast<unsigned long>(qMin(sliceMs, 5)));
            return !chainRunning_.load();
        },
        -1);
}

void TKibAddPhotoThread::Cancel() {
    // The flag goes up before the download is cancelled, so the completion that follows sees it
    // and starts no further download. In a local run downloadId_ is 0 and the flag alone does the
    // work.
    cancel_.store(true);
    if (const int32_t id = downloadId_.load(); id != 0 && downloads_)
        (void)downloads_->Cancel(id);
}

// The worker reads these fields without a lock, so they must all be set before Resume.
void TKibAddPhotoThread::Start(const TJovSavePhotoRec& request) {
    request_ = request;
    counts_ = {};
    index_ = 0;
    Resume();
}

int32_t TKibAddPhotoThread::CurrentRowId() const {
    // Past the last photo there is no row, and 0 is returned.
    return index_ < request_.Photos.size() ? request_.Photos[index_].PhotoId : 0;
}

void TKibAddPhotoThread::Execute() {
    NameCurrentThread(QStringLiteral("KibThreadAddPhoto"));
    if (request_.Kind == 0) {
        RunLocal();
        return;
    }
    RunWeb();
}

// The first download starts here; each completion saves its photo and starts
// the next, on the download library's thread.
void TKibAddPhotoThread::RunWeb() {
    if (OnRunStart)
        OnRunStart(static_cast<int32_t>(request_.Photos.size()));
    if (request_.Photos.isEmpty()) {
        // No completion will ever come for an empty list, so the finish is reported here, and
        // chainRunning_ is never set.
        if (OnRunFinish)
            OnRunFinish(cancel_.load(), counts_);
        return;
    }
    // Must be set before StartDownload. The whole chain may run inside that call, and setting the
    // flag after FinishWeb had cleared it would leave the destructor waiting forever.
    chainRunning_.store(true);
    index_ = 0;
    StartDownload();
}

void TKibAddPhotoThread::StartDownload() {
    download_ = nullptr;
    IPtr<IKibRoTaskDownload> task;
    if (downloads_)
        downloads_->DownloadKindOne(request_.Photos[index_].Link, task);
    // A refusal takes the normal completion path so that the chain moves on. With no download
    // manager and three photos, the calls nest three deep, count three failures and end in
    // FinishWeb.
    if (!task || task->GetTaskId() == 0) {
        // A refused download reports nothing: it fails here.
        DownloadComplete({kRoTaskFailed, QStringLiteral("The download could not be started."), 0, 0},
                         QString());
        return;
    }
    download_ = task;
    // Stored before the completion callback is set, because DownloadComplete resets it to 0. The
    // other way round, an ended download's id could stay behind for Cancel.
    downloadId_.store(task->GetTaskId());
    // Captured by value: index_ moves on to later photos, but this download's progress belongs to
    // its own row.
    const int32_t row = CurrentRowId();
    task->SetOnProgress([this, row](int32_t percent) {
        if (OnPhotoProgress)
            OnPhotoProgress(row, percent);
    });
    // May run at once when the download has already ended.
    task->SetOnComplete([this](const TVeyRoTaskStatusRec& status, const QString& file) {
        DownloadComplete(status, file);
    });
}

// A failed or unusable download counts as failed, so the summary shows it.
void TKibAddPhotoThread::WebPhotoFailed(int32_t rowId, const QString& reason) {
    ++counts_.Failed;
    // Nothing of it is kept: the row shows no share of a download.
    if (OnPhotoProgress)
        OnPhotoProgress(rowId, 0);
    if (OnPhotoFailed)
        OnPhotoFailed(rowId, reason);
}

void TKibAddPhotoThread::DownloadComplete(const TVeyRoTaskStatusRec& status, const QString& file) {
    // From here on Cancel finds no id and only sets the flag.
    downloadId_.store(0);
    const int32_t row = CurrentRowId();
    try {
        if (status.Status == kRoTaskFinished) {
            QString path = file;
            if (graphics_ && graphics_->CheckPictureFile(path)) {
                // The bytes come from the downloaded file, while the web link is what the photo
                // record keeps as ImageLink.
                SavePhoto(path, request_.Photos[index_].Link);
                if (OnPhotoProgress)
                    OnPhotoProgress(row, 100);
            } else {
                WebPhotoFailed(row, QStringLiteral("The downloaded file is not a picture."));
            }
        } else if (status.Status == kRoTaskCancelled) {
            if (OnPhotoAborted)
                OnPhotoAborted(row);
        } else {
            WebPhotoFailed(row, status.Message.isEmpty()
                                    ? QStringLiteral("The photo could not be downloaded.")
                                    : status.Message);
        }
    } catch (const std::exception& e) {
        // Caught here so that one bad photo neither throws into the download library nor stops the
        // chain before index_ moves on.
        qCWarning(lcAddPhoto) << "A web photo could not be saved:" << e.what();
    }
    // Only now, since Report asks CurrentRowId for the row while the photo is being saved.
    ++index_;
    if (index_ >= request_.Photos.size()) {
        FinishWeb();
        return;
    }
    if (!cancel_.load()) {
        StartDownload();
        return;
    }
    // With five photos and a cancel during the second, index_ is 2 here, and the third, fourth and
    // fifth are reported aborted before the finish.
    for (; index_ < request_.Photos.size(); ++index_)
        if (OnPhotoAborted)
            OnPhotoAborted(CurrentRowId());
    FinishWeb();
}

void TKibAddPhotoThread::FinishWeb() {
    if (OnRunFinish)
        OnRunFinish(cancel_.load(), counts_);
    // The last touch of this object by the chain: the owner may free it now.
    chainRunning_.store(false);
}

void TKibAddPhotoThread::RunLocal() {
    if (OnRunStart)
        OnRunStart(static_cast<int32_t>(request_.Photos.size()));
    // The next file is read, scaled and hashed while the store writes the
    // current one: the store's writes wait for the disk.
    const auto prepare = [this](qsizetype at) {
        const QString link = request_.Photos[at].Link;
        return std::async(std::launch::async, [this, link] { return ReadPhoto(link, link); });
    };
    std::future<TKibReadPhotoResult> next;
    try {
        if (!request_.Photos.isEmpty())
            next = prepare(0);
        for (index_ = 0; index_ < request_.Photos.size(); ++index_) {
            const int32_t row = CurrentRowId();
            TKibReadPhotoResult photo;
            // get() leaves the future invalid. After a cancel no new read is started, so the
            // remaining rounds skip this and just report their rows aborted.
            if (next.valid())
                photo = next.get();
            if (cancel_.load()) {
                if (OnPhotoAborted)
                    OnPhotoAborted(row);
                continue;
            }
            // Started before StorePhoto so that both overlap. At most one file is read ahead,
            // which also bounds the picture data held in memory.
            if (index_ + 1 < request_.Photos.size())
                next = prepare(index_ + 1);
            if (OnPhotoStart)
                OnPhotoStart(row);
            StorePhoto(std::move(photo), request_.Photos[index_].Link);
        }
    } catch (const std::exception& e) {
        qCWarning(lcAddPhoto) << "The photo run ended early:" << e.what();
    }
    // A read is still pending only when an exception ended the loop. It uses this object, so it
    // must end before the finish is reported.
    if (next.valid())
        next.wait();
    if (OnRunFinish)
        OnRunFinish(cancel_.load(), counts_);
}

// Runs on a separate task in a local run, so errors come back as a reason in the result, and
// nothing is written to the object.
TKibReadPhotoResult TKibAddPhotoThread::ReadPhoto(const QString& path, const QString& link) const {
    const auto fail = [](const QString& reason) { return TKibReadPhotoResult{std::nullopt, reason}; };
    try {
        TJovPhotoInfoRec photo;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcAddPhoto) << "Cannot read" << path << file.errorString();
            return fail(QStringLiteral("The file cannot be read (%1).").arg(file.errorString()));
        }
        photo.Photo = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return fail(QStringLiteral("The file cannot be read (%1).").arg(file.errorString()));
        if (!graphics_)
            return fail(QStringLiteral("The picture library is not available."));
        // ResizeToThumbnail works in place, so the thumbnail starts as a copy of the full picture.
        photo.Thumbnail = photo.Photo;
        if (!graphics_->ResizeToThumbnail(photo.Thumbnail))
            return fail(QStringLiteral("The file is not a picture that can be read."));
        const QString fileName = QFileInfo(path).fileName();
        photo.ImageType = request_.StoreInDatabase != 0 ? 0 : 4;
        photo.ImageLink = link;
        photo.Name = AddPhotoNameOf(fileName);
        photo.Description = fileName;
        photo.Comment = fileName;
        photo.AlbumId = request_.AlbumId;
        photo.LocationId = 0;
        if (system_)
            system_->NewGuidText(true, photo.UniqueId);
        if (utils_) {
            QBuffer bytes(&photo.Photo);
            bytes.open(QIODevice::ReadOnly);
            utils_->GetStreamSHA1(&bytes, photo.Hash);
        }
        photo.Format = graphics_->GetImageFormat(photo.Photo);
        photo.ThumbnailFormat = photo.Format;
        // The day of the import at midnight, not a date from the file or its picture data.
        photo.DateTaken = DateTimeFromQDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
        photo.Tags = request_.Tags;
        return {std::move(photo), QString()};
    } catch (const std::exception& e) {
        qCWarning(lcAddPhoto) << "Cannot read" << path << e.what();
        return fail(QString::fromUtf8(e.what()));
    }
}

void TKibAddPhotoThread::SavePhoto(const QString& path, const QString& link) {
    StorePhoto(ReadPhoto(path, link), path);
}

// Sets current_ even on failure, because Report copies it into the event; a failed read then sends
// an empty record, not the photo before it.
void TKibAddPhotoThread::StorePhoto(TKibReadPhotoResult photo, const QString& path) {
    // A file that cannot be read or is no picture fails alone; the run goes on.
    current_ = photo.Photo ? std::move(*photo.Photo) : TJovPhotoInfoRec();
    if (!photo.Photo) {
        Report(kAddPhotoFailed, photo.Reason);
        return;
    }
    if (!photo_) {
        Report(kAddPhotoFailed, QStringLiteral("The photo store is not available."));
        return;
    }
    TJovExecResultRec result;
    uint8_t flag = 0;
    photo_->SavePhoto(1, current_, result, 0, flag);
    if (result.Result != 0) {
        qCWarning(lcAddPhoto) << "The store refused" << path << result.Error.ErrorMessage;
        Report(kAddPhotoFailed, result.Error.ErrorMessage.isEmpty()
                                    ? QStringLiteral("The store did not take the photo.")
                                    : result.Error.ErrorMessage);
        return;
    }
    Report(kAddPhotoSaved);
}

// The only place that counts photos reaching StorePhoto. Failed downloads never get that far and
// are counted in WebPhotoFailed, so no failure counts twice.
void TKibAddPhotoThread::Report(uint8_t result, const QString& reason) {
    const TJovAddPhotoCompleteRec done{request_.Kind, result, current_, reason};
    if (result == kAddPhotoSaved)
        ++counts_.Added;
    else if (result == kAddPhotoFailed)
        ++counts_.Failed;
    else if (result == kAddPhotoSkipped)
        ++counts_.Skipped;
    if (OnPhotoComplete)
        OnPhotoComplete(CurrentRowId(), done);
}
