#pragma once

// Small text operations that the HTML editor's views and adapter share.

#include <QString>
#include <functional>

class TJebRegExprLimited {
public:
    using TReplaceCallback = std::function<QString(const QString&)>;

    TJebRegExprLimited() = delete;

    // Like TJebRegExpr::ReplaceWithCallback, but stops after limit matches;
    // a limit of 0 (or below) replaces every match. An invalid pattern leaves
    // the text unchanged.
    [[nodiscard]] static QString ReplaceLimited(const QString& text, const QString& pattern,
                                                const TReplaceCallback& callback, int limit,
                                                const QString& templ);
};

// The local link prefix followed by the address.
[[nodiscard]] QString MakeLocalLinkAddress(const QString& address);
// The first local link prefix, then "about:blank", then "about:" removed,
// letter case ignored.
[[nodiscard]] QString CleanLinkAddress(const QString& address);
[[nodiscard]] QString ReplaceNulBySpace(const QString& text);
// "<?" (blanks allowed between) becomes "&lt;?".
[[nodiscard]] QString EscapeProcessingInstructions(const QString& text);
// The first stored intro mark (an img with a lower-case id, alt "Intro
// Flag", src "[JEBTAG_INTROFLAG]" and unselectable "on", in any attribute
// order, quoting and letter case) becomes "<!--more-->".
[[nodiscard]] QString IntroFlagToMore(const QString& text);
// The first "<!--more-->" (blanks allowed around the word) becomes the
// WYSIWYG intro element showing the file, written as it stands.
[[nodiscard]] QString MoreToIntroFlag(const QString& text, const QString& introImageFile);
// The WYSIWYG intro element for a new intro flag.
[[nodiscard]] QString IntroElementHTML(const QString& introImageFile);
