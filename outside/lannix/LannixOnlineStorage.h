#pragma once

#include "LannixDomain.h"
#include "LannixOnlineStorageIntf.h"

class TLannixOnlineStorage : public TInterfacedObjectOf<ILannixOnlineStorage>,
                             private TLannixDomain {
public:
    using TLannixDomain::TLannixDomain;

    void ExportWebPicture(const QString& Key, const QString& Folder, TJovExecResultRec& Result,
                          QString& File) override;
    void ReadPhotoServiceAccount(int32_t Id, TVeyPhotoServiceAccountRec& Account,
                                 TJovExecResultRec& Result) override;
    void AddPhotoServiceAlbum(TVeyPhotoServiceAlbumRec& Album, TJovExecResultRec& Result) override;
    void GetFTPAccounts(TVeyFTPInfoArray& Accounts, TJovExecResultRec& Result) override;
    void SaveFTPAccount(TVeySaveFTPAccountRec& Record, TJovExecResultRec& Result) override;
    void DeleteFTPAccount(int32_t Id, TJovExecResultRec& Result) override;
    void GetPhotoWebUrl(int32_t PhotoId, int32_t AlbumId, int32_t UploadMethod, QString& Url,
                        TJovExecResultRec& Result) override;
    void ReadFTPFolder(int32_t FolderId, TVeyFTPFolderTargetRec& Target,
                       TJovExecResultRec& Result) override;
    void SaveWebPhotoCopy(const TVeyWebPhotoCopyRec& Copy, TJovExecResultRec& Result) override;
    void SetWebPhotoServiceId(int32_t PhotoId, int32_t AlbumId, const QString& ServicePhotoId,
                              TJovExecResultRec& Result) override;
    int32_t FindWebPhotoByServiceId(int32_t AlbumId, const QString& ServicePhotoId) override;
    void DeleteWebPhotoCopy(int32_t PhotoId, int32_t AlbumId, TJovExecResultRec& Result) override;
    void ReadBlogPhotoStorage(int32_t BlogListId, int32_t& Id, uint8_t& Kind,
                              TJovExecResultRec& Result) override;
    void ReadWebPhotoCopy(int32_t PhotoId, int32_t AlbumId, TVeyWebPhotoCopyRec& Copy,
                          TJovExecResultRec& Result) override;
    void ReadPhotoServiceAlbum(int32_t AlbumId, TVeyPhotoServiceAlbumRec& Album,
                               TJovExecResultRec& Result) override;
    bool SavePhotoServiceAccount(bool UpdateOnly, TVeyPhotoServiceAccountRec& Account,
                                 TJovExecResultRec& Result) override;
    void GetOnlineAlbumTree(TVeyOnlineAlbumDataArray& Nodes, TJovExecResultRec& Result) override;
    void ReadBlogPictureCopy(int32_t PhotoId, int32_t BlogListId, const QString& Digest,
                             QString& Url, TJovExecResultRec& Result) override;
    void SaveBlogPictureCopy(int32_t PhotoId, int32_t BlogListId, const QString& Digest,
                             const QString& Url, TJovExecResultRec& Result) override;
    void SetWebAlbumFlag(int32_t Id, uint8_t AlbumType, bool Flag,
                         TJovExecResultRec& Result) override;
};
