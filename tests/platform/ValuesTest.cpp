/*
 * Checks the value conversions of the platform layer: dates held as day counts, text in numbered
 * code pages, and shared libraries loaded under their Windows names. Most tests are tables whose
 * rows are run in both directions or compared with exact bytes. The code page tests expect 936 as
 * the system page, which also serves as the fallback for an unavailable page and as the last guess
 * for undeclared text.
 */
#include "CodePage.h"
#include "DateTime.h"
#include "Library.h"
#include "TestPaths.h"

#include <gtest/gtest.h>
#include <QDir>

namespace {

TEST(DateTime, DayCountsMatchTheEpoch) {
    struct Case {
        const char* name;
        TDateTime value;
        QDateTime expected;
    };
    // The whole part counts days from 1899-12-30 and the fraction is the time of day, also below
    // zero: -1.25 is day -1, 1899-12-29, plus a quarter of a day, 06:00, and not 18:00 of the day
    // before.
    const Case cases[] = {
        {"epoch", 0.0, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        {"unix day", UnixDateDelta, QDateTime(QDate(1970, 1, 1), QTime(0, 0))},
        {"noon", 45000.5, QDateTime(QDate(2023, 3, 15), QTime(12, 0))},
        {"negative keeps a positive time", -1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QDateTimeFromDateTime(c.value), c.expected) << c.name;
        EXPECT_DOUBLE_EQ(DateTimeFromQDateTime(c.expected), c.value) << c.name;
    }
    EXPECT_TRUE(IsNoDateTime(NoDateTime));
    EXPECT_DOUBLE_EQ(EncodeDateTime(2023, 3, 15, 12), 45000.5);
    int y, m, d, h, n, s, ms;
    // The milliseconds have to survive being stored as a fraction of a day, so 58.250 seconds must
    // not come back as 58.249.
    DecodeDateTime(EncodeDateTime(2024, 2, 29, 23, 59, 58, 250), y, m, d, h, n, s, ms);
    EXPECT_EQ((std::vector<int>{y, m, d, h, n, s, ms}),
              (std::vector<int>{2024, 2, 29, 23, 59, 58, 250}));
}

TEST(CodePage, RoundTripsAsciiAndCjk) {
    struct Case {
        const char* name;
        int codePage;
        QString text;
        QByteArray bytes;
    };
    // The same two characters give different bytes in 936 and 950, so a mixed-up page shows at
    // once.
    const Case cases[] = {
        {"ascii", 20127, QStringLiteral("plain text 123"), "plain text 123"},
        {"gbk", 936, QStringLiteral("\u4E2D\u6587"), "\xD6\xD0\xCE\xC4"},
        {"big5", 950, QStringLiteral("\u4E2D\u6587"), "\xA4\xA4\xA4\xE5"},
        {"utf-8", 65001, QStringLiteral("\u00E9"), "\xC3\xA9"},
        {"latin-1", 28591, QStringLiteral("\u00E9"), "\xE9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeToCodePage(c.text, c.codePage), c.bytes) << c.name;
        EXPECT_EQ(DecodeFromCodePage(c.bytes, c.codePage), c.text) << c.name;
    }
}

TEST(CodePage, UnmappableBecomesQuestionMark) {
    EXPECT_EQ(EncodeToCodePage(QStringLiteral("a\u4E2Db"), 20127), QByteArray("a?b"));
    // The emoji is two UTF-16 units in a QString but one character, so it becomes one question
    // mark, not two.
    EXPECT_EQ(EncodeToCodePage(QString::fromUtf8("x\U0001F600y"), 936), QByteArray("x?y"));
    EXPECT_EQ(SystemCodePage(), 936);
    // Without a page argument the system page is used, giving the GBK bytes.
    EXPECT_EQ(EncodeToCodePage(QStringLiteral("\u4E2D")), QByteArray("\xD6\xD0"));
    EXPECT_FALSE(CodePageAvailable(12345));
    // An unavailable page falls back to the system one.
    EXPECT_EQ(EncodeToCodePage(QStringLiteral("\u4E2D"), 12345), QByteArray("\xD6\xD0"));
}

TEST(CodePage, EmptyTextIsEmptyInEveryPage) {
    // ISO-2022-KR crashed inside the converter on an empty text.
    for (const int codePage : {50225, 50220, 50221, 50222, 50227, 52936, 65000, 1200, 936, 0}) {
        // A null and an empty QString are separate cases in Qt, so both are tried.
        EXPECT_TRUE(EncodeToCodePage(QString(), codePage).isEmpty()) << codePage;
        EXPECT_TRUE(EncodeToCodePage(QStringLiteral(""), codePage).isEmpty()) << codePage;
        EXPECT_TRUE(DecodeFromCodePage(QByteArray(), codePage).isEmpty()) << codePage;
    }
    // Not every converter offers this page, hence the check. The text mixes ASCII with Hangul, so
    // the encoder has to change character sets midway.
    if (CodePageAvailable(50225)) {
        const QString korean = QStringLiteral("a\uD55C");
        EXPECT_EQ(DecodeFromCodePage(EncodeToCodePage(korean, 50225), 50225), korean);
    }
}

// Mark, then UTF-8, then the system code page (936 here); what none of
// them reads comes back replaced and says so.
TEST(CodePage, UndeclaredTextTakesMarkThenUtf8ThenCodePage) {
    const QString mixed = QStringLiteral("\u00E4\u00F6\u00FC \u4E2D\u6587");
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
        bool replaced;
    };
    // The UTF-16 row gives its length, 6, because the bytes contain zeros that would end a C
    // string. In the stray byte rows only \xFF is lost: \xD6\xD0 is not UTF-8 and is read as GBK,
    // while the last row stays UTF-8 in spite of its bad byte.
    const Case cases[] = {
        {"ascii", "plain", QStringLiteral("plain"), false},
        {"empty", QByteArray(), QString(), false},
        {"utf-8 without mark", mixed.toUtf8(), mixed, false},
        {"utf-8 mark", "\xEF\xBB\xBF" + mixed.toUtf8(), mixed, false},
        {"utf-16le mark", QByteArray("\xFF\xFEh\0i\0", 6), QStringLiteral("hi"), false},
        {"gbk", "\xD6\xD0\xCE\xC4 ok", QStringLiteral("\u4E2D\u6587 ok"), false},
        // GBK would take "\xE4\xB8" as one character; UTF-8 is tried first.
        {"utf-8 that is also gbk", "\xE4\xB8\xAD", QStringLiteral("\u4E2D"), false},
        {"gbk with a stray byte", "\xD6\xD0\xFF", QStringLiteral("\u4E2D\uFFFD"), true},
        {"utf-8 with a stray byte", "\xE4\xB8\xAD\xE6\x96\x87\xFF",
         QStringLiteral("\u4E2D\u6587\uFFFD"), true},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so a call that leaves it unset fails the
        // row.
        bool replaced = !c.replaced;
        EXPECT_EQ(DecodeUndeclaredText(c.bytes, &replaced), c.text) << c.name;
        EXPECT_EQ(replaced, c.replaced) << c.name;
    }
}

TEST(Library, LoadsByBareAndDllNamesFromAFolder) {
    const QString dir = TestOutputDir() + QStringLiteral("/../tests/");
    // Both parts of a Windows path are translated: the backslash becomes a slash and .dll becomes
    // .so.
    EXPECT_EQ(ResolveLibraryPath(QStringLiteral("x\\y.dll")), QStringLiteral("x/y.so"));
    // Not loaded yet, so the lookup gives 0; it must not load the library itself.
    EXPECT_EQ(GetModuleHandleW(dir + "TestLibraryA.so"), 0u);
    const HMODULE module = LoadLibraryW(dir + "TestLibraryA.dll");
    ASSERT_NE(module, 0u) << LastLibraryError().toStdString();
    EXPECT_GE(module, 32u);
    // Loaded under the .dll name and found under the .so name: both lead to the same handle.
    EXPECT_EQ(GetModuleHandleW(dir + "TestLibraryA.so"), module);
    auto answer = reinterpret_cast<int (*)()>(GetProcAddress(module, "TestLibraryAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(GetProcAddress(module, "Missing"), nullptr);
    // answer points into the library and must not be called after this. The lookup below shows
    // that this was the last reference.
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(GetModuleHandleW(dir + "TestLibraryA.so"), 0u);
    EXPECT_EQ(LoadLibraryW(QStringLiteral("NoSuchLibrary.dll")), 0u);
    // The test runs from the tests folder: bare names look there first.
    EXPECT_EQ(ResolveLibraryPath(QStringLiteral("TestLibraryA.so")),
              QDir::cleanPath(dir) + QStringLiteral("/TestLibraryA.so"));
}

}  // namespace
