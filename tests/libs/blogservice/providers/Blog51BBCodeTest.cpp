// Blog51's diary text both ways between HTML and BBCode, taken as data.

#include "KibBlog51BBCode.h"

#include <gtest/gtest.h>

#include <QString>

namespace blog51_bbcode_test {

struct TCase {
    const char* Name;
    const char* From;
    const char* To;
};

void PrintTo(const TCase& c, std::ostream* os) {
    *os << c.Name;
}

class HtmlToBBCode : public testing::TestWithParam<TCase> {};

TEST_P(HtmlToBBCode, WritesTheSitesTags) {
    const TCase& c = GetParam();
    EXPECT_EQ(KibBlog51BBCode::HTMLToBBCode(QString::fromUtf8(c.From)).toStdString(), c.To);
}

INSTANTIATE_TEST_SUITE_P(
    Blog51, HtmlToBBCode,
    testing::Values(
        TCase{"Bold", "<p><b>a</b> <strong>b</strong></p>", "[b]a[/b] [b]b[/b]"},
        TCase{"Nesting", "<b><i>x<u>y</u></i></b>", "[b][i]x[u]y[/u][/i][/b]"},
        TCase{"Link", "<a href=\"http://x.test/a?b=1&amp;c=2\">go</a>",
              "[url=http://x.test/a?b=1&c=2]go[/url]"},
        TCase{"NamedAnchorKeepsItsText", "<a name=\"top\">top</a>", "top"},
        TCase{"Image", "<img src=\"http://x.test/p.jpg\" width=\"10\">",
              "[img]http://x.test/p.jpg[/img]"},
        TCase{"FontColourFaceSize", "<font color=\"#ff0000\" face=\"Arial\" size=\"3\">r</font>",
              "[color=#ff0000][font=Arial][size=3]r[/size][/font][/color]"},
        TCase{"Heading", "<h2>T</h2>after", "[size=5][b]T[/b][/size]\nafter"},
        TCase{"Quote", "<blockquote>q</blockquote>", "[indent]q[/indent]"},
        TCase{"Lists", "<ul><li>a</li><li>b</li></ul><ol><li>c</li></ol>",
              "[list][*]a[*]b[/list][list=1][*]c[/list]"},
        TCase{"AlignAndColourStyles",
              "<div style=\"text-align: center; color: blue\">c</div><span "
              "style=\"background-color:#eee\">s</span>",
              "[align=center][color=blue]c[/color][/align]\n[bgcolor=#eee]s[/bgcolor]"},
        TCase{
            "StyledBoldItalicUnderline",
            "<span style=\"font-weight:bold;font-style:italic;text-decoration:underline\">x</span>"
            "<span style=\"font-weight: 400\">n</span>",
            "[b][i][u]x[/u][/i][/b]n"},
        TCase{"AlignAttribute", "<p align=\"RIGHT\">r</p>", "[align=right]r[/align]"},
        TCase{"ParagraphsKeepTheirLines", "<p>one</p><p>two</p>", "one\ntwo"},
        TCase{"BreaksAreLinesAndSourceLinesAreNot", "a<br>b\r\nc<br />d", "a\nbc\nd"},
        TCase{"ScriptStyleAndCommentsGo",
              "x<script>alert('1')</script><style>p{}</style><!-- c --><noscript>n</noscript>y",
              "xy"},
        TCase{"SelectAndObjectGoWithWhatTheyHold",
              "a<select><option>o</option></select><object><param name=\"m\">b</object>c", "ac"},
        TCase{"EventAttributesGo", "<b onclick=\"evil()\" onmouseover=\"x()\">b</b>", "[b]b[/b]"},
        TCase{"OtherTagsAreDropped", "<table><tr><td>c</td></tr></table><sup>2</sup>", "c2"},
        TCase{"FourEntitiesDecodedOthersAsWritten", "&lt;a&gt; &amp; x&nbsp;y &#169; &eacute;",
              "<a> & x y &#169; &eacute;"},
        TCase{"ApostrophesGoOutAsReferences", "it's <a href=\"http://x.test/'q'\">o'k</a>",
              "it&#39;s [url=http://x.test/&#39;q&#39;]o&#39;k[/url]"},
        TCase{"BackslashIsText", "c:\\dir\\", "c:\\dir\\"},
        TCase{"BracketsCannotEndATag", "<a href=\"http://x.test/]x[\">t</a>",
              "[url=http://x.test/%5Dx%5B]t[/url]"},
        TCase{"UnclosedElementsCloseAtTheEnd", "<b>open", "[b]open[/b]"},
        TCase{"Trimmed", "  <b>x</b>  ", "[b]x[/b]"}));

class BBCodeToHtml : public testing::TestWithParam<TCase> {};

TEST_P(BBCodeToHtml, WritesSafeMarkup) {
    const TCase& c = GetParam();
    EXPECT_EQ(KibBlog51BBCode::BBCodeToHTML(QString::fromUtf8(c.From)).toStdString(), c.To);
}

INSTANTIATE_TEST_SUITE_P(
    Blog51, BBCodeToHtml,
    testing::Values(
        TCase{"Bold", "[b]a[/b][I]b[/I][u]c[/u]", "<b>a</b><i>b</i><u>c</u>"},
        TCase{"Nesting", "[b][i]x[/i][/b]", "<b><i>x</i></b>"},
        TCase{"Link", "[url=http://x.test/?a=1&b=2]go[/url]",
              "<a href=\"http://x.test/?a=1&amp;b=2\" target=\"_blank\">go</a>"},
        TCase{"BareLink", "[url]https://x.test/[/url]",
              "<a href=\"https://x.test/\" target=\"_blank\">https://x.test/</a>"},
        TCase{"RelativeLink", "[url=/d/1.html]d[/url]",
              "<a href=\"/d/1.html\" target=\"_blank\">d</a>"},
        TCase{"ScriptLinkIsNotLinked", "[url=javascript:x]t[/url]", "t"},
        TCase{"DataLinkIsNotLinked", "[url]data:text/html,x[/url]", "data:text/html,x"},
        TCase{"QuotedValueCannotLeaveTheAttribute", "[url=http://x.test/\" onclick=\"y]t[/url]",
              "<a href=\"http://x.test/&quot; onclick=&quot;y\" target=\"_blank\">t</a>"},
        TCase{"Image", "[img]http://x.test/p.jpg[/img]",
              "<img src=\"http://x.test/p.jpg\" border=\"0\" />"},
        TCase{"ScriptImageStaysText", "[img]javascript:alert(1)[/img]",
              "[img]javascript:alert(1)[/img]"},
        TCase{"ColourFontSize", "[color=#f00][font=Arial][size=4]x[/size][/font][/color]",
              "<font color=\"#f00\"><font face=\"Arial\"><font size=\"4\">x</font></font></font>"},
        TCase{"BadColourStaysText", "[color=red;background:url(x)]x[/color]",
              "[color=red;background:url(x)]x[/color]"},
        TCase{"AlignIndentFlyBgcolor",
              "[align=center]c[/align][indent]q[/indent][fly]f[/fly][bgcolor=#eee]b[/bgcolor]",
              "<div align=\"center\">c</div><blockquote>q</blockquote><marquee>f</marquee><span "
              "style=\"background-color: #eee\">b</span>"},
        TCase{"Lists", "[list][*]a[*]b[/list][list=1][*]c[/list]",
              "<ul><li>a<li>b</ul><ol><li>c</ol>"},
        TCase{"EmptyListsGo", "a[list] [/list]b[list=1][/list]", "ab"},
        TCase{"ItemOutsideAListIsText", "[*]x", "[*]x"},
        TCase{"TagsWithoutPartnerAreText", "[b]open [/i]close[/b][/u]",
              "<b>open [/i]close</b>[/u]"},
        TCase{"UnknownTagsAreText", "[script]x[/script][quote]q[/quote]",
              "[script]x[/script][quote]q[/quote]"},
        TCase{"TextIsEscaped", "<script>alert(\"x\")</script> & more",
              "&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; more"},
        TCase{"NumericReferencesKept", "it&#39;s &#x4e2d; &amp;", "it&#39;s &#x4e2d; &amp;amp;"},
        TCase{"SpacesTabsAndLines", "a  b\tc\nd\r\ne", "a&nbsp; b&nbsp; &nbsp; c<br />d<br />e"},
        TCase{"Apostrophe", "it's", "it's"},
        TCase{"Backslash", "c:\\dir\\ [b]x[/b]", "c:\\dir\\ <b>x</b>"},
        TCase{"StrayBrackets", "a[b [b]x[/b] ]", "a[b <b>x</b> ]"}));

// What the editor writes comes back from the site as the same markup.
TEST(Blog51BBCode, TheSupportedSetRoundTrips) {
    const QString html = QStringLiteral(
        "<b>b</b><i>i</i><u>u</u><a href=\"http://x.test/\" target=\"_blank\">l</a>"
        "<img src=\"http://x.test/p.jpg\" border=\"0\" /><font color=\"#ff0000\">c</font>"
        "<font face=\"Arial\">f</font><font size=\"3\">s</font><blockquote>q</blockquote>"
        "<ul><li>a<li>b</ul><ol><li>c</ol><div align=\"center\">m</div>");
    const QString bbcode = KibBlog51BBCode::HTMLToBBCode(html);
    EXPECT_EQ(KibBlog51BBCode::HTMLToBBCode(KibBlog51BBCode::BBCodeToHTML(bbcode)), bbcode);
    EXPECT_EQ(KibBlog51BBCode::BBCodeToHTML(bbcode).remove(QStringLiteral("<br />")), html);
}

}  // namespace blog51_bbcode_test
