/*
 * Counts words and characters in one pass over the text. The classifier puts each UTF-16 unit into
 * one of four classes, and Count keeps a single state, whether it is inside a word, to see where
 * words begin.
 */
#include "JovArticleTaskWordCounter.h"

#include "CodePage.h"

#include <QHash>

namespace {

enum class CharClass : uint8_t { Word, DoubleByte, Blank, LineBreak };

// Only these pages have lead bytes; Unicode pages encode multi-byte
// sequences that are not double-byte characters.
bool HasLeadBytes(int codePage) {
    switch (codePage) {
        case 932:
        case 936:
        case 949:
        case 950:
        case 1361:
        case 20932:
        case 51932:
        case 51936:
        case 51949:
        case 51950:
            return true;
        default:
            return false;
    }
}

// Lives for one Count call, so the code page is asked for once per text and each distinct unit is
// encoded at most once.
class Classifier {
public:
    Classifier() : doubleBytePage_(HasLeadBytes(SystemCodePage())) {}

    CharClass Of(QChar unit) {
        const char16_t code = unit.unicode();
        if (code == u' ')
            return CharClass::Blank;
        if (code == u'\r' || code == u'\n')
            return CharClass::LineBreak;
        // Everything but blanks and line breaks counts as part of a word here, punctuation and
        // tabs included. ASCII never needs the slower encoding test.
        if (code < 0x80 || !doubleBytePage_)
            return CharClass::Word;
        return IsDoubleByte(unit) ? CharClass::DoubleByte : CharClass::Word;
    }

private:
    bool IsDoubleByte(QChar unit) {
        const auto known = cache_.constFind(unit.unicode());
        if (known != cache_.cend())
            return *known;
        // A lone surrogate or an unmappable unit becomes "?", one byte.
        const QByteArray bytes = EncodeToCodePage(QString(unit));
        const bool doubleByte = bytes.size() == 2 && static_cast<uint8_t>(bytes[0]) >= 0x81;
        cache_.insert(unit.unicode(), doubleByte);
        return doubleByte;
    }

    bool doubleBytePage_;
    QHash<char16_t, bool> cache_;
};

}  // namespace

void TJovArticleTaskWordCounter::Count(const QString& text, TJovWordCountRec& counts) const {
    counts = {};
    Classifier classifier;
    bool inWord = false;
    for (const QChar unit : text) {
        switch (classifier.Of(unit)) {
            case CharClass::Word:
                if (!inWord)
                    ++counts.Words;
                inWord = true;
                ++counts.CharsWithSpaces;
                ++counts.CharsWithoutSpaces;
                break;
            case CharClass::DoubleByte:
                // Ends a run of word units: two letters, one double-byte character and two more
                // letters give Words 2 and DoubleByteChars 1, so TotalWords is 3.
                inWord = false;
                ++counts.DoubleByteChars;
                ++counts.CharsWithSpaces;
                ++counts.CharsWithoutSpaces;
                break;
            case CharClass::Blank:
                inWord = false;
                ++counts.CharsWithSpaces;
                break;
            case CharClass::LineBreak:
                // Line breaks separate words but enter neither character count.
                inWord = false;
                break;
        }
    }
    counts.TotalWords = counts.Words + counts.DoubleByteChars;
}
