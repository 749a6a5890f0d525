#include "JebClipboardUtils.h"
#include "JebClipboardUtilsHTML.h"

#include "Exception.h"
#include "SilentAbort.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

// Builds an "HTML Format" block with correct byte offsets.
QByteArray HtmlBlock(const QByteArray& before, const QByteArray& fragment, const QByteArray& after,
                     const QByteArray& source, bool noHtmlOffsets = false) {
    const QByteArray head =
        "Version:0.9\r\nStartHTML:%1\r\nEndHTML:%2\r\nStartFragment:%3\r\nEndFragment:%4\r\n";
    QByteArray sourceLine = source.isEmpty() ? QByteArray() : "SourceURL:" + source + "\r\n";
    const auto format = [&](qsizetype a, qsizetype b, qsizetype c, qsizetype d) {
        QByteArray h = head;
        h.replace("%1", QByteArray::number(a).rightJustified(10, '0'));
        h.replace("%2", QByteArray::number(b).rightJustified(10, '0'));
        h.replace("%3", QByteArray::number(c).rightJustified(10, '0'));
        h.replace("%4", QByteArray::number(d).rightJustified(10, '0'));
        return h + sourceLine;
    };
    const qsizetype headSize = format(0, 0, 0, 0).size();
    const qsizetype start = headSize;
    const qsizetype startFragment = start + before.size();
    const qsizetype endFragment = startFragment + fragment.size();
    const qsizetype end = endFragment + after.size();
    QByteArray block = format(start, end, startFragment, endFragment);
    if (noHtmlOffsets) {
        block.replace("StartHTML:" + QByteArray::number(start).rightJustified(10, '0'),
                      "StartHTML:-000000001");
        block.replace("EndHTML:" + QByteArray::number(end).rightJustified(10, '0'),
                      "EndHTML:-000000001");
    }
    return block + before + fragment + after;
}

TEST(ClipboardHtml, TakesTheBlockApartAtItsByteOffsets) {
    const QByteArray before = "<html><body><!--StartFragment-->";
    const QByteArray fragment = QStringLiteral("<b>博客 ü</b>").toUtf8();
    const QByteArray after = "<!--EndFragment--></body></html>";
    struct Case {
        const char* name;
        QByteArray source;
        bool noHtmlOffsets;
        const char* sourceBase;
    } cases[] = {
        {"web page", "https://example.org/blog/post.html?x=1", false, "https://example.org/blog/"},
        {"local file", "file:///home/user/page.html", false, "/home/user/"},
        {"no source", "", false, ""},
        {"no HTML offsets", "about:blank", true, "about:"},
    };
    for (const Case& c : cases) {
        TJebClipboardHTMLRec rec;
        ParseHTMLClipboardData(HtmlBlock(before, fragment, after, c.source, c.noHtmlOffsets), rec);
        EXPECT_EQ(rec.SourceBase, QString::fromUtf8(c.sourceBase)) << c.name;
        EXPECT_EQ(rec.Fragment, fragment) << c.name;
        EXPECT_EQ(rec.Before, c.noHtmlOffsets ? QByteArray() : before) << c.name;
        EXPECT_EQ(rec.After, c.noHtmlOffsets ? QByteArray() : after) << c.name;
    }
}

TEST(ClipboardHtml, RefusesBlocksThatDoNotFit) {
    TJebClipboardHTMLRec rec;
    EXPECT_THROW(ParseHTMLClipboardData("<b>x</b>", rec), EAbort);
    EXPECT_THROW(ParseHTMLClipboardData("Version:0.9\r\nStartHTML:1\r\n", rec), EAbort);
    EXPECT_THROW(
        ParseHTMLClipboardData(
            "Version:0.9\r\nStartHTML:x\r\nEndHTML:1\r\nStartFragment:1\r\nEndFragment:1", rec),
        EConvertError);
    // Offsets beyond the data are refused rather than read past its end.
    QByteArray block = HtmlBlock("<p>", "text", "</p>", "");
    block.chop(12);
    EXPECT_THROW(ParseHTMLClipboardData(block, rec), EAbort);
    // An End beyond the data (padding some programs leave out) is cut.
    block = HtmlBlock("<p>", "text", "</p>", "");
    block.chop(2);
    ParseHTMLClipboardData(block, rec);
    EXPECT_EQ(rec.Fragment, QByteArray("text"));
    EXPECT_EQ(rec.After, QByteArray("</"));
}

// The lenient reading the editor uses: offsets when they fit, else markers.
TEST(ClipboardHtml, SplitTakesOffsetsWhenSaneElseMarkers) {
    const QByteArray marked = "<!--StartFragment--><i>m</i><!--EndFragment-->";
    // Offsets that put the fragment elsewhere than the markers do.
    QByteArray sane = HtmlBlock("<p>", QStringLiteral("ü<b>o</b>").toUtf8(), marked, "https://h/x");
    QByteArray unfit = HtmlBlock("<p>", "<b>o</b>", marked, "");
    const qsizetype at = unfit.indexOf("EndFragment:") + 12;
    unfit.replace(at, 10, "0000099999");  // past the end, markers kept
    QByteArray notANumber = sane;
    notANumber.replace("StartFragment:0", "StartFragment:x");
    struct Case {
        const char* name;
        QByteArray data;
        bool found;
        QByteArray fragment;
        const char* source;
    } cases[] = {
        {"sane offsets", sane, true, QStringLiteral("ü<b>o</b>").toUtf8(), "https://h/x"},
        {"unfit offsets", unfit, true, "<i>m</i>", ""},
        {"offset not a number", notANumber, true, "<i>m</i>", "https://h/x"},
        {"no block, markers in any case", "<p>a<!--startfragment--><u>c</u><!--ENDFRAGMENT--></p>",
         true, "<u>c</u>", ""},
        {"start marker alone", "<!--StartFragment--><u>c</u>", false, "", ""},
        {"neither", "<p>plain</p>", false, "", ""},
    };
    for (const Case& c : cases) {
        const TJebClipboardHTMLParts parts = SplitClipboardHTML(c.data);
        EXPECT_EQ(parts.Found, c.found) << c.name;
        EXPECT_EQ(parts.Fragment, c.fragment) << c.name;
        EXPECT_EQ(parts.SourceURL, QString::fromUtf8(c.source)) << c.name;
    }
}

TEST(ClipboardHtml, ReadsTheDesktopClipboard) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    TJebClipboardUtils utils;
    clipboard->clear();
    TJebClipboardHTMLRec rec;
    try {
        utils.GetHTMLClipboard(rec);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid HTML clipboard."));
    }

    auto* mime = new QMimeData;
    mime->setHtml(QStringLiteral("<p>a<!--StartFragment--><i>b</i><!--EndFragment--></p>"));
    clipboard->setMimeData(mime);
    EXPECT_TRUE(utils.IsFormatAvailable(QStringLiteral("HTML Format")));
    EXPECT_FALSE(utils.IsFormatAvailable(QStringLiteral("Nothing Registered This")));
    utils.GetHTMLClipboard(rec);
    EXPECT_EQ(rec.Fragment, QByteArray("<i>b</i>"));
    EXPECT_EQ(rec.Before, QByteArray("<p>a<!--StartFragment-->"));

    TJebManageClipboard manager;
    EXPECT_TRUE(manager.IsFormatAvailable(QStringLiteral("HTML Format")));
    clipboard->clear();
}

}  // namespace
