// The parsed document and its one serialised form.
#include "JebHTMLProcessor.h"

#include <gtest/gtest.h>

namespace {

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
    TJebHTMLProcessor processor;
    for (const auto& c : cases) {
        processor.SetBodyHTML(QString::fromUtf8(c.Input));
        EXPECT_EQ(processor.GetBodyHTML(), QString::fromUtf8(c.Expected)) << c.Input;
    }
}

TEST(HTMLProcessor, OutputReparsesToTheSameTree) {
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
        const QString once = first.GetBodyHTML();
        second.SetBodyHTML(once);
        EXPECT_EQ(second.GetBodyHTML(), once) << input;
    }
}

TEST(HTMLProcessor, OuterTextEndsLinesAtBlocksAndBreaks) {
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
    EXPECT_EQ(processor.GetBodyHTML(), QString());
    EXPECT_EQ(processor.GetDocumentHTML(),
              QStringLiteral("<html><head></head><body></body></html>"));

    processor.SetBodyHTML(QStringLiteral("\r\n<IMG id=one><p><img NAME=Two></p><object></object>"));
    EXPECT_EQ(processor.GetElementsByTag(QStringLiteral("IMG")).size(), 2);
    EXPECT_EQ(processor.GetApplets().size(), 1);
    ASSERT_NE(processor.FindElement(QStringLiteral("two")), nullptr);
    EXPECT_EQ(processor.FindElement(QStringLiteral("two"))->TagName(), QStringLiteral("img"));
    EXPECT_EQ(processor.FindElement(QStringLiteral("three")), nullptr);
    // the inner HTML loses a leading line break (read as LF); the outer HTML keeps it
    EXPECT_TRUE(processor.GetBodyHTML().startsWith(QStringLiteral("<img id=\"one\">")));
    EXPECT_TRUE(processor.GetBodyOuterHTML().startsWith(QStringLiteral("<body>\n<img id=")));

    processor.Load(
        QStringLiteral("<html><head><title>T</title></head><body class=b>x</body></html>"));
    EXPECT_EQ(
        processor.GetDocumentHTML(),
        QStringLiteral("<html><head><title>T</title></head><body class=\"b\">x</body></html>"));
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
    processor.GetElementsByTag(QStringLiteral("font")).first()->Unwrap();
    TJebHTMLNode* img = processor.FindElement(QStringLiteral("x"));
    ASSERT_NE(img, nullptr);
    TJebHTMLNode* replaced = img->ReplaceWithHTML(QStringLiteral("<b>new</b><br>"));
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->TagName(), QStringLiteral("b"));
    EXPECT_EQ(processor.GetBodyHTML(), QStringLiteral("ab<i>c</i><b>new</b><br>d"));
    processor.SetBodyText(QStringLiteral("x < y\r\nz\n"));
    EXPECT_EQ(processor.GetBodyHTML(), QStringLiteral("x &lt; y<br>z<br>"));
}

}  // namespace
