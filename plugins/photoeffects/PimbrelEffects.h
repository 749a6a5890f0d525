#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// The picture effects: drawing on QImage, and the drivers that read the
// host's file, draw, and write the result into the plug-in's folder. The
// drivers raise Exception when a file cannot be read or written.

struct TPimbrelPicture {
    QString FileName;
    int Width = 0;
    int Height = 0;
};

enum class TBorderKind {
    None,
    PhotoFrame,
    InstantPhoto,
    Reflection,
    Shadow,
    RoundCorners,
    Border1px,
    Border3px
};

// Drawing, on a picture of any format; results are opaque except where said.
[[nodiscard]] QImage DrawBorder(TBorderKind kind, const QImage& picture);
// The layer with a blurred shadow of its alpha under it, on a canvas grown
// by the returned margin on every side; the layer sits at (margin, margin).
[[nodiscard]] QImage SoftShadow(const QImage& layer, double radius, int offset, QColor colour,
                                QColor background, int* margin);
[[nodiscard]] QImage FlattenOnWhite(const QImage& picture);
[[nodiscard]] QImage LoadPicture(const QString& fileName);
// Saves into the plug-in's folder under the digest name: PNG with alpha,
// else JPEG at quality 90 on white. Returns the path.
QString SavePicture(const QImage& picture, bool png, const struct TBorderMemory* memory = nullptr);

// The drivers. resample: draw at the shown size rather than the file's.
[[nodiscard]] TPimbrelPicture ApplyBorder(TBorderKind kind, const TPimbrelPicture& input,
                                          bool resample);
[[nodiscard]] TPimbrelPicture ApplyGrayScale(const TPimbrelPicture& input);
[[nodiscard]] TPimbrelPicture ApplyNegative(const TPimbrelPicture& input);
[[nodiscard]] TPimbrelPicture ApplyRotation(const TPimbrelPicture& input, bool clockwise);
