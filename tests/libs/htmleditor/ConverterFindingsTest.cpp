// Inputs that once broke the content converter, run through the same calls
// as its fuzz target: into the design form and back.
#include "JebHTMLAnalysis.h"
#include "JebHTMLProcessor.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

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
    const QDir folder(QStringLiteral(TARNWICK_TEST_DATA_DIR "/htmleditor/fuzz"));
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

}  // namespace
