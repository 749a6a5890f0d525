#pragma once

// The HTML tokenizer of the source view: one line and the range state left by
// the line before it go in, tokens come out one after another. It knows the
// HTML 4 tags and the HTML5 sectioning and media tags, comments, attribute
// values in both quote styles and character references.

#include <QList>
#include <QString>
#include <QStringView>
#include <cstdint>

class TSynHTML5Syn {
public:
    enum class TtkTokenKind {
        Amp,
        Comment,
        Identifier,
        Key,
        Null,
        Space,
        Symbol,
        Text,
        UndefKey,
        Value
    };
    enum class TRangeState {
        Ampersand,
        Comment,
        Key,
        Param,
        Text,
        Unknown,
        Value,
        QuoteValue,
        DoubleQuoteValue
    };
    struct TToken {
        TtkTokenKind Kind = TtkTokenKind::Null;
        int Start = 0;
        int Length = 0;
    };

    static constexpr int KeywordBuckets = 1889;

    // How a token kind is shown; the line end has none.
    struct TAttributeRec {
        QString Name;
        QString DisplayName;
        bool Bold = false;
        bool HasColor = false;
        uint32_t Rgb = 0;  // 0xRRGGBB
    };
    [[nodiscard]] static TAttributeRec GetTokenAttribute(TtkTokenKind kind);

    TSynHTML5Syn() = default;

    // The line is not copied: it must outlive the scan.
    void SetLine(QStringView line);
    void Next();
    [[nodiscard]] bool GetEol() const { return run_ > line_.size(); }
    [[nodiscard]] TtkTokenKind GetTokenKind() const { return kind_; }
    [[nodiscard]] int GetTokenPos() const { return start_; }
    [[nodiscard]] int GetTokenLen() const { return run_ - start_; }
    [[nodiscard]] TRangeState GetRange() const { return range_; }
    void SetRange(TRangeState value) { range_ = value; }
    void ResetRange() { range_ = TRangeState::Text; }

    [[nodiscard]] static QString GetLanguageName() { return QStringLiteral("HTML"); }
    [[nodiscard]] static QString GetDefaultFilter() {
        return QStringLiteral("HTML Document (*.htm,*.html)|*.htm;*.html");
    }

    // The tokens of one line; the range is the state before and after it.
    // The line-end token is not listed.
    [[nodiscard]] static QList<TToken> TokenizeLine(QStringView line, TRangeState& range);

    // Bucket of a word (letter case as given) in the keyword table.
    [[nodiscard]] static int KeyHash(QStringView word);
    [[nodiscard]] static bool IsKeyword(QStringView word);
    [[nodiscard]] static const QList<QString>& Keywords();
    [[nodiscard]] static const QList<QString>& References();

private:
    [[nodiscard]] QChar At(int i) const { return i < line_.size() ? line_[i] : QChar(); }
    void DispatchChar();
    void TextScan();
    void CommentScan();
    void QuotedValueScan();
    void ReferenceScan();
    void WordScan();
    // Position after the digits of a numeric reference that starts at i
    // ("&#"); -1 without a closing ";" right after them.
    [[nodiscard]] int NumericReferenceEnd(int i, int& digitsEnd) const;
    [[nodiscard]] int MatchReference(int i) const;

    QStringView line_;
    int run_ = 0;
    int start_ = 0;
    TtkTokenKind kind_ = TtkTokenKind::Null;
    TRangeState range_ = TRangeState::Text;
    int referenceIndex_ = -1;
};
