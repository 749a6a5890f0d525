/*
 * Converts text to and from Windows code pages by giving each page number a converter name and
 * letting Qt's converters do the work. A process-wide page stands in for page 0 and for pages
 * without a converter. Encoding tries the whole text first and goes character by character only
 * after an error. Text of unknown encoding is tried by its byte-order mark, then as UTF-8, then in
 * the process-wide page.
 */
#include "CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <atomic>
#include <cstdlib>

namespace {

// atoi gives 0 for a text that is no number, so such a setting, like a negative one, falls through
// to 936.
int InitialCodePage() {
    if (const char* value = std::getenv("TARNWICK_CODEPAGE")) {
        const int codePage = std::atoi(value);
        if (codePage > 0)
            return codePage;
    }
    return 936;
}

// A function-local static: the environment is read once, at the first use, and later changes go
// through SetSystemCodePage.
std::atomic<int>& CurrentCodePage() {
    static std::atomic<int> codePage{InitialCodePage()};
    return codePage;
}

struct NamedPage {
    int codePage;
    const char* name;
};

constexpr NamedPage kNames[] = {
    {936, "GBK"},
    {950, "Big5"},
    {932, "Shift_JIS"},
    {949, "windows-949"},
    {874, "windows-874"},
    {720, "ibm-720"},
    {1200, "UTF-16LE"},
    {1201, "UTF-16BE"},
    {12000, "UTF-32LE"},
    {12001, "UTF-32BE"},
    {65000, "UTF-7"},
    {65001, "UTF-8"},
    {20127, "US-ASCII"},
    {20000, "x-chinese-cns"},
    {28603, "ISO-8859-13"},
    {28605, "ISO-8859-15"},
    {38598, "ISO-8859-8-I"},
    {50220, "ISO-2022-JP"},
    {50221, "csISO2022JP"},
    {50222, "ISO-2022-JP"},
    {50225, "ISO-2022-KR"},
    {50227, "x-cp50227"},
    {51932, "EUC-JP"},
    {51936, "GB2312"},
    {51949, "EUC-KR"},
    {51950, "x-euc-tw"},
    {52936, "HZ-GB-2312"},
    {54936, "GB18030"},
};

// The page a conversion really uses: 0 and pages without a converter both become the process-wide
// page.
int Effective(int codePage) {
    if (codePage == 0)
        return SystemCodePage();
    return CodePageAvailable(codePage) ? codePage : SystemCodePage();
}

}  // namespace

int SystemCodePage() {
    return CurrentCodePage().load();
}

void SetSystemCodePage(int codePage) {
    CurrentCodePage().store(codePage);
}

QByteArray CodePageName(int codePage) {
    // Two ranges follow a rule, so they need no table entries: 1252 gives "windows-1252", 28592
    // gives "ISO-8859-2".
    if (codePage >= 1250 && codePage <= 1258)
        return "windows-" + QByteArray::number(codePage);
    if (codePage >= 28591 && codePage <= 28599)
        return "ISO-8859-" + QByteArray::number(codePage - 28590);
    for (const NamedPage& page : kNames)
        if (page.codePage == codePage)
            return page.name;
    return {};
}

bool CodePageAvailable(int codePage) {
    if (codePage == 0)
        return true;
    // A known name is not enough; the converter is created to see whether this build has it.
    const QByteArray name = CodePageName(codePage);
    return !name.isEmpty() && QStringEncoder(name.constData()).isValid();
}

QByteArray EncodeToCodePage(const QString& text, int codePage) {
    // ICU's ISO-2022-KR converter crashes on an empty input.
    if (text.isEmpty())
        return {};
    const QByteArray name = CodePageName(Effective(codePage));
    QStringEncoder encoder(name.constData(), QStringConverter::Flag::Stateless);
    // Reached when even the process-wide page has no converter.
    if (!encoder.isValid())
        return text.toLatin1();
    QByteArray whole = encoder.encode(text);
    if (!encoder.hasError())
        return whole;
    // Characters the page cannot hold become '?', as the Windows conversion
    // does; the converter's own substitute differs from page to page.
    encoder.resetState();
    QByteArray result;
    result.reserve(text.size());
    // Start of the text not yet written. Characters the page can hold are gathered and encoded
    // together as a run.
    qsizetype runStart = 0;
    auto flush = [&](qsizetype end) {
        if (end > runStart)
            result += QByteArray(encoder.encode(QStringView(text).mid(runStart, end - runStart)));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const qsizetype len = pair ? 2 : 1;
        if (text[i].unicode() >= 0x80) {
            // A converter of its own for each test, so that the one writing the runs is not
            // disturbed. Units below 0x80 are not tested.
            QStringEncoder probe(name.constData(), QStringConverter::Flag::Stateless);
            const QByteArray one = probe.encode(QStringView(text).mid(i, len));
            // An error, no bytes, a substitute byte or a character that comes back different each
            // mean that the page cannot hold it.
            if (probe.hasError() || one.isEmpty() || one == "\x1a" ||
                QString(QStringDecoder(name.constData()).decode(one)) !=
                    QStringView(text).mid(i, len)) {
                // With "a", an unmappable character and "b", flush writes "a", then '?' follows
                // and the run restarts at 2, giving "a?b". A surrogate pair counts as one
                // character and gives one '?'.
                flush(i);
                result += '?';
                runStart = i + len;
            }
        }
        i += len - 1;
    }
    flush(text.size());
    return result;
}

QString DecodeFromCodePage(const QByteArray& bytes, int codePage) {
    if (bytes.isEmpty())
        return {};
    const QByteArray name = CodePageName(Effective(codePage));
    QStringDecoder decoder(name.constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

std::optional<QString> DecodeByByteOrderMark(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return DecodeFromCodePage(bytes.mid(2), 1200);
    if (bytes.startsWith("\xFE\xFF"))
        return DecodeFromCodePage(bytes.mid(2), 1201);
    return std::nullopt;
}

namespace {

// A code page gives unassigned bytes a private-use character (936 maps 0xFF
// to U+F8F5) or the converter's substitute; neither is text.
qsizetype ReplaceUnread(QString& text) {
    qsizetype count = 0;
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u == 0xFFFD || u == 0x1A || (u >= 0xE000 && u <= 0xF8FF)) {
            c = QChar::ReplacementCharacter;
            ++count;
        }
    }
    return count;
}

}  // namespace

QString DecodeUndeclaredText(const QByteArray& bytes, bool* replaced) {
    if (replaced)
        *replaced = false;
    if (std::optional<QString> marked = DecodeByByteOrderMark(bytes))
        return *marked;
    // Stateless makes a sequence cut off at the end an error, so such bytes do not pass as valid
    // UTF-8.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString asUtf8 = utf8.decode(bytes);
    if (!utf8.hasError())
        return asUtf8;
    QString asPage = DecodeFromCodePage(bytes);
    const qsizetype pageUnread = ReplaceUnread(asPage);
    // A clean reading in the code page is taken at once; the counts of unread characters matter
    // only when both readings have some.
    if (pageUnread == 0)
        return asPage;
    if (replaced)
        *replaced = true;
    return pageUnread < asUtf8.count(QChar::ReplacementCharacter) ? asPage : asUtf8;
}
