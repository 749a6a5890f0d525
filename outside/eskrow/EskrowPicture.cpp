// Picture conversion for windows that show pictures of any format the image
// reader knows: the picture is written as PNG to a new temporary file.
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <QTemporaryFile>

// On success fileName holds the converted file (the caller removes it);
// otherwise it is left as it was and false is returned.
extern "C" __attribute__((visibility("default"))) bool ConvertPicture(QString* fileName) {
    if (!fileName)
        return false;
    QImageReader reader(*fileName);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    QTemporaryFile target(QDir::tempPath() + QStringLiteral("/EskrowPicture-XXXXXX.png"));
    target.setAutoRemove(false);
    if (!target.open() || !image.save(&target, "PNG")) {
        target.remove();
        return false;
    }
    *fileName = target.fileName();
    return true;
}
