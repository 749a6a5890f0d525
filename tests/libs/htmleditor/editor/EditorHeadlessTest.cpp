// The editor without a view: loads, the publish files and streams, the
// two-file loads, on the UI thread and on a thread of their own.
#include "EditorFixture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <ostream>
#include <thread>

namespace {

// One article cut by the intro flag image: the picture reference [P:3] stands in the first half
// and the non-ASCII word in the second, so each published part has something of its own to check.
const QString kArticle = QStringLiteral(
    "<p>Before the break <img src=\"[P:3]view.png\"></p>"
    "<img id=\"introflagshow\" src=\"[JEBTAG_INTROFLAG]\" alt=\"Intro Flag\">"
    "<p>After the break: Grüße</p>");

QByteArray ReadAll(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct TPublished {
    bool Found = false;
    QByteArray Intro;
    QByteArray More;
    int WidgetsMade = 0;
};

class EditorHeadless : public EditorTest {
protected:
    // Loads and publishes on the calling thread.
    TPublished Publish(const QString& content) {
        const int widgets = WidgetCount();
        IPtr<IJovEditor> editor = NewEditor();
        TPublished out;
        if (!editor)
            return out;
        Load(*editor, content);
        const QString intro = dir.filePath(QStringLiteral("intro.html"));
        const QString more = dir.filePath(QStringLiteral("more.html"));
        // Clears both names first, so that what is read back can only come from this call.
        QFile::remove(intro);
        QFile::remove(more);
        out.Found = editor->GetPublishHTML(intro, more, false);
        out.Intro = ReadAll(intro);
        out.More = ReadAll(more);
        // Drops the editor before the second count, so a widget that outlives it shows up in the
        // difference.
        editor = {};
        out.WidgetsMade = WidgetCount() - widgets;
        return out;
    }
};

void ExpectPublished(const TPublished& p) {
    EXPECT_TRUE(p.Found);
    EXPECT_EQ(p.WidgetsMade, 0);
    for (const QByteArray& part : {p.Intro, p.More}) {
        EXPECT_TRUE(part.startsWith("\xEF\xBB\xBF")) << part.left(20).toHex().constData();
        EXPECT_TRUE(part.contains("<HTML><BODY>")) << part.constData();
        EXPECT_TRUE(part.endsWith("\r\n"));
    }
    EXPECT_TRUE(p.Intro.contains("jebhttp://P:3")) << p.Intro.constData();
    EXPECT_TRUE(p.Intro.contains("Before the break"));
    EXPECT_FALSE(p.Intro.contains("After the break"));
    EXPECT_TRUE(p.More.contains("After the break"));
    EXPECT_FALSE(p.More.contains("JEBTAG_INTROFLAG"));
}

TEST_F(EditorHeadless, PublishWritesTwoMarkedUTF8Files) {
    ExpectPublished(Publish(kArticle));
}

TEST_F(EditorHeadless, PublishFromAThreadOfItsOwnMakesNoWidget) {
    TPublished result;
    std::thread worker([&] { result = Publish(kArticle); });
    // join() blocks this thread without running its event loop, so the publish has to finish
    // without help from the UI thread. It also orders the worker's writes before the reads below;
    // result has no lock of its own.
    worker.join();
    ExpectPublished(result);
}

TEST_F(EditorHeadless, WithoutAnIntroFlagNothingIsWritten) {
    const TPublished p = Publish(QStringLiteral("<p>one part only</p>"));
    EXPECT_FALSE(p.Found);
    EXPECT_TRUE(p.Intro.isEmpty());
    EXPECT_TRUE(p.More.isEmpty());
    // Empty contents alone would not tell a missing file from an empty one, because ReadAll gives
    // the same for both, so existence is checked as well.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("intro.html"))));
}

TEST_F(EditorHeadless, IntroStreamsHoldTheSamePartsAsUTF16) {
    IPtr<IJovEditor> editor = NewEditor();
    ASSERT_TRUE(editor);
    Load(*editor, kArticle);
    std::unique_ptr<QIODevice> intro;
    std::unique_ptr<QIODevice> more;
    ASSERT_TRUE(editor->GetIntroStreams(intro, more));
    ASSERT_TRUE(intro && more);
    intro->seek(0);
    const QByteArray bytes = intro->readAll();
    // fromUtf16 counts code units, not bytes: the 12 characters of the two opening tags take 24
    // bytes.
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    EXPECT_TRUE(text.startsWith(QStringLiteral("<HTML><BODY>"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("jebhttp://P:3")));
}

// The publish files come back as one article with its flag; the files may
// be in any of the encodings this library and its hosts write.
struct TPartsCase {
    const char* Name;
    QByteArray (*Encode)(const QString&);
};

// Test names show the case, not its bytes.
void PrintTo(const TPartsCase& c, std::ostream* os) {
    *os << c.Name;
}

QByteArray AsUTF8BOM(const QString& t) {
    return QByteArray("\xEF\xBB\xBF") + t.toUtf8();
}
QByteArray AsUTF8(const QString& t) {
    return t.toUtf8();
}
// Copies the code units as they lie in memory, in the host's byte order and without a mark. size()
// counts units, so Grüße is 5 units and 10 bytes.
QByteArray AsUTF16(const QString& t) {
    return QByteArray(reinterpret_cast<const char*>(t.utf16()), t.size() * 2);
}
// FF FE is the mark of little-endian UTF-16, so it fits the copied units on a host of that order.
QByteArray AsUTF16BOM(const QString& t) {
    return QByteArray("\xFF\xFE") + AsUTF16(t);
}

class EditorParts : public EditorTest, public ::testing::WithParamInterface<TPartsCase> {};

TEST_P(EditorParts, LoadFromHTMLPartsJoinsThemAroundTheFlag) {
    const QString intro = dir.filePath(QStringLiteral("i.html"));
    const QString more = dir.filePath(QStringLiteral("m.html"));
    for (const auto& [name, text] :
         {std::pair{intro, QStringLiteral("<HTML><BODY><p>Erster Teil</p></BODY></HTML>")},
          std::pair{more,
                    QStringLiteral("<HTML><BODY><p>Zweiter Teil: Grüße</p></BODY></HTML>")}}) {
        // The file lives for one pass of the loop; its destructor flushes and closes it, so both
        // parts are written out before the editor reads them.
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GetParam().Encode(text));
    }
    IPtr<IJovEditor> editor = NewEditor();
    ASSERT_TRUE(editor);
    editor->LoadFromHTMLParts(intro, more, {});
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    editor->SaveContentToStream(&stream);
    const QByteArray bytes = stream.data();
    const QString content =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    const qsizetype first = content.indexOf(QStringLiteral("Erster Teil"));
    const qsizetype flag = content.indexOf(QStringLiteral("[JEBTAG_INTROFLAG]"));
    const qsizetype second = content.indexOf(QStringLiteral("Zweiter Teil: Grüße"));
    // indexOf gives -1 for a missing piece. Since first must be at least 0 and each later index
    // larger than the one before, one condition proves both presence and order: a lost flag makes
    // flag > first false.
    EXPECT_TRUE(first >= 0 && flag > first && second > flag) << qPrintable(content);
    QString plain;
    editor->GetPlainText(plain);
    EXPECT_TRUE(plain.contains(QStringLiteral("Grüße"))) << qPrintable(plain);
}

INSTANTIATE_TEST_SUITE_P(Encodings, EditorParts,
                         ::testing::Values(TPartsCase{"UTF8BOM", AsUTF8BOM},
                                           TPartsCase{"UTF8", AsUTF8},
                                           TPartsCase{"UTF16LE", AsUTF16},
                                           TPartsCase{"UTF16LEBOM", AsUTF16BOM}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EditorHeadless, PublishedFilesLoadBackAsTheArticle) {
    IPtr<IJovEditor> editor = NewEditor();
    ASSERT_TRUE(editor);
    Load(*editor, kArticle);
    const QString intro = dir.filePath(QStringLiteral("intro.html"));
    const QString more = dir.filePath(QStringLiteral("more.html"));
    ASSERT_TRUE(editor->GetPublishHTML(intro, more, false));
    // A second editor does the loading, so the text found can only have come through the two
    // files, not from what the first still holds.
    IPtr<IJovEditor> back = NewEditor();
    back->LoadFromHTMLParts(intro, more, {});
    QString plain;
    back->GetPlainText(plain);
    EXPECT_TRUE(plain.contains(QStringLiteral("Before the break"))) << qPrintable(plain);
    EXPECT_TRUE(plain.contains(QStringLiteral("After the break: Grüße"))) << qPrintable(plain);
}

TEST_F(EditorHeadless, ViewOperationsWaitForAView) {
    IPtr<IJovEditor> editor = NewEditor();
    ASSERT_TRUE(editor);
    editor->SetViewMode(4);
    EXPECT_FALSE(editor->IsAvailable(1));
    EXPECT_EQ(editor->GetViewHandle(), nullptr);
    EXPECT_FALSE(editor->GetHTML(dir.filePath(QStringLiteral("x.html")), 4));
    // Starts at a value the search is not expected to report, so a handler that never ran would
    // show. The 1 must be there as soon as FindText returns, as nothing here waits for it.
    int findResult = -1;
    editor->SetOnFindResult([&](int32_t r) { findResult = r; });
    TJovFindOptionsRec options;
    editor->FindText(QStringLiteral("x"), options);
    EXPECT_EQ(findResult, 1);
    EXPECT_EQ(editor->GetEditorType(), 2);
    EXPECT_EQ(editor->GetPreviewPageCount(), -1);
}

}  // namespace
