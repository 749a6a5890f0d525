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
    // For the micro-blog text conversion: the callback gets the substituted
    // template plus context. Edges: the match's first character and its last
    // one, the latter empty when the match ends the text. An invalid pattern
    // raises.
    using TEdgesCallback = std::function<QString(const QString& substituted, const QString& first,
                                                 const QString& last, const QString& context)>;
    using TContextCallback = std::function<QString(const QString& substituted, const QString& first,
                                                   const QString& second)>;
    static void ReplaceMatchesWithEdges(const QString& text, const QString& pattern,
                                        const QString& templ, const QString& context,
                                        const TEdgesCallback& callback, QString& result);
    static void ReplaceMatchesWithContext(const QString& text, const QString& pattern,
                                          const QString& templ, const QString& firstContext,
                                          const QString& secondContext,
                                          const TContextCallback& callback, QString& result);
    // Group 1 of the first match; result untouched without a match.
    static void FirstGroupMatch(const QString& text, const QString& pattern, QString& result);

    static bool HexToChar(const QString& digits, QChar& ch);
    static bool DecToChar(const QString& digits, QChar& ch);
};
