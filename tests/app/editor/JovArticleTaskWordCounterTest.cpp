/*
 * Counts a table of short texts under chosen system code pages and compares all five numbers of
 * the result. Each row switches the code page before it counts, and the fixture puts the earlier
 * page back, so later tests see the setting they started with. The texts are decoded as UTF-8
 * whatever the page is, so the page influences only the counting.
 */
#include "CodePage.h"
#include "JovArticleTaskWordCounter.h"

#include <gtest/gtest.h>

namespace {

class WordCounter : public ::testing::Test {
protected:
    void SetUp() override { saved_ = SystemCodePage(); }
    void TearDown() override { SetSystemCodePage(saved_); }

private:
    int saved_ = 0;
};

TEST_F(WordCounter, CountsByCodePage) {
    struct Case {
        const char* name;
        int codePage;
        const char* text;
        int total, words, doubleByte, withSpaces, withoutSpaces;
    };
    // In each row the total is words plus double-byte characters: "ab中cd" has 2 words and 1 such
    // character, so 3. Characters are UTF-16 units, which is why the letter and the one emoji in
    // the last row give 3.
    const Case cases[] = {
        {"empty", 936, "", 0, 0, 0, 0, 0},
        {"two letters and a blank", 936, "a b", 2, 2, 0, 3, 2},
        {"tab does not split", 936, "a\tb", 1, 1, 0, 3, 3},
        {"comma does not split", 936, "a,b", 1, 1, 0, 3, 3},
        {"line feed splits and is not counted", 936, "a\nb", 2, 2, 0, 2, 2},
        {"carriage return and line feed", 936, "ab\r\ncd\r\n", 2, 2, 0, 4, 4},
        {"blanks only", 936, "   ", 0, 0, 0, 3, 0},
        {"four Chinese characters under GBK", 936, "中文汉字", 4, 0, 4, 4, 4},
        {"Latin word then Chinese", 936, "abc中", 2, 1, 1, 4, 4},
        {"Chinese ends a word", 936, "ab中cd", 3, 2, 1, 5, 5},
        {"Japanese under Shift_JIS", 932, "日本 go", 3, 1, 2, 5, 4},
        {"half-width katakana is one byte", 932, "ｱｲ", 1, 1, 0, 2, 2},
        {"Chinese on a single-byte page", 1252, "中文 ab", 2, 2, 0, 5, 4},
        {"accents on a single-byte page", 1252, "café au", 2, 2, 0, 7, 6},
        {"Chinese on the UTF-8 page", 65001, "中文", 1, 1, 0, 2, 2},
        {"a character outside the BMP", 936, "a\xF0\x9F\x98\x80", 1, 1, 0, 3, 3},
    };
    const TJovArticleTaskWordCounter counter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSystemCodePage(c.codePage);
        TJovWordCountRec counts;
        counts.Words = 99;  // every field is set anew
        counter.Count(QString::fromUtf8(c.text), counts);
        EXPECT_EQ(counts.TotalWords, c.total);
        EXPECT_EQ(counts.Words, c.words);
        EXPECT_EQ(counts.DoubleByteChars, c.doubleByte);
        EXPECT_EQ(counts.CharsWithSpaces, c.withSpaces);
        EXPECT_EQ(counts.CharsWithoutSpaces, c.withoutSpaces);
    }
}

}  // namespace
