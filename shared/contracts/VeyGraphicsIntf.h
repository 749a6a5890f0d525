#pragma once

// The picture tools of the picture library: thumbnails, prepared and
// converted pictures, and text laid out as a picture.

#include "Interfaces.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// Formats of a thumbnail written back into the stream.
inline constexpr uint8_t kVeyPictureFormatJpeg = 1;
inline constexpr uint8_t kVeyPictureFormatPng = 2;

// Any thread: pictures are worked on in memory (QImage); no events. ConvertImageFile raises
// EInvalidGraphic for a picture it cannot read or write; the other operations answer false, an
// empty stream or an empty name.
struct IVeyGraphics : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{8D3C1E52-6A0F-4B7D-9E21-5C4A7F0B3D96}");

    // Replaces the picture by one of Width by Height (aspect kept inside the
    // box, transparent margin); an unreadable picture leaves Stream empty.
    virtual void MakeThumbnail(int32_t Width, int32_t Height, int32_t Options, uint8_t Format,
                               QByteArray& Stream) = 0;
    // The same as a PNG thumbnail.
    virtual void MakeThumbnailStream(int32_t Width, int32_t Height, int32_t Options,
                                     QByteArray& Stream) = 0;
    // Rewrites the picture as PNG in place; empty when it cannot be read.
    virtual void PreparePicture(QByteArray& Stream) = 0;
    // The size of the picture in the file, read from its header; false (and
    // both 0) when it is no picture.
    virtual bool GetPictureSize(const QString& File, int32_t& Height, int32_t& Width) = 0;
    // Whether the file holds a readable picture, judged by its content; a
    // file whose extension names another format is renamed to the right one
    // and File follows it.
    virtual bool CheckPicture(QString& File) = 0;
    // Whether the picture in the file can be read, judged by its content.
    [[nodiscard]] virtual bool CanLoadPicture(const QString& File) = 0;
    // The lower-case name of the picture's format (gif, jpeg, jpg, jpe, png,
    // bmp, ico, emf, wmf); empty when the file holds none of them. Content
    // decides; the extension only names the variant of the same format.
    [[nodiscard]] virtual QString GetFormatName(const QString& File) = 0;
    // The same for a picture held as bytes (jpeg for any JPEG).
    [[nodiscard]] virtual QString GetStreamFormatName(const QByteArray& Stream) = 0;
    // A displayable copy of the picture in File (metafiles included): a new
    // PNG file in the temporary folder, which the caller removes. Raises
    // when File holds no picture that can be read.
    [[nodiscard]] virtual QString ConvertImageFile(const QString& File) = 0;
    // Lays Text out as a picture: Header above, the text in FontName at
    // FontSize pixels, the Content picture, Footer below; a picture that
    // cannot be read is left out. Output receives the picture and Format
    // what it holds (kVeyPictureFormatJpeg or kVeyPictureFormatPng).
    virtual void RenderTextImage(const QString& Text, const QString& FontName, uint8_t& Format,
                                 QByteArray& Output, const QByteArray& Header,
                                 const QByteArray& Footer, const QByteArray& Content,
                                 int32_t FontSize) = 0;
    // The picture's format as a short extension ("jpg", "png", "gif",
    // "bmp", "ico", "emf", "wmf"); empty when the bytes hold none.
    [[nodiscard]] virtual QString GetImageFormat(const QByteArray& Stream) = 0;
    // Replaces the picture by a JPEG of at most 100 by 100 pixels (aspect
    // kept); false, the stream unchanged, when it cannot be read.
    virtual bool ResizeToThumbnail(QByteArray& Stream) = 0;
    // Whether the file is a usable picture; as CheckPicture, File may move.
    virtual bool CheckPictureFile(QString& File) = 0;

protected:
    ~IVeyGraphics() = default;
};
