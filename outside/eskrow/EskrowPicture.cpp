// Picture conversion for windows that show pictures of any format the image
// reader knows: the picture is written as PNG to a new temporary file.
#include "EskrowLog.h"
#include "Export.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <QTemporaryFile>

namespace {

bool Convert(QString* fileName) {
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

}  // namespace

// On success fileName holds the converted file (the caller removes it);
// otherwise it is left as it was and false is returned.
TARNWICK_EXPORT bool ConvertPicture(QString* fileName) {
    if (!fileName)
        return false;
    try {
        return Convert(fileName);
    } catch (const std::exception& e) {
        qCWarning(lcEskrow, "ConvertPicture failed: %s", e.what());
    } catch (...) {
        qCWarning(lcEskrow, "ConvertPicture failed with an unknown exception");
    }
    return false;
}
