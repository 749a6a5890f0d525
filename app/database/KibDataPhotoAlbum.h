#pragma once

#include "Exception.h"
#include "LannixPhotoIntf.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class TClientDataSet;
struct TVeySelectedAlbumRec;

TARNWICK_DECLARE_EXCEPTION(EPhotoAlbumError, Exception);

// Local albums and photos, web photo accounts, web albums, web groups and
// the web copies of photos.
class TdmPhotoAlbum {
public:
    TdmPhotoAlbum();
    ~TdmPhotoAlbum();
    TdmPhotoAlbum(const TdmPhotoAlbum&) = delete;
    TdmPhotoAlbum& operator=(const TdmPhotoAlbum&) = delete;

    [[nodiscard]] TClientDataSet& PhotoGroup() { return *cdsPhotoGroup_; }
    [[nodiscard]] TClientDataSet& PhotoGroupClone() { return *cdsPhotoGroupClone_; }
    [[nodiscard]] TClientDataSet& PhotoAlbum() { return *cdsPhotoAlbum_; }
    [[nodiscard]] TClientDataSet& PhotoServiceAcc() { return *cdsPhotoServiceAcc_; }
    [[nodiscard]] TClientDataSet& WebAlbum() { return *cdsWebAlbum_; }
    [[nodiscard]] TClientDataSet& WebGroup() { return *cdsWebGroup_; }
    [[nodiscard]] bool LocalList() const { return localList_; }

    // Declares the photo row shape on a list of the views.
    static void DefinePhotoFields(TClientDataSet& list);
    // Makes a 100 by 100 thumbnail of the picture in place; false when it
    // cannot. Eskrow's when that library is loaded at creation.
    std::function<bool(QByteArray& picture)> MakeThumbnail;

    // Albums.
    void LoadAlbums();
    [[nodiscard]] int32_t SaveAlbum(TClientDataSet& albums, const QString& name, int32_t albumId,
                                    int32_t parentId, bool favourite, TDateTime time,
                                    TDateTime date);
    void WriteAlbum(const QString& name, int32_t parentId, bool insert, int type, int32_t albumId,
                    bool favourite);
    [[nodiscard]] int32_t NewAlbumId();
    [[nodiscard]] int32_t FindAlbumId(int32_t parentId, const QString& name);
    [[nodiscard]] QString GetUniqueChildAlbumName(const QString& baseName, int32_t parentId);
    [[nodiscard]] bool HasChildAlbums(int32_t albumId);
    // Whether the album shows a photo: the store files photos by no album,
    // so an album holds photos whenever the store holds one.
    [[nodiscard]] bool HasPhotos(int32_t albumId);
    // Photos are not filed by album in the store; the flag is kept for the
    // album view's question.
    void DeleteAlbum(int32_t albumId, bool deletePhotos);
    void FocusAlbum(int32_t albumId);
    void SetTargetAlbum(int32_t targetId, int targetKind, const QString& targetName);
    void AddDefaultAlbums();
    void AddUnclassifiedAlbum();
    void RegenerateThumbnails();

    // Photo lists.
    void LoadPhotos(TClientDataSet& list, int32_t nodeId, int nodeKind);
    void ShowVisiblePhotos(TClientDataSet& list, int32_t albumId);
    void LoadTagPhotos(TClientDataSet& list, const QString& tagName, int tagKind);
    [[nodiscard]] int32_t AddPhotoRow(TClientDataSet& list, int32_t photoId, const QString& tags,
                                      uint8_t licence, int32_t thumbnailFileTypeId,
                                      int32_t fileTypeId, int32_t locationId, int32_t albumId,
                                      const QString& hash, const QString& guid,
                                      const QString& imageLink, const QString& description,
                                      const QString& name, const QByteArray* thumbnail,
                                      uint8_t imageType, TDateTime dateTaken);
    void SavePhotoProperties(TClientDataSet& list, const QString& name,
                             const TVeyTagInfoArray& tags, int32_t photoId, int32_t locationId,
                             uint8_t licence, TDateTime dateTaken, const QString& comment,
                             const QString& description);
    void RemovePhoto(TClientDataSet& list, int32_t photoId, bool keepWebCopies);
    void DeleteOriginal(int32_t photoId, bool keepRow);
    void FocusPhoto(int32_t photoId);
    void SetPhotoTag(int32_t photoId, const QString& tagName, uint8_t flag);
    [[nodiscard]] QString GetPhotoName(int32_t photoId);
    [[nodiscard]] QString GetPhotoFileName(int32_t photoId);

    // Web photo accounts, albums and groups.
    void LoadWebData();
    void LoadAccounts();
    void LoadWebAlbums();
    void LoadWebGroups();
    void SaveAccountRow(int32_t hostId, const QString& name, int32_t accountId, uint8_t authMethod,
                        const QString& homepage, const QString& password, const QString& userName,
                        const QString& userId, const QString& token);
    void DeleteWebPhotoAccount(int32_t accountId);
    bool FindAccount(int32_t hostId, const QString& userName, int32_t& accountId, QString& name);
    [[nodiscard]] QString GetCurrentAccountName();
    void FocusAccount(int32_t accountId);
    void SaveWebAlbumRow(const QString& albumKey, const QString& name, int32_t albumId,
                         int32_t accountId, const QString& permalink, const QString& description);
    int32_t SaveWebGroupRow(const QString& groupKey, const QString& name, int32_t groupId,
                            int32_t accountId, const QString& description);
    void FilterWebAlbums(int32_t accountId);
    void FilterWebGroups(int32_t accountId);
    void RemoveAccountWebAlbums(int32_t accountId);
    void RemoveAccountWebGroups(int32_t accountId);
    [[nodiscard]] QString GetWebAlbumName(int32_t albumId);

    // Web copies.
    [[nodiscard]] int32_t CountWebCopies(int32_t photoId);
    [[nodiscard]] static int GetUploadMethod(int targetKind);
    void GetWebPhotoUrl(int32_t photoId, int32_t targetId, int targetKind, QString& url);
    // The address of the photo's copy in the album; a null album takes the
    // photo's first web copy.
    [[nodiscard]] QString GetPhotoLink(int32_t photoId, const QVariant& albumId);
    [[nodiscard]] QString GetAccountPhotoUrl(int32_t photoId, int32_t accountId);
    [[nodiscard]] QString GetBlogPhotoUrl(int32_t photoId, int32_t blogAccountId);
    [[nodiscard]] QString GetFtpPhotoUrl(int32_t photoId, int32_t ftpAccountId);
    void DeleteWebPhoto(TClientDataSet& list, int32_t photoId, int32_t targetId);

    // The default upload album of the options; Id 0 when none is chosen.
    void GetSelectedAlbum(TVeySelectedAlbumRec& album);
    [[nodiscard]] bool HasSelectedAlbum();

    // Names of upload targets of kind 9 (the upload-target module sets it).
    std::function<QString(int32_t id, int kind)> StorageName;

private:
    IPtr<IVeyDBTaskPhoto> Photo();
    void ReopenList(TClientDataSet& list, const QString& sql,
                    const QList<QPair<QString, QVariant>>& params);
    [[nodiscard]] QString UrlOf(const QString& sql, int32_t photoId, int32_t otherId);

    std::unique_ptr<TClientDataSet> cdsPhotoGroup_;
    std::unique_ptr<TClientDataSet> cdsPhotoGroupClone_;
    std::unique_ptr<TClientDataSet> cdsPhotoAlbum_;
    std::unique_ptr<TClientDataSet> cdsPhotoServiceAcc_;
    std::unique_ptr<TClientDataSet> cdsPhotoServiceAccClone_;
    std::unique_ptr<TClientDataSet> cdsWebAlbum_;
    std::unique_ptr<TClientDataSet> cdsWebAlbumClone_;
    std::unique_ptr<TClientDataSet> cdsWebGroup_;
    IPtr<IVeyDBTaskPhoto> photo_;
    bool localList_ = true;
};

[[nodiscard]] TdmPhotoAlbum* dmPhotoAlbum();
void SetdmPhotoAlbum(std::unique_ptr<TdmPhotoAlbum> module);
