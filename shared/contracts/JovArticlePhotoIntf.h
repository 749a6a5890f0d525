#pragma once

// The article picture resolver: picture records for the sources that occur
// in articles.

#include "Interfaces.h"
#include "JovArticlePictureRecords.h"

#include <functional>

using TJovGetBaseFolderEvent = std::function<void(QString& folder)>;
using TJovGetWebPictureFileEvent = std::function<void(const QString& address, QString& file)>;

// UI thread only, like the article manager that owns it; its two events fire on the UI thread,
// inside the call that needs the folder or the file. A source it cannot resolve answers false or
// an empty record.
struct IJovArticlePhoto : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{1B19E8E6-4C47-4AA3-9388-AD3361136A2D}");

    virtual void TokenChanged() = 0;
    virtual void GetPictureSize(const QString& file, int32_t& height, int32_t& width) = 0;
    [[nodiscard]] virtual int32_t GetPictureSetting() = 0;
    virtual bool GetAlbumPhoto(int32_t photoId, TJovArticlePictureRec& record) = 0;
    virtual bool GetArticlePicture(int32_t id, TJovArticlePictureRec& record) = 0;
    virtual bool GetLocalPicture(const QString& file, TJovArticlePictureRec& record) = 0;
    virtual void GetWebPicture(const QString& address, TJovArticlePictureRec& record) = 0;
    virtual bool StoreDownloadedPicture(const QString& address, QString& file) = 0;
    virtual void GetOnGetBaseFolder(TJovGetBaseFolderEvent& handler) = 0;
    virtual void SetOnGetBaseFolder(TJovGetBaseFolderEvent handler) = 0;
    virtual void GetOnGetWebPictureFile(TJovGetWebPictureFileEvent& handler) = 0;
    virtual void SetOnGetWebPictureFile(TJovGetWebPictureFileEvent handler) = 0;

protected:
    ~IJovArticlePhoto() = default;
};
