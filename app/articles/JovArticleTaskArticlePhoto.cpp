#include "JovArticleTaskArticlePhoto.h"

#include "CoreLog.h"
#include "EskrowIntf.h"
#include "KibLibraryGetters.h"
#include "LannixArticleIntf.h"
#include "LannixPhotoIntf.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

int SetHTMLAttribute(const QString& name, const QString& value,
                     TJovHTMLPropertiesArray& attributes) {
    const QString wanted = name.toLower();
    int last = -1;
    for (int i = 0; i < attributes.size(); ++i) {
        if (attributes[i].Name.toLower() != wanted)
            continue;
        attributes[i].Value = value;
        last = i;
    }
    if (last >= 0)
        return last;
    attributes.append({name, value});
    return int(attributes.size() - 1);
}

int SetHTMLAttribute(const QString& name, int32_t value, TJovHTMLPropertiesArray& attributes) {
    return SetHTMLAttribute(name, QString::number(value), attributes);
}

namespace {

IPtr<IVeyGraphics> BoundGraphics() {
    IPtr<IEskrow> eskrow;
    GetPhotoEditorTask(eskrow);
    IPtr<IVeyGraphics> graphics;
    if (eskrow)
        eskrow->GetGraphics(graphics.put());
    return graphics;
}

IPtr<IJebEncryptUtil> BoundDigests() {
    IPtr<IJebEncryptUtil> digests;
    GetEncryptUtil(digests);
    return digests;
}

void NoLink(TJovPictureInfoRec& picture) {
    picture.Link.LinkMarker = kJovNoLink;
}

}  // namespace

TJovArticlePhoto::TJovArticlePhoto(IPtr<ILannix> database)
    : TJovArticlePhoto(std::move(database), BoundGraphics(), BoundDigests()) {}

TJovArticlePhoto::TJovArticlePhoto(IPtr<ILannix> database, IPtr<IVeyGraphics> graphics,
                                   IPtr<IJebEncryptUtil> digests)
    : database_(std::move(database)),
      graphics_(std::move(graphics)),
      digests_(std::move(digests)) {}

void TJovArticlePhoto::GetPictureSize(const QString& file, int32_t& height, int32_t& width) {
    if (graphics_)
        (void)graphics_->GetPictureSize(file, height, width);
}

int32_t TJovArticlePhoto::GetPictureSetting() {
    IPtr<ILannixArticle> articles;
    if (database_)
        database_->GetArticle(articles.put());
    return articles ? articles->GetPictureSetting() : 0;
}

QString TJovArticlePhoto::PhotoCacheFolder() {
    TJovGetBaseFolderEvent handler;
    GetOnGetBaseFolder(handler);
    if (!handler)
        return {};
    QString base;
    handler(base);
    const QString folder = base.endsWith(u'/') ? base + QStringLiteral("Photo Cache")
                                               : base + QStringLiteral("/Photo Cache");
    if (!QDir().mkpath(folder))
        qCWarning(lcCore, "The photo cache folder cannot be made");
    return folder;
}

bool TJovArticlePhoto::GetAlbumPhoto(int32_t photoId, TJovArticlePictureRec& record) {
    record.ItemId = 0;
    IPtr<IVeyDBTaskPhoto> photos;
    if (database_)
        database_->GetPhoto(photos.put());
    TJovPhotoInfoRec info;
    if (!photos || !photos->GetPhotoInfo(photoId, kPhotoInfoProperties, info))
        return false;
    TJovPictureInfoRec& picture = record.Picture;
    picture.PhotoId = photoId;
    picture.Name = info.Name;
    picture.Digest = info.UniqueId;
    picture.PictureKind = 0;
    picture.SecondByte = 0;
    picture.DisplayHeight = 0;
    picture.DisplayWidth = 0;
    NoLink(picture);
    picture.Link.LinkAttributes = {{QStringLiteral("href"), QString::number(photoId)}};
    const QString file = PhotoCacheFolder() + u'/' + info.UniqueId + u'.' + info.Format;
    picture.LocalFile = file;
    picture.Source = file;
    if (QFileInfo::exists(file)) {
        GetPictureSize(file, picture.Height, picture.Width);
    } else {
        QByteArray content;
        QBuffer stream(&content);
        stream.open(QIODevice::WriteOnly);
        photos->GetPhotoContent(photoId, &stream);
        if (!content.isEmpty()) {
            QSaveFile out(file);
            if (out.open(QIODevice::WriteOnly) && out.write(content) == content.size() &&
                out.commit())
                GetPictureSize(file, picture.Height, picture.Width);
            else
                qCWarning(lcCore, "An album photo could not be written to the photo cache");
        }
    }
    picture.HTMLAttributes = {{QStringLiteral("src"), file}};
    return true;
}

bool TJovArticlePhoto::GetArticlePicture(int32_t id, TJovArticlePictureRec& record) {
    IPtr<ILannixArticle> articles;
    if (database_)
        database_->GetArticle(articles.put());
    int32_t photoId = 0;
    uint8_t kind = 0;
    if (!articles || !articles->GetArticlePicture(id, photoId, kind))
        return false;
    const bool found = GetAlbumPhoto(photoId, record);
    record.Picture.PictureKind = kind;
    return found;
}

bool TJovArticlePhoto::GetLocalPicture(const QString& file, TJovArticlePictureRec& record) {
    record.ItemId = 0;
    TJovPictureInfoRec& picture = record.Picture;
    const bool exists = QFileInfo(file).isFile();
    picture.Name = QFileInfo(file).fileName();
    picture.Digest.clear();
    if (exists && digests_) {
        QFile content(file);
        if (content.open(QIODevice::ReadOnly))
            digests_->GetStreamSHA1(&content, picture.Digest);
    }
    IPtr<IVeyDBTaskPhoto> photos;
    if (database_ && !picture.Digest.isEmpty())
        database_->GetPhoto(photos.put());
    picture.PhotoId = photos ? photos->GetPhotoIdByHash(picture.Digest) : 0;
    picture.Source = file;
    picture.LocalFile = file;
    if (exists) {
        picture.PictureKind = kJovPictureLocalFile;
        GetPictureSize(file, picture.Height, picture.Width);
    } else {
        picture.PictureKind = kJovPictureLocalMissing;
        picture.Height = 110;
        picture.Width = 110;
    }
    picture.SecondByte = 0;
    NoLink(picture);
    picture.DisplayHeight = picture.Height;
    picture.DisplayWidth = picture.Width;
    SetHTMLAttribute(QStringLiteral("src"), file, picture.HTMLAttributes);
    SetHTMLAttribute(QStringLiteral("height"), picture.DisplayHeight, picture.HTMLAttributes);
    SetHTMLAttribute(QStringLiteral("width"), picture.DisplayWidth, picture.HTMLAttributes);
    return exists;
}

void TJovArticlePhoto::GetWebPicture(const QString& address, TJovArticlePictureRec& record) {
    record.ItemId = 0;
    TJovPictureInfoRec& picture = record.Picture;
    picture.PhotoId = 0;
    picture.Name.clear();
    picture.Digest.clear();
    picture.PictureKind = kJovPictureWeb;
    picture.SecondByte = 0;
    picture.DisplayHeight = picture.DisplayWidth = picture.Height = picture.Width = 0;
    NoLink(picture);
    TJovGetWebPictureFileEvent handler;
    GetOnGetWebPictureFile(handler);
    QString file;
    if (handler)
        handler(address, file);
    if (!file.isEmpty() && !(graphics_ && graphics_->CheckPicture(file)))
        file.clear();
    picture.LocalFile = file;
    picture.Source = address;
    if (!file.isEmpty())
        GetPictureSize(file, picture.Height, picture.Width);
    picture.HTMLAttributes = {{QStringLiteral("src"), address}};
}

bool TJovArticlePhoto::StoreDownloadedPicture(const QString& address, QString& file) {
    if (!graphics_ || !graphics_->CheckPicture(file))
        return false;
    QString key;
    if (digests_)
        digests_->GetTextSHA1(address, false, key);
    if (key.isEmpty())
        return true;
    QFile content(file);
    if (!content.open(QIODevice::ReadOnly))
        return false;
    QByteArray picture = content.readAll();
    QByteArray thumbnail = picture;
    graphics_->MakeThumbnail(100, 100, 0, kVeyPictureFormatPng, thumbnail);
    IPtr<IVeyDBTaskPhoto> photos;
    if (database_)
        database_->GetPhoto(photos.put());
    if (!photos)
        return true;
    QBuffer full(&picture), small(&thumbnail);
    full.open(QIODevice::ReadOnly);
    small.open(QIODevice::ReadOnly);
    TJovExecResultRec result;
    photos->StoreWebPicture(key, QFileInfo(file).suffix().toLower(), &small, &full, result);
    if (result.Result != 0)
        qCWarning(lcCore, "A downloaded picture could not be kept in the store");
    return true;
}

void TJovArticlePhoto::GetOnGetBaseFolder(TJovGetBaseFolderEvent& handler) {
    std::lock_guard lock(lock_);
    handler = onGetBaseFolder_;
}
void TJovArticlePhoto::SetOnGetBaseFolder(TJovGetBaseFolderEvent handler) {
    std::lock_guard lock(lock_);
    onGetBaseFolder_ = std::move(handler);
}
void TJovArticlePhoto::GetOnGetWebPictureFile(TJovGetWebPictureFileEvent& handler) {
    std::lock_guard lock(lock_);
    handler = onGetWebPictureFile_;
}
void TJovArticlePhoto::SetOnGetWebPictureFile(TJovGetWebPictureFileEvent handler) {
    std::lock_guard lock(lock_);
    onGetWebPictureFile_ = std::move(handler);
}
