#pragma once

// Text and stream utilities that only the HTML editor library uses.
// Positions are 1-based; 0 means "not found".

#include <QString>

class QIODevice;

class TJebLibUtilsHTML {
public:
    TJebLibUtilsHTML() = delete;

    // Flags: bit 1 every occurrence (else the first), bit 2 letter case ignored.
    static constexpr int ReplaceAll = 1;
    static constexpr int IgnoreCase = 2;
    [[nodiscard]] static QString ReplaceCount(const QString& text, const QString& pattern,
                                              const QString& replacement, int flags, int& count);
    // Index 0: UTF-8 when the stream starts with its byte-order mark, else
    // UTF-16LE; other indexes by the shared encoding table.
    [[nodiscard]] static QString StreamToText(QIODevice& stream, int index);
    // Without a byte-order mark; the stream is left at position 0.
    static void TextToStream(const QString& text, QIODevice& stream, int index);
    [[nodiscard]] static int PosNth(const QString& sub, const QString& text, int n);
    [[nodiscard]] static int WidePos(const QString& sub, const QString& text);
    [[nodiscard]] static QString URLEncodeKeepDelimiters(const QString& url);
    // "%XX" and "+" decoded over the system code page; a malformed sequence
    // gives the input back.
    [[nodiscard]] static QString URLDecodeAnsi(const QString& text);
};
