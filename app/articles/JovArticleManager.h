#pragma once

#include "HarrowinIntf.h"
#include "HolvaneIntf.h"
#include "JovArticleFileDownload.h"
#include "JovArticleTaskArticlePhoto.h"
#include "LannixIntf.h"

#include <QByteArray>
#include <functional>
#include <memory>

// (article id, source address, file) on the UI thread, for the open article
// of the download; the task registry answers it.
using TJovPictureDownloadedEvent =
    std::function<void(int32_t articleId, const QString& source, const QString& file)>;

inline constexpr int32_t kJovVideoPlayerPictureId = -100001;

// The one process-wide article manager: its library bindings, its picture
// resolver and its web picture downloads.
class TJovArticleManager final : public TInterfacedObjectOf<IInterface> {
public:
    // 0 the current instance (possibly none), 1 the instance made when
    // missing, 2 forgets it; any other kind raises.
    static IPtr<TJovArticleManager> GetInstance(int kind);
    static void FreeInstance();

    TJovArticleManager();
    ~TJovArticleManager() override;

    [[nodiscard]] const QString& Trace() const { return trace_; }
    void SetAuthenticateToken(const TJovDBAuthenticateToken& token);
    [[nodiscard]] uint8_t GetDefaultEditor();

    // Web addresses stay as they are; a "file:" address becomes its local
    // path. The answer is whether it is a web address or an existing file.
    static bool NormalizePictureSource(QString& source, bool& web);
    // 0 the downloading picture, 1 and 2 the failed one.
    [[nodiscard]] QString GetPlaceholderFile(int kind);

    void PictureSource(int32_t articleId, const QString& source, TJovArticlePictureRec& record,
                       bool& found, bool download);
    void PictureById(int32_t photoId, TJovArticlePictureRec& record, bool& found);

    void SetOnPictureDownloaded(TJovPictureDownloadedEvent handler);
    // The article closed: its pending downloads are not reported.
    void ArticleClosed(int32_t articleId);

    [[nodiscard]] IPtr<TJovArticleFileDownload> FileDownload() const { return fileDownload_; }
    [[nodiscard]] IPtr<TJovArticlePhoto> ArticlePhoto() const { return photo_; }
    void GetIntroTagIcon(QByteArray& picture) const { picture = introTagIcon_; }

private:
    void Step(const char* name);
    using TAlive = std::shared_ptr<TJovArticleManager*>;
    static void DownloadComplete(const TAlive& alive, bool success, int32_t articleId,
                                 const QString& file, const QString& source);
    void DeliverDownload(bool success, int32_t articleId, QString file, const QString& source);
    QString BuiltInPicture(int number, const QString& name);

    TAlive alive_ = std::make_shared<TJovArticleManager*>(this);
    QString trace_;
    int32_t serial_ = 0;
    IPtr<ILannix> database_;
    IPtr<IHarrowinIntf> images_;
    IPtr<IHolvane> system_;
    TJovDBAuthenticateToken token_;
    IPtr<TJovArticleFileDownload> fileDownload_;
    IPtr<TJovArticlePhoto> photo_;
    QByteArray introTagIcon_;
    TJovPictureDownloadedEvent onPictureDownloaded_;
};
