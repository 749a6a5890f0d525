// The library's own text and stream utilities and the editor's text helpers.
#include "CodePage.h"
#include "JebEditorTextUtils.h"
#include "JebHTMLEditorIds.h"
#include "JebLibUtilsHTML.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

using U = TJebLibUtilsHTML;

// The system code page is shared by the whole process. TearDown puts it back even when an
// assertion ends the test early, so tests that run later see the value they expect.
class LibUtilsCodePage : public ::testing::Test {
protected:
    void TearDown() override { SetSystemCodePage(saved_); }

private:
    // Each test gets a new fixture object, so this is read before the test body changes the code
    // page.
    const int saved_ = SystemCodePage();
};

TEST(LibUtils, ReplaceCount) {
    // The pattern is a lower-case x in each case. Without flags the capital X in "aXbxcx" is
    // passed over and the x after the b is replaced; with IgnoreCase the X is the first match.
    struct TCase {
        const char* Text;
        int Flags;
        const char* Expected;
        int Count;
    } cases[] = {
        {"aXbxcx", 0, "aXb-cx", 1},
        {"aXbxcx", U::ReplaceAll, "aXb-c-", 2},
        {"aXbxcx", U::IgnoreCase, "a-bxcx", 1},
        {"aXbxcx", U::ReplaceAll | U::IgnoreCase, "a-b-c-", 3},
        {"abc", U::ReplaceAll, "abc", 0},
    };
    for (const auto& c : cases) {
        // Starting from -1 shows that the count is written even when nothing is found and it has
        // to be 0.
        int count = -1;
        EXPECT_EQ(U::ReplaceCount(QString::fromUtf8(c.Text), QStringLiteral("x"),
                                  QStringLiteral("-"), c.Flags, count),
                  QString::fromUtf8(c.Expected))
            << c.Text << " " << c.Flags;
        EXPECT_EQ(count, c.Count);
    }
}

TEST(LibUtils, Positions) {
    // Positions count from 1 and 0 means not found. In "xxabxxabxx" the pairs start at 3 and 7,
    // and there is no third.
    EXPECT_EQ(U::PosNth(QStringLiteral("ab"), QStringLiteral("xxabxxabxx"), 1), 3);
    EXPECT_EQ(U::PosNth(QStringLiteral("ab"), QStringLiteral("xxabxxabxx"), 2), 7);
    EXPECT_EQ(U::PosNth(QStringLiteral("ab"), QStringLiteral("xxabxxabxx"), 3), 0);
    // occurrences do not overlap
    EXPECT_EQ(U::PosNth(QStringLiteral("aa"), QStringLiteral("aaa"), 2), 0);
    // The search minds letter case: it passes the b at 2 and finds the B at 3.
    EXPECT_EQ(U::WidePos(QStringLiteral("B"), QStringLiteral("abB")), 3);
    EXPECT_EQ(U::WidePos(QStringLiteral("c"), QStringLiteral("abB")), 0);
}

TEST(LibUtils, URLEncodeKeepDelimiters) {
    // A blank becomes a plus sign while delimiters such as : / ? & = stay. Text that already holds
    // an escape comes back as it is, so its blank stays a blank and %20 does not turn into %2520.
    // The tilde and the # are encoded.
    const std::pair<const char*, const char*> cases[] = {
        {"http://h.example/a b?x=1&y=2", "http://h.example/a+b?x=1&y=2"},
        {"already%20encoded path", "already%20encoded path"},
        {"~\xC3\xA9!$'()*-._@", "%7E%C3%A9!$'()*-._@"},
        {"a#b", "a%23b"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(U::URLEncodeKeepDelimiters(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST_F(LibUtilsCodePage, URLDecodeAnsiOverTheSystemCodePage) {
    // The escaped bytes are read in the system code page, so it has to be fixed here; otherwise
    // the GBK case would depend on the machine.
    SetSystemCodePage(936);
    // A doubled percent sign gives one. An escape with wrong digits or cut off at the end is kept
    // literally.
    const std::pair<const char*, const char*> cases[] = {
        {"a+b%41", "a bA"},
        {"100%%", "100%"},
        {"%D6%D0%CE%C4", "\xE4\xB8\xAD\xE6\x96\x87"},  // GBK bytes of two characters
        {"bad%zz", "bad%zz"},
        {"cut%4", "cut%4"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(U::URLDecodeAnsi(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST_F(LibUtilsCodePage, StreamsByEncodingIndex) {
    SetSystemCodePage(936);
    const QString chinese = QStringLiteral("\u4e2d\u6587 text");
    // Index 0 finds the encoding itself: UTF-8 by its mark, UTF-16 here without one. Index 3 reads
    // UTF-8, and 4 and 47 both read the GBK bytes under code page 936.
    struct TCase {
        QByteArray Bytes;
        int Index;
        QString Expected;
    } cases[] = {
        {QByteArray(), 0, QString()},
        {QByteArray("\xEF\xBB\xBF") + chinese.toUtf8(), 0, chinese},
        {QByteArray(reinterpret_cast<const char*>(chinese.utf16()), chinese.size() * 2), 0,
         chinese},
        {chinese.toUtf8(), 3, chinese},
        {QByteArray("\xD6\xD0\xCE\xC4 text"), 4, chinese},
        {QByteArray("\xD6\xD0\xCE\xC4 text"), 47, chinese},
    };
    for (const auto& c : cases) {
        QBuffer stream;
        // QBuffer takes new data only while it is closed, so the stream is handed over unopened.
        stream.setData(c.Bytes);
        EXPECT_EQ(U::StreamToText(stream, c.Index), c.Expected) << c.Index;
    }
    for (const int index : {0, 3, 4}) {
        QBuffer stream;
        U::TextToStream(chinese, stream, index);
        // The stream is left at its start, ready to be read without a seek.
        EXPECT_EQ(stream.pos(), 0);
        EXPECT_FALSE(stream.data().startsWith("\xEF\xBB\xBF"));
        // Text written with index 0 is read back with index 2, the other two with the index they
        // were written with.
        EXPECT_EQ(U::StreamToText(stream, index == 0 ? 2 : index), chinese) << index;
    }
}

TEST(EditorTextUtils, LinkAddresses) {
    const QString prefix =
        QStringLiteral("jebhttp://%1/").arg(QLatin1String(JebHTMLEditorIds::LinkHostId));
    EXPECT_EQ(MakeLocalLinkAddress(QStringLiteral("a.html")), prefix + QStringLiteral("a.html"));
    // Cleaning undoes MakeLocalLinkAddress: the made-up host goes, the folder and the part after #
    // stay.
    EXPECT_EQ(CleanLinkAddress(prefix + QStringLiteral("sub/page.html#part")),
              QStringLiteral("sub/page.html#part"));
    // The whole of about:blank goes, in any letter case, while about:x loses just its scheme. If
    // the scheme were cut first, this link would end up as BLANK#top.
    EXPECT_EQ(CleanLinkAddress(QStringLiteral("ABOUT:BLANK#top")), QStringLiteral("#top"));
    EXPECT_EQ(CleanLinkAddress(QStringLiteral("about:x")), QStringLiteral("x"));
    // The length is given because fromUtf16 would otherwise stop at the zero character.
    EXPECT_EQ(ReplaceNulBySpace(QString::fromUtf16(u"a\0b", 3)), QStringLiteral("a b"));
    // Only the opening is escaped, and a blank between < and ? is dropped with it. The closing ?>
    // stays.
    EXPECT_EQ(EscapeProcessingInstructions(QStringLiteral("<?xml version=\"1.0\"?>< ?php x ?>")),
              QStringLiteral("&lt;?xml version=\"1.0\"?>&lt;?php x ?>"));
}

TEST(EditorTextUtils, IntroFlagAndMoreMark) {
    const QString stored = QStringLiteral(
        "<img id=\"introflagshow\" alt=\"Intro Flag\" src=\"[JEBTAG_INTROFLAG]\" "
        "unselectable=\"on\">");
    // Only the first mark becomes the more comment; a second one stays an image. The id may be
    // introflagshow or introflaghide.
    const std::pair<QString, QString> toMore[] = {
        {QStringLiteral("a") + stored + QStringLiteral("b") + stored,
         QStringLiteral("a<!--more-->b") + stored},
        // any attribute order, quoting and letter case
        {QStringLiteral("<IMG unselectable=on SRC='[JEBTAG_INTROFLAG]' alt=\"Intro Flag\" "
                        "id=introflaghide>"),
         QStringLiteral("<!--more-->")},
        // an upper-case id or another address is no intro mark
        {QStringLiteral("<img id=\"Intro\" alt=\"Intro Flag\" src=\"[JEBTAG_INTROFLAG]\" "
                        "unselectable=\"on\">"),
         QStringLiteral("<img id=\"Intro\" alt=\"Intro Flag\" src=\"[JEBTAG_INTROFLAG]\" "
                        "unselectable=\"on\">")},
    };
    for (const auto& [in, out] : toMore)
        EXPECT_EQ(IntroFlagToMore(in), out) << in.toStdString();

    // The path holds $1 and backslashes on purpose. It has to arrive literally in the src, not be
    // taken for a group reference in a replacement.
    const QString file = QStringLiteral("C:\\work\\$1\\intro.png");
    const QString element = QStringLiteral(
        "<img id=\"introflagshow\" alt=\"Intro Flag\" src=\"C:\\work\\$1\\intro.png\" "
        "unselectable=\"on\">");
    // Blanks around the word more are accepted, and again only the first comment is changed.
    EXPECT_EQ(MoreToIntroFlag(QStringLiteral("a<!--  more -->b<!--more-->"), file),
              QStringLiteral("a") + element + QStringLiteral("b<!--more-->"));
}

TEST(EditorTextUtils, ReplaceLimited) {
    auto upper = [](const QString& s) { return s.toUpper(); };
    const QString text = QStringLiteral("a1 b2 c3");
    // The limit of 2 turns a1 and b2 into 1A and 2B, with the groups swapped and the callback's
    // upper case applied, and leaves c3 alone.
    EXPECT_EQ(TJebRegExprLimited::ReplaceLimited(text, QStringLiteral("([a-z])(\\d)"), upper, 2,
                                                 QStringLiteral("$2$1")),
              QStringLiteral("1A 2B c3"));
    // A limit of 0 means no limit, and $& stands for the whole match.
    EXPECT_EQ(TJebRegExprLimited::ReplaceLimited(text, QStringLiteral("([a-z])(\\d)"), upper, 0,
                                                 QStringLiteral("<$&>")),
              QStringLiteral("<A1> <B2> <C3>"));
    // A pattern that does not compile gives the text back unchanged.
    EXPECT_EQ(TJebRegExprLimited::ReplaceLimited(text, QStringLiteral("("), upper, 0, QString()),
              text);
}

}  // namespace
