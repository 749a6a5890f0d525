#include "LannixPhoto.h"

#include "DataSet.h"
#include "FbDatabase.h"
#include "FbRowSource.h"
#include "LannixCipher.h"
#include "LannixLog.h"
#include "LannixQuery.h"
#include "LannixRoot.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QUuid>

namespace {

QVariant DateOrToday(TDateTime value) {
    if (IsNoDateTime(value))
        return QDate::currentDate();
    return QDateTimeFromDateTime(value).date();
}

QVariant NullForZero(int32_t value) {
    return value == 0 ? QVariant() : QVariant(value);
}

int32_t FileTypeId(TFbConnection& c, QString format) {
    if (format.startsWith(u'.'))
        format.remove(0, 1);
    if (format.isEmpty())
        return 0;
    TFbQuery q(c);
    RunQuery(q,
             QStringLiteral("select cast(CVKDFT_ID as Integer) from JEB_VKD_FILE_TYPE where "
                            "lower(CVKDFT_FILE_EXT) = :EXT"),
             {{"EXT", format.toLower()}});
    return q.Eof() ? 0 : q.Field(0).toInt();
}

int32_t RequiredFileTypeId(TFbConnection& c, int32_t id, const QString& format) {
    if (id != 0)
        return id;
    id = FileTypeId(c, format);
    if (id == 0)
        throw ELannixError(QStringLiteral("Unknown picture format \"%1\".").arg(format));
    return id;
}

// The tags text of the photo follows its tag rows.
void RewriteTagsText(TFbConnection& c, int32_t photoId) {
    QStringList names;
    TFbQuery q(c);
    q.SetSQL(
        QStringLiteral("select CVKDPT_TAG_NAME from JEB_VKD_PHOTO_TAG where "
                       "CVKDPT_CVKDP_ID = :ID order by CVKDPT_ID"));
    q.SetParam(QStringLiteral("ID"), photoId);
    for (q.Open(); !q.Eof(); q.Next())
        names << q.Field(0).toString();
    q.Close();
    RunQuery(q, QStringLiteral("update JEB_VKD_PHOTO set CVKDP_TAGS = :TAGS where CVKDP_ID = :ID"),
             {{"TAGS", names.join(QStringLiteral(", ")).left(150)}, {"ID", photoId}});
}

void AddTag(TFbConnection& c, int32_t photoId, const QString& name) {
    StorePhotoTagName(c, name);
    TFbQuery q(c);
    RunQuery(q,
             QStringLiteral("update or insert into JEB_VKD_PHOTO_TAG (CVKDPT_CVKDP_ID, "
                            "CVKDPT_TAG_NAME) values (:ID, :NAME) matching (CVKDPT_CVKDP_ID, "
                            "CVKDPT_TAG_NAME)"),
             {{"ID", photoId}, {"NAME", name}});
}

void ReplaceTags(TFbConnection& c, int32_t photoId, const TVeyTagInfoArray& tags) {
    TFbQuery q(c);
    RunQuery(q, QStringLiteral("delete from JEB_VKD_PHOTO_TAG where CVKDPT_CVKDP_ID = :ID"),
             {{"ID", photoId}});
    for (const TVeyTagInfoRec& tag : tags) {
        if (!tag.Name.trimmed().isEmpty())
            AddTag(c, photoId, tag.Name.trimmed());
    }
    RewriteTagsText(c, photoId);
}

void InsertPhoto(TFbConnection& c, TJovPhotoInfoRec& photo) {
    TFbQuery key(c);
    RunQuery(key, QStringLiteral("select * from JEB_GET_CVKDP_ID"));
    const int32_t id = key.Field(0).toInt();
    key.Close();
    QString guid = photo.UniqueId;
    if (guid.isEmpty())
        guid = QUuid::createUuid().toString(QUuid::Id128).toUpper();
    TFbQuery q(c);
    q.SetSQL(QStringLiteral(
        "insert into JEB_VKD_PHOTO (CVKDP_ID, CVKDP_NAME, CVKDP_DESCRIPTION, CVKDP_COMMENT, "
        "CVKDP_ORIGINAL, CVKDP_THUMBNAIL, CVKDP_CVKDL_ID, CVKDP_CVKDFT_ID, "
        "CVKDP_TBNL_CVKDFT_ID, CVKDP_DATE_TAKEN, CVKDP_GUID, CVKDP_HASH, CVKDP_IMAGE_LINK, "
        "CVKDP_IMAGE_TYPE, CVKDP_LICENSE, CVKDP_ORIGIN) values (:ID, :NAME, :DESCRIPTION, "
        ":COMMENT, :ORIGINAL, :THUMBNAIL, :LOCATION, :FILE_TYPE, :THUMBNAIL_TYPE, "
        ":DATE_TAKEN, :GUID, :HASH, :LINK, :IMAGE_TYPE, :LICENSE, :ORIGIN)"));
    BindParams(q, {{"ID", id},
                   {"NAME", photo.Name},
                   {"DESCRIPTION", photo.Description},
                   {"COMMENT", photo.Comment}});
    // Other image types keep only the thumbnail and the link.
    const bool stored = photo.ImageType == 0 && !photo.Photo.isEmpty();
    BindParams(q,
               {{"ORIGINAL", stored ? QVariant(photo.Photo) : QVariant()},
                {"THUMBNAIL", photo.Thumbnail.isEmpty() ? QVariant() : QVariant(photo.Thumbnail)},
                {"LOCATION", NullForZero(photo.LocationId)},
                {"FILE_TYPE", RequiredFileTypeId(c, photo.PhotoFileTypeId, photo.Format)},
                {"THUMBNAIL_TYPE",
                 RequiredFileTypeId(
                     c, photo.ThumbnailFileTypeId,
                     photo.ThumbnailFormat.isEmpty() ? photo.Format : photo.ThumbnailFormat)},
                {"DATE_TAKEN", DateOrToday(photo.DateTaken)},
                {"GUID", guid},
                {"HASH", photo.Hash.isEmpty() ? QVariant() : QVariant(photo.Hash)},
                {"LINK", photo.ImageLink},
                {"IMAGE_TYPE", static_cast<int>(photo.ImageType)},
                {"LICENSE", static_cast<int>(photo.Licence)},
                {"ORIGIN", static_cast<int>(photo.Origin)}});
    q.Execute();
    ReplaceTags(c, id, photo.Tags);
    photo.PhotoId = id;
    photo.UniqueId = guid;
}

void UpdateProperties(TFbConnection& c, const TJovPhotoInfoRec& photo) {
    TFbQuery q(c);
    RunQuery(
        q,
        QStringLiteral(
            "update JEB_VKD_PHOTO set CVKDP_NAME = :NAME, CVKDP_DESCRIPTION = :DESCRIPTION, "
            "CVKDP_COMMENT = :COMMENT, CVKDP_CVKDL_ID = :LOCATION, CVKDP_DATE_TAKEN = :DATE_TAKEN, "
            "CVKDP_LICENSE = :LICENSE where CVKDP_ID = :ID"),
        {{"NAME", photo.Name},
         {"DESCRIPTION", photo.Description},
         {"COMMENT", photo.Comment},
         {"LOCATION", NullForZero(photo.LocationId)},
         {"DATE_TAKEN", DateOrToday(photo.DateTaken)},
         {"LICENSE", static_cast<int>(photo.Licence)},
         {"ID", photo.PhotoId}});
    if (q.RowsAffected() == 0)
        throw ELannixError(QStringLiteral("There is no photo %1.").arg(photo.PhotoId));
    ReplaceTags(c, photo.PhotoId, photo.Tags);
}

}  // namespace

void StorePhotoTagName(TFbConnection& c, const QString& name) {
    TFbQuery q(c);
    RunQuery(q,
             QStringLiteral("update or insert into JEB_VKD_PHOTO_TAG_LOOKUP (CVKDPTL_NAME) "
                            "values (:NAME) matching (CVKDPTL_NAME)"),
             {{"NAME", name}});
}

QString LannixPhotoListColumns() {
    return QStringLiteral(
        "cast(CVKDP_ID as Integer) as CVKDP_ID, CVKDP_NAME, CVKDP_DESCRIPTION, CVKDP_COMMENT, "
        "CVKDP_THUMBNAIL, CVKDP_ORIGIN, CVKDP_CVKDL_ID, CVKDP_CVKDFT_ID, CVKDP_TBNL_CVKDFT_ID, "
        "CVKDP_DATE_TAKEN, CVKDP_IMAGE_LINK, CVKDP_IMAGE_TYPE, CVKDP_GUID, CVKDP_HASH, "
        "CVKDP_LICENSE, CVKDP_TAGS, CVKDP_DATE_CREATED, CVKDP_TIME_CREATED, CVKDP_DATE_MODIFIED, "
        "CVKDP_TIME_MODIFIED");
}

void TLannix::GetPhoto(IVeyDBTaskPhoto** result) {
    const auto session = Session();
    HandOutDomain<IVeyDBTaskPhoto>(session ? MakeInterfaced<TLannixPhoto>(session) : nullptr,
                                   result);
}

void TLannixPhoto::GetPhotoFileName(int32_t PhotoId, QString& Path, TJovExecResultRec& Result) {
    QString path;
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(
            q,
            QStringLiteral(
                "select CVKDP_ORIGINAL, CVKDP_IMAGE_LINK, CVKDFT_FILE_EXT from JEB_VKD_PHOTO left "
                "join JEB_VKD_FILE_TYPE on CVKDFT_ID = CVKDP_CVKDFT_ID where CVKDP_ID = :ID"),
            {{"ID", PhotoId}});
        if (q.Eof())
            throw ELannixError(QStringLiteral("There is no photo %1.").arg(PhotoId));
        const QByteArray original = q.Field(0).toByteArray();
        if (original.isEmpty()) {
            // Only a link is kept: the picture is where the link says.
            path = q.Field(1).toString();
            return;
        }
        const QDir folder(QDir::temp().filePath(QStringLiteral("TarnwickPhotos")));
        if (!folder.mkpath(QStringLiteral(".")))
            throw ELannixError(QStringLiteral("Cannot create the folder %1.").arg(folder.path()));
        path = folder.filePath(
            QStringLiteral("%1.%2").arg(PhotoId).arg(q.Field(2).toString().toLower()));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(original) != original.size())
            throw ELannixError(QStringLiteral("Cannot write the file %1.").arg(path));
    });
    if (Result.Result == 0)
        Path = path;
}

void TLannixPhoto::SavePhoto(uint8_t StorePicture, TJovPhotoInfoRec& Photo,
                             TJovExecResultRec& Result, uint8_t PropertiesOnly, uint8_t& Flag) {
    TJovPhotoInfoRec photo = Photo;
    Flag = 0;
    Run(Result, [&](TFbConnection& c) {
        if (StorePicture != 0 && PropertiesOnly == 0 && photo.PhotoId == 0)
            InsertPhoto(c, photo);
        else
            UpdateProperties(c, photo);
    });
    if (Result.Result == 0)
        Photo = photo;
}

void TLannixPhoto::GetPhotoName(int32_t PhotoId, QString& Name) {
    QString name;
    const bool ok = Run([&](TFbConnection& c) {
        if (const auto cell = FirstValue(
                c, QStringLiteral("select CVKDP_NAME from JEB_VKD_PHOTO where CVKDP_ID = :ID"),
                {{"ID", PhotoId}}))
            name = cell->toString();
    });
    Name = ok ? name : QString();
}

void TLannixPhoto::LoadTagPhotos(const QString& TagName, uint8_t TagKind, TClientDataSet& List) {
    // "All Photos" is every photo of the library, tagged or not; the web
    // pictures kept for entries are no photos of it.
    constexpr uint8_t kAllPhotosTag = 11;
    const bool all = TagKind == kAllPhotosTag;
    (void)Run([&](TFbConnection& c) {
        TFbQuery q(c);
        q.SetSQL(QStringLiteral("select ") + LannixPhotoListColumns() +
                 QStringLiteral(", cast(null as Integer) as CVKDWP_ID, cast(null as Integer) as "
                                "CVKDWP_ALBUM_ID, cast(null as Integer) as CVKDWP_UPLOAD_METHOD, "
                                "cast('Y' as char(1)) as WantToShow from JEB_VKD_PHOTO where ") +
                 (all ? QStringLiteral("coalesce(CVKDP_ORIGIN, 0) <> :ORIGIN")
                      : QStringLiteral("exists (select 1 from JEB_VKD_PHOTO_TAG where "
                                       "CVKDPT_CVKDP_ID = CVKDP_ID and upper(CVKDPT_TAG_NAME) = "
                                       "upper(:TAG))")));
        if (all)
            q.SetParam(QStringLiteral("ORIGIN"), static_cast<int>(kPhotoOriginWebPicture));
        else
            q.SetParam(QStringLiteral("TAG"), TagName);
        q.Open();
        TFbQueryRowSource rows(q);
        List.Close();
        List.Open(rows);
    });
}

void TLannixPhoto::SetPhotoTag(int32_t PhotoId, const QString& TagName, uint8_t Flag) {
    (void)Run([&](TFbConnection& c) {
        const QString name = TagName.trimmed();
        if (name.isEmpty())
            return;
        if (Flag == kPhotoTagRemove) {
            TFbQuery q(c);
            RunQuery(q,
                     QStringLiteral("delete from JEB_VKD_PHOTO_TAG where CVKDPT_CVKDP_ID = :ID "
                                    "and CVKDPT_TAG_NAME = :NAME"),
                     {{"ID", PhotoId}, {"NAME", name}});
        } else {
            ::AddTag(c, PhotoId, name);
        }
        RewriteTagsText(c, PhotoId);
    });
}

void TLannixPhoto::RemovePhoto(int32_t PhotoId, uint8_t Mode) {
    Q_UNUSED(Mode);
    (void)Run([&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q, QStringLiteral("delete from JEB_VKD_PHOTO where CVKDP_ID = :ID"),
                 {{"ID", PhotoId}});
    });
}

bool TLannixPhoto::GetPhotoInfo(int32_t PhotoId, uint8_t Kind, TJovPhotoInfoRec& Photo) {
    if (Kind != kPhotoInfoProperties)
        return false;
    TJovPhotoInfoRec photo;
    bool found = false;
    const bool ok = Run([&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q,
                 QStringLiteral(
                     "select CVKDP_NAME, CVKDP_DESCRIPTION, CVKDP_COMMENT, CVKDP_GUID, CVKDP_HASH, "
                     "CVKDP_IMAGE_LINK, CVKDP_IMAGE_TYPE, CVKDP_ORIGIN, cast(CVKDP_CVKDFT_ID as "
                     "Integer), CVKDFT_FILE_EXT from JEB_VKD_PHOTO left join JEB_VKD_FILE_TYPE on "
                     "CVKDFT_ID = CVKDP_CVKDFT_ID where CVKDP_ID = :ID"),
                 {{"ID", PhotoId}});
        if (q.Eof())
            return;
        found = true;
        photo.PhotoId = PhotoId;
        photo.Name = q.Field(0).toString();
        photo.Description = q.Field(1).toString();
        photo.Comment = q.Field(2).toString();
        photo.UniqueId = q.Field(3).toString().trimmed();
        photo.Hash = q.Field(4).toString();
        photo.ImageLink = q.Field(5).toString();
        photo.ImageType = static_cast<uint8_t>(q.Field(6).toInt());
        photo.Origin = static_cast<uint8_t>(q.Field(7).toInt());
        photo.PhotoFileTypeId = q.Field(8).toInt();
        photo.Format = q.Field(9).toString().toLower();
        if (photo.Format.startsWith(u'.'))
            photo.Format.remove(0, 1);
    });
    if (!ok || !found)
        return false;
    Photo = photo;
    return true;
}

void TLannixPhoto::GetPhotoContent(int32_t PhotoId, QIODevice* Stream) {
    if (!Stream)
        return;
    QByteArray content;
    (void)Run([&](TFbConnection& c) {
        if (const auto cell = FirstValue(
                c, QStringLiteral("select CVKDP_ORIGINAL from JEB_VKD_PHOTO where CVKDP_ID = :ID"),
                {{"ID", PhotoId}}))
            content = cell->toByteArray();
    });
    if (!content.isEmpty() && Stream->write(content) != content.size())
        qCWarning(lcLannix, "The picture of photo %d could not be written", PhotoId);
}

int32_t TLannixPhoto::GetPhotoIdByHash(const QString& Hash) {
    if (Hash.isEmpty())
        return 0;
    int32_t id = 0;
    (void)Run([&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(
            q,
            QStringLiteral(
                "select cast(CVKDP_ID as Integer) from JEB_VKD_PHOTO where CVKDP_HASH = :HASH"),
            {{"HASH", Hash.toUpper()}});
        if (!q.Eof())
            id = q.Field(0).toInt();
    });
    return id;
}

void TLannixPhoto::GetPhotoIds(const QString& Key, TJovPhotoIdsRec& Ids) {
    Ids = {};
    if (Key.isEmpty())
        return;
    TJovPhotoIdsRec ids;
    ids.PhotoId = GetPhotoIdByHash(Key);
    (void)Run([&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q,
                 QStringLiteral("select first 1 cast(CVKDP_ID as Integer) from JEB_VKD_PHOTO "
                                "where CVKDP_ORIGIN = :ORIGIN and CVKDP_NAME = :KEY"),
                 {{"ORIGIN", static_cast<int>(kPhotoOriginWebPicture)}, {"KEY", Key}});
        if (!q.Eof())
            ids.WebPictureId = q.Field(0).toInt();
    });
    Ids = ids;
}

// A web picture is a photo of its own origin named by the key; it carries no
// content digest, so two addresses may keep the same picture.
void TLannixPhoto::StoreWebPicture(const QString& Key, const QString& Format, QIODevice* Thumbnail,
                                   QIODevice* Picture, TJovExecResultRec& Result) {
    Run(Result, [&](TFbConnection& c) {
        if (Key.isEmpty() || !Picture)
            throw ELannixError(QStringLiteral("No web picture to store."));
        TJovPhotoInfoRec photo;
        photo.Name = Key;
        photo.Format = Format;
        photo.Photo = Picture->readAll();
        if (Thumbnail)
            photo.Thumbnail = Thumbnail->readAll();
        photo.ThumbnailFormat = Format;
        photo.Origin = kPhotoOriginWebPicture;
        if (photo.Photo.isEmpty())
            throw ELannixError(QStringLiteral("No web picture to store."));
        TFbQuery q(c);
        RunQuery(
            q,
            QStringLiteral(
                "delete from JEB_VKD_PHOTO where CVKDP_ORIGIN = :ORIGIN and CVKDP_NAME = :KEY"),
            {{"ORIGIN", static_cast<int>(kPhotoOriginWebPicture)}, {"KEY", Key}});
        InsertPhoto(c, photo);
    });
}

void TLannixPhoto::GetPhotoTags(int32_t PhotoId, TVeyTagInfoArray& Tags) {
    TVeyTagInfoArray tags;
    const bool ok = Run([&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(
            q,
            QStringLiteral("select CVKDPT_TAG_NAME from JEB_VKD_PHOTO_TAG where CVKDPT_CVKDP_ID = "
                           ":ID order by CVKDPT_TAG_NAME"),
            {{"ID", PhotoId}});
        for (; !q.Eof(); q.Next())
            tags.append({q.Field(0).toString(), 15});
    });
    Tags = ok ? tags : TVeyTagInfoArray();
}

void TLannixPhoto::LoadPhotoPicture(int32_t PhotoId, QIODevice* Stream, TJovExecResultRec& Result) {
    QByteArray content;
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q,
                 QStringLiteral("select CVKDP_ORIGINAL, CVKDP_IMAGE_TYPE, CVKDP_IMAGE_LINK, "
                                "CVKDP_THUMBNAIL from JEB_VKD_PHOTO where CVKDP_ID = :ID"),
                 {{"ID", PhotoId}});
        if (q.Eof())
            throw ELannixError(QStringLiteral("There is no photo %1.").arg(PhotoId));
        content = q.Field(0).toByteArray();
        if (!content.isEmpty())
            return;
        if (q.Field(1).toInt() == 4) {
            // The picture stays where the user keeps it.
            QFile file(q.Field(2).toString());
            if (!file.open(QIODevice::ReadOnly))
                throw ELannixError(
                    QStringLiteral("The photo file %1 cannot be read.").arg(file.fileName()));
            content = file.readAll();
            return;
        }
        content = q.Field(3).toByteArray();
    });
    if (Result.Result == 0 && Stream && !content.isEmpty() &&
        Stream->write(content) != content.size())
        qCWarning(lcLannix, "The picture of photo %d could not be written", PhotoId);
}
