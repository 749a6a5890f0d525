// Inputs that once broke the content converter, run through the same calls
// as its fuzz target: into the design form and back.
#include "JebHTMLAnalysis.h"
#include "JebHTMLProcessor.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>

namespace {

QString Convert(const QString& html) {
    TJebHTMLAnalysis analysis;
    int32_t next = 0;
    analysis.SetOnGetPictureById([](int32_t key, bool& found, TJovArticlePictureRec& r) {
        found = key % 2 == 0;
        r.ItemId = key;
        r.Picture.LocalFile = QStringLiteral("/w/p%1.jpg").arg(key);
    });
    analysis.SetOnGetNextPictureNumber([&next](int32_t& number) { number = ++next; });
    TJovArticlePictureArray pictures;
    return analysis.DesignToContentHTML(analysis.ContentToDesignHTML(html), pictures);
}

TEST(ConverterFindings, EachInputConverts) {
    const QDir folder(TestDataDir() + QStringLiteral("/htmleditor/fuzz"));
    const QStringList names = folder.entryList(QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        (void)Convert(QString::fromUtf8(file.readAll()));
    }
}

// A vertical tab is no white space to the parser: "<img\v...>" is an element
// of another name, which has children, and no picture.
TEST(ConverterFindings, AnElementNameEndsOnlyAtTheParsersWhiteSpace) {
    TJebHTMLProcessor processor;
    processor.Load(QStringLiteral("<p><img\vx><img src=a.png></img\vx><img\tsrc=b.png></p>"));
    const QList<TJebHTMLNode*> images = processor.GetElementsByTag(QStringLiteral("img"));
    ASSERT_EQ(images.size(), 2);
    EXPECT_EQ(images[0]->Attribute(QStringLiteral("src")), QStringLiteral("a.png"));
    EXPECT_EQ(images[1]->Attribute(QStringLiteral("src")), QStringLiteral("b.png"));
    EXPECT_TRUE(Convert(QStringLiteral("<img\v><img>x</img\v>")).contains(QLatin1String("x")));
}

// Elements nested depth deep around one text, each with its level as id.
QString NestedSpans(int depth) {
    QString html;
    html.reserve(depth * 30);
    for (int i = 0; i < depth; ++i)
        html += QStringLiteral("<span id=\"s%1\">").arg(i);
    html += QLatin1Char('x');
    for (int i = 0; i < depth; ++i)
        html += QLatin1String("</span>");
    return html;
}

// Read, written, searched and destroyed; returns the time taken.
qint64 ReadDeepPage(int depth) {
    QElapsedTimer timer;
    timer.start();
    const QString html = NestedSpans(depth);
    {
        TJebHTMLProcessor processor;
        processor.Load(html);
        EXPECT_EQ(processor.GetBodyHTML(), html);
        EXPECT_EQ(processor.GetBodyText(), QStringLiteral("x"));
        EXPECT_EQ(processor.GetElementsByTag(QStringLiteral("span")).size(), depth);
        const TJebHTMLNode* deepest = processor.FindElement(QStringLiteral("s%1").arg(depth - 1));
        EXPECT_TRUE(deepest && deepest->Children().size() == 1);
        processor.Body()->SetInnerHTML(html);
        EXPECT_EQ(processor.Body()->OuterHTML(),
                  QStringLiteral("<body>") + html + QStringLiteral("</body>"));
    }
    return timer.nsecsElapsed();
}

// A hundred thousand levels once took the thread's stack in the reader, the
// writers and the tree's destruction; each now walks with a stack of its own,
// and four times the depth costs about four times the time.
TEST(ConverterFindings, DeepNestingReadsInLinearTimeWithoutOverflow) {
    constexpr int depth = 100000;
    qint64 quarter = ReadDeepPage(depth / 4);
    qint64 whole = ReadDeepPage(depth);
    // The better of two runs each, so that a busy machine counts less.
    quarter = std::min(quarter, ReadDeepPage(depth / 4));
    whole = std::min(whole, ReadDeepPage(depth));
    EXPECT_LT(whole, quarter * 10) << "quadratic growth: " << quarter << " ns, then " << whole;
    EXPECT_TRUE(Convert(NestedSpans(depth)).contains(QLatin1String("x</span></span>")));
}

}  // namespace
