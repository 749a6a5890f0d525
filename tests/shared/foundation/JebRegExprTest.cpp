#include "JebRegExpr.h"

#include <gtest/gtest.h>
#include <QStringList>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(JebRegExpr, Decoders) {
    struct Case {
        const char* name;
        QString text, decoded;
    };
    const Case unicode[] = {
        {"empty", "", ""},
        {"no match", "plain \\x41", "plain \\x41"},
        {"two escapes", "\\u4E2D\\u6587!", QString::fromUtf8("中文!")},
        {"lower-case digits", "a\\u00e9b", QString::fromUtf8("aéb")},
        {"capital U is not an escape", "\\U4E2D", "\\U4E2D"},
        {"three digits are not enough", "\\u4E2", "\\u4E2"},
    };
    for (const Case& c : unicode)
        EXPECT_EQ(TJebRegExpr::DecodeUnicodeEscapes(c.text), c.decoded) << c.name;

    const Case references[] = {
        {"empty", "", ""},
        {"decimal only", "&#65;&#x41;", "A&#x41;"},
        {"beyond 32 bits", "&#99999999999;", "99999999999"},
        {"beyond the BMP", "&#128512;", QString::fromUtf8("\xF0\x9F\x98\x80")},
        {"text around", "x&#20013;y", QString::fromUtf8("x中y")},
    };
    for (const Case& c : references)
        EXPECT_EQ(TJebRegExpr::DecodeNumericCharRefs(c.text), c.decoded) << c.name;
}

TEST(JebRegExpr, ReplaceWithCallbackRewritesEachMatch) {
    QStringList seen;
    const auto upper = [&seen](const QString& s) {
        seen << s;
        return s.toUpper();
    };
    QString result;
    TJebRegExpr::ReplaceWithCallback(R"(<a href="x&y">1</a> <a href="z">2</a>)",
                                     R"re(<a href="([^"]*)")re", R"(<a href="$1")", upper, result);
    EXPECT_EQ(result, R"(<A HREF="X&Y">1</a> <A HREF="Z">2</a>)");
    EXPECT_EQ(seen, QStringList({R"(<a href="x&y")", R"(<a href="z")"}));

    const auto same = [](const QString& s) { return s; };
    EXPECT_EQ(TJebRegExpr::ReplaceEach("k1=v1;k2=v2", "(\\w+)=(\\w+)", "$2=$1", same),
              "v1=k1;v2=k2");
    EXPECT_EQ(TJebRegExpr::ReplaceEach("ab", "(a)(b)", "[$&|${2}|$0|$9|$x]", same),
              "[ab|b|ab||$x]");
    EXPECT_EQ(TJebRegExpr::ReplaceEach("no match", "\\d+", "#", same), "no match");
    EXPECT_EQ(TJebRegExpr::ReplaceEach("", "\\d+", "#", same), "");
    EXPECT_EQ(TJebRegExpr::ReplaceEach("a(b", "(", "#", same), "a(b");  // invalid pattern
}

TEST(JebRegExpr, DigitsToCharacters) {
    QChar ch;
    EXPECT_TRUE(TJebRegExpr::HexToChar("4e2d", ch));
    EXPECT_EQ(ch, QChar(0x4E2D));
    EXPECT_TRUE(TJebRegExpr::DecToChar("65", ch));
    EXPECT_EQ(ch, QChar('A'));
    EXPECT_FALSE(TJebRegExpr::HexToChar("xyz", ch));
    EXPECT_FALSE(TJebRegExpr::DecToChar("4e", ch));
    EXPECT_FALSE(TJebRegExpr::DecToChar("", ch));
}

// The micro-blog tasks match on several threads at once: every thread gets the
// same answers from the one compiled expression per pattern, and an invalid
// pattern raises each time it is asked for, not only the first.
TEST(JebRegExpr, PatternsAreSharedByThreads) {
    const QString patterns[] = {QStringLiteral("@(.+?)[: ]"), QStringLiteral("#(\\w+)"),
                                QStringLiteral("(\\d+)$")};
    const QString text = QStringLiteral("@ann: #sea 42");
    const QString expected[] = {QStringLiteral("ann"), QStringLiteral("sea"), QStringLiteral("42")};
    std::atomic<int> wrong{0};
    std::atomic<int> raised{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                const int which = (t + i) % 3;
                QString found;
                TJebRegExpr::FirstGroupMatch(text, patterns[which], found);
                if (found != expected[which])
                    ++wrong;
                try {
                    TJebRegExpr::FirstGroupMatch(text, QStringLiteral("(unclosed"), found);
                } catch (const std::exception&) {
                    ++raised;
                }
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(raised.load(), 8 * 200);
}

}  // namespace
