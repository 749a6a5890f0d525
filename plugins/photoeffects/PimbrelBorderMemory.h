#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// What a border result remembers of the picture it was drawn on, kept in
// the EXIF user comment as "From=...", "Width=...", "Height=..." lines.
struct TBorderMemory {
    QString From;
    int Width = 0;
    int Height = 0;
};

[[nodiscard]] QString FormatBorderMemory(const TBorderMemory& memory);
// Nothing when the text has no "From" line.
[[nodiscard]] std::optional<TBorderMemory> ParseBorderMemory(const QString& text);

// Reads the file's metadata only; nothing when it has no memory or cannot
// be read. Never raises.
[[nodiscard]] std::optional<TBorderMemory> ReadBorderMemory(const QString& file);
// The JPEG data with the memory in its EXIF user comment. Raises Exception.
[[nodiscard]] QByteArray WithBorderMemory(const QByteArray& jpeg, const TBorderMemory& memory);
