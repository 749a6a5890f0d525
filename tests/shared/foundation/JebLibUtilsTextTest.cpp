#include "CodePage.h"
#include "JebLibUtils.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

using U = TJebLibUtils;

// The tests read and write GBK as the system code page.
class JebLibUtilsText : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = SystemCodePage();
        SetSystemCodePage(936);
    }
    void TearDown() override { SetSystemCodePage(saved_); }

private:
    int saved_ = 0;
};

const QString kZhong = QString::fromUtf8("中");
const QString kZhongWen = QString::fromUtf8("中文");

TEST_F(JebLibUtilsText, GetBetweenFamily) {
    struct Case {
        const char* name;
        QString text, start, end;
        bool ignoreCase;
        QString expected;
    };
    const QString bold = QStringLiteral("<b>One</b><b>Two</b>");
    const Case cases[] = {
        {"first occurrence", bold, "<b>", "</b>", true, "One"},
        {"start marker in other case", bold, "<B>", "</b>", true, "One"},
        {"exact search misses other case", bold, "<B>", "</b>", false, ""},
        {"empty start marker", bold, "", "</b>", true, "<b>One"},
        {"both markers empty", bold, "", "", true, bold},
        {"empty end marker takes the rest", bold, "</b>", "", true, "<b>Two</b>"},
        {"end marker missing", bold, "<b>", "</i>", true, ""},
        {"start marker missing", bold, "<i>", "</b>", true, ""},
        {"result keeps the text's case", "Hello WORLD!", "hello ", "!", true, "WORLD"},
        {"end searched after the start", "x]a[b]c", "[", "]", false, "b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(U::GetBetween(c.text, c.start, c.end, c.ignoreCase), c.expected) << c.name;

    EXPECT_EQ(U::GetBetweenLast(bold, "<b>", "</b>", true), "Two");
    EXPECT_EQ(U::GetBetweenLast("<B>One</B>x", "<b>", "</b>", true), "One");
    EXPECT_EQ(U::TextAfter("key=Value", "KEY=", true), "Value");
    EXPECT_EQ(U::TextAfter("key=Value", "#", true), "key=Value");
    EXPECT_EQ(U::PosText("B", "abc", true), 2);
    EXPECT_EQ(U::PosText("B", "abc", false), 0);
    EXPECT_EQ(U::PosText("", "abc", false), 0);
    EXPECT_EQ(U::PosRaw(kZhong, EncodeToCodePage("ab" + kZhong), false), 3);
}

TEST_F(JebLibUtilsText, GetBetweenAndRest) {
    struct Case {
        const char* name;
        QString text, start, end;
        QString expected, rest;
    };
    const Case cases[] = {
        {"empty start", "a,b,c", "", ",", "a", "b,c"},
        {"only the end marker's first character is used", "a,b,c", "", ",b", "a", "b,c"},
        {"start missing keeps the text", "a,b,c", "[", ",", "", "a,b,c"},
        {"end missing leaves the text after the start", "x[a,b", "[", "]", "", "a,b"},
        {"empty end takes everything", "x[a,b", "[", "", "a,b", ""},
        {"ignoring case", "<LI>1</LI>rest", "<li>", "</li>", "1", "/LI>rest"},
    };
    for (const Case& c : cases) {
        QString rest = QStringLiteral("stale");
        EXPECT_EQ(U::GetBetweenAndRest(c.text, c.start, c.end, rest, true), c.expected) << c.name;
        EXPECT_EQ(rest, c.rest) << c.name;
    }

    // Walking a page on the same variable.
    QString page = QStringLiteral("<li>1</li><li>2</li><li>3</li>tail");
    QStringList items;
    for (;;) {
        const QString item = U::GetBetweenAndRest(page, "<li>", "</li>", page, true);
        if (item.isEmpty())
            break;
        items << item;
    }
    EXPECT_EQ(items, QStringList({"1", "2", "3"}));
    EXPECT_EQ(page, "/li>tail");

    QString rest;
    const QByteArray gbk = EncodeToCodePage("<p>" + kZhongWen + "</p>!");
    EXPECT_EQ(U::GetBetweenRawAndRest(gbk, "<p>", "</p>", rest, true), kZhongWen);
    EXPECT_EQ(rest, "/p>!");
    EXPECT_EQ(U::GetBetweenRaw(gbk, "<P>", "</P>", true), kZhongWen);
    QBuffer stream;
    stream.setData(gbk);
    EXPECT_EQ(U::GetBetweenStream(stream, "<p>", "</p>", false), kZhongWen);
    EXPECT_EQ(stream.pos(), 0);
}

// A quadratic walk of this page takes minutes; a linear one milliseconds.
TEST_F(JebLibUtilsText, WalkingALargePageIsLinear) {
    constexpr int kItems = 100000;
    QString page;
    for (int i = 0; i < kItems; ++i)
        page += QStringLiteral("<LI class=\"row\">item %1</LI>\n").arg(i);
    const QString start = QStringLiteral("<li class=\"row\">");
    const QString end = QStringLiteral("</li>");

    QElapsedTimer timer;
    timer.start();
    QString rest = page;
    int sameVariable = 0;
    while (!U::GetBetweenAndRest(rest, start, end, rest, true).isEmpty())
        ++sameVariable;
    QString text = page, next;
    int twoVariables = 0;
    QString last;
    for (QString item; !(item = U::GetBetweenAndRest(text, start, end, next, true)).isEmpty();
         text = next) {
        ++twoVariables;
        last = item;
    }
    EXPECT_EQ(sameVariable, kItems);
    EXPECT_EQ(twoVariables, kItems);
    EXPECT_EQ(last, QStringLiteral("item %1").arg(kItems - 1));
    EXPECT_LT(timer.elapsed(), 3000);
}

TEST_F(JebLibUtilsText, AfterStartRemoveBetweenReplace) {
    EXPECT_EQ(U::GetBetweenAfterStart("x[a]y", "[", "]", false), "a");
    EXPECT_EQ(U::GetBetweenAfterStart("x[]y", "[", "]", false), "");
    EXPECT_EQ(U::GetBetweenAfterStart("a]b", "", "]", false), "a");
    EXPECT_EQ(U::GetBetweenAfterStart("x]a]", "[", "]", false), "");  // no start marker
    EXPECT_EQ(U::GetBetweenAfterStart("   ", "", "]", false), "");

    struct Case {
        const char* name;
        QString text, start, end, expected;
    };
    const Case cases[] = {
        {"comment removed", "a<!--x-->b<!--y-->", "<!--", "-->", "ab<!--y-->"},
        {"empty end removes the tail", "a<!--x-->b", "<!--", "", "a"},
        {"empty start removes from the beginning", "x-->b", "", "-->", "b"},
        {"start missing", "abc", "[", "]", "abc"},
        {"end missing keeps the text", "a[bc", "[", "]", "a[bc"},
        {"end searched after the start", "a<<b>c", "<", "<", "ab>c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(U::RemoveBetween(c.text, c.start, c.end, false), c.expected) << c.name;
    EXPECT_EQ(U::CutBetween("A[X]b", "[x", "]", true), "Ab");

    EXPECT_EQ(U::ReverseText("abc"), "cba");
    EXPECT_EQ(U::WideReplace("aAaA", "a", "-", 0), "-AaA");
    EXPECT_EQ(U::WideReplace("aAaA", "a", "-", JebReplaceAll), "-A-A");
    EXPECT_EQ(U::WideReplace("aAaA", "A", "-", JebReplaceIgnoreCase), "-AaA");
    EXPECT_EQ(U::WideReplace("aAaA", "A", "-", JebReplaceAll | JebReplaceIgnoreCase), "----");
    EXPECT_EQ(U::WideReplace("abc", "", "-", JebReplaceAll), "abc");
}

TEST_F(JebLibUtilsText, ParseHostURL) {
    struct Case {
        const char* name;
        QString url;
        bool ok;
        QString host, path;
        int port;
        bool ssl;
    };
    const Case cases[] = {
        {"scheme in capitals with a port", "HTTPS://Alpha:8443/x/y", true, "Alpha", "/x/y", 8443,
         true},
        {"bare host", "beta", true, "beta", "", 80, false},
        {"https default port, trimmed", "  https://gamma  ", true, "gamma", "", 443, true},
        {"backslashes", "http:\\\\d\\e\\f", true, "d", "/e/f", 80, false},
        {"scheme inside the query is not the scheme", "http://a/?u=https://b", true, "a",
         "/?u=https://b", 80, false},
        {"blank", "  ", false, "", "", 0, false},
        {"port not a number", "h:8o/p", false, "h", "/p", 0, false},
        {"empty port", "h:/p", false, "h", "/p", 0, false},
    };
    for (const Case& c : cases) {
        QString host = "stale", path = "stale";
        int port = -1;
        bool ssl = true;
        EXPECT_EQ(U::ParseHostURL(c.url, host, path, port, ssl), c.ok) << c.name;
        EXPECT_EQ(host, c.host) << c.name;
        EXPECT_EQ(path, c.path) << c.name;
        EXPECT_EQ(port, c.port) << c.name;
        EXPECT_EQ(ssl, c.ssl) << c.name;
    }
}

TEST_F(JebLibUtilsText, BuildUrlsAndSiteRoots) {
    EXPECT_EQ(U::BuildHostURL("h", "/p", 8080, false), "http://h:8080/p");
    EXPECT_EQ(U::BuildHostURL("h", "/p", 80, false), "http://h/p");
    EXPECT_EQ(U::BuildHostURL("h", "/p", 443, true), "https://h/p");
    EXPECT_EQ(U::BuildHostURL("h", "", 80, true), "https://h:80");

    EXPECT_EQ(U::GetFaviconURL("h", 443, true), "https://h/favicon.ico");
    EXPECT_EQ(U::GetFaviconURL("h", 80, false), "http://h/favicon.ico");
    EXPECT_EQ(U::GetFaviconURL("h", 8080, false), "http://h:8080/favicon.ico");
    EXPECT_EQ(U::GetFaviconURL("h", 80, true), "https://h:80/favicon.ico");

    struct Case {
        const char* name;
        QString url, root;
    };
    const Case cases[] = {
        {"lower-cased, path cut", "HTTP://Www.Example.COM/a/b", "http://www.example.com"},
        {"https kept", "https://x.org", "https://x.org"},
        {"no scheme, backslash", "x.org\\a", "http://x.org"},
        {"https inside the query", "http://a.com/x?u=https://b.com", "http://a.com"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(U::GetSiteRoot(c.url), c.root) << c.name;
}

TEST_F(JebLibUtilsText, PercentAndFormCoding) {
    EXPECT_EQ(U::URLEncode("a b~", false), "a%20b~");
    EXPECT_EQ(U::URLEncode(kZhong, true), "%e4%b8%ad");
    EXPECT_EQ(U::URLEncode(kZhong, false), "%d6%d0");
    EXPECT_EQ(U::URLEncode("-._~AZaz09/?=&", true), "-._~AZaz09%2f%3f%3d%26");
    EXPECT_EQ(U::URLEncodeSet("a/b c", "abc/", false), "a/b%20c");
    EXPECT_EQ(U::FormURLEncode("a b~"), "a+b%7e");
    EXPECT_EQ(U::FormURLEncode("!$'()*-.@_"), "!$'()*-.@_");
    EXPECT_EQ(U::FormURLEncode(kZhong + "&"), "%d6%d0%26");
    EXPECT_EQ(U::HTTPEncode("a b"), "a+b");
    EXPECT_EQ(U::FormURLEncodeRaw(QByteArray("\x01 \xff", 3)), "%01+%ff");

    struct Case {
        const char* name;
        QString text;
        bool utf8;
        QString decoded;
    };
    const Case cases[] = {
        {"percent at the end is left alone", "100%", true, "100%"},
        {"pairs, plus and double percent", "a%20b+c%%d", true, "a b c%d"},
        {"utf-8 reading", "%e4%b8%ad", true, kZhong},
        {"code page reading", "%d6%d0", false, kZhong},
        {"not hexadecimal", "%zz1", true, "%zz1"},
        {"bytes that are not utf-8", "%ff", true, "%ff"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(U::URLDecode(c.text, c.utf8), c.decoded) << c.name;

    EXPECT_EQ(U::URLDecodeRaw("%4"), QByteArray("%4"));
    EXPECT_EQ(U::URLDecodeRaw("a%41+"), QByteArray("aA "));
    EXPECT_EQ(U::URLDecodeText("%d6%d0", false), kZhong);
    EXPECT_EQ(U::PercentDecode("%e4%b8%ad%", true), "%e4%b8%ad%");
}

TEST_F(JebLibUtilsText, Base64) {
    struct Case {
        QString text, base64;
    };
    const Case cases[] = {{"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
                          {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {kZhong, "1tA="}};
    for (const Case& c : cases)
        EXPECT_EQ(U::Base64Encode(c.text), c.base64) << c.base64.toStdString();

    EXPECT_EQ(U::Base64DecodeUTF8("5Lit"), kZhong);
    EXPECT_EQ(U::Base64DecodeUTF8("Zm8="), "fo");
    EXPECT_EQ(U::Base64DecodeUTF8("Zg=="), "f");
    EXPECT_EQ(U::Base64DecodeUTF8("Zm9vYg"), "foo");  // a short last group is ignored

    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    QByteArray encoded((all.size() + 2) / 3 * 4, '\0');
    ASSERT_EQ(U::Base64EncodeBytes(all.constData(), encoded.data(), int(all.size())),
              encoded.size());
    EXPECT_EQ(encoded, all.toBase64());
    QByteArray decoded(encoded.size() / 4 * 3, '\0');
    const int n = U::Base64DecodeBytes(encoded.constData(), decoded.data(), int(encoded.size()));
    EXPECT_EQ(decoded.left(n), all);
}

TEST_F(JebLibUtilsText, CodePageRoundTrips) {
    struct Case {
        const char* name;
        int index;
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"us-ascii", 46, "Hello", "Hello"},
        {"us-ascii cannot hold CJK", 46, "a" + kZhong, "a?"},
        {"gb2312 row", 4, kZhongWen, "\xD6\xD0\xCE\xC4"},
        {"big5", 5, kZhongWen, "\xA4\xA4\xA4\xE5"},
        {"utf-8", 3, kZhong, "\xE4\xB8\xAD"},
        {"utf-16 little-endian", 1, "A", QByteArray("A\0", 2)},
        {"utf-16 big-endian", 6, "A", QByteArray("\0A", 2)},
        {"Ansi is the system code page", 47, kZhong, "\xD6\xD0"},
        {"unknown index is the system code page", 99, kZhong, "\xD6\xD0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(U::StringToRawByEncoding(c.text, c.index), c.bytes) << c.name;
        if (!c.bytes.contains('?')) {
            EXPECT_EQ(U::RawToStringByEncoding(c.bytes, c.index), c.text) << c.name;
        }
    }

    EXPECT_EQ(U::EncodingToCodePage(35), 50220);
    EXPECT_EQ(U::EncodingToCodePage(36), 50221);
    EXPECT_EQ(U::EncodingToCodePage(3), 65001);
    EXPECT_EQ(U::EncodingToCodePage(0), 0);
    EXPECT_EQ(U::EncodingToCodePage(99), 0);
    EXPECT_EQ(U::EncodeCodePageTable().size(), 49u);
    EXPECT_EQ(U::EncodingToTextEncoding(0), 1200);
    EXPECT_EQ(U::EncodingToTextEncoding(6), 1201);
    EXPECT_EQ(U::EncodingToTextEncoding(45), 65000);
    EXPECT_EQ(U::EncodingToTextEncoding(47), 0);
    EXPECT_EQ(U::EncodingToTextEncoding(4), 936);

    if (CodePageAvailable(50220)) {
        const QString nihon = QString::fromUtf8("日本");
        EXPECT_EQ(U::RawToStringByEncoding("\x1b$BF|K\\\x1b(B", 35), nihon);
    }

    EXPECT_EQ(U::RawToString("\xD6\xD0"), kZhong);
    QBuffer stream;
    U::StringToStream(kZhong, stream);
    EXPECT_EQ(stream.pos(), 0);
    EXPECT_EQ(U::StreamToRawString(stream), QByteArray("\xD6\xD0"));
    EXPECT_TRUE(U::StreamContainsText(stream, QString()));
    QBuffer utf8;
    U::RawStringToStreamObj("x" + kZhong.toUtf8(), utf8);
    EXPECT_TRUE(U::StreamContainsText(utf8, kZhong));
    EXPECT_EQ(U::StreamObjToRawString(utf8), "x" + kZhong.toUtf8());
}

TEST_F(JebLibUtilsText, UTF8DeclarationsChooseTheReading) {
    struct Case {
        const char* name;
        QString page;
        bool utf8;
    };
    const Case cases[] = {
        {"head declares gb2312", "<html><head><meta charset=gb2312></head><body>", false},
        {"head declares utf-8",
         "<HTML><HEAD><meta content='text/html; charset=UTF-8'></HEAD><BODY>", true},
        {"quoted html5 charset", "<html><head><meta charset=\"utf-8\"></head><body>", true},
        {"empty head", "<html><head></head><body>", true},
        {"no head", "<html><body>", true},
        {"xml without encoding", "<?xml version=\"1.0\"?><a/>", true},
        {"xml in gbk", "<?xml version=\"1.0\" encoding=\"gbk\"?><a/>", false},
        {"xml in utf-8", "<?xml version='1.0' encoding='UTF-8'?><a/>", true},
        {"xml version text with early encoding", "xml version=\"1.0\" encoding=\"gbk\"", false},
        {"plain text", "just text", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(U::IsUTF8Declared(c.page), c.utf8) << c.name;
        EXPECT_EQ(U::IsUTF8DeclaredRaw(c.page.toLatin1()), c.utf8) << c.name;
    }

    const QByteArray gbkPage = EncodeToCodePage("<html><head><meta charset=gb2312></head><body>" +
                                                kZhongWen + "</body></html>");
    EXPECT_TRUE(U::RawToStringByEncoding(gbkPage, 0).contains(kZhongWen));
    const QByteArray utf8Page =
        ("<html><head><meta charset=utf-8></head><body>" + kZhongWen + "</body></html>").toUtf8();
    EXPECT_TRUE(U::RawToStringByEncoding(utf8Page, 0).contains(kZhongWen));
}

TEST_F(JebLibUtilsText, ByteOrderMarks) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool bom;
    };
    const Case cases[] = {
        {"only the mark", "\xEF\xBB\xBF", false},
        {"mark and text",
         "\xEF\xBB\xBF"
         "a",
         true},
        {"no mark", "abcd", false},
        {"empty", "", false},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case& c : cases) {
        QBuffer stream;
        stream.setData(c.bytes);
        ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
        stream.seek(stream.size());
        EXPECT_EQ(U::HasUTF8BOM(stream), c.bom) << c.name;
        EXPECT_EQ(stream.pos(), 0) << c.name;

        QFile file(dir.filePath("bom.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        EXPECT_EQ(U::FileHasUTF8BOM(file.fileName()), c.bom) << c.name;
    }
    EXPECT_FALSE(U::FileHasUTF8BOM(dir.filePath("missing")));
}

TEST_F(JebLibUtilsText, XmlAndHtmlEscapes) {
    const QString raw = QStringLiteral("a&<>\"'b");
    const QString escaped = QStringLiteral("a&amp;&lt;&gt;&quot;&apos;b");
    EXPECT_EQ(U::EscapeXMLText(raw), escaped);
    EXPECT_EQ(U::XMLEscape(raw), escaped);
    EXPECT_EQ(U::XMLUnescape(escaped), raw);
    EXPECT_EQ(U::XMLUnescape("&amp;lt;"), "&lt;");  // decoded once
    EXPECT_EQ(U::EscapeXMLText("&lt;"), "&amp;lt;");  // escaped once more, as given
    EXPECT_EQ(U::HTMLEncode("<a href=\"x\">&'"), "&lt;a href=&quot;x&quot;&gt;&amp;'");

    struct Case {
        const char* name;
        QString text, decoded;
    };
    const Case htmlCases[] = {
        {"strict decoder", "&#65;&amp;&lt;&gt;&quot;", "A&<>\""},
        {"unknown entity falls back to the five", "&nbsp;&lt;&apos;", "&nbsp;<'"},
        {"bare ampersand falls back", "a & b", "a & b"},
        {"reference without end falls back", "&#65", "&#65"},
        {"entities decoded once", "&amp;apos;", "&apos;"},
    };
    for (const Case& c : htmlCases)
        EXPECT_EQ(U::HTMLDecode(c.text), c.decoded) << c.name;

    const Case referenceCases[] = {
        {"decimal and hexadecimal", "&#20013;&#x41;", kZhong + "A"},
        {"not a number is kept", "&#abc;x", "&#abc;x"},
        {"named entities untouched", "&lt;&#65;", "&lt;A"},
        {"no semicolon in reach", "&#1234567;", "&#1234567;"},
        {"beyond the BMP", "&#128512;", QString::fromUtf8("\xF0\x9F\x98\x80")},
    };
    for (const Case& c : referenceCases)
        EXPECT_EQ(U::DecodeHTMLEntities(c.text, false), c.decoded) << c.name;
    EXPECT_EQ(U::DecodeHTMLEntities("&lt;&#65;", true), "<A");
    EXPECT_EQ(U::DecodeHTMLEntities("&nbsp;&#65;", true), "&nbsp;A");

    const QString mixed = QStringLiteral("a") + QChar(254) + QChar(255) + kZhong;
    EXPECT_EQ(U::EscapeNonAscii(mixed, "\\u", ""),
              QStringLiteral("a") + QChar(254) + "\\u00FF\\u4E2D");
    EXPECT_EQ(U::EscapeNonAsciiFmt(kZhong, "&#x%s;", true), "&#x4e2d;");
    EXPECT_EQ(U::EscapeNonAsciiFmt("A" + kZhong, "%%u%s", false), "A%u4E2D");
}

TEST_F(JebLibUtilsText, ColoursAndFontSizes) {
    const auto table = U::HTMLColorTable();
    ASSERT_EQ(table.size(), 140u);
    EXPECT_STREQ(table[0].Name, "aqua");
    EXPECT_STREQ(table[15].Name, "yellow");
    for (size_t i = 17; i < table.size(); ++i)
        EXPECT_LT(QByteArray(table[i - 1].Name), QByteArray(table[i].Name)) << table[i].Name;

    struct Case {
        QString color, hex;
    };
    const Case cases[] = {
        {"Navy", "#000080"},      {"lightgray", "lightgray"},
        {"LightGrey", "#D3D3D3"}, {"#123", "#123"},
        {"grey", "grey"},         {"DarkSlateGray", "#2F4F4F"},
        {"Bogus", "bogus"},       {"rebeccapurple", "rebeccapurple"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(U::HTMLColorToHex(c.color), c.hex) << c.color.toStdString();

    const int points[] = {0, 8, 10, 12, 14, 18, 24, 36};
    for (int size = 0; size <= 7; ++size)
        EXPECT_EQ(U::HTMLFontSizeToPoints(size), points[size]);
    EXPECT_EQ(U::HTMLFontSizeToPoints(8), -1);
    EXPECT_EQ(U::HTMLFontSizeToPoints(-1), -1);
}

}  // namespace
