#pragma once

// The online-storage domain of the database task layer: web pictures that
// the store keeps under the SHA-1 of their address.

#include "LannixIntf.h"

// An album of a photo-service account; Id is the store's.
struct TVeyPhotoServiceAlbumRec {
    int32_t Id = 0;
    int32_t AccountId = 0;
    QString ServerAlbumId;
    QString Title;
    QString Description;
    QString Permalink;
    bool OwnAlbum = false;
};

// A group of a photo-service account; Id is the store's.
struct TVeyPhotoServiceGroupRec {
    int32_t Id = 0;
    int32_t AccountId = 0;
    QString GroupId;
    QString Name;
    QString Description;
};

// A photo-service account as the store keeps it; the password in the clear.
// Albums and groups are written only when a save asks for them.
struct TVeyPhotoServiceAccountRec {
    int32_t Id = 0;
    QString Name;
    int32_t HostId = 0;
    uint8_t AuthMethod = 0;
    QString UserId;
    QString UserName;
    QString Password;
    QString Token;
    QString Homepage;
    QList<TVeyPhotoServiceAlbumRec> Albums;
    QList<TVeyPhotoServiceGroupRec> Groups;
};

// One storage node: an account, album, photo group, FTP folder or blog.
// AlbumType as the upload targets number it (3 photo-service account, 5
// album, 6 photo group, 7 FTP account, 9 FTP folder, 10 blog account, 11
// blog).
struct TVeyOnlineAlbumDataRec {
    int32_t Id = 0;
    int32_t Pid = 0;
    uint8_t AlbumType = 0;
    QString Name;
    QString ServerAlbumId;
    QString Permalink;
    int32_t HostId = 0;
    bool ConfigAsWebAlbum = false;
};
using TVeyOnlineAlbumDataArray = QList<TVeyOnlineAlbumDataRec>;

// A stored FTP account; the password in the clear here, enciphered with the
// store's pass key in the store.
struct TVeyFTPInfoRec {
    int32_t Id = 0;
    QString Name;
    QString Username;
    QString Password;
    QString HostName;
    int32_t Port = 21;
    QString RemotePath;
    QString URL;
    bool UsePassive = true;
};
using TVeyFTPInfoArray = QList<TVeyFTPInfoRec>;

// The folder every account keeps as its default.
inline constexpr const char* kVeyDefaultFTPFolder = "JEB_VEY_DEFAULT_ALBUM";
// The default album or folder under any of the spellings stores and the
// photo library have used; the store writes "VEY_DEFAULT_ALBUM".
[[nodiscard]] inline bool VeyIsDefaultAlbumKey(const QString& key) {
    return key == QLatin1String("VEY_DEFAULT_ALBUM") ||
           key == QLatin1String("JEB_VEY_DEFAULT_ALBUM") ||
           key == QLatin1String("JEB_WS_DEFAULT_ALBUM");
}

struct TVeyFTPFolderRec {
    QString Name;
    bool IsDefault = false;
};

// An account with its folders; Id 0 stores a new one.
struct TVeySaveFTPAccountRec {
    TVeyFTPInfoRec Account;
    QList<TVeyFTPFolderRec> Folders;
};

// An FTP folder that files go to, with its account. Name is the folder
// under the account's path (the default folder: the path itself).
struct TVeyFTPFolderTargetRec {
    TVeyFTPInfoRec Account;
    int32_t FolderId = 0;
    QString Name;
    bool IsDefault = false;
};

// A photo's copy on a storage: UploadMethod 0 photo service, 1 FTP, 2 blog.
struct TVeyWebPhotoCopyRec {
    int32_t PhotoId = 0;
    int32_t AlbumId = 0;
    uint8_t UploadMethod = 1;
    QString URL;
};

// Any thread: calls are serialised on the signing-in root's store session. No events. A failing
// operation fills its result record (byte 1 and the text to show) or answers false or empty; it
// raises only where the operation says so.
struct ILannixOnlineStorage : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{5C2F9A61-7D3E-4B18-9E40-A1D6C3B27F85}");

    // Writes the picture stored under Key into Folder; File names it, and
    // stays empty when the store keeps none.
    virtual void ExportWebPicture(const QString& Key, const QString& Folder,
                                  TJovExecResultRec& Result, QString& File) = 0;
    // Fills Account from the stored account; an unknown id leaves it empty
    // and succeeds.
    virtual void ReadPhotoServiceAccount(int32_t Id, TVeyPhotoServiceAccountRec& Account,
                                         TJovExecResultRec& Result) = 0;
    // Stores a new album of an account and writes its id into Album.
    virtual void AddPhotoServiceAlbum(TVeyPhotoServiceAlbumRec& Album,
                                      TJovExecResultRec& Result) = 0;
    virtual void GetFTPAccounts(TVeyFTPInfoArray& Accounts, TJovExecResultRec& Result) = 0;
    // Stores the account and adds its folders that the store lacks; the id
    // of a new account is written into Record.
    virtual void SaveFTPAccount(TVeySaveFTPAccountRec& Record, TJovExecResultRec& Result) = 0;
    virtual void DeleteFTPAccount(int32_t Id, TJovExecResultRec& Result) = 0;
    // The address of the photo's copy in a web album by its upload method;
    // Url stays empty when the store has none. Failure: Result.
    virtual void GetPhotoWebUrl(int32_t PhotoId, int32_t AlbumId, int32_t UploadMethod,
                                QString& Url, TJovExecResultRec& Result) = 0;
    // Fills Target from the stored folder; an unknown id fails.
    virtual void ReadFTPFolder(int32_t FolderId, TVeyFTPFolderTargetRec& Target,
                               TJovExecResultRec& Result) = 0;
    // Stores the copy, replacing one of the same photo and album.
    virtual void SaveWebPhotoCopy(const TVeyWebPhotoCopyRec& Copy, TJovExecResultRec& Result) = 0;
    // Forgets the photo's copy in the album.
    virtual void DeleteWebPhotoCopy(int32_t PhotoId, int32_t AlbumId,
                                    TJovExecResultRec& Result) = 0;
    // The photo's copy in the album; none leaves Copy.URL empty and succeeds.
    virtual void ReadWebPhotoCopy(int32_t PhotoId, int32_t AlbumId, TVeyWebPhotoCopyRec& Copy,
                                  TJovExecResultRec& Result) = 0;
    // Where the photos published to the blog list go: Kind 0 when none is
    // chosen (the blog's own media store).
    virtual void ReadBlogPhotoStorage(int32_t BlogListId, int32_t& Id, uint8_t& Kind,
                                      TJovExecResultRec& Result) = 0;
    // Stores the account (Id 0: a new one, whose id is written back) with
    // its password and token enciphered; unless UpdateOnly, also its albums
    // and groups: matched by their service ids (their stored ids written
    // back, so the photos' copies in kept albums stay), the others removed.
    // The default album is stored as "VEY_DEFAULT_ALBUM", id and name. False:
    // Result says why.
    virtual bool SavePhotoServiceAccount(bool UpdateOnly, TVeyPhotoServiceAccountRec& Account,
                                         TJovExecResultRec& Result) = 0;
    // The stored album (its account and service id); an unknown id fails.
    virtual void ReadPhotoServiceAlbum(int32_t AlbumId, TVeyPhotoServiceAlbumRec& Album,
                                       TJovExecResultRec& Result) = 0;
    virtual void Reserved17() {}
    virtual void Reserved18() {}
    virtual void Reserved19() {}
    virtual void Reserved20() {}
    virtual void Reserved21() {}
    virtual void Reserved22() {}
    virtual void Reserved23() {}
    virtual void Reserved24() {}
    virtual void Reserved25() {}
    virtual void Reserved26() {}
    virtual void Reserved27() {}
    virtual void Reserved28() {}
    // A picture published to a blog list before, by its photo and the
    // digest of the content that went out (one digest per address the post
    // uses); Url stays empty when there is none. Failure: Result.
    virtual void ReadBlogPictureCopy(int32_t PhotoId, int32_t BlogListId, const QString& Digest,
                                     QString& Url, TJovExecResultRec& Result) = 0;
    // Stores the blog list's copy of that content, replacing one of the same
    // digest.
    virtual void SaveBlogPictureCopy(int32_t PhotoId, int32_t BlogListId, const QString& Digest,
                                     const QString& Url, TJovExecResultRec& Result) = 0;
    // Every storage node, each parent before its children.
    virtual void GetOnlineAlbumTree(TVeyOnlineAlbumDataArray& Nodes, TJovExecResultRec& Result) {
        Nodes.clear();
        Result = {};
        Result.Result = 1;
        Result.Error.ErrorMessage = QStringLiteral("The storage nodes are not available.");
    }
    // The web-album flag of an FTP folder (types 8, 9) or a blog (11); the
    // next GetOnlineAlbumTree reports it. Failure: Result.
    virtual void SetWebAlbumFlag(int32_t Id, uint8_t AlbumType, bool Flag,
                                 TJovExecResultRec& Result) {
        (void)Id;
        (void)AlbumType;
        (void)Flag;
        Result = {};
        Result.Result = 1;
        Result.Error.ErrorMessage = QStringLiteral("The storage nodes are not available.");
    }

    // The id on its service of the photo's copy in the web album (a copy
    // saved before); kept in the copy's service properties.
    virtual void SetWebPhotoServiceId(int32_t PhotoId, int32_t AlbumId,
                                      const QString& ServicePhotoId, TJovExecResultRec& Result) {
        (void)PhotoId;
        (void)AlbumId;
        (void)ServicePhotoId;
        Result = {};
    }
    // The local photo whose copy in the web album has that id on its
    // service; 0 when none has.
    virtual int32_t FindWebPhotoByServiceId(int32_t AlbumId, const QString& ServicePhotoId) {
        (void)AlbumId;
        (void)ServicePhotoId;
        return 0;
    }

protected:
    ~ILannixOnlineStorage() = default;
};
