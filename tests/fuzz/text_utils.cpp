// Page text as the blog clients receive it (HTML, XML, addresses), through
// the shared text utilities that pick it apart and convert it.
#include "FuzzInput.h"
#include "JebLibUtils.h"

#include <QBuffer>

#include <exception>

namespace {

using U = TJebLibUtils;

// The first bytes choose markers and an encoding, the rest is the page.
struct TPage {
    QString startMarker;
    QString endMarker;
    int encodingIndex = 0;
    QByteArray bytes;
    QString text;
};

// Three leading bytes pick the start marker, the end marker and the encoding, and the page begins
// at the fourth. Taking the remainder makes any byte a valid index: with 15 markers, a byte of 16
// gives 16 % 15 = 1, the marker ">". Input under three bytes yields a default page with empty
// markers, index 0 and no text.
TPage Split(const uint8_t* data, size_t size) {
    static const char* const kMarkers[] = {"<",        ">",   "<a href=\"", "\"", "<title>",
                                           "</title>", "&",   ";",          "--", "",
                                           "<!--",     "-->", "'",          "=",  "\r\n"};
    constexpr size_t kCount = sizeof(kMarkers) / sizeof(kMarkers[0]);
    TPage page;
    if (size < 3)
        return page;
    page.startMarker = QString::fromLatin1(kMarkers[data[0] % kCount]);
    page.endMarker = QString::fromLatin1(kMarkers[data[1] % kCount]);
    const auto table = U::EncodeCodePageTable();
    // The byte picks a row of the table, but what is kept is the Index stored in that row, which
    // is the value handed to the encoding functions.
    page.encodingIndex = table[data[2] % table.size()].Index;
    page.bytes = FuzzBytes(data + 3, size - 3);
    // The page is kept both raw and as text. Invalid UTF-8 becomes replacement characters in the
    // text, so the two forms need not match byte for byte.
    page.text = QString::fromUtf8(page.bytes);
    return page;
}

// Both markers come from one list, so they can be equal or empty, and each search has to cope with
// that in either case setting.
void Searches(const TPage& p) {
    const QString& s = p.startMarker;
    const QString& e = p.endMarker;
    for (const bool ignoreCase : {false, true}) {
        (void)U::PosText(s, p.text, ignoreCase);
        (void)U::TextAfter(p.text, s, ignoreCase);
        (void)U::GetBetween(p.text, s, e, ignoreCase);
        (void)U::GetBetweenLast(p.text, s, e, ignoreCase);
        (void)U::GetBetweenAfterStart(p.text, s, e, ignoreCase);
        (void)U::RemoveBetween(p.text, s, e, ignoreCase);
        (void)U::GetBetweenRaw(p.bytes, s, e, ignoreCase);
        (void)U::WideReplace(p.text, s, e, JebReplaceAll | (ignoreCase ? JebReplaceIgnoreCase : 0));
        // Walking a page the way the clients collect every link.
        QString rest = p.text;
        // Two limits end this walk: a pass that does not shorten the rest stops it, and 10000
        // passes is the ceiling for a page with very many short matches.
        for (int i = 0; i < 10000 && !rest.isEmpty(); ++i) {
            // The size is taken before the call because rest is both its input and its output.
            const qsizetype before = rest.size();
            (void)U::GetBetweenAndRest(rest, s, e, rest, ignoreCase);
            if (rest.size() >= before)
                break;
        }
        // A new buffer for each case setting starts the search at position 0. The data has to be
        // set before open, since QBuffer ignores setData while it is open.
        QBuffer stream;
        stream.setData(p.bytes);
        stream.open(QIODevice::ReadOnly);
        (void)U::GetBetweenStream(stream, s, e, ignoreCase);
    }
}

void Conversions(const TPage& p) {
    (void)U::HTMLDecode(p.text);
    (void)U::DecodeHTMLEntities(p.text, false);
    (void)U::DecodeHTMLEntities(p.text, true);
    (void)U::XMLUnescape(p.text);
    (void)U::XMLEscape(p.text);
    (void)U::HTMLEncode(p.text);
    (void)U::EscapeNonAscii(p.text, QStringLiteral("&#x"), QStringLiteral(";"));
    (void)U::URLDecode(p.text, true);
    (void)U::URLDecode(p.text, false);
    (void)U::URLDecodeText(p.text, true);
    (void)U::URLDecodeRaw(p.text);
    (void)U::URLEncode(p.text, true);
    (void)U::FormURLEncode(p.text);
    (void)U::Base64DecodeUTF8(p.text);
    (void)U::Base64Encode(p.text);
    (void)U::HTMLColorToHex(p.text);
    (void)U::GetContentTypeByExt(p.text);
    (void)U::GetExtByContentType(p.text);
    (void)U::IsUTF8Declared(p.text);
    (void)U::IsUTF8DeclaredRaw(p.bytes);
    (void)U::ReverseText(p.text);
    // The decoded text goes back through the same encoding as a round trip. The UTF-8 text then
    // goes through it too, and may hold characters that encoding cannot express.
    const QString decoded = U::RawToStringByEncoding(p.bytes, p.encodingIndex);
    (void)U::StringToRawByEncoding(decoded, p.encodingIndex);
    (void)U::StringToRawByEncoding(p.text, p.encodingIndex);
}

void Addresses(const TPage& p) {
    (void)U::GetSiteRoot(p.text);
    QString host, path;
    int port = 0;
    bool ssl = false;
    // The parts are joined again only after a successful parse, so BuildHostURL gets what
    // ParseHostURL accepted.
    if (U::ParseHostURL(p.text, host, path, port, ssl))
        (void)U::BuildHostURL(host, path, port, ssl);
    (void)U::UnixStrToDateTime(p.text);
    (void)U::GUIDToHex(p.text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TPage page = Split(data, size);
    // One handler covers all three groups, so an exception in Searches also skips Conversions and
    // Addresses for that input.
    try {
        Searches(page);
        Conversions(page);
        Addresses(page);
    } catch (const std::exception&) {
        // The conversions that may raise raise a documented error.
    }
    return 0;
}
