#pragma once

#include <QString>
#include <cstdint>

struct TJovWordCountRec {
    int32_t TotalWords = 0;  // Words + DoubleByteChars
    int32_t Words = 0;       // runs of single-byte characters
    int32_t DoubleByteChars = 0;
    int32_t CharsWithSpaces = 0;
    int32_t CharsWithoutSpaces = 0;
};

// Counts for the word-count dialog. A character that the system code page
// holds as a lead and a trail byte is one word of its own; every other run
// is split at blanks and line breaks only.
class TJovArticleTaskWordCounter {
public:
    void Reset() {}
    void Count(const QString& text, TJovWordCountRec& counts) const;
};
