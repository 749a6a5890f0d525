// A picture as it arrives from a file, a download or a web album: the first
// byte picks the reader (the photo view's read and write back with its EXIF
// block, a thumbnail, the prepared picture, a Windows metafile, the format
// sniffers); the rest is the file.
#include "EskrowGraphics.h"
#include "EskrowMetafile.h"
#include "EskrowPhotoEditor.h"
#include "FuzzInput.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QLoggingCategory>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Metafiles with text are drawn with the application's fonts.
    static QGuiApplication app(*argc, *argv);
    // A header may name any size; the readers' own limit is the one under test.
    QImageReader::setAllocationLimit(256);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    QByteArray bytes = FuzzBytes(data + 1, size - 1);
    switch (data[0] % 5) {
        case 0: {
            const TEskrowPicture picture = ReadEskrowPicture(bytes);
            if (!picture.Image.isNull() && picture.Image.width() * picture.Image.height() < 1 << 20)
                (void)EncodeEskrowPicture(picture);
            break;
        }
        case 1: {
            try {
                NewVeyGraphics()->MakeThumbnailStream(48, 48, data[0] >> 3, bytes);
            } catch (const EInvalidGraphic&) {
            }
            break;
        }
        case 2: {
            NewVeyGraphics()->PreparePicture(bytes);
            break;
        }
        case 3:
            if (!EskrowMetafileFormat(bytes).isEmpty())
                (void)EskrowMetafileImage(bytes, QSize(64, 64));
            break;
        default: {
            const IPtr<IVeyGraphics> graphics = NewVeyGraphics();
            (void)graphics->GetImageFormat(bytes);
            (void)graphics->GetStreamFormatName(bytes);
            break;
        }
    }
    return 0;
}
