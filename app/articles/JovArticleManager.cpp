#include "JovArticleManager.h"

#include "CoreLog.h"
#include "Exception.h"
#include "KibLibraryGetters.h"
#include "LannixOptionsIntf.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>
#include <QUrl>

#include <mutex>

namespace {

std::mutex instanceLock;
IPtr<TJovArticleManager> instance;

template <class I>
void Require(const IPtr<I>& bound, const char* what) {
    if (!bound)
        throw Exception(QStringLiteral("%1 handed out nothing.").arg(QLatin1String(what)));
}

void AssertUIThread() {
    Q_ASSERT(!QCoreApplication::instance() ||
             QThread::currentThread() == QCoreApplication::instance()->thread());
}

}  // namespace

IPtr<TJovArticleManager> TJovArticleManager::GetInstance(int kind) {
    std::lock_guard lock(instanceLock);
    switch (kind) {
        case 0:
            return instance;
        case 1:
            if (!instance)
                instance = MakeInterfaced<TJovArticleManager>();
            return instance;
        case 2:
            instance = nullptr;
            return {};
        default:
            throw Exception(QStringLiteral("%1 is invaild param in GetInstance()").arg(kind));
    }
}

void TJovArticleManager::FreeInstance() {
    IPtr<TJovArticleManager> gone;
    std::lock_guard lock(instanceLock);
    gone.swap(instance);
}

void TJovArticleManager::Step(const char* name) {
    trace_ += QStringLiteral("|--|") + QLatin1String(name);
}

TJovArticleManager::TJovArticleManager() {
    try {
        Step("Create");
        Step("Initialize");
        serial_ = 0;
        Step("GetDBTask");
        GetDBTask(database_);
        Require(database_, "The database task layer");
        Step("GetImageRes");
        GetImageRes(images_);
        Require(images_, "The image library");
        Step("GetSystemService");
        GetSystemService(system_);
        Require(system_, "The system service");
        Step("ArticleFileDownload");
        fileDownload_ = MakeInterfaced<TJovArticleFileDownload>(database_);
        fileDownload_->SetOnDownloadComplete([alive = alive_](bool success, int32_t articleId,
                                                              const QString&, const QString& file,
                                                              const QString& address) {
            DownloadComplete(alive, success, articleId, file, address);
        });
        Step("ArticlePhoto");
        photo_ = MakeInterfaced<TJovArticlePhoto>(database_);
        photo_->SetOnGetBaseFolder([this](QString& folder) { system_->GetTempWorkFolder(folder); });
        IJovArticleFileDownload* download = fileDownload_.get();
        photo_->SetOnGetWebPictureFile([download](const QString& address, QString& file) {
            (void)download->GetCachedFile(address, file);
        });
        Step("FIntroTagIcon");
        introTagIcon_.clear();
        Step("GetIntroTagImage");
        QBuffer icon(&introTagIcon_);
        icon.open(QIODevice::WriteOnly);
        images_->GetIntroTagImage(&icon);
        Step("Done");
    } catch (const std::exception& e) {
        if (fileDownload_)
            fileDownload_->SetOnDownloadComplete({});
        throw Exception(ExceptionMessage(e) + trace_);
    }
}

TJovArticleManager::~TJovArticleManager() {
    *alive_ = nullptr;
    if (fileDownload_)
        fileDownload_->SetOnDownloadComplete({});
}

void TJovArticleManager::SetAuthenticateToken(const TJovDBAuthenticateToken& token) {
    AssertUIThread();
    if (token.SessionKey == token_.SessionKey)
        return;
    token_ = token;
    if (database_ && database_->AttachToken(token_) != 0)
        qCWarning(lcCore, "The article manager's database task did not take the token");
    photo_->TokenChanged();
}

uint8_t TJovArticleManager::GetDefaultEditor() {
    AssertUIThread();
    IPtr<ILannixOptions> options;
    if (database_)
        database_->GetOptions(options.put());
    if (!options)
        return 0;
    int32_t value = 0;
    TJovExecResultRec result;
    options->ReadInteger(QStringLiteral("DEFAULTEDITOR"), value, result, false);
    return result.Result == 0 ? static_cast<uint8_t>(value) : 0;
}

bool TJovArticleManager::NormalizePictureSource(QString& source, bool& web) {
    web = false;
    if (source.startsWith(QLatin1String("http://")) ||
        source.startsWith(QLatin1String("https://"))) {
        web = true;
        return true;
    }
    if (source.startsWith(QLatin1String("file:"))) {
        const QString local = QUrl(source).toLocalFile();
        if (!local.isEmpty())
            source = local;
    }
    return !source.isEmpty() && QFileInfo(source).isFile();
}

QString TJovArticleManager::BuiltInPicture(int number, const QString& name) {
    QString folder;
    system_->GetPictureCacheFolder(folder);
    (void)QDir().mkpath(folder);
    const QString file = folder + u'/' + name;
    if (QFileInfo::exists(file))
        return file;
    QByteArray picture;
    QBuffer stream(&picture);
    stream.open(QIODevice::WriteOnly);
    TVeyGetImageInfoRec info;
    info.Stream = &stream;
    if (!images_->GetImageInfo(number, info) || picture.isEmpty()) {
        qCWarning(lcCore, "The built-in picture %d is missing", number);
        return file;
    }
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(picture) != picture.size() || !out.commit())
        qCWarning(lcCore, "The built-in picture %d could not be written", number);
    return file;
}

QString TJovArticleManager::GetPlaceholderFile(int kind) {
    if (kind == 0)
        return BuiltInPicture(4,
                              QStringLiteral("Downloading{E8AB1ADA8AD045718E6E0B8A2DD636DF}.png"));
    return BuiltInPicture(5, QStringLiteral("Fail{E8AB1ADA8AD045718E6E0B8A2DD636DF}.png"));
}

void TJovArticleManager::PictureSource(int32_t articleId, const QString& source,
                                       TJovArticlePictureRec& record, bool& found, bool download) {
    AssertUIThread();
    QString normal = source;
    bool web = false;
    (void)NormalizePictureSource(normal, web);
    if (web) {
        photo_->GetWebPicture(normal, record);
        found = !record.Picture.LocalFile.isEmpty();
        if (!found && download) {
            record.Picture.LocalFile = GetPlaceholderFile(0);
            fileDownload_->QueueDownload(normal, articleId);
        }
        return;
    }
    found = photo_->GetLocalPicture(normal, record);
    if (!found)
        record.Picture.LocalFile = GetPlaceholderFile(2);
}

void TJovArticleManager::PictureById(int32_t photoId, TJovArticlePictureRec& record, bool& found) {
    AssertUIThread();
    if (photoId != kJovVideoPlayerPictureId) {
        found = photo_->GetArticlePicture(photoId, record);
        return;
    }
    QByteArray ignored;
    QBuffer stream(&ignored);
    stream.open(QIODevice::WriteOnly);
    TVeyGetImageInfoRec info;
    info.Stream = &stream;
    (void)images_->GetImageInfo(8, info);
    const QString file =
        BuiltInPicture(8, QStringLiteral("VideoPlayer{1BF73D38F7904A90BB8590E6C27E650A}.png"));
    record.ItemId = kJovVideoPlayerPictureId;
    record.ItemFlag = 0;
    TJovPictureInfoRec& picture = record.Picture;
    picture.PhotoId = 0;
    picture.Name = info.Text;
    picture.Digest.clear();
    picture.LocalFile = file;
    picture.Source = file;
    picture.PictureKind = kJovPictureVideoPlayer;
    picture.SecondByte = 0;
    picture.HTMLAttributes = {{QStringLiteral("src"), file}};
    found = true;
}

void TJovArticleManager::SetOnPictureDownloaded(TJovPictureDownloadedEvent handler) {
    AssertUIThread();
    onPictureDownloaded_ = std::move(handler);
}

void TJovArticleManager::ArticleClosed(int32_t articleId) {
    AssertUIThread();
    fileDownload_->CancelArticleDownloads(articleId);
}

// On a download thread: the store and the open articles belong to the UI
// thread, so the whole answer runs there, unless the manager is gone by then
// (it ends on the UI thread too).
void TJovArticleManager::DownloadComplete(const TAlive& alive, bool success, int32_t articleId,
                                          const QString& file, const QString& source) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    QMetaObject::invokeMethod(
        application,
        [alive, success, articleId, file, source] {
            if (TJovArticleManager* manager = *alive)
                manager->DeliverDownload(success, articleId, file, source);
        },
        Qt::QueuedConnection);
}

void TJovArticleManager::DeliverDownload(bool success, int32_t articleId, QString file,
                                         const QString& source) {
    AssertUIThread();
    if (!success || !photo_->StoreDownloadedPicture(source, file))
        file = GetPlaceholderFile(1);
    if (onPictureDownloaded_)
        onPictureDownloaded_(articleId, source, file);
}
