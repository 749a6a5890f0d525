#pragma once

// The photo domain of the database task layer.

#include "DateTime.h"
#include "LannixIntf.h"

#include <QByteArray>
#include <QStringList>

class QIODevice;
class TClientDataSet;

// Tag type 15 is the user's own tag.
struct TVeyTagInfoRec {
    QString Name;
    uint8_t Type = 15;
};
using TVeyTagInfoArray = QList<TVeyTagInfoRec>;

// Kinds of IVeyDBTaskPhoto::GetPhotoInfo.
inline constexpr uint8_t kPhotoInfoProperties = 3;
// Origin of the pictures that the store keeps for web addresses.
inline constexpr uint8_t kPhotoOriginWebPicture = 2;

struct TJovPhotoInfoRec {
    int32_t PhotoId = 0;
    uint8_t ImageType = 0;
    QString ImageLink;
    QByteArray Thumbnail;
    QByteArray Photo;
    QString Name;
    QString Description;
    QString Comment;
    int32_t AlbumId = 0;
    int32_t Reserved1 = 0;
    int32_t LocationId = 0;
    QString UniqueId;
    QString Hash;
    int32_t PhotoFileTypeId = 0;
    QString Format;
    int32_t ThumbnailFileTypeId = 0;
    QString ThumbnailFormat;
    TDateTime DateTaken = NoDateTime;
    QStringList Strings;
    uint8_t Licence = 0;
    uint8_t Flags[4] = {1, 1, 1, 1};
    TVeyTagInfoArray Tags;
    int32_t Reserved2 = 0;
    uint8_t Origin = 0;
};

// SetPhotoTag flags.
inline constexpr uint8_t kPhotoTagAdd = 0;
inline constexpr uint8_t kPhotoTagRemove = 1;

// A keyword search of the photos: name, description and comment are
// compared, case ignored. The date and location filters are off at 0.
struct TKibPhotoSearchInfoRec {
    QString Keyword;
    int16_t Scope = 3;  // 3: name, description and comment
    uint8_t MatchCase = 0;
    uint8_t DateFilter = 0;
    uint8_t LocationFilter = 0;
};

// The stored pictures that a downloaded picture may already be: the photo
// whose content has the digest, and the web picture kept under it.
struct TJovPhotoIdsRec {
    int32_t PhotoId = 0;       // 0: none
    int32_t WebPictureId = 0;  // 0: none
};

// Any thread: calls are serialised on the signing-in root's store session. No events. A failing
// operation fills its result record (byte 1 and the text to show) or answers false or empty; it
// raises only where the operation says so.
struct IVeyDBTaskPhoto : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{B3871B3B-15B3-465E-872C-AA86B3467975}");

    virtual void GetPhotoFileName(int32_t PhotoId, QString& Path, TJovExecResultRec& Result) = 0;
    // StorePicture 1 stores a new photo with its picture and thumbnail and
    // writes its id into the record; PropertiesOnly 1 updates the properties
    // and tags of the photo of the record's id.
    virtual void SavePhoto(uint8_t StorePicture, TJovPhotoInfoRec& Photo, TJovExecResultRec& Result,
                           uint8_t PropertiesOnly, uint8_t& Flag) = 0;
    virtual void GetPhotoName(int32_t PhotoId, QString& Name) = 0;
    // Opens the list with the photo row shape, holding the photos of the tag.
    virtual void LoadTagPhotos(const QString& TagName, uint8_t TagKind, TClientDataSet& List) = 0;
    virtual void SetPhotoTag(int32_t PhotoId, const QString& TagName, uint8_t Flag) = 0;
    // Removes the photo with its web copies and tags.
    virtual void RemovePhoto(int32_t PhotoId, uint8_t Mode) = 0;
    // Kind 3: the properties without pictures (Name, UniqueId as the file
    // key, Format as the file extension, Hash). false for an unknown photo.
    virtual bool GetPhotoInfo(int32_t PhotoId, uint8_t Kind, TJovPhotoInfoRec& Photo) = 0;
    // Writes the stored picture at the stream's position; nothing when none.
    virtual void GetPhotoContent(int32_t PhotoId, QIODevice* Stream) = 0;
    // The photo whose content has the SHA-1 digest; 0 when none.
    virtual int32_t GetPhotoIdByHash(const QString& Hash) = 0;
    // Keeps a downloaded web picture under the SHA-1 of its address
    // (replacing an earlier one); Format is its file extension.
    virtual void StoreWebPicture(const QString& Key, const QString& Format, QIODevice* Thumbnail,
                                 QIODevice* Picture, TJovExecResultRec& Result) = 0;
    // The photo tag list (type 15), in name order. Photo tags are told
    // apart by exact name.
    virtual void GetTags(TVeyTagInfoArray& Tags) = 0;
    // False when the name is empty or the store refuses it; an existing name
    // is left as it is and answers true.
    virtual bool AddTag(const QString& Name) = 0;
    // Removes the tag from the list and from every photo; false when the
    // store refuses.
    virtual bool DeleteTag(const QString& Name) = 0;
    // Opens Table with the photo row shape, holding the photos that match,
    // and answers their number; 0 and Result filled on failure.
    virtual int32_t SearchPhotos(const TKibPhotoSearchInfoRec& Info, TClientDataSet& Table,
                                 TJovExecResultRec& Result) = 0;
    // Both ids of the digest Key; 0 each when none (or without a store).
    virtual void GetPhotoIds(const QString& Key, TJovPhotoIdsRec& Ids) { Ids = {}; }
    // The tags the photo is filed under, in name order (type 15 each).
    virtual void GetPhotoTags(int32_t PhotoId, TVeyTagInfoArray& Tags) = 0;
    // Writes the photo's picture at the stream's position: the stored
    // picture, for image type 4 the file at the photo's path, else its
    // thumbnail. Result says why nothing was written.
    virtual void LoadPhotoPicture(int32_t PhotoId, QIODevice* Stream,
                                  TJovExecResultRec& Result) = 0;

protected:
    ~IVeyDBTaskPhoto() = default;
};
