// Password strength as the sign-in form reports it.

#include "VeyPwdIntensity.h"

#include <gtest/gtest.h>

TEST(PwdIntensity, ScoresLengthClassesAndListedWords) {
    const QStringList words = {QStringLiteral("password"), QStringLiteral("dragon")};
    const struct {
        const char* password;
        int score;
    } rows[] = {
        {"", 0},
        {"Ab1!", 1},          // short
        {"abcdefgh", 1},      // one class
        {"abcdef12", 2},      // two classes
        {"Abcdef12", 3},      // three classes
        {"abc1\\\\", 2},      // a backslash is no class of its own
        {"茶茶ab1", 3},       // wide characters weigh two and are a class
        {"茶a1", 1},          // four bytes
        {"Password1", 2},     // built on a listed word: not strong
        {"Dragon!!1x", 2},    // the word is 0.6 of the length
        {"Dragon!!1xyz", 3},  // the word is under 0.6 of the length
        {"dragon", 1},        // one class
        {"DRAGON", 1},        // one class
        {"drag0n", 2},        // not itself listed
    };
    for (const auto& row : rows)
        EXPECT_EQ(PwdIntensity(QString::fromUtf8(row.password), words), row.score) << row.password;
    EXPECT_TRUE(PwdIntensityWords().isEmpty());
}
