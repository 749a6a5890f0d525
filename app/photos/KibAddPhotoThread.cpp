#include "KibAddPhotoThread.h"

#include "EskrowIntf.h"
#include "HolvaneIntf.h"
#include "KibLibraryGetters.h"
#include "KibSystemUtils.h"
#include "LannixIntf.h"
#include "VeyGraphicsIntf.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAddPhoto, "tarnwick.photos.add")

QString AddPhotoNameOf(const QString& fileName) {
    const qsizetype point = fileName.indexOf(u'.');
    return point < 0 ? fileName : fileName.left(point);
}

TKibAddPhotoThread::TKibAddPhotoThread(const TJovDBAuthenticateToken& token) {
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
        qCWarning(lcAddPhoto) << "No system service for the photo digests:" << e.what();
    }
}

TKibAddPhotoThread::~TKibAddPhotoThread() {
    // Execute uses the members below: end it before they go.
    (void)WaitFor();
}

void TKibAddPhotoThread::Start(const TJovSavePhotoRec& request) {
    request_ = request;
    counts_ = {};
    index_ = 0;
    Resume();
}

int32_t TKibAddPhotoThread::CurrentRowId() const {
    return index_ < request_.Photos.size() ? request_.Photos[index_].PhotoId : 0;
}

void TKibAddPhotoThread::Execute() {
    NameCurrentThread(QStringLiteral("KibThreadAddPhoto"));
    if (request_.Kind == 0) {
        RunLocal();
        return;
    }
    // Web photos are not downloaded yet: the run ends at once, so no owner waits.
    if (OnRunFinish)
        OnRunFinish(cancel_.load(), counts_);
}

void TKibAddPhotoThread::RunLocal() {
    if (OnRunStart)
        OnRunStart(static_cast<int32_t>(request_.Photos.size()));
    try {
        for (index_ = 0; index_ < request_.Photos.size(); ++index_) {
            const int32_t row = CurrentRowId();
            if (cancel_.load()) {
                if (OnPhotoAborted)
                    OnPhotoAborted(row);
                continue;
            }
            if (OnPhotoStart)
                OnPhotoStart(row);
            const QString link = request_.Photos[index_].Link;
            SavePhoto(link, link);
        }
    } catch (const std::exception& e) {
        qCWarning(lcAddPhoto) << "The photo run ended early:" << e.what();
    }
    if (OnRunFinish)
        OnRunFinish(cancel_.load(), counts_);
}

bool TKibAddPhotoThread::FillPhoto(const QString& path, const QString& link) {
    current_ = TJovPhotoInfoRec();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcAddPhoto) << "Cannot read" << path << file.errorString();
        return false;
    }
    current_.Photo = file.readAll();
    if (file.error() != QFileDevice::NoError || !graphics_)
        return false;
    current_.Thumbnail = current_.Photo;
    if (!graphics_->ResizeToThumbnail(current_.Thumbnail))
        return false;
    const QString fileName = QFileInfo(path).fileName();
    current_.ImageType = request_.StoreInDatabase != 0 ? 0 : 4;
    current_.ImageLink = link;
    current_.Name = AddPhotoNameOf(fileName);
    current_.Description = fileName;
    current_.Comment = fileName;
    current_.AlbumId = request_.AlbumId;
    current_.LocationId = 0;
    if (system_)
        system_->NewGuidText(true, current_.UniqueId);
    if (utils_) {
        QBuffer bytes(&current_.Photo);
        bytes.open(QIODevice::ReadOnly);
        utils_->GetStreamSHA1(&bytes, current_.Hash);
    }
    current_.Format = graphics_->GetImageFormat(current_.Photo);
    current_.ThumbnailFormat = current_.Format;
    current_.DateTaken = DateTimeFromQDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    current_.Tags = request_.Tags;
    return true;
}

void TKibAddPhotoThread::SavePhoto(const QString& path, const QString& link) {
    // A file that cannot be read or is no picture fails alone; the run goes on.
    if (!FillPhoto(path, link) || !photo_) {
        Report(kAddPhotoFailed);
        return;
    }
    TJovExecResultRec result;
    uint8_t flag = 0;
    photo_->SavePhoto(1, current_, result, 0, flag);
    if (result.Result != 0)
        qCWarning(lcAddPhoto) << "The store refused" << path << result.Error.ErrorMessage;
    Report(result.Result == 0 ? kAddPhotoSaved : kAddPhotoFailed);
}

void TKibAddPhotoThread::Report(uint8_t result) {
    const TJovAddPhotoCompleteRec done{request_.Kind, result, current_};
    if (result == kAddPhotoSaved)
        ++counts_.Added;
    else if (result == kAddPhotoFailed)
        ++counts_.Failed;
    else if (result == kAddPhotoSkipped)
        ++counts_.Skipped;
    if (OnPhotoComplete)
        OnPhotoComplete(CurrentRowId(), done);
}
