#pragma once

// Colours of the source view: HTML by the HTML5 tokenizer, with style and
// script blocks handed to small CSS and JavaScript tokenizers. A block's
// state holds the block kind (scheme) and the tokenizer's range state.

#include "SynHTML5Syn.h"

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class TJebCSSSyn {
public:
    enum class TKind { Comment, Selector, Property, Value, String, Number, Symbol, Space };
    struct TToken {
        TKind Kind = TKind::Space;
        int Start = 0;
        int Length = 0;
    };
    // States: 0 selectors, 1 property names, 2 values; 4 added inside a comment.
    [[nodiscard]] static QList<TToken> TokenizeLine(QStringView line, int& state);
};

class TJebJScriptSyn {
public:
    enum class TKind { Comment, Key, Identifier, String, Number, Symbol, Space };
    struct TToken {
        TKind Kind = TKind::Space;
        int Start = 0;
        int Length = 0;
    };
    // States: 0 code, 1 inside a block comment.
    [[nodiscard]] static QList<TToken> TokenizeLine(QStringView line, int& state);
    [[nodiscard]] static QString GetDefaultFilter() {
        return QStringLiteral("JavaScript files (*.js)|*.js");
    }
};

class TJebSourceHighlighter : public QSyntaxHighlighter {
public:
    // Scheme numbers kept in the block state; 0 is plain HTML.
    enum TScheme { HTML = 0, CSSFull = 1, CSSStyle = 2, JSFull = 3, CSSScript = 4 };

    explicit TJebSourceHighlighter(QTextDocument* document);

    [[nodiscard]] static QTextCharFormat HTMLFormat(TSynHTML5Syn::TtkTokenKind kind);
    [[nodiscard]] static QTextCharFormat CSSFormat(TJebCSSSyn::TKind kind);
    [[nodiscard]] static QTextCharFormat JScriptFormat(TJebJScriptSyn::TKind kind);
    // Scheme of a block state; the block inside which a line ends.
    [[nodiscard]] static int SchemeOf(int blockState) {
        return blockState < 0 ? 0 : blockState >> 8;
    }

protected:
    void highlightBlock(const QString& text) override;

private:
    int HighlightHTML(const QString& text, int from, int to, int range);
    int HighlightInner(int scheme, const QString& text, int from, int to, int state);
};
