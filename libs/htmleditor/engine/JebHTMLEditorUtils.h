#pragma once

// Plain conversions of the editing engine: font sizes, colours, lengths, and
// the clipboard HTML and link rules that need no document.

#include <QString>
#include <QVariant>
#include <cstdint>
#include <span>

struct TJebHTMLColorNameValue {
    const char* Name = "";   // lower case
    const char* Value = "";  // RRGGBB, upper case, no "#"
};

// The colour keywords of CSS Color Module Level 3 in its alphabetical order.
[[nodiscard]] std::span<const TJebHTMLColorNameValue> HTMLColorNameTable();

// HTML sizes 1..7 and points 8, 10, 12, 14, 18, 24, 36.
[[nodiscard]] int FontSizeToPoints(int size);
[[nodiscard]] int PointsToFontSize(int points);
// A Windows colour value (blue, green, red) as "#RRGGBB"; the no-colour value
// 0x1FFFFFFF as "transparent" where a command is sent (ExecColorText).
[[nodiscard]] QString ColorToHTMLColor(int32_t color);
[[nodiscard]] QString ExecColorText(int32_t color);
// "#RRGGBB" or a colour name to a Windows colour value; 0 when unreadable.
[[nodiscard]] int32_t ParseHTMLColor(const QString& text);
[[nodiscard]] QString ColorNameToHex(const QString& name);
// "12px" or "9pt" to 12 or 9; empty gives 0, unreadable 1.
[[nodiscard]] int ParseCSSLength(const QString& text);
[[nodiscard]] QString HalvePercentWidth(const QString& width);
[[nodiscard]] int VariantToInt(const QVariant& value);
[[nodiscard]] QString VariantToText(const QVariant& value);

// A clipboard's HTML as the system library reads it: the fragment by the
// block's offsets when sane, else between the markers; empty when neither.
struct TJebClipboardHTML {
    QString SourceURL;
    QString Fragment;
};
[[nodiscard]] TJebClipboardHTML ParseClipboardHTML(const QString& text);
// Word's conditional VML blocks and the markers around their fallback.
[[nodiscard]] QString RemoveVMLBlocks(const QString& fragment);
// A "file:///C:/path" that a copying program wrote for an address of the
// source page, back on the source host; empty when it needs no change.
[[nodiscard]] QString RebaseURL(const QString& address, const QString& clipboardHTML,
                                const QString& sourceURL);
// The address after the "!x-usc:" marker; empty when it has none.
[[nodiscard]] QString StripUscMarker(const QString& address);
