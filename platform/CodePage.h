#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Windows code pages on Qt's converters. "The system code page" is one
// process-wide setting (default 936, GBK); TARNWICK_CODEPAGE overrides the
// default at start.
[[nodiscard]] int SystemCodePage();
void SetSystemCodePage(int codePage);

// The converter name for a Windows code page, empty when none is known.
[[nodiscard]] QByteArray CodePageName(int codePage);
// Whether text can be converted to and from this code page here (0 = system).
[[nodiscard]] bool CodePageAvailable(int codePage);

// Unmappable characters become '?'. Code page 0 means the system code page;
// an unavailable code page falls back to the system code page.
[[nodiscard]] QByteArray EncodeToCodePage(const QString& text, int codePage = 0);
[[nodiscard]] QString DecodeFromCodePage(const QByteArray& bytes, int codePage = 0);

// Text that starts with a UTF-8, UTF-16LE or UTF-16BE byte-order mark, decoded
// without the mark; nothing when the bytes carry no mark.
[[nodiscard]] std::optional<QString> DecodeByByteOrderMark(const QByteArray& bytes);

// Text whose encoding nobody declared (a file, a fetched page): a byte-order
// mark, then UTF-8 when the bytes are valid UTF-8, then the system code page.
// Bytes that are none of these come back as U+FFFD, from whichever of UTF-8
// and the code page left fewer of them (UTF-8 on a tie); replaced tells whether any were.
[[nodiscard]] QString DecodeUndeclaredText(const QByteArray& bytes, bool* replaced = nullptr);
