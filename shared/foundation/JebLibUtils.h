#pragma once

#include "DateTime.h"
#include "Exception.h"

#include <QtCore/qcontainerfwd.h>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <span>

class QIODevice;

TARNWICK_DECLARE_EXCEPTION(EJebScriptError, Exception);

struct TJebEncodeCodePageRec {
    int CodePage = 0;  // 0: the system code page
    uint8_t Index = 0;
    const char* Name = "";
};

struct TJebHTMLColorRec {
    const char* Name = "";   // lower case
    const char* Value = "";  // #RRGGBB
};

struct TVeyContentTypeRec {
    const char* ContentType = "";
    const char* Extension = "";  // without the dot; may list two, separated by a comma
};

// WideReplace flags.
constexpr int JebReplaceAll = 1;
constexpr int JebReplaceIgnoreCase = 2;

// Shared static utilities. Positions are 1-based; "bytes" are 8-bit strings;
// the system code page is the one of platform/CodePage.h.
// What TJebLibUtils::AppendEscapedMarkup writes as entities besides "&", "<"
// and ">".
namespace TJebMarkupEscape {
inline constexpr unsigned Quotes = 1;         // '"' as "&quot;"
inline constexpr unsigned Apostrophes = 2;    // "'" as "&apos;"
inline constexpr unsigned NoBreakSpaces = 4;  // U+00A0 as "&nbsp;"
}  // namespace TJebMarkupEscape

class TJebLibUtils {
public:
    TJebLibUtils() = delete;

    // --- Search and extraction (with ignoreCase the parts keep the text's own case)
    [[nodiscard]] static int PosText(const QString& sub, const QString& text, bool ignoreCase);
    [[nodiscard]] static int PosRaw(const QString& sub, const QByteArray& bytes, bool ignoreCase);
    [[nodiscard]] static QString TextAfter(const QString& text, const QString& marker,
                                           bool ignoreCase);
    [[nodiscard]] static QString GetBetween(const QString& text, const QString& startMarker,
                                            const QString& endMarker, bool ignoreCase);
    // Rest may be the same object as text; it shares the text's buffer, so
    // walking a page with repeated calls stays linear.
    static QString GetBetweenAndRest(const QString& text, const QString& startMarker,
                                     const QString& endMarker, QString& rest, bool ignoreCase);
    [[nodiscard]] static QString GetBetweenRaw(const QByteArray& bytes, const QString& startMarker,
                                               const QString& endMarker, bool ignoreCase);
    static QString GetBetweenRawAndRest(const QByteArray& bytes, const QString& startMarker,
                                        const QString& endMarker, QString& rest, bool ignoreCase);
    [[nodiscard]] static QString GetBetweenStream(QIODevice& stream, const QString& startMarker,
                                                  const QString& endMarker, bool ignoreCase);
    [[nodiscard]] static QString GetBetweenLast(const QString& text, const QString& startMarker,
                                                const QString& endMarker, bool ignoreCase);
    [[nodiscard]] static QString GetBetweenAfterStart(const QString& text,
                                                      const QString& startMarker,
                                                      const QString& endMarker, bool ignoreCase);
    [[nodiscard]] static QString RemoveBetween(const QString& text, const QString& startMarker,
                                               const QString& endMarker, bool ignoreCase);
    [[nodiscard]] static QString ReverseText(const QString& text);
    [[nodiscard]] static QString WideReplace(const QString& text, const QString& pattern,
                                             const QString& replacement, int flags);

    // --- URLs and hosts
    [[nodiscard]] static QString GetSiteRoot(const QString& url);
    [[nodiscard]] static QString GetFaviconURL(const QString& host, int port, bool ssl);
    static bool ParseHostURL(const QString& url, QString& host, QString& path, int& port,
                             bool& ssl);
    [[nodiscard]] static QString BuildHostURL(const QString& host, const QString& path, int port,
                                              bool ssl);

    // --- Percent and form encoding
    [[nodiscard]] static QString URLEncode(const QString& text, bool utf8);
    // keep: the byte values that pass unchanged.
    [[nodiscard]] static QString URLEncodeSet(const QString& text, QByteArrayView keep, bool utf8);
    [[nodiscard]] static QString FormURLEncode(const QString& text);
    [[nodiscard]] static QString FormURLEncodeRaw(const QByteArray& bytes);
    [[nodiscard]] static QByteArray URLDecodeRaw(const QString& text);
    [[nodiscard]] static QString URLDecode(const QString& text, bool utf8);
    [[nodiscard]] static QString URLDecodeText(const QString& text, bool utf8);

    // --- Base64 (RFC 4648 alphabet, "=" padding, no line breaks)
    [[nodiscard]] static QString Base64Encode(const QString& text);
    [[nodiscard]] static QString Base64DecodeUTF8(const QString& text);
    // dest holds at least (count + 2) / 3 * 4 characters; returns that length.
    static int Base64EncodeBytes(const char* source, char* dest, int count);
    // dest holds at least count / 4 * 3 bytes; returns the bytes written.
    static int Base64DecodeBytes(const char* source, char* dest, int count);

    // --- Byte strings, streams and encodings
    [[nodiscard]] static QString RawToString(const QByteArray& bytes);
    static void StringToStream(const QString& text, QIODevice& stream);
    [[nodiscard]] static QByteArray StreamToRawString(QIODevice& stream);
    [[nodiscard]] static QByteArray StreamObjToRawString(QIODevice& stream);
    static void RawStringToStreamObj(const QByteArray& bytes, QIODevice& stream);
    [[nodiscard]] static std::span<const TJebEncodeCodePageRec> EncodeCodePageTable();
    [[nodiscard]] static int EncodingToCodePage(int index);
    // A code page for the converters of platform/CodePage.h (0: the system code page).
    [[nodiscard]] static int EncodingToTextEncoding(int index);
    [[nodiscard]] static QString RawToStringByEncoding(const QByteArray& bytes, int index);
    [[nodiscard]] static QByteArray StringToRawByEncoding(const QString& text, int index);
    [[nodiscard]] static bool IsUTF8Declared(const QString& text);
    [[nodiscard]] static bool IsUTF8DeclaredRaw(const QByteArray& bytes);
    [[nodiscard]] static bool HasUTF8BOM(QIODevice& stream);
    [[nodiscard]] static bool FileHasUTF8BOM(const QString& fileName);
    [[nodiscard]] static bool StreamContainsText(QIODevice& stream, const QString& text);

    // --- HTML and XML
    [[nodiscard]] static QString XMLEscape(const QString& text) { return EscapeMarkup(text, true); }
    [[nodiscard]] static QString EscapeXMLText(const QString& text) { return XMLEscape(text); }
    [[nodiscard]] static QString HTMLEncode(const QString& text) {
        return EscapeMarkup(text, false);
    }
    // Appends the text with "&", "<" and ">" as entities; flags from
    // TJebMarkupEscape add the quotes and the no-break space.
    static void AppendEscapedMarkup(const QString& text, unsigned flags, QString& out);
    [[nodiscard]] static QString XMLUnescape(const QString& text);
    [[nodiscard]] static QString HTMLDecode(const QString& text);
    [[nodiscard]] static QString DecodeHTMLEntities(const QString& text, bool useStrict);
    [[nodiscard]] static QString EscapeNonAscii(const QString& text, const QString& prefix,
                                                const QString& suffix);
    // format holds "%s" where the four hexadecimal digits go ("%%" is a percent sign).
    [[nodiscard]] static QString EscapeNonAsciiFmt(const QString& text, const QString& format,
                                                   bool lowerCase);
    [[nodiscard]] static std::span<const TJebHTMLColorRec> HTMLColorTable();
    [[nodiscard]] static QString HTMLColorToHex(const QString& color);
    [[nodiscard]] static int HTMLFontSizeToPoints(int size);

    // --- Content types
    [[nodiscard]] static std::span<const TVeyContentTypeRec> ContentTypeTable();
    [[nodiscard]] static QString GetExtByContentType(const QString& contentType);
    // Case does not matter; an unknown extension gives "application/octet-stream".
    [[nodiscard]] static QString GetContentTypeByExt(const QString& extension);

    // --- Time (local date-times; offsets are those in force at the instant)
    static void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour,
                               int& minute, int& second, int& msec);
    [[nodiscard]] static int64_t DateTimeToUnixMs(TDateTime value);
    [[nodiscard]] static QString DateTimeToUnixMsStr(TDateTime value);
    [[nodiscard]] static QString NowUnixMsStr();
    [[nodiscard]] static int64_t DateTimeToUnix(TDateTime value);
    [[nodiscard]] static QString DateTimeToUnixStr(TDateTime value);
    [[nodiscard]] static QString NowUnixStr();
    [[nodiscard]] static TDateTime UnixStrToDateTime(const QString& text);
    [[nodiscard]] static bool DateTimeLess(TDateTime a, TDateTime b);

    // --- Files and folders (paths use "/")
    // Creates a new empty file "<first 3 of prefix>XXXXXX<extension>" in the
    // system temporary folder and returns its path; empty on failure.
    [[nodiscard]] static QString GetTempFileNameExt(const QString& prefix,
                                                    const QString& extension);
    // The product's temporary folder, "<system temp>/Lumivo".
    [[nodiscard]] static QString ProductTempFolder();
    // A new empty file (or, asFolder, a new empty folder returned with a
    // trailing "/") in the product's temporary folder; empty on failure.
    [[nodiscard]] static QString CreateTempName(const QString& prefix, bool asFolder);
    [[nodiscard]] static QString CreateFolder(const QString& path);
    // Refuses an empty path, the root and the home folder.
    static bool RemoveFolder(const QString& path);

    // --- Resources, scripts and system
    // Qt resource ":/<type>/<name>" (both lower case) of the given library,
    // or of any library already loaded when moduleFile is empty.
    [[nodiscard]] static QString LoadResourceText(const QString& resName, const QString& resType,
                                                  const QString& moduleFile = {});
    // Evaluates in a bare script engine (no host objects) under a time limit;
    // script errors and the time-out raise EJebScriptError.
    [[nodiscard]] static QString EvalScript(const QString& code, const QString& language,
                                            const QString& expression, int timeLimitMs = 5000);
    // The call form: runs the code, then calls its global function with the
    // arguments as string values, so no value ever becomes script source.
    // A fresh engine each call: nothing one call leaves behind reaches the next.
    [[nodiscard]] static QString EvalScriptCall(const QString& code, const QString& language,
                                                const QString& function,
                                                const QStringList& arguments,
                                                int timeLimitMs = 2000);
    [[nodiscard]] static QString GetSystemErrorText(uint32_t code);
    template <class... Args>
    static void DebugTrace(const QString&, const Args&...) {}

    // --- GUID texts
    [[nodiscard]] static QString NewGUIDText(bool noDashes);
    // Raises EConvertError("Invalid GUID string format.") on a malformed text.
    [[nodiscard]] static QString GUIDToHex(const QString& guidText);

    // --- The names some callers use
    [[nodiscard]] static QString CutBetween(const QString& text, const QString& startMarker,
                                            const QString& endMarker, bool ignoreCase) {
        return RemoveBetween(text, startMarker, endMarker, ignoreCase);
    }
    [[nodiscard]] static QString HTTPEncode(const QString& text) { return FormURLEncode(text); }
    [[nodiscard]] static QString PercentDecode(const QString& text, bool utf8) {
        return URLDecodeText(text, utf8);
    }
    [[nodiscard]] static QString NewGuidText(bool noDashes) { return NewGUIDText(noDashes); }

private:
    // "&", "<", ">", the double quote and, with apostrophe, "'" become entities.
    [[nodiscard]] static QString EscapeMarkup(const QString& text, bool apostrophe);
};
