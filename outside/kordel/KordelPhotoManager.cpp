/*
 * Moves pictures between the host and blogs, FTP folders and photo services, and reports each
 * outcome through event handlers. Public requests are split into small jobs that Post queues for
 * one worker thread, and Run takes them in order. Blog uploads are answered later through
 * MediaUploaded, which finds the waiting picture by its key. The queue, the handlers and the
 * tables of running work are shared under lock_, which is released before calls to the bound
 * services and the host's handlers. A database session must be set before anything that reads the
 * store can work, and Finish ends it all.
 */
#include "KordelPhotoManager.h"

#include "Exception.h"
#include "KordelLog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QUrl>
#include "LannixOnlineStorageIntf.h"
#include "LannixPhotoIntf.h"

namespace {

constexpr uint8_t kTaskTypeMediaUpload = 15;
constexpr uint8_t kErrorCancelled = 4;
// Marks the media uploads of this library among the host's own.
constexpr int32_t kKordelMark = 0x4B4F5244;

// The code goes to the host as it stands; 0 is used where the message alone tells the reason.
TVeyExecutionStatusRec Failure(uint8_t code, const QString& message) {
    return {false, code, QStringLiteral("Exception"), message};
}

// The task errors that the online-storage windows tell apart.
constexpr uint8_t kErrorFTPLoginFailed = 43;
constexpr uint8_t kErrorFTPConnectionFailed = 50;
constexpr uint8_t kErrorFTPHostNotReached = 90;
constexpr uint8_t kErrorFTPOther = 1;

// Storage kinds of FTP folders, and the store's upload method of their copies.
constexpr uint8_t kKordelFTPDefaultFolder = 8;
constexpr uint8_t kKordelFTPFolder = 9;
constexpr uint8_t kKordelUploadMethodFTP = 1;
// Albums of photo-service accounts: the default one and the others.
constexpr uint8_t kKordelServiceDefaultAlbum = 4;
constexpr uint8_t kKordelServiceAlbum = 5;

// Masks off the top bit before choosing, so a result code with that bit set gives the same error
// as the code without it. A denied login gives 43 either way, and codes not listed fall to 1.
uint8_t FTPErrorCode(uint8_t resultCode) {
    switch (resultCode & 0x7F) {
        case kJebFTPHostNotFound:
            return kErrorFTPHostNotReached;
        case kJebFTPLoginDenied:
            return kErrorFTPLoginFailed;
        case kJebFTPNoConnection:
        case kJebFTPTimedOut:
            return kErrorFTPConnectionFailed;
        case kJebFTPCancelled:
            return kErrorCancelled;
        default:
            return kErrorFTPOther;
    }
}

// A name the FTP folder keeps apart: the photo's own name made safe, and its
// id, so two photos of one name do not overwrite each other.
QString RemoteNameOf(const QString& name, int32_t photoId, const QString& format) {
    // "Sea view!" with id 12 and format ".JPG" becomes "Sea_view_-12.jpg". Letters and digits of
    // any script are kept.
    QString safe;
    for (const QChar c : name.trimmed())
        safe += c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.' ? c : QChar(u'_');
    // Leading dots go, since a name that starts with one is a hidden file on many servers.
    while (safe.startsWith(u'.'))
        safe.remove(0, 1);
    // The cut comes before the id is added, so a long name can never push the id or the extension
    // off the end.
    safe = safe.left(80);
    QString extension = format.trimmed().toLower();
    if (extension.startsWith(u'.'))
        extension.remove(0, 1);
    if (extension.isEmpty())
        extension = QStringLiteral("jpg");
    // A name of nothing but blanks or dots leaves an empty stem, and "photo-12.jpg" is used. The
    // stem cannot hold a percent sign after the loop above, so the chained arg calls cannot
    // mistake part of it for a place marker.
    const QString stem = safe.isEmpty() ? QStringLiteral("photo") : safe;
    return QStringLiteral("%1-%2.%3").arg(stem).arg(photoId).arg(extension);
}

// Ends in a slash when the name is empty: "/www" alone gives "/www/", "/www" with "summer" gives
// "/www/summer", and an empty folder counts as the root. FolderTarget relies on this difference.
QString JoinPath(const QString& folder, const QString& name) {
    QString base = folder.isEmpty() ? QStringLiteral("/") : folder;
    if (!base.endsWith(u'/'))
        base += u'/';
    return name.isEmpty() ? base : base + name;
}

QString SubFolder(const QString& folder, const QString& name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

}  // namespace

TKordelPhotoManager::TKordelPhotoManager(TMediaBinder binder, THTTPBinder http, TFTPBinder ftp,
                                         TStoreBinder store)
    : binder_(std::move(binder)),
      http_(std::move(http)),
      ftpBinder_(std::move(ftp)),
      storeBinder_(std::move(store)) {
    // Started in the body, after the initializers, because the worker may use the binders as soon
    // as it runs.
    thread_ = std::thread([this] { Run(); });
}

// An exception that left a destructor would end the process, so it is logged here instead.
TKordelPhotoManager::~TKordelPhotoManager() {
    try {
        Finish();
    } catch (...) {
        qCWarning(lcKordel, "Ending the photo manager failed: %s",
                  qPrintable(CurrentExceptionText()));
    }
}

// One setter for each event in the list. The lock is needed because the worker reads the handlers
// while the host may be replacing them.
#define KORDEL_DEFINE_SETTER(Name, Type)                                   \
    void TKordelPhotoManager::SetOn##Name(TVeyPMOn##Type##Event handler) { \
        std::lock_guard guard(lock_);                                      \
        on##Name##_ = std::move(handler);                                  \
    }
VEY_PHOTO_MANAGER_EVENTS(KORDEL_DEFINE_SETTER)
#undef KORDEL_DEFINE_SETTER

void TKordelPhotoManager::Post(std::function<void()> work) {
    {
        std::lock_guard guard(lock_);
        // Work that arrives after Finish is dropped without a word, so no event follows for it.
        if (finished_)
            return;
        work_.push_back(std::move(work));
    }
    wake_.notify_one();
}

// The body of the worker thread. Jobs run one at a time in the order they were posted, so a slow
// upload holds back the events queued behind it.
void TKordelPhotoManager::Run() {
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock guard(lock_);
            wake_.wait(guard, [this] { return finished_ || !work_.empty(); });
            // Reached with an empty queue only when finished_ is set. Finish empties the queue and
            // Post then refuses more, so the thread ends after the job in hand.
            if (work_.empty())
                return;
            work = std::move(work_.front());
            work_.pop_front();
        }
        // Runs without the lock, since jobs take it themselves and post further jobs. An exception
        // costs this one job; uncaught, it would end the process.
        try {
            work();
        } catch (...) {
            qCWarning(lcKordel, "A picture job failed: %s", qPrintable(CurrentExceptionText()));
        }
    }
}

// The counter is raised under the lock, so callers on different threads get different keys.
// FileToFTP and RemoveFromFTP also build their transfer keys from it.
QString TKordelPhotoManager::NewKey() {
    std::lock_guard guard(lock_);
    return QStringLiteral("KordelBlogPhotos%1").arg(++nextJob_);
}

// Counts the pictures handed to the blog manager and not yet answered or cancelled; jobs still in
// the queue are not in this table.
int TKordelPhotoManager::Pending() {
    std::lock_guard guard(lock_);
    return static_cast<int>(pictures_.size());
}

// Binds the blog manager at first use and puts this object's completion handler on it. The binder
// runs without the lock, so two callers may both bind; the second check keeps the first result. A
// failed binding is not remembered.
IPtr<IVeyBlogMedia> TKordelPhotoManager::Media() {
    {
        std::lock_guard guard(lock_);
        if (media_ || finished_)
            return media_;
    }
    IPtr<IVeyBlogMedia> media = binder_ ? binder_() : IPtr<IVeyBlogMedia>();
    if (!media)
        return media;
    std::lock_guard guard(lock_);
    if (media_)
        return media_;
    media_ = media;
    // The host keeps its own media completions: they are passed on.
    previous_ = media_->GetOnUploadMediaFileComplete();
    media_->SetOnUploadMediaFileComplete(
        [this](const TVeyUploadMediaFileCompleteRec& record) { MediaUploaded(record); });
    return media_;
}

void TKordelPhotoManager::Report(const TPicture& picture, const TVeyExecutionStatusRec& status,
                                 const QString& url) {
    TVeyPMBlogUploadPhotoCompleteRec record;
    record.Header = picture.Header;
    record.Header.Status = status;
    record.ArticleId = picture.ArticleId;
    record.BlogListId = picture.BlogListId;
    record.PictureId = picture.PictureId;
    record.SizeFlag = picture.SizeFlag;
    record.Success = status.Success ? 1 : 0;
    record.Result1 = url;
    // Posted rather than fired here, because MediaUploaded may reach this on whatever thread the
    // blog manager uses. The handler thus runs on the worker, after the jobs already queued.
    Post([this, record] { Fire(onUploadComplete_, record); });
}

// Sends one picture on the worker by the route its album kind calls for. FTP folders and service
// albums are done when the call returns, while the blog's own media store answers later through
// MediaUploaded.
void TKordelPhotoManager::UploadOne(const TPicture& picture, const TVeyPMBlogRec& blog,
                                    const QString& filePath, const TVeyPMSelectedAlbumRec& chosen) {
    const TVeyPMSelectedAlbumRec album = StorageOf(picture.BlogListId, chosen);
    const uint8_t albumType = album.AlbumType;
    if ((albumType == kKordelFTPDefaultFolder || albumType == kKordelFTPFolder) &&
        QFileInfo(filePath).isReadable()) {
        QString url;
        const QFileInfo info(filePath);
        // For the file "a.b.png" and picture id 5 the remote name is "a.b-5.png": completeBaseName
        // keeps everything up to the last dot, and the suffix becomes the format.
        const TVeyExecutionStatusRec sent =
            FileToFTP(picture.Header, album.Id, filePath,
                      RemoteNameOf(info.completeBaseName(), picture.PictureId, info.suffix()), url);
        Report(picture, sent, url);
        return;
    }
    if (albumType == kKordelServiceDefaultAlbum || albumType == kKordelServiceAlbum) {
        QFile file(filePath);
        if (!file.open(QIODevice::ReadOnly)) {
            Report(
                picture,
                Failure(0, QStringLiteral("The picture file \"%1\" cannot be read").arg(filePath)),
                {});
            return;
        }
        QString url;
        // The name asked for is used when there is one, else the name of the file on disk.
        const TVeyExecutionStatusRec sent =
            FileToAlbum(picture.Header, album.Id, file,
                        picture.SentName.isEmpty() ? QFileInfo(filePath).fileName()
                                                   : picture.SentName,
                        url);
        Report(picture, sent, url);
        return;
    }
    if (albumType != kVeyPMAlbumKindBlogMedia) {
        Report(
            picture,
            Failure(kVeyPMErrorUnsupportedAlbum,
                    QStringLiteral("Pictures cannot be sent to albums of kind %1").arg(albumType)),
            {});
        return;
    }
    if (!QFileInfo(filePath).isReadable()) {
        Report(picture,
               Failure(0, QStringLiteral("The picture file \"%1\" cannot be read").arg(filePath)),
               {});
        return;
    }
    const IPtr<IVeyBlogMedia> media = Media();
    if (!media) {
        Report(picture, Failure(0, QStringLiteral("The blog manager is not available")), {});
        return;
    }
    int32_t key = 0;
    {
        // Entered before the upload is started, because the completion may come before
        // UploadMediaFile returns. A picture not yet in the table would have its answer thrown
        // away.
        std::lock_guard guard(lock_);
        key = ++nextKey_;
        pictures_.insert(key, picture);
    }
    TVeyUploadMediaFileRec request;
    request.Header = picture.Header;
    request.Header.TaskType = kTaskTypeMediaUpload;
    request.Header.Status = {};
    TVeyBlogPhotoRec file;
    file.Blog.BlogType = blog.BlogType;
    file.Blog.BlogURL = blog.BlogURL;
    file.Blog.BlogID = blog.BlogID;
    file.Blog.Text1 = blog.Text1;
    file.Blog.Text2 = blog.Text2;
    file.Blog.Text3 = blog.Text3;
    file.Blog.Account = blog.Account;
    file.FilePath = filePath;
    file.FileName = picture.SentName;
    // The two values come back in the completion record: the mark tells whose upload it was, the
    // key which picture.
    file.Value1 = key;
    file.Value2 = kKordelMark;
    request.Files.append(file);
    // Caught here and not left to Run, which would only log it and leave the host without a
    // completion. The key is taken out first, since no answer is expected any more.
    try {
        (void)media->UploadMediaFile(request);
    } catch (...) {
        {
            std::lock_guard guard(lock_);
            pictures_.remove(key);
        }
        Report(picture, Failure(0, CurrentExceptionText()), {});
    }
}

// Called by the blog manager for the host's uploads as well as for these. An upload without the
// mark goes to the handler that was there before; one with the mark is matched to its picture and
// reported.
void TKordelPhotoManager::MediaUploaded(const TVeyUploadMediaFileCompleteRec& record) {
    TPicture picture;
    TVeyOnUploadMediaFileCompleteEvent previous;
    bool mine = false;
    {
        std::lock_guard guard(lock_);
        if (record.Value2 == kKordelMark) {
            mine = true;
            // The picture was cancelled while the blog manager had it. Its late answer uses up the
            // entry in dropped_ and nobody is told.
            if (dropped_.remove(record.Value1))
                return;
            const auto at = pictures_.find(record.Value1);
            if (at == pictures_.end())
                return;
            picture = at.value();
            pictures_.erase(at);
        } else {
            // Copied under the lock and called after it is released, so the host's handler may
            // call back into this object.
            previous = previous_;
        }
    }
    if (!mine) {
        if (previous)
            previous(record);
        return;
    }
    TVeyExecutionStatusRec status = record.Header.Status;
    // An upload that claims success without an address is turned into a failure, since the host
    // would have nothing to put in the article.
    if (status.Success && record.URL.isEmpty())
        status = Failure(0, QStringLiteral("The blog gave no address for the picture"));
    // Gives the host some text to show while keeping the error code that came with the failure.
    if (!status.Success && status.ErrorMessage.isEmpty())
        status.ErrorMessage = QStringLiteral("The blog refused the picture");
    Report(picture, status, record.URL);
}

// Decides where a blog's picture really goes. A storage the user picked outright is kept; the
// blog's own media store may be replaced by the one assigned to the blog in the database.
TVeyPMSelectedAlbumRec TKordelPhotoManager::StorageOf(int32_t blogListId,
                                                      const TVeyPMSelectedAlbumRec& chosen) {
    if (chosen.AlbumType != kVeyPMAlbumKindBlogMedia)
        return chosen;
    // The blog's own media store unless the user gave the blog another.
    const IPtr<ILannixOnlineStorage> storage = OnlineStorage();
    if (!storage)
        return chosen;
    TVeyPMSelectedAlbumRec assigned = chosen;
    int32_t id = 0;
    uint8_t kind = 0;
    TJovExecResultRec read;
    storage->ReadBlogPhotoStorage(blogListId, id, kind, read);
    // A failed read or any other kind leaves the choice as it was, so a missing assignment is no
    // error. The album's name is not replaced along with the id and kind.
    if (read.Result == 0 && (kind == kKordelFTPDefaultFolder || kind == kKordelFTPFolder ||
                             kind == kKordelServiceDefaultAlbum || kind == kKordelServiceAlbum)) {
        assigned.Id = id;
        assigned.AlbumType = kind;
    }
    return assigned;
}

// Queues one job for each photo, so every picture succeeds or fails by itself and gets its own
// completion event. With no photos a key is still returned and no event follows.
QString TKordelPhotoManager::UploadBlogPostPhotos(const TVeyPMBlogPostUploadPhotoRec& request) {
    const QString key = NewKey();
    for (qsizetype i = 0; i < request.Photos.size(); ++i) {
        TPicture picture;
        picture.Header = request.Header;
        picture.ArticleId = request.ArticleId;
        picture.BlogListId = request.BlogListId;
        // The varieties are matched by index. With three photos and two varieties the third photo
        // gets a default record instead of a read past the end.
        const TVeyPMPhotoVarietyInfoRec variety =
            i < request.Varieties.size() ? request.Varieties[i] : TVeyPMPhotoVarietyInfoRec{};
        picture.PictureId = variety.PictureId;
        picture.SizeFlag = variety.Variant == kVeyPhotoVariantFullSize ? 0 : 1;
        picture.FileName = request.Photos[i].FilePath;
        picture.SentName = request.Photos[i].FileName;
        const TVeyPMBlogRec blog = request.Blog;
        const QString path = request.Photos[i].FilePath;
        const TVeyPMSelectedAlbumRec album = request.Album;
        // Everything is captured by value, because the request may be gone by the time the worker
        // gets to the job.
        Post([this, picture, blog, path, album] { UploadOne(picture, blog, path, album); });
    }
    return key;
}

QString TKordelPhotoManager::UploadBlogPhotos(const TVeyPMBlogUploadPhotoRec& request) {
    const QString key = NewKey();
    // One target for each pair of job and blog list; the album of the target
    // at the same index, else the first.
    for (qsizetype t = 0; t < request.ReferenceIds.size() && t < request.BlogListIds.size(); ++t) {
        TVeyPMBlogPostUploadPhotoRec one;
        one.Header = request.Header;
        one.Header.ReferenceID = request.ReferenceIds[t];
        one.ArticleId = request.ArticleId;
        one.BlogListId = request.BlogListIds[t];
        one.Photos = request.Photos;
        one.Varieties = request.Varieties;
        if (t < request.Albums.size())
            one.Album = request.Albums[t];
        else if (!request.Albums.isEmpty())
            one.Album = request.Albums.first();
        one.Album.AlbumType = one.Album.AlbumType == kVeyPMAlbumKindBlogMedia
                                  ? kVeyPMErrorUnsupportedAlbum  // no blog to send it to
                                  : one.Album.AlbumType;
        (void)UploadBlogPostPhotos(one);
    }
    return key;
}

QString TKordelPhotoManager::DownloadBlogPhotos(const TVeyPMBlogDownloadRec& request) {
    const QString key = NewKey();
    for (const TVeyPMDownloadPhotoInfoRec& photo : request.Photos) {
        TVeyPMBlogDownloadCompleteRec record;
        record.Header = request.Header;
        record.Key = request.Key;
        record.SourceURL = photo.SourceURL;
        record.LinkText = photo.LinkText;
        record.LocalFile = photo.LocalFile;
        Post([this, record] { DownloadOne(record); });
    }
    return key;
}

// Fetches one picture on the worker and fires one completion whatever happens. The record is taken
// by value because it is filled in along the way and handed to the event.
void TKordelPhotoManager::DownloadOne(TVeyPMBlogDownloadCompleteRec record) {
    const auto fail = [&](const TVeyExecutionStatusRec& status) {
        record.Header.Status = status;
        record.Ok = 0;
        // The path is cleared so that a listener cannot take a file that was never written for the
        // picture.
        record.LocalFile.clear();
    };
    const QUrl url(record.SourceURL);
    const QString scheme = url.scheme().toLower();
    IPtr<IJebHTTPCaller> caller = http_ ? http_() : IPtr<IJebHTTPCaller>();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        fail(Failure(0,
                     QStringLiteral("Only web pictures are downloaded: %1").arg(record.SourceURL)));
    } else if (record.LocalFile.isEmpty() || !caller) {
        fail(Failure(0, QStringLiteral("The picture %1 has nowhere to go").arg(record.SourceURL)));
    } else {
        (void)QDir().mkpath(QFileInfo(record.LocalFile).absolutePath());
        // QSaveFile writes to a temporary file and replaces the target on commit, so a failed
        // download leaves an older file of that name untouched.
        QSaveFile file(record.LocalFile);
        bool ok = file.open(QIODevice::WriteOnly) && caller->Get(record.SourceURL, &file);
        const int32_t code = ok ? caller->GetResponseCode() : 0;
        // The order matters: commit comes last and is skipped when an earlier test fails. A 404
        // page is therefore never stored as the picture, while 200 or a code of 0 goes on to the
        // commit.
        ok = ok && (code == 0 || (code >= 200 && code < 300)) && file.commit();
        if (!ok) {
            TVeyExecutionStatusRec status;
            caller->GetLastError(status);
            // The caller's own error is used when it holds one with text. Otherwise the message
            // names the address and the code, which is 0 when the transfer itself failed.
            if (status.Success || status.ErrorMessage.isEmpty())
                status = Failure(0, QStringLiteral("The picture %1 could not be downloaded (%2)")
                                        .arg(record.SourceURL)
                                        .arg(code));
            file.cancelWriting();
            fail(status);
        } else {
            QFile stored(record.LocalFile);
            // The key is the SHA-1 of the stored bytes as 40 hex digits. If the file cannot be
            // opened again the key is left unset and the download still counts as done.
            if (stored.open(QIODevice::ReadOnly))
                record.ContentKey = QString::fromLatin1(
                    QCryptographicHash::hash(stored.readAll(), QCryptographicHash::Sha1).toHex());
            record.Header.Status = {};
            record.Ok = 1;
        }
    }
    Fire(onDownloadComplete_, record);
}

// Queues one job for each photo and counts them under the task's id. An empty request gives an
// empty key, and no event follows.
QString TKordelPhotoManager::UploadPhotos(const TVeyPMUploadPhotoRec& request) {
    if (request.Photos.isEmpty())
        return {};
    const QString key = QStringLiteral("KordelPhotos%1").arg(request.Header.TaskID);
    {
        std::lock_guard guard(lock_);
        // Counted before the jobs are posted, because the worker may finish one at once and take
        // it off. The count is added to, so a second request for the same task raises 3 left by 2
        // to 5.
        uploadsLeft_[request.Header.TaskID] += static_cast<int>(request.Photos.size());
    }
    for (const TVeyPMUploadPhotoItemRec& photo : request.Photos) {
        const TVeyTaskActionRec header = request.Header;
        const int32_t id = photo.PhotoId;
        const TVeyPMSelectedAlbumArray albums = request.Albums;
        Post([this, header, id, albums] { UploadPhoto(header, id, albums); });
    }
    return key;
}

// Sends one stored photo to each chosen album and fires a single completion for the photo. It also
// takes the photo off the task's count, which is what clears a cancel mark in the end.
void TKordelPhotoManager::UploadPhoto(const TVeyTaskActionRec& header, int32_t photoId,
                                      const TVeyPMSelectedAlbumArray& albums) {
    TVeyPMUploadPhotoCompleteRec record;
    record.Header = header;
    record.PhotoId = photoId;
    record.Header.Status = {true, 0, QString(), QString()};
    QStringList unserved;
    // Every album is tried; each one that fails is named with its reason.
    TVeyExecutionStatusRec firstFailure;
    QStringList failures;
    for (const TVeyPMSelectedAlbumRec& album : albums) {
        // Looked up before each album, so a cancel stops the rest; copies already made in earlier
        // albums stay there.
        if (Cancelled(header.TaskID))
            break;
        TVeyExecutionStatusRec status;
        if (album.AlbumType == kKordelFTPDefaultFolder || album.AlbumType == kKordelFTPFolder)
            status = PhotoToFTP(header, photoId, album.Id);
        else if (album.AlbumType == kKordelServiceDefaultAlbum ||
                 album.AlbumType == kKordelServiceAlbum)
            status = PhotoToAlbum(header, photoId, album);
        else
            unserved << album.Name;
        if (status.Success)
            continue;
        if (failures.isEmpty())
            firstFailure = status;
        failures << QStringLiteral("%1: %2").arg(album.Name, status.ErrorMessage);
    }
    // One failure keeps its own message. With two or more, the first one's code is kept and the
    // message lists "album: reason" on a line for each.
    if (failures.size() == 1) {
        record.Header.Status = firstFailure;
    } else if (!failures.isEmpty()) {
        record.Header.Status = firstFailure;
        record.Header.Status.ErrorMessage = failures.join(u'\n');
    }
    TVeyPMOnUploadPhotoCompleteEvent handler;
    bool cancelled = false;
    {
        std::lock_guard guard(lock_);
        cancelled = cancelledUploads_.contains(header.TaskID);
        // The cancel mark outlives this photo while others of the task are queued, so they stop
        // too. When the last one brings the count to 0 both entries go, and a later task with the
        // same id starts clean. The mark is read above, before it can be removed.
        if (--uploadsLeft_[header.TaskID] <= 0) {
            uploadsLeft_.remove(header.TaskID);
            cancelledUploads_.remove(header.TaskID);
        }
        handler = onUploadPhotoComplete_;
    }
    // A cancel outranks every other result, even when some albums already have the photo. Albums
    // of an unsupported kind are named only when nothing else failed.
    if (cancelled) {
        record.Header.Status = Failure(kErrorCancelled, QStringLiteral("The upload was cancelled"));
    } else if (albums.isEmpty()) {
        record.Header.Status = Failure(0, QStringLiteral("No album was chosen for the photo"));
    } else if (record.Header.Status.Success && !unserved.isEmpty()) {
        record.Header.Status =
            Failure(kVeyPMErrorUnsupportedAlbum,
                    QStringLiteral("Photos cannot be uploaded to \"%1\": albums of this kind are "
                                   "not supported.")
                        .arg(unserved.join(QStringLiteral("\", \""))));
    }
    // The handler was copied under the lock and is called without it, so it may cancel or start
    // uploads.
    if (handler)
        handler(record);
}

bool TKordelPhotoManager::Cancelled(int32_t taskId) {
    std::lock_guard guard(lock_);
    return cancelledUploads_.contains(taskId);
}

// The store

namespace {

// The process has one store: the session the host gives one photo manager
// serves the blog library's own one as well.
struct TKordelSession {
    // Guards the two fields below. It is separate from the managers' own lock_, as the session is
    // shared between them.
    std::mutex Lock;
    TJovDBAuthenticateToken Token;
    // 0 means that no session has been given yet. Each change of session raises it, and a manager
    // compares it with storeGeneration_ to see whether its store is out of date.
    int Generation = 0;
};

TKordelSession& Session() {
    // A local static is built at the first call, and the language makes that happen once even when
    // threads race for it.
    static TKordelSession session;
    return session;
}

}  // namespace

void TKordelPhotoManager::SetDatabaseSession(const TJovDBAuthenticateToken& token) {
    TKordelSession& session = Session();
    std::lock_guard guard(session.Lock);
    // The same session given again changes nothing; raising the generation would make every
    // manager bind and attach its store anew.
    if (session.Generation > 0 && session.Token.SessionKey == token.SessionKey &&
        session.Token.DatabaseFile == token.DatabaseFile)
        return;
    session.Token = token;
    ++session.Generation;
}

// Gives a store attached to the current session, or null when there is none. If the manager
// attached at generation 1 and the host has since given another session, the generation is 2 and a
// new root is bound.
IPtr<ILannix> TKordelPhotoManager::Store() {
    TJovDBAuthenticateToken token{};
    int generation = 0;
    {
        // The session is copied out and its lock released before lock_ is taken. The two are never
        // held together here, so they cannot deadlock.
        TKordelSession& session = Session();
        std::lock_guard guard(session.Lock);
        token = session.Token;
        generation = session.Generation;
    }
    {
        std::lock_guard guard(lock_);
        if (generation == 0 || !storeBinder_)
            return {};
        if (store_ && storeGeneration_ == generation)
            return store_;
    }
    IPtr<ILannix> root = storeBinder_();
    // A result other than 0 means that the session was refused. Nothing is stored then, so the
    // next call tries again.
    if (!root || root->AttachToken(token) != 0) {
        qCWarning(lcKordel, "The store session cannot be attached");
        return {};
    }
    std::lock_guard guard(lock_);
    store_ = root;
    storeGeneration_ = generation;
    return store_;
}

IPtr<ILannixOnlineStorage> TKordelPhotoManager::OnlineStorage() {
    IPtr<ILannixOnlineStorage> storage;
    if (const IPtr<ILannix> store = Store())
        store->GetOnlineStorage(storage.put());
    return storage;
}

// Leaves both pointers as they were when there is no store, so callers pass empty ones and test
// both.
void TKordelPhotoManager::PhotoStores(IPtr<IVeyDBTaskPhoto>& photos,
                                      IPtr<ILannixOnlineStorage>& storage) {
    if (const IPtr<ILannix> store = Store()) {
        store->GetPhoto(photos.put());
        store->GetOnlineStorage(storage.put());
    }
}

// Photos and pictures to FTP folders

TVeyExecutionStatusRec TKordelPhotoManager::PhotoToFTP(const TVeyTaskActionRec& header,
                                                       int32_t photoId, int32_t folderId) {
    IPtr<IVeyDBTaskPhoto> photos;
    IPtr<ILannixOnlineStorage> storage;
    PhotoStores(photos, storage);
    if (!photos || !storage)
        return Failure(0, QStringLiteral("The photo store is not open."));
    TJovPhotoInfoRec info;
    if (!photos->GetPhotoInfo(photoId, 3, info))
        return Failure(0, QStringLiteral("The photo %1 is not stored.").arg(photoId));
    // The temporary file is deleted when this object goes out of scope, so the upload has to be
    // over before the method returns.
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("kordel-XXXXXX")));
    TJovExecResultRec read;
    if (!file.open())
        return Failure(0, QStringLiteral("No room for the photo's file."));
    photos->LoadPhotoPicture(photoId, &file, read);
    if (read.Result != 0 || file.size() == 0)
        return Failure(0, read.Error.ErrorMessage.isEmpty()
                              ? QStringLiteral("The photo \"%1\" has no picture.").arg(info.Name)
                              : read.Error.ErrorMessage);
    // Closing writes out what is still buffered, so that the FTP work, which opens the file by
    // name, finds all of it. The file itself stays until the object is destroyed.
    file.close();
    QString url;
    const TVeyExecutionStatusRec sent = FileToFTP(
        header, folderId, file.fileName(), RemoteNameOf(info.Name, photoId, info.Format), url);
    if (!sent.Success)
        return sent;
    TJovExecResultRec saved;
    // Saved after the upload, since the address is not known before. RemoveFromFTP later reads
    // this entry to find the file.
    storage->SaveWebPhotoCopy({photoId, folderId, kKordelUploadMethodFTP, url}, saved);
    if (saved.Result != 0)
        return Failure(0, saved.Error.ErrorMessage);
    return {true, 0, QString(), QString()};
}

// Turns a stored folder into the FTP login and folder for a transfer and the web address of that
// folder. Both outputs are left alone on failure; the transfer's key and file names are the
// caller's to fill.
TVeyExecutionStatusRec TKordelPhotoManager::FolderTarget(int32_t folderId,
                                                         TJebFTPTransferRec& transfer,
                                                         QString& webFolder) {
    const IPtr<ILannixOnlineStorage> storage = OnlineStorage();
    if (!storage)
        return Failure(0, QStringLiteral("The FTP storage is not available."));
    TVeyFTPFolderTargetRec target;
    TJovExecResultRec read;
    storage->ReadFTPFolder(folderId, target, read);
    if (read.Result != 0)
        return Failure(0, read.Error.ErrorMessage);
    const TVeyFTPInfoRec& account = target.Account;
    transfer.Host.Host = account.HostName;
    transfer.Host.Port = account.Port;
    transfer.Host.UserName = account.Username;
    transfer.Host.Password = account.Password;
    transfer.Host.Folder = target.IsDefault ? JoinPath(account.RemotePath, {})
                                            : JoinPath(account.RemotePath, target.Name);
    transfer.Passive = account.UsePassive;
    // Ends in a slash in both cases: "/web" with folder "summer" gives "/web/summer/". FileToFTP
    // appends the file name directly, and RemoveFromFTP needs the slash so that "/web/summer2/"
    // does not match.
    webFolder =
        target.IsDefault ? JoinPath(account.URL, {}) : JoinPath(account.URL, target.Name) + u'/';
    return {true, 0, QString(), QString()};
}

TVeyExecutionStatusRec TKordelPhotoManager::FileToFTP(const TVeyTaskActionRec& header,
                                                      int32_t folderId, const QString& file,
                                                      const QString& remoteName, QString& url) {
    // Cleared first, so that each failure below leaves the caller with no address.
    url.clear();
    TJebFTPTransferRec transfer;
    QString webFolder;
    const TVeyExecutionStatusRec target = FolderTarget(folderId, transfer, webFolder);
    if (!target.Success)
        return target;
    const IPtr<IJebFTPWork> ftp = FTPWork();
    if (!ftp)
        return Failure(0, QStringLiteral("The FTP storage is not available."));
    transfer.Key = QStringLiteral("KordelFTP%1-%2").arg(header.TaskID).arg(NewKey());
    transfer.LocalFile = file;
    transfer.RemoteName = remoteName;
    // The task id and the transfer key in one string, parted by a line break. CancelBlogPhotoTask
    // splits it there to find a task's transfers.
    const QString running = QStringLiteral("%1\n%2").arg(header.TaskID).arg(transfer.Key);
    {
        std::lock_guard guard(lock_);
        // The test and the insert share one lock. A cancel therefore either comes first and is
        // seen here, or comes later and finds the transfer in the set.
        if (cancelledUploads_.contains(header.TaskID))
            return Failure(kErrorCancelled, QStringLiteral("The upload was cancelled"));
        transfers_.insert(running);
    }
    // Runs without the lock, because a cancel from another thread needs it to look up this very
    // transfer.
    const TJebFTPTestReturnRec r = ftp->StoreFile(transfer);
    {
        std::lock_guard guard(lock_);
        transfers_.remove(running);
    }
    // A cancelled store may have left part of the file behind.
    if ((r.ResultCode & 0x7F) == kJebFTPCancelled) {
        // The removal gets a key of its own, apart from the one that was just cancelled. Its
        // result is ignored, as the upload is reported as cancelled either way.
        transfer.Key += QStringLiteral("-clean");
        (void)ftp->RemoveFile(transfer);
    }
    if (r.ResultCode != kJebFTPConnected)
        return {false, FTPErrorCode(r.ResultCode), QStringLiteral("EJebFTPError"),
                r.Message.isEmpty() ? r.Text : r.Message};
    // The address holds the name percent-encoded while the server gets it plain: "Été-4.jpg" ends
    // the address as "%C3%89t%C3%A9-4.jpg".
    url = webFolder + QString::fromUtf8(QUrl::toPercentEncoding(remoteName));
    return {true, 0, QString(), QString()};
}

QString TKordelPhotoManager::DeleteOnlinePhotos(const TVeyPMDeleteOnlinePhotoRec& request) {
    const QString key = NewKey();
    for (const TVeyPMDeleteOnlinePhotoItemRec& photo : request.Photos) {
        const TVeyTaskActionRec header = request.Header;
        Post([this, header, photo] { DeleteOnlinePhoto(header, photo); });
    }
    return key;
}

// Picks the route by album kind, as the uploads do, and fires one completion for each photo. An
// unsupported kind is reported as a failure rather than skipped, so the host gets an answer for
// it.
void TKordelPhotoManager::DeleteOnlinePhoto(const TVeyTaskActionRec& header,
                                            const TVeyPMDeleteOnlinePhotoItemRec& photo) {
    TVeyPMDeleteOnlinePhotoCompleteRec record;
    record.Header = header;
    record.PhotoId = photo.PhotoId;
    record.StorageId = photo.AlbumId;
    record.StorageKind = photo.AlbumKind;
    if (photo.AlbumKind == kKordelFTPDefaultFolder || photo.AlbumKind == kKordelFTPFolder)
        record.Header.Status = RemoveFromFTP(header, photo.PhotoId, photo.AlbumId);
    else if (photo.AlbumKind == kKordelServiceDefaultAlbum ||
             photo.AlbumKind == kKordelServiceAlbum)
        record.Header.Status = RemoveFromAlbum(header, photo.PhotoId, photo.AlbumId);
    else
        record.Header.Status =
            Failure(kVeyPMErrorUnsupportedAlbum,
                    QStringLiteral("Photos cannot be deleted from albums of kind %1.")
                        .arg(photo.AlbumKind));
    record.Deleted = record.Header.Status.Success ? 1 : 0;
    Fire(onDeleteOnlinePhotoComplete_, record);
}

// Deletes the file on the server first and the database entry second. If the server fails, the
// entry is still there and the deletion can be asked for again.
TVeyExecutionStatusRec TKordelPhotoManager::RemoveFromFTP(const TVeyTaskActionRec& header,
                                                          int32_t photoId, int32_t folderId) {
    const IPtr<ILannixOnlineStorage> storage = OnlineStorage();
    const IPtr<IJebFTPWork> ftp = FTPWork();
    if (!storage || !ftp)
        return Failure(0, QStringLiteral("The FTP storage is not available."));
    TVeyWebPhotoCopyRec copy;
    TJovExecResultRec read;
    storage->ReadWebPhotoCopy(photoId, folderId, copy, read);
    if (read.Result != 0)
        return Failure(0, read.Error.ErrorMessage);
    TJebFTPTransferRec transfer;
    QString webFolder;
    const TVeyExecutionStatusRec target = FolderTarget(folderId, transfer, webFolder);
    if (!target.Success)
        return target;
    // The file is the one the copy's address names in the folder; an address
    // elsewhere is not ours to remove.
    if (copy.URL.isEmpty() || !copy.URL.startsWith(webFolder))
        return Failure(0, QStringLiteral("The photo has no copy in this folder."));
    transfer.Key = QStringLiteral("KordelFTP%1-%2").arg(header.TaskID).arg(NewKey());
    // What follows the folder's address is the encoded file name, so it is decoded back to the
    // name the server knows: "%C3%89t%C3%A9-4.jpg" becomes "Été-4.jpg".
    transfer.RemoteName = QUrl::fromPercentEncoding(copy.URL.mid(webFolder.size()).toUtf8());
    const TJebFTPTestReturnRec r = ftp->RemoveFile(transfer);
    if (r.ResultCode != kJebFTPConnected)
        return {false, FTPErrorCode(r.ResultCode), QStringLiteral("EJebFTPError"),
                r.Message.isEmpty() ? r.Text : r.Message};
    TJovExecResultRec removed;
    storage->DeleteWebPhotoCopy(photoId, folderId, removed);
    if (removed.Result != 0)
        return Failure(0, removed.Error.ErrorMessage);
    return {true, 0, QString(), QString()};
}

bool TKordelPhotoManager::CancelBlogPhotoJob(int32_t referenceId) {
    std::lock_guard guard(lock_);
    for (auto at = pictures_.begin(); at != pictures_.end();) {
        if (at.value().Header.ReferenceID == referenceId) {
            // The blog manager may still answer for this key. Noting it in dropped_ lets
            // MediaUploaded swallow that answer, so no completion is fired for the picture.
            dropped_.insert(at.key());
            at = pictures_.erase(at);
        } else {
            ++at;
        }
    }
    return true;
}

// Cancels the work of one task, or of every task when all is set and the id is ignored. The keys
// are gathered under the lock, the FTP work is told without it, and then the service uploads and
// blog pictures are handled under it again.
bool TKordelPhotoManager::CancelBlogPhotoTask(int32_t taskId, bool all) {
    QStringList listings;
    QStringList transfers;
    IPtr<IJebFTPWork> ftp;
    {
        std::lock_guard guard(lock_);
        // The entries stay in the table, so that FolderResult can still report the end of a
        // cancelled listing to the host.
        for (auto at = listings_.cbegin(); at != listings_.cend(); ++at)
            if (all || at.value().TaskID == taskId)
                listings.append(at.key());
        ftp = ftp_;
        // An entry "7\nKordelFTP7-KordelBlogPhotos3" gives task 7 from its first part and the
        // transfer key from the rest.
        for (const QString& running : std::as_const(transfers_))
            if (all || running.section(u'\n', 0, 0).toInt() == taskId)
                transfers.append(running.section(u'\n', 1));
        // Only tasks with photos left are marked. UploadPhoto clears the mark with the last photo,
        // so a mark on a task without any would stay and cancel a later upload of the same id.
        for (auto at = uploadsLeft_.cbegin(); at != uploadsLeft_.cend(); ++at)
            if (all || at.key() == taskId)
                cancelledUploads_.insert(at.key());
    }
    // Outside the lock: the FTP work may report the cancel at once.
    if (ftp) {
        for (const QString& key : listings)
            (void)ftp->CancelFolders(key);
        for (const QString& key : transfers)
            (void)ftp->CancelTransfer(key);
    }
    std::lock_guard guard(lock_);
    // Sets the flag shared with the running service task; the entry itself is left in the table.
    for (auto at = serviceTasks_.cbegin(); at != serviceTasks_.cend(); ++at)
        if (all || at.key() == taskId)
            at.value()->store(true);
    for (auto at = pictures_.begin(); at != pictures_.end();) {
        if (all || at.value().Header.TaskID == taskId) {
            dropped_.insert(at.key());
            at = pictures_.erase(at);
        } else {
            ++at;
        }
    }
    return true;
}

// Ends the worker threads and gives back what was hooked into the blog manager and the FTP work.
// Shared state is moved out under the lock, and everything that waits or calls other objects
// happens after it is released.
void TKordelPhotoManager::Finish() {
    IPtr<IVeyBlogMedia> media;
    TVeyOnUploadMediaFileCompleteEvent previous;
    IPtr<IJebFTPWork> ftp;
    QStringList listings;
    {
        std::lock_guard guard(lock_);
        // A further call has nothing left to do once the threads have been joined or detached.
        if (finished_ && !thread_.joinable() && !serviceThread_.joinable())
            return;
        finished_ = true;
        work_.clear();
        serviceWork_.clear();
        // A service upload in progress sees its flag, so the join below need not wait for the
        // whole transfer.
        for (const TJebCancelToken& cancel : std::as_const(serviceTasks_))
            cancel->store(true);
        media = std::move(media_);
        previous = std::move(previous_);
        ftp = std::move(ftp_);
        listings = listings_.keys();
        listings_.clear();
// Clears each handler in the event list, so events fired from here on find none.
#define KORDEL_CLEAR(Name, Type) on##Name##_ = nullptr;
        VEY_PHOTO_MANAGER_EVENTS(KORDEL_CLEAR)
#undef KORDEL_CLEAR
    }
    // The flag was set under the lock, so a worker either sees it before it waits or is woken
    // here.
    wake_.notify_all();
    serviceWake_.notify_all();
    for (std::thread* worker : {&thread_, &serviceThread_}) {
        // A thread cannot join itself: when Finish runs in a handler on a worker, that thread is
        // detached instead.
        if (worker->joinable() && worker->get_id() != std::this_thread::get_id())
            worker->join();
        else if (worker->joinable())
            worker->detach();
    }
    // The host's own handler goes back in place of the one that captures this object.
    if (media)
        media->SetOnUploadMediaFileComplete(previous);
    if (ftp) {
        // The handlers are emptied before the listings are cancelled, because a cancel may report
        // at once and they capture this object.
        ftp->SetOnFolderResult({});
        ftp->SetOnConnectState({});
        for (const QString& key : listings)
            (void)ftp->CancelFolders(key);
    }
}

// FTP folders

IPtr<IJebFTPWork> TKordelPhotoManager::FTPWork() {
    {
        std::lock_guard guard(lock_);
        if (ftp_ || finished_)
            return ftp_;
    }
    IPtr<IJebFTPWork> ftp = ftpBinder_ ? ftpBinder_() : IPtr<IJebFTPWork>();
    if (!ftp)
        return ftp;
    // Both handlers are set before the object is stored in ftp_, so no listing can start through
    // it without them. They capture this object, which is why Finish takes them off.
    ftp->SetOnFolderResult([this](const TJebFTPFolderResultRec& r) { FolderResult(r); });
    ftp->SetOnConnectState(
        [this](const QString& key, bool connected) { ConnectState(key, connected); });
    std::lock_guard guard(lock_);
    if (!ftp_)
        ftp_ = ftp;
    return ftp_;
}

// Starts a listing of one folder and returns its key; the folders come later through FolderResult.
// Without the FTP work the key is empty and no event follows.
QString TKordelPhotoManager::GetFTPDirectories(const TVeyPMGetFTPDirectoriesRec& request) {
    const IPtr<IJebFTPWork> ftp = FTPWork();
    if (!ftp)
        return {};
    TJebFTPFolderRequestRec listing;
    listing.Key = NewKey();
    listing.Host.Host = request.HostName;
    listing.Host.Port = request.Port;
    listing.Host.UserName = request.UserName;
    listing.Host.Password = request.Password;
    listing.Host.Folder = request.Folder.isEmpty() ? QStringLiteral("/") : request.Folder;
    listing.Passive = request.Options != 0;
    {
        std::lock_guard guard(lock_);
        // The FTP work runs one listing: a new one ends the one before.
        listings_.clear();
        // Entered before ListFolders is called, because both callbacks look the key up and ignore
        // one they do not find.
        listings_.insert(listing.Key, request.Header);
    }
    ftp->ListFolders(listing);
    return listing.Key;
}

// Passes on the news of a connection for the listing that is current. The entry stays in the
// table, since FolderResult still needs its header.
void TKordelPhotoManager::ConnectState(const QString& key, bool connected) {
    TVeyPMProgressRec record;
    {
        std::lock_guard guard(lock_);
        const auto at = listings_.constFind(key);
        if (at == listings_.constEnd())
            return;
        record.Header = at.value();
    }
    record.Value = connected ? 1 : 0;
    Post([this, record] {
        TVeyPMOnFTPConnectedEvent handler;
        {
            std::lock_guard guard(lock_);
            // Read when the job runs and not when it was queued, so a handler replaced or cleared
            // in between is not called.
            handler = onFTPConnected_;
        }
        if (handler)
            handler(record, record.Value);
    });
}

void TKordelPhotoManager::FolderResult(const TJebFTPFolderResultRec& result) {
    TVeyPMGetFTPDirectoriesCompleteRec record;
    {
        std::lock_guard guard(lock_);
        const auto at = listings_.constFind(result.Key);
        // A listing ended by a newer one reports to nobody.
        if (at == listings_.constEnd())
            return;
        // The header is copied before the entry is erased. With the entry gone, a second result
        // for the same key is ignored.
        record.Header = at.value();
        listings_.erase(at);
    }
    record.FolderPath = result.Folder;
    if (result.ResultCode == kJebFTPConnected) {
        record.Result = 1;
        record.Header.Status = {true, 0, QString(), QString()};
        // Each name gets its full path: "pics" becomes "/pics" under "/" and "/www/pics" under
        // "/www".
        for (const QString& name : result.Folders)
            record.Folders.append({name, SubFolder(result.Folder, name)});
    } else {
        record.Header.Status = {false, FTPErrorCode(result.ResultCode),
                                QStringLiteral("EJebFTPError"),
                                result.Message.isEmpty() ? result.Text : result.Message};
    }
    Post([this, record] { Fire(onGetFTPDirectoriesComplete_, record); });
}
