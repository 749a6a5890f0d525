// The parsed document and its one serialised form.
#include "JebHTMLProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Both strings are UTF-8 and are decoded before use. Expected is compared whole, so one extra
// blank or quote fails the case.
struct TFormCase {
    const char* Input;
    const char* Expected;
};

TEST(HTMLProcessor, WritesOneFixedForm) {
    const TFormCase cases[] = {
        // names lower case, attributes in source order, values double-quoted
        {"<IMG SRC=a.jpg Alt='x' id=\"i\">", "<img src=\"a.jpg\" alt=\"x\" id=\"i\">"},
        // entities decoded on reading, escaped once on writing
        {"<a href=\"?a=1&amp;b=&quot;2&quot;\">x &lt; y &amp;&nbsp;z</a>",
         "<a href=\"?a=1&amp;b=&quot;2&quot;\">x &lt; y &amp;&nbsp;z</a>"},
        {"<p title='say \"hi\"'>&copy;</p>", "<p title=\"say &quot;hi&quot;\">\u00a9</p>"},
        // void elements without end tag or slash; self-closing read as start tags
        {"a<br/>b<hr /><img src=x />", "a<br>b<hr><img src=\"x\">"},
        // raw text kept as it stands; comments kept
        {"<style>p > a { color: red }</style><!-- note -->",
         "<style>p > a { color: red }</style><!-- note -->"},
        // unknown elements keep their names
        {"<jebstyle2005>x</jebstyle2005><My-Tag A=1>y</My-Tag>",
         "<jebstyle2005>x</jebstyle2005><my-tag a=\"1\">y</my-tag>"},
        // a pre whose text starts with a line break keeps it through a reparse
        {"<pre>\n\nx</pre>", "<pre>\n\nx</pre>"},
        // text, values and names beyond ASCII, names folded as Qt folds them
        {"<p \u00c4B=\"\u00fc&amp;\u4e2d\" title=x>\u00e7a \u4e2d\u6587 \U0001f600</p>",
         "<p \u00e4b=\"\u00fc&amp;\u4e2d\" title=\"x\">\u00e7a \u4e2d\u6587 \U0001f600</p>"},
        {"<x\u00c9>\u00e9</x\u00c9>", "<x\u00e9>\u00e9</x\u00e9>"},
    };
    // One processor serves all the cases, so SetBodyHTML has to replace the former body
    // completely. A node left over from one case would show in the output of the next.
    TJebHTMLProcessor processor;
    for (const auto& c : cases) {
        processor.SetBodyHTML(QString::fromUtf8(c.Input));
        EXPECT_EQ(processor.GetBodyHTML(), QString::fromUtf8(c.Expected)) << c.Input;
    }
}

TEST(HTMLProcessor, OutputReparsesToTheSameTree) {
    // The inputs hold markup the parser has to repair, such as b and i closed in the wrong order,
    // a cell without a row and list items without end tags, next to text where escaping or a
    // leading line break could be lost on the second reading.
    const char* inputs[] = {
        "<p>One <b>two <i>three</b> four</i></p><table><td>cell</table>",
        "<div title=\"a&quot;b\" data-x='&lt;&gt;'>&amp;amp; &lt;tag&gt;</div>",
        "<ul><li>a<li>b</ul><select><option>1<option>2</select>",
        "<pre>\nline</pre><textarea>\n\nt</textarea><script>if (a < b) x = '</p>';</script>",
        "  leading white space<!--c--><img src=\"a b.jpg\" alt=\"\">",
    };
    TJebHTMLProcessor first;
    TJebHTMLProcessor second;
    for (const char* input : inputs) {
        first.SetBodyHTML(QString::fromUtf8(input));
        // The first output is the yardstick, not the input: the parser adds what the input leaves
        // out, so input and output may differ while two outputs may not.
        const QString once = first.GetBodyHTML();
        second.SetBodyHTML(once);
        EXPECT_EQ(second.GetBodyHTML(), once) << input;
    }
}

TEST(HTMLProcessor, OuterTextEndsLinesAtBlocksAndBreaks) {
    // Line ends are written as CR LF and stand between blocks, not after the last one: two
    // paragraphs give "one\r\ntwo". Two br in a row leave an empty line. White space runs shrink
    // to one blank except inside pre, where a line feed becomes CR LF and the indent stays.
    const TFormCase cases[] = {
        {"<p>one</p><p>two</p>", "one\r\ntwo"},
        {"a<br>b<br><br>c", "a\r\nb\r\n\r\nc"},
        {"<div>x  \n  y</div>tail", "x y\r\ntail"},
        {"&lt;b&gt; &amp; &copy;", "<b> & \u00a9"},
        {"<style>p{}</style><script>x()</script><!--c-->text", "text"},
        {"<pre>a\n  b</pre>", "a\r\n  b"},
    };
    TJebHTMLProcessor processor;
    for (const auto& c : cases) {
        processor.SetBodyHTML(QString::fromUtf8(c.Input));
        EXPECT_EQ(processor.GetBodyText(), QString::fromUtf8(c.Expected)) << c.Input;
    }
}

TEST(HTMLProcessor, DocumentGettersAndLookups) {
    TJebHTMLProcessor processor;
    // A processor that has loaded nothing already holds an empty html, head and body, so the
    // getters work before the first Load.
    EXPECT_EQ(processor.GetBodyHTML(), QString());
    EXPECT_EQ(processor.GetDocumentHTML(),
              QStringLiteral("<html><head></head><body></body></html>"));

    // The leading CR LF, the unquoted id and the upper-case NAME value are each needed by a check
    // below.
    processor.SetBodyHTML(QStringLiteral("\r\n<IMG id=one><p><img NAME=Two></p><object></object>"));
    // The tag is asked for in upper case and both images are found, the one directly in the body
    // and the one nested in the paragraph.
    EXPECT_EQ(processor.GetElementsByTag(QStringLiteral("IMG")).size(), 2);
    EXPECT_EQ(processor.GetApplets().size(), 1);
    // The second image has no id and is found by its name, with letter case ignored: "two" matches
    // "Two". The assertion stops the test before the next line would use a null pointer.
    ASSERT_NE(processor.FindElement(QStringLiteral("two")), nullptr);
    EXPECT_EQ(processor.FindElement(QStringLiteral("two"))->TagName(), QStringLiteral("img"));
    EXPECT_EQ(processor.FindElement(QStringLiteral("three")), nullptr);
    // the inner HTML loses a leading line break (read as LF); the outer HTML keeps it
    EXPECT_TRUE(processor.GetBodyHTML().startsWith(QStringLiteral("<img id=\"one\">")));
    EXPECT_TRUE(processor.GetBodyOuterHTML().startsWith(QStringLiteral("<body>\n<img id=")));

    // Load replaces the whole document, head and body attributes included. The title and the class
    // set here are what the following body changes must leave alone.
    processor.Load(
        QStringLiteral("<html><head><title>T</title></head><body class=b>x</body></html>"));
    EXPECT_EQ(
        processor.GetDocumentHTML(),
        QStringLiteral("<html><head><title>T</title></head><body class=\"b\">x</body></html>"));
    // SetBodyHTML swaps only the children of the body, so class="b" is still there in the outer
    // HTML.
    processor.SetBodyHTML(QStringLiteral("<i>y</i>"));
    EXPECT_EQ(processor.GetBodyOuterHTML(), QStringLiteral("<body class=\"b\"><i>y</i></body>"));
    // the head stays through new bodies, the body's attributes through its text
    processor.SetBodyText(QStringLiteral("z"));
    EXPECT_EQ(
        processor.GetDocumentHTML(),
        QStringLiteral("<html><head><title>T</title></head><body class=\"b\">z</body></html>"));
}

TEST(HTMLProcessor, TreeOperationsKeepTheRestInPlace) {
    TJebHTMLProcessor processor;
    processor.SetBodyHTML(QStringLiteral("a<font>b<i>c</i></font><img id=x>d"));
    // Unwrap removes the font element and leaves its children at its place, which gives
    // "ab<i>c</i>" in front of the image.
    processor.GetElementsByTag(QStringLiteral("font")).first()->Unwrap();
    TJebHTMLNode* img = processor.FindElement(QStringLiteral("x"));
    ASSERT_NE(img, nullptr);
    // The new markup holds two nodes and the call returns the first, the b element; the br follows
    // it as a sibling. The image is no longer in the tree after this, so the test goes on with the
    // returned node.
    TJebHTMLNode* replaced = img->ReplaceWithHTML(QStringLiteral("<b>new</b><br>"));
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->TagName(), QStringLiteral("b"));
    EXPECT_EQ(processor.GetBodyHTML(), QStringLiteral("ab<i>c</i><b>new</b><br>d"));
    // Plain text is escaped and each line break becomes a br, whether it is CR LF or a lone LF.
    // The break at the very end counts too, so this text gives two br.
    processor.SetBodyText(QStringLiteral("x < y\r\nz\n"));
    EXPECT_EQ(processor.GetBodyHTML(), QStringLiteral("x &lt; y<br>z<br>"));
}

}  // namespace

namespace {

// The tree as text: every node with its kind, name, attributes and text, so
// that two trees compare node by node (text nodes split differently show).
void DumpInto(const TJebHTMLNode& node, QString& out) {
    // Only the children are written, so the node handed in does not show its own name or
    // attributes.
    for (const TJebHTMLNode* c : node.Children()) {
        switch (c->Kind()) {
            case TJebHTMLNode::TKind::Text:
                // The brackets make node borders visible: "ab" as one node gives [text:ab], as two
                // nodes [text:a][text:b], while the serialised HTML would be the same for both.
                out += QStringLiteral("[text:") + c->Text().toString() + u']';
                break;
            case TJebHTMLNode::TKind::Comment:
                out += QStringLiteral("[comment:") + c->Text().toString() + u']';
                break;
            case TJebHTMLNode::TKind::Element:
                out += u'<' + c->TagName().toString();
                // Attributes are written in the order the node holds them, so two trees with the
                // same attributes in another order count as different.
                for (const auto& a : c->Attributes())
                    out +=
                        u' ' + a.Name.toString() + QStringLiteral("={") + a.Value.toString() + u'}';
                out += u'>';
                DumpInto(*c, out);
                // The end mark shows the depth. A text inside b gives <b>[text:x]</>, a text after
                // it <b></>[text:x]; without the mark both would read alike.
                out += u"</>";
                break;
        }
    }
}

QString Dump(const TJebHTMLProcessor& processor) {
    QString out;
    DumpInto(*processor.DocumentElement(), out);
    return out;
}

// A whole page is read without the full parser when it is a plain article;
// whatever way it is read, the tree is the one the full parser builds.
TEST(HTMLProcessor, PlainArticlesReadAsTheParserReadsThem) {
    // Pieces an article is made of, then pieces that leave it to the parser.
    const std::vector<const char*> plain = {
        "<p>",
        "</p>",
        "<b>",
        "</b>",
        "<i>",
        "</i>",
        "<strong>",
        "</strong>",
        "<P>",
        "</B>",
        "<a href=\"http://x.test/?a=1&amp;b=2\" title='t \"q\"'>",
        "<a href=x>",
        "</a>",
        "<span class=c id=\"s\">",
        "</span>",
        "<br>",
        "<br/>",
        "<img src=a.jpg alt=\"\">",
        "<img src=x checked>",
        "<script>var a = 1 < 2 && b;</script>",
        "<script></script>",
        "<SCRIPT>x</Script >",
        "text",
        "word ",
        " ",
        "\n",
        "\t",
        "&amp;",
        "&lt;",
        "&gt;",
        "&quot;",
        "&apos;",
        "&nbsp;",
        "&#233;",
        "&#x4e2d;",
        "&#X41;",
        "& ",
        "&",
        ">",
        "\"",
        "'",
        "\u00e9",
        "\u4e2d\u6587",
        "<sub>",
        "</sub>",
        "<u>",
        "</u>",
        "</em>",
        "<font color=red>",
        "</font>",
        "<a>",
        "</p >",
        "<p\n title=\"l\">",
        "<abbr title=\"&lt;a\">",
        "</abbr>",
    };
    const std::vector<const char*> other = {
        "<script><!-- x --></script>",
        "&#0;",
        "&#x80;",
        "&#9;",
        "&copy;",
        "&copy",
        "&amp",
        "<",
        "\U0001F600",
        "\r\n",
        "\f",
        "\x01",
        "<div>",
        "</div>",
        "<!-- c -->",
        "<!DOCTYPE html>",
        "<html>",
        "<body>",
        "</body>",
        "<head>",
        "<hr>",
        "<table><td>x</table>",
        "<li>",
        "<p class=a class=b>",
        "<b/>",
        "</br>",
        "<em a=\"&#1;\">",
        "<x-y>",
        "< p>",
        "</ p>",
        "\u0085",
        "\uFDD0",
        "\uFEFF",
    };
    TJebHTMLProcessor quick;
    TJebHTMLProcessor full;
    // The fixed seed makes each run build the same pages in the same order, so a failing page can
    // be met again.
    uint32_t seed = 2024;
    // The unsigned product wraps at 32 bits by design. The upper half is used because the low bits
    // of such a generator repeat after short periods. The result lies between 0 and below - 1, and
    // below must not be 0. From seed 2024 the first step gives 131874305, whose upper half is
    // 2012, and 2012 % 24 is 20, so the first page has 21 pieces.
    const auto next = [&seed](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % below;
    };
    for (int round = 0; round < 6000; ++round) {
        QString html;
        const int length = 1 + int(next(24));
        for (int k = 0; k < length; ++k) {
            // Rounds divisible by three mix in the second list, about one piece in four. The
            // others draw from the plain list alone, since a single foreign piece can send the
            // whole page to the full parser.
            const auto& from = round % 3 == 0 && next(4) == 0 ? other : plain;
            html += QString::fromUtf8(from[next(uint32_t(from.size()))]);
        }
        // These rounds drop the random pieces made above and build a well nested page instead,
        // because random tags seldom close in the right order.
        if (round % 3 == 1) {
            // Well nested: paragraphs of text and inline elements.
            const char* opens[][2] = {{"<b>", "</b>"},
                                      {"<i>", "</i>"},
                                      {"<a href=\"x?a&amp;b\">", "</a>"},
                                      {"<span title='t'>", "</span>"},
                                      {"<EM>", "</em>"},
                                      {"<sup>", "</sup>"}};
            const char* words[] = {"word",    " ",         "\n",
                                   "&amp;",   "&lt;b&gt;", "\u00e9t\u00e9",
                                   "&#8211;", "<br>",      "<img src=a.png>",
                                   "&quot;",  "x& y"};
            html.clear();
            // A std::function is used because the lambda calls itself by name.
            const std::function<void(int)> inline_ = [&](int depth) {
                for (uint32_t k = 0, n = 1 + next(4); k < n; ++k) {
                    // Elements open at depth 0, 1 and 2 only, so at most three lie inside each
                    // other and the recursion ends. At depth 3 only words are added.
                    if (depth < 3 && next(3) == 0) {
                        const auto& e = opens[next(std::size(opens))];
                        html += QString::fromUtf8(e[0]);
                        inline_(depth + 1);
                        html += QString::fromUtf8(e[1]);
                    } else {
                        html += QString::fromUtf8(words[next(std::size(words))]);
                    }
                }
            };
            for (uint32_t k = 0, n = 1 + next(5); k < n; ++k) {
                // About one part in four stays outside any paragraph, so text and inline elements
                // also appear directly in the body.
                const bool paragraph = next(4) != 0;
                if (paragraph)
                    html += QStringLiteral("<p>");
                inline_(0);
                if (paragraph)
                    html += QStringLiteral("</p>\n");
                // The <p> inside the script is raw text; a reader that took it for a tag would
                // build another tree here.
                if (next(8) == 0)
                    html += QStringLiteral("<script>var a = '<p>';</script>");
            }
        }
        // Load may choose the short way, LoadWithParser gives the tree to compare with. Both
        // objects live through all rounds, so remains of an earlier page can show as a difference
        // too.
        quick.Load(html);
        full.LoadWithParser(html);
        // The trees are compared before the text because they show more, such as split text nodes.
        // The first difference ends the test and prints its page.
        ASSERT_EQ(Dump(quick), Dump(full)) << html.toStdString();
        ASSERT_EQ(quick.GetDocumentHTML(), full.GetDocumentHTML()) << html.toStdString();
        // A page may leave the body null, provided that both ways of reading agree on it.
        ASSERT_EQ(quick.Body() != nullptr, full.Body() != nullptr) << html.toStdString();
    }
}

}  // namespace
