/*
 * Searches, replaces, encodes and decodes text and moves it between strings and byte streams, in
 * static functions that share no state. Encoding indexes are translated by TJebLibUtils unless a
 * function handles them itself. QString searches from 0, so found positions are returned plus one,
 * which leaves 0 free for a miss.
 */
#include "JebLibUtilsHTML.h"

#include "CodePage.h"
#include "JebLibUtils.h"

#include <QIODevice>

namespace {

QString UpperInSystemCodePage(const QString& text) {
    return DecodeFromCodePage(EncodeToCodePage(text).toUpper());
}

}  // namespace

QString TJebLibUtilsHTML::ReplaceCount(const QString& text, const QString& pattern,
                                       const QString& replacement, int flags, int& count) {
    count = 0;
    if (pattern.isEmpty())
        return text;
    const bool ignoreCase = (flags & IgnoreCase) != 0;
    // Upper-casing through the code page keeps the positions only when the
    // lengths stay; otherwise Qt's case folding decides.
    QString hay = text;
    QString needle = pattern;
    if (ignoreCase) {
        const QString h = UpperInSystemCodePage(text);
        const QString n = UpperInSystemCodePage(pattern);
        // Matches are found in hay but cut out of text, so positions must agree in both; if either
        // upper-cased form changed length, the untouched strings are searched instead.
        if (h.size() == text.size() && n.size() == pattern.size()) {
            hay = h;
            needle = n;
        }
    }
    const Qt::CaseSensitivity cs = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString result;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = hay.indexOf(needle, from, cs);
        if (at < 0)
            break;
        // Copied from text, not hay, so the parts between matches keep their letter case. The
        // search resumes behind the match in the source, so inserted text is not searched again:
        // "a" replaced by "aa" in "aba" gives "aabaa" and count 2.
        result += QStringView(text).mid(from, at - from);
        result += replacement;
        from = at + needle.size();
        ++count;
        if ((flags & ReplaceAll) == 0)
            break;
    }
    result += QStringView(text).mid(from);
    return result;
}

QString TJebLibUtilsHTML::StreamToText(QIODevice& stream, int index) {
    if (!stream.isOpen() && !stream.open(QIODevice::ReadOnly))
        return {};
    stream.seek(0);
    const QByteArray bytes = stream.readAll();
    if (index == 0) {
        if (bytes.size() > 3 && bytes.startsWith("\xEF\xBB\xBF"))
            return QString::fromUtf8(bytes.mid(3));
        // Two bytes make one UTF-16 unit, so halving the size leaves out an odd last byte: 5 bytes
        // give 2 units.
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                  bytes.size() / 2);
    }
    return DecodeFromCodePage(bytes, TJebLibUtils::EncodingToTextEncoding(index));
}

void TJebLibUtilsHTML::TextToStream(const QString& text, QIODevice& stream, int index) {
    if (!stream.isOpen() && !stream.open(QIODevice::ReadWrite))
        return;
    QByteArray bytes;
    if (index == 0 || index == 1)
        bytes = QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    else
        bytes = EncodeToCodePage(text, TJebLibUtils::EncodingToTextEncoding(index));
    stream.write(bytes);
    stream.seek(0);
}

int TJebLibUtilsHTML::PosNth(const QString& sub, const QString& text, int n) {
    if (sub.isEmpty() || n < 1)
        return 0;
    qsizetype from = 0;
    qsizetype at = -1;
    for (int i = 0; i < n; ++i) {
        at = text.indexOf(sub, from);
        if (at < 0)
            return 0;
        // Matches do not overlap: the second "aa" in "aaaa" is found at 2 and returned as 3.
        from = at + sub.size();
    }
    return static_cast<int>(at + 1);
}

int TJebLibUtilsHTML::WidePos(const QString& sub, const QString& text) {
    return static_cast<int>(text.indexOf(sub) + 1);
}

QString TJebLibUtilsHTML::URLEncodeKeepDelimiters(const QString& url) {
    // A percent sign is taken to mean the address is encoded already; a second pass would turn %20
    // into %2520.
    if (url.contains(QLatin1Char('%')))
        return url;
    static const QByteArray keep = "@!$'()*-._";
    QString out;
    for (const char c : url.toUtf8()) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
            keep.contains(c))
            out += QLatin1Char(c);
        else if (b == ' ')
            out += QLatin1Char('+');
        else
            out += QStringLiteral("%%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    }
    // The input had no percent sign, so these escapes all stem from the loop, and the patterns
    // rely on its upper-case digits. "a b/ü?" becomes "a+b/%C3%BC?".
    out.replace(QLatin1String("%3A"), QLatin1String(":"));
    out.replace(QLatin1String("%2F"), QLatin1String("/"));
    out.replace(QLatin1String("%3F"), QLatin1String("?"));
    out.replace(QLatin1String("%3D"), QLatin1String("="));
    out.replace(QLatin1String("%26"), QLatin1String("&"));
    return out;
}

QString TJebLibUtilsHTML::URLDecodeAnsi(const QString& text) {
    // Text without escapes is kept as it is, even where the code page cannot
    // hold it.
    if (!text.contains(QLatin1Char('%')) && !text.contains(QLatin1Char('+')))
        return text;
    return TJebLibUtils::URLDecode(text, false);
}
