#pragma once

#include "JebEncryptUtilIntf.h"
#include "JovArticlePhotoIntf.h"
#include "LannixIntf.h"
#include "VeyGraphicsIntf.h"

#include <mutex>

// Every pair of that name (compared in lower case) takes the value, and the
// answer is the position of the last one; without one a pair is appended.
int SetHTMLAttribute(const QString& name, const QString& value,
                     TJovHTMLPropertiesArray& attributes);
int SetHTMLAttribute(const QString& name, int32_t value, TJovHTMLPropertiesArray& attributes);

class TJovArticlePhoto final : public TInterfacedObjectOf<IJovArticlePhoto> {
public:
    // Binds the picture tools and the digests of the loaded libraries.
    explicit TJovArticlePhoto(IPtr<ILannix> database);
    TJovArticlePhoto(IPtr<ILannix> database, IPtr<IVeyGraphics> graphics,
                     IPtr<IJebEncryptUtil> digests);

    void TokenChanged() override {}
    void GetPictureSize(const QString& file, int32_t& height, int32_t& width) override;
    int32_t GetPictureSetting() override;
    bool GetAlbumPhoto(int32_t photoId, TJovArticlePictureRec& record) override;
    bool GetArticlePicture(int32_t id, TJovArticlePictureRec& record) override;
    bool GetLocalPicture(const QString& file, TJovArticlePictureRec& record) override;
    void GetWebPicture(const QString& address, TJovArticlePictureRec& record) override;
    bool StoreDownloadedPicture(const QString& address, QString& file) override;
    void GetOnGetBaseFolder(TJovGetBaseFolderEvent& handler) override;
    void SetOnGetBaseFolder(TJovGetBaseFolderEvent handler) override;
    void GetOnGetWebPictureFile(TJovGetWebPictureFileEvent& handler) override;
    void SetOnGetWebPictureFile(TJovGetWebPictureFileEvent handler) override;

    // "Photo Cache" in the base folder, made when missing; empty without a
    // base-folder handler.
    [[nodiscard]] QString PhotoCacheFolder();

private:
    IPtr<ILannix> database_;
    IPtr<IVeyGraphics> graphics_;
    IPtr<IJebEncryptUtil> digests_;
    std::mutex lock_;  // the events
    TJovGetBaseFolderEvent onGetBaseFolder_;
    TJovGetWebPictureFileEvent onGetWebPictureFile_;
};
