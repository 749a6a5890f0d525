#include "JebLibUtils.h"

#include "CodePage.h"

#include <QFile>
#include <QIODevice>
#include <QStringDecoder>
#include <algorithm>
#include <optional>

// Text, URL, encoding and HTML helpers of TJebLibUtils.

namespace {

Qt::CaseSensitivity Sensitivity(bool ignoreCase) {
    return ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

// Index of the first occurrence at or after from, -1 when none. Searching
// without lower-cased copies keeps a page walk linear.
qsizetype Find(const QString& text, const QString& sub, qsizetype from, bool ignoreCase) {
    return text.indexOf(sub, from, Sensitivity(ignoreCase));
}

// The text from position from on, sharing text's buffer: walking a page
// with GetBetweenAndRest then copies nothing, whichever variables it uses.
QString SharedTail(const QString& text, qsizetype from) {
    QString::DataPointer tail = text.data_ptr();  // takes a reference
    if (!tail.isMutable())
        return text.mid(from);  // static or raw data
    tail.setBegin(tail.data() + from);
    tail.size -= from;
    return QString(std::move(tail));
}

constexpr char kHexLower[] = "0123456789abcdef";

bool IsUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

bool IsFormKept(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    return QByteArrayView("!$'()*-.@_").contains(c);
}

void AppendPercent(QString& out, unsigned char byte) {
    out += QLatin1Char('%');
    out += QLatin1Char(kHexLower[byte >> 4]);
    out += QLatin1Char(kHexLower[byte & 0x0F]);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// nullopt when a "%" is not followed by two hexadecimal digits.
std::optional<QByteArray> PercentDecodeBytes(const QByteArray& bytes) {
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '+') {
            out += ' ';
            continue;
        }
        if (c != '%') {
            out += c;
            continue;
        }
        if (i + 1 < bytes.size() && bytes[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        if (i + 2 >= bytes.size())
            return std::nullopt;
        const int hi = HexDigit(bytes[i + 1]);
        const int lo = HexDigit(bytes[i + 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out += char(hi * 16 + lo);
        i += 2;
    }
    return out;
}

std::optional<QString> StrictUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return 0;  // well-formed input is expected; anything else counts as zero bits
}

bool EnsureOpen(QIODevice& stream, QIODevice::OpenMode mode) {
    return stream.isOpen() || stream.open(mode);
}

void AppendCodePoint(QString& out, char32_t code) {
    if (code <= 0xFFFF) {
        out += QChar(char16_t(code));
        return;
    }
    out += QChar::highSurrogate(code);
    out += QChar::lowSurrogate(code);
}

bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool IsAsciiHex(QChar c) {
    return IsAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Digits of a character reference: decimal, or "x" and hexadecimal.
std::optional<char32_t> ReferenceCode(QStringView digits) {
    const bool hex = digits.startsWith(u'x', Qt::CaseInsensitive);
    const QStringView number = hex ? digits.mid(1) : digits;
    if (number.isEmpty() ||
        !std::all_of(number.begin(), number.end(), hex ? IsAsciiHex : IsAsciiDigit))
        return std::nullopt;
    bool ok = false;
    const qulonglong value = number.toULongLong(&ok, hex ? 16 : 10);
    if (!ok || value > 0x10FFFF)
        return std::nullopt;
    return char32_t(value);
}

// "&#n;" and the four named entities; nullopt for anything else after "&"
// or a reference that does not end.
std::optional<QString> StrictHTMLDecode(const QString& text) {
    static const struct {
        QLatin1StringView name;
        QChar ch;
    } kNamed[] = {{QLatin1StringView("amp;"), u'&'},
                  {QLatin1StringView("lt;"), u'<'},
                  {QLatin1StringView("gt;"), u'>'},
                  {QLatin1StringView("quot;"), u'"'}};
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            out += text[i];
            continue;
        }
        const QStringView rest = QStringView(text).mid(i + 1);
        if (rest.startsWith(u'#')) {
            const qsizetype semi = rest.indexOf(u';');
            if (semi < 0)
                return std::nullopt;
            const auto code = ReferenceCode(rest.mid(1, semi - 1));
            if (!code || rest.mid(1, semi - 1).startsWith(u'x', Qt::CaseInsensitive))
                return std::nullopt;
            AppendCodePoint(out, *code);
            i += semi + 1;
            continue;
        }
        bool matched = false;
        for (const auto& entity : kNamed) {
            if (rest.startsWith(entity.name)) {
                out += entity.ch;
                i += entity.name.size();
                matched = true;
                break;
            }
        }
        if (!matched)
            return std::nullopt;
    }
    return out;
}

// Numeric references only; a reference that is not a number is kept as it is.
QString CharReferenceDecode(const QString& text) {
    static constexpr int kLengths[] = {5, 4, 3, 2, 1, 6};
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != u'&' || i + 1 >= text.size() || text[i + 1] != u'#') {
            out += text[i++];
            continue;
        }
        const qsizetype digitsAt = i + 2;
        int taken = 0;
        for (int length : kLengths) {
            if (digitsAt + length < text.size() && text[digitsAt + length] == u';') {
                taken = length;
                break;
            }
        }
        if (taken == 0) {
            out += text[i++];
            continue;
        }
        const QStringView digits = QStringView(text).mid(digitsAt, taken);
        if (const auto code = ReferenceCode(digits))
            AppendCodePoint(out, *code);
        else
            out += QStringView(text).mid(i, taken + 3);
        i = digitsAt + taken + 1;
    }
    return out;
}

QString ReplaceSequence(QString text,
                        std::initializer_list<std::pair<const char*, const char*>> pairs) {
    for (const auto& [from, to] : pairs)
        text.replace(QLatin1StringView(from), QLatin1StringView(to));
    return text;
}

QString FormatHex(const QString& format, const QString& hex) {
    QString out;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == u'%' && i + 1 < format.size()) {
            if (format[i + 1] == u's') {
                out += hex;
                ++i;
                continue;
            }
            if (format[i + 1] == u'%') {
                out += u'%';
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

bool ContainsUtf8Charset(const QString& lowered) {
    return lowered.contains(QLatin1StringView("charset=utf-8")) ||
           lowered.contains(QLatin1StringView("charset=\"utf-8")) ||
           lowered.contains(QLatin1StringView("charset='utf-8"));
}

}  // namespace

// --- Search and extraction

int TJebLibUtils::PosText(const QString& sub, const QString& text, bool ignoreCase) {
    if (sub.isEmpty())
        return 0;
    return int(Find(text, sub, 0, ignoreCase) + 1);
}

int TJebLibUtils::PosRaw(const QString& sub, const QByteArray& bytes, bool ignoreCase) {
    return PosText(sub, RawToString(bytes), ignoreCase);
}

QString TJebLibUtils::TextAfter(const QString& text, const QString& marker, bool ignoreCase) {
    if (marker.isEmpty())
        return text;
    const qsizetype at = Find(text, marker, 0, ignoreCase);
    return at < 0 ? text : text.mid(at + marker.size());
}

QString TJebLibUtils::GetBetween(const QString& text, const QString& startMarker,
                                 const QString& endMarker, bool ignoreCase) {
    qsizetype from = 0;
    if (!startMarker.isEmpty()) {
        const qsizetype at = Find(text, startMarker, 0, ignoreCase);
        if (at < 0)
            return {};
        from = at + startMarker.size();
    }
    if (endMarker.isEmpty())
        return text.mid(from);
    const qsizetype end = Find(text, endMarker, from, ignoreCase);
    return end < 0 ? QString() : text.mid(from, end - from);
}

QString TJebLibUtils::GetBetweenAndRest(const QString& text, const QString& startMarker,
                                        const QString& endMarker, QString& rest, bool ignoreCase) {
    qsizetype from = 0;
    if (!startMarker.isEmpty()) {
        const qsizetype at = Find(text, startMarker, 0, ignoreCase);
        if (at < 0) {
            if (&rest != &text)
                rest = text;
            return {};
        }
        from = at + startMarker.size();
    }
    QString result;
    qsizetype consumed = from;
    if (endMarker.isEmpty()) {
        result = text.mid(from);
        consumed = text.size();
    } else if (const qsizetype end = Find(text, endMarker, from, ignoreCase); end >= 0) {
        result = text.mid(from, end - from);
        consumed = end + 1;  // only the end marker's first character is used up
    }
    rest = SharedTail(text, consumed);
    return result;
}

QString TJebLibUtils::GetBetweenRaw(const QByteArray& bytes, const QString& startMarker,
                                    const QString& endMarker, bool ignoreCase) {
    return GetBetween(RawToStringByEncoding(bytes, 0), startMarker, endMarker, ignoreCase);
}

QString TJebLibUtils::GetBetweenRawAndRest(const QByteArray& bytes, const QString& startMarker,
                                           const QString& endMarker, QString& rest,
                                           bool ignoreCase) {
    const QString text = RawToStringByEncoding(bytes, 0);
    return GetBetweenAndRest(text, startMarker, endMarker, rest, ignoreCase);
}

QString TJebLibUtils::GetBetweenStream(QIODevice& stream, const QString& startMarker,
                                       const QString& endMarker, bool ignoreCase) {
    return GetBetweenRaw(StreamToRawString(stream), startMarker, endMarker, ignoreCase);
}

QString TJebLibUtils::GetBetweenLast(const QString& text, const QString& startMarker,
                                     const QString& endMarker, bool ignoreCase) {
    return ReverseText(GetBetween(ReverseText(text), ReverseText(endMarker),
                                  ReverseText(startMarker), ignoreCase));
}

QString TJebLibUtils::GetBetweenAfterStart(const QString& text, const QString& startMarker,
                                           const QString& endMarker, bool ignoreCase) {
    if (text.trimmed().isEmpty() || endMarker.isEmpty())
        return {};
    qsizetype offset = 0;
    if (!startMarker.isEmpty()) {
        const qsizetype at = Find(text, startMarker, 0, ignoreCase);
        if (at < 0)
            return {};
        offset = at + startMarker.size();
    }
    const qsizetype end = Find(text, endMarker, offset, ignoreCase);
    if (end <= offset)
        return {};
    return text.mid(offset, end - offset);
}

QString TJebLibUtils::RemoveBetween(const QString& text, const QString& startMarker,
                                    const QString& endMarker, bool ignoreCase) {
    qsizetype begin = 0;
    if (!startMarker.isEmpty()) {
        begin = Find(text, startMarker, 0, ignoreCase);
        if (begin < 0)
            return text;
    }
    if (endMarker.isEmpty())
        return text.left(begin);
    const qsizetype end = Find(text, endMarker, begin + startMarker.size(), ignoreCase);
    if (end < 0)
        return text;
    return text.left(begin) + text.mid(end + endMarker.size());
}

QString TJebLibUtils::ReverseText(const QString& text) {
    QString out = text;
    std::reverse(out.begin(), out.end());
    return out;
}

QString TJebLibUtils::WideReplace(const QString& text, const QString& pattern,
                                  const QString& replacement, int flags) {
    if (pattern.isEmpty())
        return text;
    const Qt::CaseSensitivity cs = Sensitivity(flags & JebReplaceIgnoreCase);
    QString out = text;
    if (flags & JebReplaceAll)
        return out.replace(pattern, replacement, cs);
    const qsizetype at = out.indexOf(pattern, 0, cs);
    if (at >= 0)
        out.replace(at, pattern.size(), replacement);
    return out;
}

// --- URLs and hosts

QString TJebLibUtils::GetSiteRoot(const QString& url) {
    QString rest = url.trimmed().toLower();
    rest.replace(u'\\', u'/');
    QString scheme = QStringLiteral("http://");
    // Only a leading scheme counts: one inside a query would wreck the host.
    if (rest.startsWith(QLatin1StringView("https://"))) {
        scheme = QStringLiteral("https://");
        rest.remove(0, 8);
    } else if (rest.startsWith(QLatin1StringView("http://"))) {
        rest.remove(0, 7);
    }
    const qsizetype slash = rest.indexOf(u'/');
    if (slash >= 0)
        rest.truncate(slash);
    return scheme + rest;
}

QString TJebLibUtils::GetFaviconURL(const QString& host, int port, bool ssl) {
    const QString scheme = ssl ? QStringLiteral("https") : QStringLiteral("http");
    if ((ssl && port == 443) || (!ssl && port == 80))
        return QStringLiteral("%1://%2/favicon.ico").arg(scheme, host);
    return QStringLiteral("%1://%2:%3/favicon.ico").arg(scheme, host).arg(port);
}

bool TJebLibUtils::ParseHostURL(const QString& url, QString& host, QString& path, int& port,
                                bool& ssl) {
    host.clear();
    path.clear();
    port = 0;
    ssl = false;
    QString rest = url.trimmed();
    if (rest.isEmpty())
        return false;
    rest.replace(u'\\', u'/');
    if (rest.startsWith(QLatin1StringView("https://"), Qt::CaseInsensitive)) {
        ssl = true;
        rest.remove(0, 8);
    } else if (rest.startsWith(QLatin1StringView("http://"), Qt::CaseInsensitive)) {
        rest.remove(0, 7);
    }
    const qsizetype slash = rest.indexOf(u'/');
    if (slash >= 0) {
        path = rest.mid(slash);
        rest.truncate(slash);
    }
    const qsizetype colon = rest.indexOf(u':');
    if (colon < 0) {
        host = rest;
        port = ssl ? 443 : 80;
        return true;
    }
    host = rest.left(colon);
    const QString digits = rest.mid(colon + 1);
    bool ok = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), IsAsciiDigit);
    const int value = ok ? digits.toInt(&ok) : 0;
    if (!ok)
        return false;
    port = value;
    return true;
}

QString TJebLibUtils::BuildHostURL(const QString& host, const QString& path, int port, bool ssl) {
    const QString scheme = ssl ? QStringLiteral("https") : QStringLiteral("http");
    if (port == (ssl ? 443 : 80))
        return QStringLiteral("%1://%2%3").arg(scheme, host, path);
    return QStringLiteral("%1://%2:%3%4").arg(scheme, host, QString::number(port), path);
}

// --- Percent and form encoding

QString TJebLibUtils::URLEncode(const QString& text, bool utf8) {
    const QByteArray bytes = utf8 ? text.toUtf8() : EncodeToCodePage(text);
    QString out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        if (IsUnreserved(c))
            out += QLatin1Char(c);
        else
            AppendPercent(out, static_cast<unsigned char>(c));
    }
    return out;
}

QString TJebLibUtils::URLEncodeSet(const QString& text, QByteArrayView keep, bool utf8) {
    const QByteArray bytes = utf8 ? text.toUtf8() : EncodeToCodePage(text);
    QString out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        if (keep.contains(c))
            out += QChar(static_cast<unsigned char>(c));
        else
            AppendPercent(out, static_cast<unsigned char>(c));
    }
    return out;
}

QString TJebLibUtils::FormURLEncode(const QString& text) {
    return FormURLEncodeRaw(EncodeToCodePage(text));
}

QString TJebLibUtils::FormURLEncodeRaw(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        if (IsFormKept(c))
            out += QLatin1Char(c);
        else if (c == ' ')
            out += u'+';
        else
            AppendPercent(out, static_cast<unsigned char>(c));
    }
    return out;
}

QByteArray TJebLibUtils::URLDecodeRaw(const QString& text) {
    const QByteArray bytes = EncodeToCodePage(text);
    return PercentDecodeBytes(bytes).value_or(bytes);
}

QString TJebLibUtils::URLDecode(const QString& text, bool utf8) {
    const auto decoded = PercentDecodeBytes(EncodeToCodePage(text));
    if (!decoded)
        return text;
    if (!utf8)
        return DecodeFromCodePage(*decoded);
    return StrictUtf8(*decoded).value_or(text);
}

QString TJebLibUtils::URLDecodeText(const QString& text, bool utf8) {
    const QByteArray bytes = URLDecodeRaw(text);
    return utf8 ? QString::fromUtf8(bytes) : DecodeFromCodePage(bytes);
}

// --- Base64

QString TJebLibUtils::Base64Encode(const QString& text) {
    const QByteArray bytes = EncodeToCodePage(text);
    QByteArray out((bytes.size() + 2) / 3 * 4, Qt::Uninitialized);
    const int written = Base64EncodeBytes(bytes.constData(), out.data(), int(bytes.size()));
    return QString::fromLatin1(out.constData(), written);
}

QString TJebLibUtils::Base64DecodeUTF8(const QString& text) {
    const QByteArray chars = EncodeToCodePage(text);
    QByteArray out(chars.size() / 4 * 3, Qt::Uninitialized);
    const int written = Base64DecodeBytes(chars.constData(), out.data(), int(chars.size()));
    out.truncate(written);
    return QString::fromUtf8(out);
}

int TJebLibUtils::Base64EncodeBytes(const char* source, char* dest, int count) {
    const auto* in = reinterpret_cast<const unsigned char*>(source);
    char* out = dest;
    int i = 0;
    for (; i + 2 < count; i += 3) {
        const uint32_t v = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8) | in[i + 2];
        *out++ = kBase64[(v >> 18) & 63];
        *out++ = kBase64[(v >> 12) & 63];
        *out++ = kBase64[(v >> 6) & 63];
        *out++ = kBase64[v & 63];
    }
    if (const int left = count - i; left > 0) {
        uint32_t v = uint32_t(in[i]) << 16;
        if (left == 2)
            v |= uint32_t(in[i + 1]) << 8;
        *out++ = kBase64[(v >> 18) & 63];
        *out++ = kBase64[(v >> 12) & 63];
        *out++ = left == 2 ? kBase64[(v >> 6) & 63] : '=';
        *out++ = '=';
    }
    return int(out - dest);
}

int TJebLibUtils::Base64DecodeBytes(const char* source, char* dest, int count) {
    char* out = dest;
    for (int i = 0; i + 3 < count; i += 4) {
        const char* g = source + i;
        const uint32_t v = (uint32_t(Base64Value(g[0])) << 18) |
                           (uint32_t(Base64Value(g[1])) << 12) |
                           (uint32_t(Base64Value(g[2])) << 6) | uint32_t(Base64Value(g[3]));
        *out++ = char(v >> 16);
        if (g[2] == '=')
            continue;
        *out++ = char(v >> 8);
        if (g[3] == '=')
            continue;
        *out++ = char(v);
    }
    return int(out - dest);
}

// --- Byte strings, streams and encodings

QString TJebLibUtils::RawToString(const QByteArray& bytes) {
    return DecodeFromCodePage(bytes);
}

void TJebLibUtils::StringToStream(const QString& text, QIODevice& stream) {
    RawStringToStreamObj(EncodeToCodePage(text), stream);
}

QByteArray TJebLibUtils::StreamToRawString(QIODevice& stream) {
    if (!EnsureOpen(stream, QIODevice::ReadOnly))
        return {};
    stream.seek(0);
    const QByteArray bytes = stream.readAll();
    stream.seek(0);
    return bytes;
}

QByteArray TJebLibUtils::StreamObjToRawString(QIODevice& stream) {
    return StreamToRawString(stream);
}

void TJebLibUtils::RawStringToStreamObj(const QByteArray& bytes, QIODevice& stream) {
    if (!EnsureOpen(stream, QIODevice::ReadWrite))
        return;
    stream.write(bytes);
    stream.seek(0);
}

int TJebLibUtils::EncodingToCodePage(int index) {
    for (const TJebEncodeCodePageRec& row : EncodeCodePageTable())
        if (row.Index == index)
            return row.CodePage;
    return EncodeCodePageTable().front().CodePage;
}

int TJebLibUtils::EncodingToTextEncoding(int index) {
    switch (index) {
        case 0:
        case 1:
        case 2:
            return 1200;
        case 3:
            return 65001;
        case 6:
            return 1201;
        case 45:
            return 65000;
        case 47:
            return 0;
        default:
            break;
    }
    const int codePage = EncodingToCodePage(index);
    return codePage != 0 && CodePageAvailable(codePage) ? codePage : 0;
}

QString TJebLibUtils::RawToStringByEncoding(const QByteArray& bytes, int index) {
    if (index == 0)
        return IsUTF8DeclaredRaw(bytes) ? QString::fromUtf8(bytes) : DecodeFromCodePage(bytes);
    return DecodeFromCodePage(bytes, EncodingToCodePage(index));
}

QByteArray TJebLibUtils::StringToRawByEncoding(const QString& text, int index) {
    return EncodeToCodePage(text, EncodingToTextEncoding(index));
}

bool TJebLibUtils::IsUTF8Declared(const QString& text) {
    const QString s = text.toLower();
    auto has = [&s](const char* what) { return s.contains(QLatin1StringView(what)); };
    if (has("<html") && has("<body")) {
        const QString head =
            GetBetween(s, QStringLiteral("<head>"), QStringLiteral("</head>"), true);
        return head.isEmpty() || ContainsUtf8Charset(head);
    }
    if (has("<?xml") && has("?>")) {
        const QString decl = GetBetween(s, QStringLiteral("<?xml"), QStringLiteral("?>"), true);
        return !decl.contains(QLatin1StringView("encoding")) ||
               decl.contains(QLatin1StringView("utf-8"));
    }
    if (has("xml version=\"1.0\"")) {
        const int at = PosText(QStringLiteral("encoding="), s, false);
        return at == 0 || at >= 50 || has("encoding=\"utf-8\"");
    }
    return false;
}

bool TJebLibUtils::IsUTF8DeclaredRaw(const QByteArray& bytes) {
    return IsUTF8Declared(RawToString(bytes));
}

bool TJebLibUtils::HasUTF8BOM(QIODevice& stream) {
    if (!EnsureOpen(stream, QIODevice::ReadOnly))
        return false;
    bool result = false;
    if (stream.size() > 3) {
        stream.seek(0);
        result = stream.read(3) == QByteArrayView("\xEF\xBB\xBF");
    }
    stream.seek(0);
    return result;
}

bool TJebLibUtils::FileHasUTF8BOM(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return HasUTF8BOM(file);
}

bool TJebLibUtils::StreamContainsText(QIODevice& stream, const QString& text) {
    return QString::fromUtf8(StreamToRawString(stream)).contains(text);
}

// --- HTML and XML

// The one markup escape: "&", "<", ">" and the double quote, and the
// apostrophe where XML wants it, in one pass so nothing is escaped twice.
QString TJebLibUtils::EscapeMarkup(const QString& text, bool apostrophe) {
    QString out;
    out.reserve(text.size());
    AppendEscapedMarkup(
        text, TJebMarkupEscape::Quotes | (apostrophe ? TJebMarkupEscape::Apostrophes : 0u), out);
    return out;
}

void TJebLibUtils::AppendEscapedMarkup(const QString& text, unsigned flags, QString& out) {
    // Plain runs go in whole: a character at a time costs a call each.
    const auto entity = [flags](char16_t c) -> const char* {
        switch (c) {
            case u'&':
                return "&amp;";
            case u'<':
                return "&lt;";
            case u'>':
                return "&gt;";
            case u'"':
                return flags & TJebMarkupEscape::Quotes ? "&quot;" : nullptr;
            case u'\'':
                return flags & TJebMarkupEscape::Apostrophes ? "&apos;" : nullptr;
            case 0xA0:
                return flags & TJebMarkupEscape::NoBreakSpaces ? "&nbsp;" : nullptr;
            default:
                return nullptr;
        }
    };
    const QChar* data = text.constData();
    const qsizetype size = text.size();
    qsizetype run = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (c > u'>' && c != 0xA0)
            continue;  // nothing above '>' is written as an entity but the no-break space
        const char* replacement = entity(c);
        if (!replacement)
            continue;
        out.append(data + run, i - run);
        out += QLatin1StringView(replacement);
        run = i + 1;
    }
    out.append(data + run, size - run);
}

QString TJebLibUtils::XMLUnescape(const QString& text) {
    return ReplaceSequence(
        text, {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}});
}

QString TJebLibUtils::HTMLDecode(const QString& text) {
    if (auto decoded = StrictHTMLDecode(text))
        return *decoded;
    return ReplaceSequence(
        text, {{"&apos;", "'"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}});
}

QString TJebLibUtils::DecodeHTMLEntities(const QString& text, bool useStrict) {
    if (useStrict) {
        if (auto decoded = StrictHTMLDecode(text))
            return *decoded;
    }
    return CharReferenceDecode(text);
}

QString TJebLibUtils::EscapeNonAscii(const QString& text, const QString& prefix,
                                     const QString& suffix) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() > 254)
            out += prefix +
                   QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper() +
                   suffix;
        else
            out += c;
    }
    return out;
}

QString TJebLibUtils::EscapeNonAsciiFmt(const QString& text, const QString& format,
                                        bool lowerCase) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() <= 254) {
            out += c;
            continue;
        }
        const QString hex =
            QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        const QString piece = FormatHex(format, hex);
        out += lowerCase ? piece.toLower() : piece;
    }
    return out;
}

QString TJebLibUtils::HTMLColorToHex(const QString& color) {
    if (color.contains(u'#'))
        return color;
    const QString name = color.toLower();
    for (const TJebHTMLColorRec& row : HTMLColorTable())
        if (name == QLatin1StringView(row.Name))
            return QString::fromLatin1(row.Value);
    return name;
}

int TJebLibUtils::HTMLFontSizeToPoints(int size) {
    static constexpr int kPoints[] = {0, 8, 10, 12, 14, 18, 24, 36};
    if (size < 0 || size > 7)
        return -1;
    return kPoints[size];
}
