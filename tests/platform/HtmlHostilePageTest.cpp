// Pages from outside in bounded stack, memory and time: the hostile shapes
// are refused with a message before gumbo sees them, and the shapes of
// ordinary pages (unclosed paragraphs, items, cells; inline pictures;
// misnested bold) are read whatever their size.
#include "HtmlTokenizer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <functional>

namespace {

QByteArray Repeat(const char* piece, int count) {
    return QByteArray(piece).repeated(count);
}

// Names are numbered because an HTML parser drops a repeated attribute: ManyAttributes(2) gives
// "<p a0=1 a1=1>x".
QByteArray ManyAttributes(int count, const char* tag = "p") {
    QByteArray page = QByteArray("<") + tag;
    for (int i = 0; i < count; ++i)
        page += " a" + QByteArray::number(i) + "=1";
    return page + ">x";
}

// Paragraphs that each leave a formatting element of its own attributes
// open: the parser rebuilds every earlier one inside each new paragraph.
QByteArray RebuiltFormatting(int count, const char* tag = "b") {
    // A count of 2 gives "<p><b id=0></p><p><b id=1></p>". The ids must differ, since the HTML
    // parsing rules keep at most three identical formatting elements open for rebuilding, and
    // equal tags would stay cheap.
    QByteArray page;
    for (int i = 0; i < count; ++i)
        page += QByteArray("<p><") + tag + " id=" + QByteArray::number(i) + "></p>";
    return page;
}

// make is called only when its shape is run, so the large pages are not all held in memory
// together.
struct TShape {
    const char* name;
    std::function<QByteArray()> make;
    const char* refusal;  // a part of the message; null when the page is read
};

void ExpectShape(const TShape& shape) {
    // Built before the timer starts, so the printed time covers Load alone.
    const QByteArray page = shape.make();
    QElapsedTimer timer;
    timer.start();
    THtmlDocument document;
    document.Load(page, "UTF-8", true);
    // Measured, not asserted: speed budgets belong to the benchmarks.
    std::printf("  %-44s %8lld KB %6lld ms\n", shape.name,
                static_cast<long long>(page.size() / 1024),
                static_cast<long long>(timer.elapsed()));
    // A refused page must leave no pieces behind, and HtmlPageRefusal must give the same message
    // from the bytes alone, so a caller can ask beforehand and get the same answer.
    if (shape.refusal) {
        EXPECT_TRUE(document.Pieces().isEmpty()) << shape.name;
        EXPECT_TRUE(document.Refusal().contains(QLatin1String(shape.refusal)))
            << shape.name << ": " << document.Refusal().toStdString();
        EXPECT_EQ(HtmlPageRefusal(page), document.Refusal()) << shape.name;
        return;
    }
    EXPECT_TRUE(document.Refusal().isEmpty())
        << shape.name << ": " << document.Refusal().toStdString();
    EXPECT_FALSE(document.Pieces().isEmpty()) << shape.name;
}

TEST(HtmlHostilePage, DeepNestingManyAttributesAndSizeAreRefused) {
    const char* deep = "nested too deeply";
    const char* large = "too large";
    // Several shapes sit just past a bound whose other side is in the next test: 1,001 attributes
    // here against 1,000 there. For rebuilt bold, 100 elements over 10,000 paragraphs make about
    // 1,000,000 copies, against 15,000 for the 150 paragraphs that are accepted. Move both sides
    // together when a bound changes.
    const TShape shapes[] = {
        {"22,000 nested div", [] { return Repeat("<div>", 22000); }, deep},
        {"120 KB of unclosed formatting", [] { return Repeat("<b><i><u><s>", 10000); }, deep},
        {"nested tables", [] { return Repeat("<table><tr><td>", 2000); }, deep},
        {"nested lists", [] { return Repeat("<ul><li>", 5000); }, deep},
        {"svg in svg", [] { return Repeat("<svg><g>", 5000); }, deep},
        {"breaking out of svg", [] { return "<svg>" + Repeat("<div/>", 5000); }, deep},
        {"cells closed by a stray end tag", [] { return Repeat("<div><table></div>", 3000); },
         deep},
        {"misnested bold around blocks", [] { return Repeat("<b><div></b>", 5000); }, deep},
        {"2,000 unclosed bold of distinct attributes rebuilt (once 52 s)",
         [] { return RebuiltFormatting(2000); }, deep},
        {"101 unclosed fonts of distinct attributes",
         [] { return RebuiltFormatting(kHtmlMostFormatting + 1, "font"); }, deep},
        {"100 unclosed bold rebuilt in 10,000 paragraphs (once 7 s)",
         [] { return RebuiltFormatting(100) + Repeat("<p>x</p>", 10000); }, deep},
        {"one element with 40,000 attributes", [] { return ManyAttributes(40000); }, large},
        {"one element with 1,001 attributes", [] { return ManyAttributes(1001); }, large},
        {"attributes over many body tags",
         [] {
             // A parser merges the attributes of later body tags into the one body element, so a
             // limit per tag would miss this page: each tag has one attribute, the element 5,000.
             QByteArray page;
             for (int i = 0; i < 5000; ++i)
                 page += "<body a" + QByteArray::number(i) + "=1>";
             return page;
         },
         large},
        {"5 MB of text", [] { return QByteArray(5 << 20, 'x'); }, large},
    };
    for (const TShape& shape : shapes)
        ExpectShape(shape);
}

TEST(HtmlHostilePage, OrdinaryShapesAreReadAtAnySize) {
    // Large pages whose depth stays small, because HTML closes elements by itself: a new p, li, tr
    // or td ends the previous one, and the end tag of a div ends the paragraph inside it. A depth
    // check that merely counted start tags without end tags would refuse them wrongly.
    const TShape shapes[] = {
        {"5,000 unclosed paragraphs in divs", [] { return Repeat("<div><p>text</div>", 5000); },
         nullptr},
        {"10,000 unclosed paragraphs", [] { return Repeat("<p>text", 10000); }, nullptr},
        {"5,000 unclosed list items", [] { return "<ul>" + Repeat("<li>item", 5000); }, nullptr},
        {"a table of 3,000 unclosed rows",
         [] { return "<table>" + Repeat("<tr><td>a<td>b", 3000) + "</table>"; }, nullptr},
        {"2,000 tables with unclosed cells",
         [] { return Repeat("<table><tr><td>x</table>", 2000); }, nullptr},
        {"an svg of 5,000 paths",
         [] { return "<svg>" + Repeat("<path d=\"M0 0\"/>", 5000) + "</svg><p>after"; }, nullptr},
        {"2,000 misnested bold and italic", [] { return Repeat("<b><i>x</b></i>", 2000); },
         nullptr},
        {"headings that do not close", [] { return Repeat("<h1>a<h2>b<h3>c", 3000); }, nullptr},
        {"markup in scripts and comments",
         [] {
             // Tags inside a script or a comment are plain text and open nothing, so neither these
             // 10,000 nor the img tags, which never have content, add depth.
             return "<script>" + Repeat("if (a<b) { x = '<div>'; }", 5000) + "</script><!--" +
                    Repeat("<div>", 5000) + "-->" + Repeat("<img src=a.png>", 5000);
         },
         nullptr},
        {"400 nested div", [] { return Repeat("<div>", 399); }, nullptr},
        {"unclosed bold in 10,000 paragraphs", [] { return Repeat("<p><b>x</p>", 10000); },
         nullptr},
        {"100 unclosed bold of distinct attributes rebuilt within the bound",
         [] { return RebuiltFormatting(100) + Repeat("<p>x</p>", 150); }, nullptr},
        {"formatting left open in 2,000 table cells",
         [] { return "<table>" + Repeat("<tr><td><b id=1><i>x", 2000) + "</table>"; }, nullptr},
        {"1,000 attributes", [] { return ManyAttributes(1000); }, nullptr},
        {"1 MB of paragraphs", [] { return Repeat("<p>Some text of a post.</p>\n", 40000); },
         nullptr},
    };
    for (const TShape& shape : shapes)
        ExpectShape(shape);
}

TEST(HtmlHostilePage, TreeAndWalkOfAPageWithinTheBounds) {
    // Deep, but still within the bound, with title and meta inside the innermost div and not in a
    // head.
    const QByteArray page = Repeat("<div>", 390) + "<title>t</title><meta charset=gbk>";
    const THtmlTree tree(page);
    // Fatal on failure, because the walk below needs a document.
    ASSERT_NE(tree.Document(), nullptr);
    int elements = 0;
    // The callback returns true to stop. With 390 div elements the walk would go well past 100 if
    // that result were ignored.
    WalkHtmlElements(tree.Document(), [&elements](const auto&) { return ++elements == 100; });
    EXPECT_EQ(elements, 100) << "the walk stops when asked";
    EXPECT_EQ(THtmlDocument::FindMetaCharset(page), QByteArray("gbk"));

    const THtmlTree refused(Repeat("<div>", 30000));
    // A refused tree has a null Document and a message in Refusal, so callers must test for null
    // before walking.
    EXPECT_EQ(refused.Document(), nullptr);
    EXPECT_FALSE(refused.Refusal().isEmpty());
    // The declaration is there, but a refused page is not searched; the caller gets an empty name,
    // as for a page without one.
    EXPECT_TRUE(
        THtmlDocument::FindMetaCharset(Repeat("<div>", 30000) + "<meta charset=gbk>").isEmpty());

    // LoadText of a refused page keeps its text for a writer that changes nothing.
    THtmlDocument document;
    document.LoadText(QString::fromLatin1(Repeat("<div>", 30000)));
    EXPECT_FALSE(document.Refusal().isEmpty());
    EXPECT_EQ(THtmlWriter(document).ResultUtf8(), Repeat("<div>", 30000));
}

}  // namespace
