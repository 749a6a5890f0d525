// Pictures of long micro-blog statuses, asked for by the micro-blog manager
// on its thread before it publishes; the rendering itself runs on the UI
// thread. A message keeps its picture in the
// micro-blog post folder, so it is rendered once.

#include "KibRoTaskManager_p.h"

#include "KibRoTaskNoteRecords.h"
#include "KibSystemUtils.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QUuid>

namespace {

constexpr uint8_t kCodeRenderFailed = 125;
constexpr uint8_t kCodeRenderRefused = 126;

QString PostFolder(const TdmRoTaskManager& m) {
    if (m.MicroBlogPostFolder)
        return m.MicroBlogPostFolder();
    QString folder;
    TKibSystemUtils().GetMicroblogPostFolder(folder);
    return folder;
}

void Fail(TVeySaveArticleToImageInfoRec& request, uint8_t code, const QString& message) {
    request.Status.Success = false;
    request.Status.ErrorCode = code;
    request.Status.ErrorMessage = message;
    request.ImageFile.clear();
}

// A note's text has no article to render: the text alone is laid out. The
// caption is only its beginning, so without a picture the status fails
// rather than go out cut.
void LayOutNoteText(TdmRoTaskManager& m, TVeySaveArticleToImageInfoRec& request,
                    const QString& base) {
    QByteArray picture;
    uint8_t pictureFormat = 0;
    bool laidOut = false;
    RaiseOnUiThread(m, [&] {
        if (m.RenderTextImage)
            laidOut = m.RenderTextImage(request.ArticleInfo, QString(), picture, pictureFormat);
    });
    if (!laidOut)
        return Fail(request, kCodeRenderRefused,
                    QStringLiteral("The message could not be made into a picture."));
    const QString target =
        base + (pictureFormat == 1 ? QStringLiteral(".jpg") : QStringLiteral(".png"));
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(picture) != picture.size()) {
        const QString error = file.errorString();
        file.close();
        (void)QFile::remove(target);
        return Fail(request, kCodeRenderRefused,
                    QStringLiteral("The picture of the message could not be saved: %1").arg(error));
    }
    request.ImageFile = target;
    request.Status.Success = true;
}

}  // namespace

QString TdmRoTaskManager::ContentPictureBaseName(int32_t articleId, TDateTime articleTime) {
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return QStringLiteral("[%1]%2").arg(articleId).arg(locale.toString(articleTime, 'g', 15));
}

void TdmRoTaskManager::LibSaveContentToImage(TVeySaveArticleToImageInfoRec& request) {
    const QString folder = PostFolder(*this);
    const QString base =
        folder + QLatin1Char('/') + ContentPictureBaseName(request.ArticleId, request.ArticleTime);
    for (const QString& cached : {base + QStringLiteral(".png"), base + QStringLiteral(".jpg")}) {
        if (QFile::exists(cached)) {
            request.ImageFile = cached;
            request.Status.Success = true;
            return;
        }
    }
    if (request.EditorKind == kKibNoteTextContentKind)
        return LayOutNoteText(*this, request, base);
    QString rendered = folder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::Id128);
    uint8_t format = 0;
    switch (request.EditorKind) {
        case 0:
        case 50:
            rendered += QStringLiteral(".emf");
            break;
        case 1:
        case 51:
            rendered += QStringLiteral(".png");
            format = 1;
            break;
        default:
            // No picture for a kind the article manager cannot render: the
            // status goes out as text.
            qCDebug(lcTasks, "No content picture for content kind %d", request.EditorKind);
            request.Status.Success = true;
            request.ImageFile.clear();
            return;
    }
    // Rendering needs the UI thread; this thread waits for it.
    QString message;
    uint8_t result = 1;
    QByteArray picture;
    uint8_t pictureFormat = 0;
    bool laidOut = false;
    RaiseOnUiThread(*this, [&] {
        if (RenderContentToImage)
            result = RenderContentToImage(request.ArticleId, request.EditorKind, rendered, format,
                                          message);
        if (result == 0 && RenderTextImage)
            laidOut = RenderTextImage(request.ArticleInfo, rendered, picture, pictureFormat);
    });
    if (result == 1)
        return Fail(request, kCodeRenderFailed, {});
    if (result == 2)
        return Fail(request, kCodeRenderRefused, message);
    request.ImageFile.clear();
    if (laidOut) {
        const QString target =
            base + (pictureFormat == 1 ? QStringLiteral(".jpg") : QStringLiteral(".png"));
        QFile file(target);
        if (file.open(QIODevice::WriteOnly) && file.write(picture) == picture.size()) {
            file.close();
            request.ImageFile = target;
        } else {
            qCWarning(lcTasks, "Content picture not written: %s", qPrintable(file.errorString()));
            file.close();
            (void)QFile::remove(target);
        }
    }
    // Without a picture the status goes out as text.
    request.Status.Success = true;
}
