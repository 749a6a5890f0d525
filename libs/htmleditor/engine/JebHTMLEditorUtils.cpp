/*
 * Converts between the forms that the page, the toolbar values and the clipboard use for sizes,
 * colours, lengths and addresses. The functions keep no state and report unreadable input through
 * a fixed value such as -1, 0, 1 or an empty string, so callers must know which one applies. The
 * two address functions return an empty string for "no change", which is what the editor's address
 * rewriting expects from them.
 */
#include "JebHTMLEditorUtils.h"

#include "JebClipboardUtilsHTML.h"
#include "JebLibUtils.h"

#include <QRegularExpression>
#include <array>

namespace {

constexpr TJebHTMLColorNameValue kColorNames[] = {
#include "JebHTMLColorNames.inc"
};

// Index i holds the points of HTML size i + 1, so both size conversions read this one table.
constexpr std::array<int, 7> kPoints = {8, 10, 12, 14, 18, 24, 36};
constexpr int32_t kNoColor = 0x1FFFFFFF;

// The swap is its own inverse, so it serves both directions: 0x112233 becomes 0x332211 and back.
// Bits above the lowest 24 are dropped.
int SwapRedBlue(uint32_t value) {
    return static_cast<int32_t>(((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF));
}

}  // namespace

std::span<const TJebHTMLColorNameValue> HTMLColorNameTable() {
    return kColorNames;
}

// Size 3 gives kPoints[2], which is 12. Zero and values above 7 are returned unchanged, and
// negative ones give -1.
int FontSizeToPoints(int size) {
    if (size < 0)
        return -1;
    if (size == 0 || size > 7)
        return size;
    return kPoints[size - 1];
}

// Values up to 7 are returned unchanged, as if they were already HTML sizes. From 8 on only an
// exact table entry counts: 12 gives 3, but 13 gives -1.
int PointsToFontSize(int points) {
    if (points <= 7)
        return points;
    for (size_t i = 0; i < kPoints.size(); ++i)
        if (kPoints[i] == points)
            return static_cast<int>(i) + 1;
    return -1;
}

// Red is 0x0000FF as a Windows value and becomes "#FF0000". The padding to six digits keeps
// leading zeros, so 0xFF0000 becomes "#0000FF".
QString ColorToHTMLColor(int32_t color) {
    const auto rgb = static_cast<uint32_t>(SwapRedBlue(static_cast<uint32_t>(color))) & 0xFFFFFF;
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
}

QString ExecColorText(int32_t color) {
    return color == kNoColor ? QStringLiteral("transparent") : ColorToHTMLColor(color);
}

QString ColorNameToHex(const QString& name) {
    for (const TJebHTMLColorNameValue& row : kColorNames)
        if (name == QLatin1StringView(row.Name))
            return QString::fromLatin1(row.Value);
    return {};
}

int32_t ParseHTMLColor(const QString& text) {
    QString value = text.toLower();
    if (value.startsWith(u'#')) {
        value.remove(0, 1);
    } else {
        // Without "#" the text is tried as a colour name first and falls through to bare hex
        // digits when no name matches. "red" becomes FF0000 and then the Windows value 0x0000FF.
        const QString hex = ColorNameToHex(value);
        if (!hex.isEmpty())
            value = hex;
    }
    bool ok = false;
    const uint rgb = value.toUInt(&ok, 16);
    // Black is 0 as well, so the result alone does not tell unreadable text from black.
    if (!ok)
        return 0;
    return SwapRedBlue(rgb);
}

// Units are removed, not converted: "12px" gives 12 and "9pt" gives 9. Text such as "auto" gives
// 1.
int ParseCSSLength(const QString& text) {
    QString value = text;
    const auto dropFirst = [&value](QLatin1StringView unit) {
        const auto at = value.indexOf(unit, 0, Qt::CaseInsensitive);
        if (at >= 0)
            value.remove(at, unit.size());
    };
    dropFirst(QLatin1StringView("px"));
    dropFirst(QLatin1StringView("pt"));
    // This test comes before the trimming, so "px" alone gives 0 while a single space counts as
    // unreadable and gives 1.
    if (value.isEmpty())
        return 0;
    bool ok = false;
    const int result = value.trimmed().toInt(&ok);
    return ok ? result : 1;
}

// Integer division rounds down: "75%" becomes "37%". "1%" stays as it is because half of it would
// be 0%, and widths without a percent sign are returned unchanged.
QString HalvePercentWidth(const QString& width) {
    if (!width.endsWith(u'%'))
        return width;
    bool ok = false;
    const int value = width.first(width.size() - 1).toInt(&ok);
    if (!ok || value / 2 == 0)
        return width;
    return QStringLiteral("%1%").arg(value / 2);
}

// The value goes through its text, so the string " 12 " gives 12 but the number 2.5 gives 0.
int VariantToInt(const QVariant& value) {
    bool ok = false;
    const int result = value.toString().trimmed().toInt(&ok);
    return ok ? result : 0;
}

QString VariantToText(const QVariant& value) {
    switch (value.metaType().id()) {
        case QMetaType::QString:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::QDate:
        case QMetaType::QDateTime:
        case QMetaType::Bool:
            return value.toString();
        default:
            return {};
    }
}

TJebClipboardHTML ParseClipboardHTML(const QString& text) {
    // The offsets in a clipboard HTML header count UTF-8 bytes, so the text is turned back into
    // bytes before it is split.
    const TJebClipboardHTMLParts parts = SplitClipboardHTML(text.toUtf8());
    return {parts.SourceURL, parts.Found ? QString::fromUtf8(parts.Fragment) : QString()};
}

QString RemoveVMLBlocks(const QString& fragment) {
    static const QString open = QStringLiteral("<!--[if gte vml 1]>");
    static const QString close = QStringLiteral("<![endif]-->");
    QString result = fragment;
    for (;;) {
        const auto from = result.indexOf(open, 0, Qt::CaseInsensitive);
        if (from < 0)
            break;
        const auto to = result.indexOf(close, from + open.size(), Qt::CaseInsensitive);
        // A block with no end marker stays in place with all that follows it; removing up to the
        // end would lose the rest of the fragment.
        if (to < 0)
            break;
        result.remove(from, to + close.size() - from);
    }
    // Only the markers around the fallback go, so the fallback markup between them stays.
    result.remove(QStringLiteral("<![if !vml]>"));
    result.remove(QStringLiteral("<![endif]>"));
    return result;
}

QString RebaseURL(const QString& address, const QString& clipboardHTML, const QString& sourceURL) {
    static const QString prefix = QStringLiteral("file:///");
    if (sourceURL.isEmpty() || !address.contains(prefix))
        return {};
    QString rest = address;
    rest.remove(rest.indexOf(prefix), prefix.size());
    const auto colon = rest.indexOf(u':');
    if (colon < 0)
        return {};
    const QString path = rest.mid(colon + 1);
    // The path must occur in the clipboard's own HTML. This leaves alone file addresses that did
    // not come from this paste.
    if (path.isEmpty() || !clipboardHTML.contains(path))
        return {};
    QString host;
    QString sourcePath;
    int port = 0;
    bool ssl = false;
    if (!TJebLibUtils::ParseHostURL(sourceURL, host, sourcePath, port, ssl) || host.isEmpty())
        return {};
    return (ssl ? QStringLiteral("https://") : QStringLiteral("http://")) + host + path;
}

QString StripUscMarker(const QString& address) {
    static const QString marker = QStringLiteral("!x-usc:");
    const auto at = address.indexOf(marker);
    if (at < 0)
        return {};
    return address.mid(at + marker.size());
}
