/*
 * Colours the source view one line at a time. highlightBlock cuts a line into HTML pieces and the
 * insides of style and script blocks, and hands each piece to the matching tokenizer. Tokens come
 * back with offsets counted from the start of their piece, so they are shifted before a format is
 * set. What is still open at the end of a line, both the kind of block and the tokenizer's own
 * state, is packed into the block state, from which the next line starts.
 */
#include "JebSourceHighlighter.h"

#include <QColor>
#include <QSet>
#include <array>

namespace {

using TK = TSynHTML5Syn::TtkTokenKind;

// The row index plus one is the scheme number, so the rows must stay in the order of TScheme: row
// 0 is CSSFull (1) and row 3 is CSSScript (4). A start tag is matched as literal text apart from
// case, so a tag with other attributes stays plain HTML.
struct TSchemeRec {
    QLatin1StringView Start;
    QLatin1StringView End;
};

// Scheme 1 to 4, in the order they are tried at the same position.
const std::array<TSchemeRec, 4> kSchemes{{
    {QLatin1StringView("<style type=\"text/css\">"), QLatin1StringView("</style>")},
    {QLatin1StringView("<style>"), QLatin1StringView("</style>")},
    {QLatin1StringView("<script language=\"JavaScript\" type=\"text/javascript\">"),
     QLatin1StringView("</script>")},
    {QLatin1StringView("<script>"), QLatin1StringView("</script>")},
}};

// Sets just the properties asked for. Those left unset fall back to the document's own font and
// colour, and a default QColor is invalid and so means no colour.
QTextCharFormat MakeFormat(bool bold, const QColor& color = {}, bool italic = false) {
    QTextCharFormat f;
    if (bold)
        f.setFontWeight(QFont::Bold);
    if (italic)
        f.setFontItalic(true);
    if (color.isValid())
        f.setForeground(color);
    return f;
}

// How one token kind of a script language shows; kinds not listed show
// plain.
template <class Kind>
struct TTokenStyle {
    Kind Token;
    bool Bold = false;
    QColor Color;
    bool Italic = false;
};

// The array is taken by reference so that its length N is deduced from the table. The first
// matching row wins, and a kind without a row gets an empty format.
template <class Kind, std::size_t N>
QTextCharFormat StyleFormat(const TTokenStyle<Kind> (&styles)[N], Kind kind) {
    for (const TTokenStyle<Kind>& style : styles)
        if (style.Token == kind)
            return MakeFormat(style.Bold, style.Color, style.Italic);
    return {};
}

// Digits are left out here but allowed by IsIdentChar, so 2a does not begin a name while a2 is
// one.
bool IsIdentStart(QChar c) {
    return c.isLetter() || c == u'_' || c == u'$';
}
bool IsIdentChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Expects line[i] to be the opening quote and returns the index just past the closing one. In
// "a\"b" the backslash at 2 skips the quote at 3, the quote at 5 closes, and the result is 6.
// Without a closing quote the rest of the line is taken; no state carries a string over to the
// next line.
int ScanString(QStringView line, int i) {
    const QChar quote = line[i];
    for (int j = i + 1; j < line.size(); ++j) {
        if (line[j] == u'\\') {
            ++j;
            continue;
        }
        if (line[j] == quote)
            return j + 1;
    }
    return static_cast<int>(line.size());
}

// Takes letters as well as digits, so 12px, 50% and 0xFF are each one token. A sign ends the run.
int ScanNumber(QStringView line, int i) {
    int j = i;
    while (j < line.size() && (line[j].isLetterOrNumber() || line[j] == u'.' || line[j] == u'%'))
        ++j;
    return j;
}

// Built once, on first use. The lookup is case-sensitive, so Var is an ordinary name.
const QSet<QString>& JScriptKeywords() {
    static const QSet<QString> words{
        "break",     "case",  "catch",  "class",  "const",      "continue", "debugger", "default",
        "delete",    "do",    "else",   "export", "extends",    "false",    "finally",  "for",
        "function",  "if",    "import", "in",     "instanceof", "let",      "new",      "null",
        "return",    "super", "switch", "this",   "throw",      "true",     "try",      "typeof",
        "undefined", "var",   "void",   "while",  "with",       "yield"};
    return words;
}

}  // namespace

// Each pass consumes at least one character, and the tokens cover the line without gaps. The state
// is read and written through the reference, so an empty line passes it on unchanged.
QList<TJebCSSSyn::TToken> TJebCSSSyn::TokenizeLine(QStringView line, int& state) {
    QList<TToken> tokens;
    const int n = static_cast<int>(line.size());
    int i = 0;
    auto add = [&tokens](TKind kind, int start, int end) {
        tokens.append({kind, start, end - start});
    };
    while (i < n) {
        const int start = i;
        // The comment bit is tested before anything else, since quotes and braces inside a comment
        // must not change the state.
        if (state & 4) {
            const int close = static_cast<int>(line.indexOf(u"*/", i));
            i = close < 0 ? n : close + 2;
            // Clears the comment bit and leaves the state from before the comment. A comment
            // inside a value turns 2 into 6, and its end turns 6 back into 2.
            if (close >= 0)
                state &= 3;
            add(TKind::Comment, start, i);
            continue;
        }
        const QChar c = line[i];
        if (c.isSpace()) {
            while (i < n && line[i].isSpace())
                ++i;
            add(TKind::Space, start, i);
        } else if (c == u'/' && i + 1 < n && line[i + 1] == u'*') {
            state |= 4;
            i += 2;
            add(TKind::Comment, start, i);
        } else if (c == u'"' || c == u'\'') {
            i = ScanString(line, i);
            add(TKind::String, start, i);
        } else if (c == u'{' || c == u'}' || c == u':' || c == u';') {
            // A colon begins a value only after a property name. In a:hover{color:red;} the state
            // stays 0 at the first colon, then goes to 1 at the brace, 2 at the second colon, 1 at
            // the semicolon and 0 at the end. Depth is not counted: a closing brace leads to 0
            // from any state.
            state = c == u'{'   ? 1
                    : c == u'}' ? 0
                    : c == u':' ? (state == 1 ? 2 : state)
                                : (state == 2 ? 1 : state);
            ++i;
            add(TKind::Symbol, start, i);
        } else if (state == 2 && (c.isDigit() || c == u'.' || c == u'#')) {
            // Scanning starts one character on because # is not a character ScanNumber accepts.
            // For #fff at 0 it starts at 1 and returns 4. Outside values, # and . belong to
            // selectors and names.
            i = ScanNumber(line, i + 1);
            add(TKind::Number, start, i);
        } else {
            // A slash ends the run just when a star follows, so a/b stays one token while a
            // comment directly after a word is still seen.
            while (i < n && !line[i].isSpace() && !QStringView(u"{}:;\"'").contains(line[i]) &&
                   !(line[i] == u'/' && i + 1 < n && line[i + 1] == u'*'))
                ++i;
            if (i == start)
                ++i;
            add(state == 0   ? TKind::Selector
                : state == 1 ? TKind::Property
                             : TKind::Value,
                start, i);
        }
    }
    return tokens;
}

// Works like the CSS tokenizer, but the one thing carried from line to line is whether a block
// comment is open.
QList<TJebJScriptSyn::TToken> TJebJScriptSyn::TokenizeLine(QStringView line, int& state) {
    QList<TToken> tokens;
    const int n = static_cast<int>(line.size());
    int i = 0;
    auto add = [&tokens](TKind kind, int start, int end) {
        tokens.append({kind, start, end - start});
    };
    while (i < n) {
        const int start = i;
        if (state == 1) {
            const int close = static_cast<int>(line.indexOf(u"*/", i));
            i = close < 0 ? n : close + 2;
            if (close >= 0)
                state = 0;
            add(TKind::Comment, start, i);
            continue;
        }
        const QChar c = line[i];
        if (c.isSpace()) {
            while (i < n && line[i].isSpace())
                ++i;
            add(TKind::Space, start, i);
        } else if (c == u'/' && i + 1 < n && line[i + 1] == u'/') {
            // The state is left alone, because this kind of comment ends with the line.
            add(TKind::Comment, start, n);
            i = n;
        } else if (c == u'/' && i + 1 < n && line[i + 1] == u'*') {
            state = 1;
            i += 2;
            add(TKind::Comment, start, i);
        } else if (c == u'"' || c == u'\'' || c == u'`') {
            i = ScanString(line, i);
            add(TKind::String, start, i);
        } else if (c.isDigit()) {
            i = ScanNumber(line, i);
            add(TKind::Number, start, i);
        } else if (IsIdentStart(c)) {
            while (i < n && IsIdentChar(line[i]))
                ++i;
            // The whole word is looked up, so format is not coloured for the for at its start.
            const bool key = JScriptKeywords().contains(line.mid(start, i - start).toString());
            add(key ? TKind::Key : TKind::Identifier, start, i);
        } else {
            ++i;
            add(TKind::Symbol, start, i);
        }
    }
    return tokens;
}

// The base class attaches itself to the document and becomes its child.
TJebSourceHighlighter::TJebSourceHighlighter(QTextDocument* document)
    : QSyntaxHighlighter(document) {}

QTextCharFormat TJebSourceHighlighter::HTMLFormat(TK kind) {
    const TSynHTML5Syn::TAttributeRec a = TSynHTML5Syn::GetTokenAttribute(kind);
    return MakeFormat(a.Bold, a.HasColor ? QColor::fromRgb(a.Rgb) : QColor());
}

// Space has no row and so shows plain. The table is static because this runs for each token.
QTextCharFormat TJebSourceHighlighter::CSSFormat(TJebCSSSyn::TKind kind) {
    using K = TJebCSSSyn::TKind;
    static const TTokenStyle<K> styles[] = {
        {K::Comment, false, QColor(128, 128, 128), true},
        {K::Selector, true, QColor(128, 0, 0)},
        {K::Property, false, QColor(0, 0, 255)},
        {K::Value, false, QColor(0, 128, 0)},
        {K::String, false, QColor(0, 128, 128)},
        {K::Number, false, QColor(255, 0, 128)},
        {K::Symbol, true, QColor()},
    };
    return StyleFormat(styles, kind);
}

// Identifier and Space have no row and show plain.
QTextCharFormat TJebSourceHighlighter::JScriptFormat(TJebJScriptSyn::TKind kind) {
    using K = TJebJScriptSyn::TKind;
    static const TTokenStyle<K> styles[] = {
        {K::Comment, false, QColor(128, 128, 128), true},
        {K::Key, true, QColor(0, 0, 128)},
        {K::String, false, QColor(0, 128, 128)},
        {K::Number, false, QColor(255, 0, 255)},
        {K::Symbol, false, QColor(128, 0, 0)},
    };
    return StyleFormat(styles, kind);
}

// Formats text from from up to, but not including, to, and returns the range state in which the
// piece ends, as an int so that it can go into the block state.
int TJebSourceHighlighter::HighlightHTML(const QString& text, int from, int to, int range) {
    auto state = static_cast<TSynHTML5Syn::TRangeState>(range);
    const auto tokens = TSynHTML5Syn::TokenizeLine(QStringView(text).mid(from, to - from), state);
    for (const auto& t : tokens) {
        if (t.Kind == TK::Space || t.Kind == TK::Text || t.Kind == TK::Comment)
            continue;  // the document's own format
        setFormat(from + t.Start, t.Length, HTMLFormat(t.Kind));
    }
    return static_cast<int>(state);
}

int TJebSourceHighlighter::HighlightInner(int scheme, const QString& text, int from, int to,
                                          int state) {
    const QStringView part = QStringView(text).mid(from, to - from);
    // CSSScript is the scheme of the bare script tag, so it belongs with the JavaScript tokenizer
    // here.
    if (scheme == JSFull || scheme == CSSScript) {
        for (const auto& t : TJebJScriptSyn::TokenizeLine(part, state))
            setFormat(from + t.Start, t.Length, JScriptFormat(t.Kind));
    } else {
        for (const auto& t : TJebCSSSyn::TokenizeLine(part, state))
            setFormat(from + t.Start, t.Length, CSSFormat(t.Kind));
    }
    return state;
}

// Qt calls this for a changed line and goes on to the following lines for as long as the block
// state comes out different. Take <style>a{</style><b>: 0 to 7 is HTML, 7 to 9 is CSS, 9 to 17 is
// the end tag as HTML, and 17 to 20 is HTML again.
void TJebSourceHighlighter::highlightBlock(const QString& text) {
    const int previous = previousBlockState();
    int scheme = SchemeOf(previous);
    // A negative state means that no earlier line has left one, so tokenizing begins in ordinary
    // text.
    int inner = previous < 0 ? static_cast<int>(TSynHTML5Syn::TRangeState::Text) : previous & 0xFF;
    const int n = static_cast<int>(text.size());
    int pos = 0;
    for (;;) {
        if (scheme == HTML) {
            int best = -1;
            int which = -1;
            for (int k = 0; k < static_cast<int>(kSchemes.size()); ++k) {
                const auto i =
                    static_cast<int>(text.indexOf(kSchemes[k].Start, pos, Qt::CaseInsensitive));
                // Looks for the start tag nearest to pos. The strict comparison lets the earlier
                // row win a tie.
                if (i >= 0 && (best < 0 || i < best)) {
                    best = i;
                    which = k;
                }
            }
            // The start tag itself is part of the HTML piece, so it gets tag colours.
            const int end = best < 0 ? n : best + static_cast<int>(kSchemes[which].Start.size());
            inner = HighlightHTML(text, pos, end, inner);
            if (best < 0)
                break;
            scheme = which + 1;
            // Zero is the start state of both inner tokenizers. The HTML state just returned must
            // not leak into them.
            inner = 0;
            pos = end;
            continue;
        }
        const QLatin1StringView close = kSchemes[scheme - 1].End;
        // The end tag is searched for before the inner text is tokenized, so it closes the block
        // even inside a string or comment.
        const auto e = static_cast<int>(text.indexOf(close, pos, Qt::CaseInsensitive));
        inner = HighlightInner(scheme, text, pos, e < 0 ? n : e, inner);
        if (e < 0)
            break;
        const int end = e + static_cast<int>(close.size());
        inner = HighlightHTML(text, e, end, static_cast<int>(TSynHTML5Syn::TRangeState::Text));
        scheme = HTML;
        pos = end;
    }
    // The scheme goes above the low eight bits, which hold the inner state. A line ending inside a
    // value of a bare style block gives 2 << 8 | 2, or 514; SchemeOf returns 2 and the mask
    // returns 2. An inner state above 255 would be cut off.
    setCurrentBlockState(scheme << 8 | (inner & 0xFF));
}
