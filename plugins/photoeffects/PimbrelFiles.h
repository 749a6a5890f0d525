#pragma once

#include <QByteArray>
#include <QString>

class QImage;

// Where the plug-in puts its icons and results, and the texts it hands to
// the host. UI thread only.

// The plug-in's own folder inside the system temporary folder, created on
// demand: owned by the user, closed to everyone else and not a link. Raises
// Exception when no such folder can be had.
[[nodiscard]] QString PimbrelFolder();
// Whether file lies directly in the plug-in's folder, links resolved.
[[nodiscard]] bool IsInPimbrelFolder(const QString& file);
// Writes data under name into the plug-in's folder through a temporary file
// and a rename, so a reader never sees half a file; returns the full path.
// Raises Exception on failure.
QString WritePimbrelFile(const QString& name, const QByteArray& data);

// A zero-terminated copy of text that stays valid until the library is
// unloaded; equal texts share one copy.
[[nodiscard]] const char16_t* KeepText(const QString& text);

// The hexadecimal MD5 digest of the picture's pixel rows, last row first.
[[nodiscard]] QString PixelDigest(const QImage& image);
