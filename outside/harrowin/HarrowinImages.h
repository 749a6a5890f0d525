#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

class QImage;

// The library's pictures, drawn on request. Empty results mean "no such
// picture". The drawing needs a running QGuiApplication (fonts).
namespace HarrowinImages {

// A picture as PNG bytes; empty for a null picture.
[[nodiscard]] QByteArray Png(const QImage& image);
[[nodiscard]] QImage SplashImage();
[[nodiscard]] QByteArray SplashPng();
[[nodiscard]] QByteArray AboutLeftPng();
[[nodiscard]] QByteArray AboutRightPng();
[[nodiscard]] QByteArray ResourcePng(int32_t number);
// The file name a numbered picture is saved under.
[[nodiscard]] QString ResourceFileName(int32_t number);
[[nodiscard]] QString ResourceText(int32_t number);
[[nodiscard]] QByteArray ProgressGif();
[[nodiscard]] QByteArray BusyGif();
[[nodiscard]] QByteArray IntroTagPng();
[[nodiscard]] QByteArray AccountPicturePng(int32_t kind);
[[nodiscard]] QByteArray CalendarBackgroundPng();

}  // namespace HarrowinImages
