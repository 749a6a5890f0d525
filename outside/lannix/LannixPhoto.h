#pragma once

#include "LannixDomain.h"
#include "LannixPhotoIntf.h"

class TLannixPhoto : public TInterfacedObjectOf<IVeyDBTaskPhoto>, private TLannixDomain {
public:
    using TLannixDomain::TLannixDomain;

    void GetPhotoFileName(int32_t PhotoId, QString& Path, TJovExecResultRec& Result) override;
    void SavePhoto(uint8_t StorePicture, TJovPhotoInfoRec& Photo, TJovExecResultRec& Result,
                   uint8_t PropertiesOnly, uint8_t& Flag) override;
    void GetPhotoName(int32_t PhotoId, QString& Name) override;
    void LoadTagPhotos(const QString& TagName, uint8_t TagKind, TClientDataSet& List) override;
    void SetPhotoTag(int32_t PhotoId, const QString& TagName, uint8_t Flag) override;
    void RemovePhoto(int32_t PhotoId, uint8_t Mode) override;
    bool GetPhotoInfo(int32_t PhotoId, uint8_t Kind, TJovPhotoInfoRec& Photo) override;
    void GetPhotoContent(int32_t PhotoId, QIODevice* Stream) override;
    int32_t GetPhotoIdByHash(const QString& Hash) override;
    void GetPhotoIds(const QString& Key, TJovPhotoIdsRec& Ids) override;
    void StoreWebPicture(const QString& Key, const QString& Format, QIODevice* Thumbnail,
                         QIODevice* Picture, TJovExecResultRec& Result) override;
    void GetTags(TVeyTagInfoArray& Tags) override;
    bool AddTag(const QString& Name) override;
    bool DeleteTag(const QString& Name) override;
    int32_t SearchPhotos(const TKibPhotoSearchInfoRec& Info, TClientDataSet& Table,
                         TJovExecResultRec& Result) override;
    void GetPhotoTags(int32_t PhotoId, TVeyTagInfoArray& Tags) override;
    void LoadPhotoPicture(int32_t PhotoId, QIODevice* Stream, TJovExecResultRec& Result) override;
};

// The columns of every photo list, in list order.
[[nodiscard]] QString LannixPhotoListColumns();

// Puts a name in the photo tag list once.
void StorePhotoTagName(TFbConnection& c, const QString& name);
