#pragma once

#include <QString>
#include <functional>

// Rewriting of pattern matches, for texts that web services return.
class TJebRegExpr {
public:
    using TReplaceCallback = std::function<QString(const QString&)>;

    TJebRegExpr() = delete;

    // Every "\uXXXX" becomes the character with that hexadecimal code.
    [[nodiscard]] static QString DecodeUnicodeEscapes(const QString& text);
    // Every "&#digits;" becomes the character with that decimal code; digits
    // beyond a 32-bit number are left in the reference's place.
    [[nodiscard]] static QString DecodeNumericCharRefs(const QString& text);
    // For every match, the template with "$0".."$9", "${n}" or "$&" filled in
    // from the match is passed to the callback, whose answer replaces it.
    // A limit above 0 stops after that many matches. An invalid pattern
    // leaves the text unchanged.
    static void ReplaceWithCallback(const QString& text, const QString& pattern,
                                    const QString& templ, const TReplaceCallback& callback,
                                    QString& result, int limit = 0);
    [[nodiscard]] static QString ReplaceEach(const QString& text, const QString& pattern,
                                             const QString& templ,
                                             const TReplaceCallback& callback) {
        QString result;
        ReplaceWithCallback(text, pattern, templ, callback, result);
        return result;
    }
    static bool HexToChar(const QString& digits, QChar& ch);
    static bool DecToChar(const QString& digits, QChar& ch);
};
