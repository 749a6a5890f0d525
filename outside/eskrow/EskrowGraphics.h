/*
 * Declares the picture service that the library hands out as IVeyGraphics, and the exception it
 * throws. It holds no fields, so one object can serve unrelated calls.
 */
#pragma once

#include "Exception.h"
#include "VeyGraphicsIntf.h"

// A file handed in as a picture holds none that can be read.
TARNWICK_DECLARE_EXCEPTION(EInvalidGraphic, Exception);

class TVeyGraphics : public TInterfacedObjectOf<IVeyGraphics> {
public:
    // Stream is input and output at once, and is emptied on failure.
    void MakeThumbnail(int32_t Width, int32_t Height, int32_t Options, uint8_t Format,
                       QByteArray& Stream) override;
    void MakeThumbnailStream(int32_t Width, int32_t Height, int32_t Options,
                             QByteArray& Stream) override;
    void PreparePicture(QByteArray& Stream) override;
    bool GetPictureSize(const QString& File, int32_t& Height, int32_t& Width) override;
    // May rename the file and change File to match.
    bool CheckPicture(QString& File) override;
    bool CanLoadPicture(const QString& File) override;
    QString GetFormatName(const QString& File) override;
    QString GetStreamFormatName(const QByteArray& Stream) override;
    // Returns a temporary PNG that the caller must delete, or throws EInvalidGraphic.
    QString ConvertImageFile(const QString& File) override;
    void RenderTextImage(const QString& Text, const QString& FontName, uint8_t& Format,
                         QByteArray& Output, const QByteArray& Header, const QByteArray& Footer,
                         const QByteArray& Content, int32_t FontSize) override;
    QString GetImageFormat(const QByteArray& Stream) override;
    // On false, Stream still holds the original bytes.
    bool ResizeToThumbnail(QByteArray& Stream) override;
    bool CheckPictureFile(QString& File) override;
};

// The graphics object the library's root hands out.
[[nodiscard]] IPtr<IVeyGraphics> NewVeyGraphics();
