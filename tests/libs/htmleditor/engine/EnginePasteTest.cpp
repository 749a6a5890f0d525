/*
 * Checks what a paste leaves in the document for HTML, text and pictures on the clipboard. Each
 * test loads a body with a caret, fills the clipboard, pastes by key or by call and compares the
 * resulting body. A paste by key is awaited through a change of the body, while after Paste() the
 * body is read at once. The picture tests also redirect the temporary folder, since the pasted
 * bitmap is written to a file there.
 */
#include "EngineFixture.h"
#include "TestWait.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

class EnginePaste : public EngineTest {
protected:
    // The clipboard belongs to the whole application, so it is emptied lest the next test paste
    // this one's data.
    void TearDown() override {
        QApplication::clipboard()->clear();
        EngineTest::TearDown();
    }
    // The clipboard takes ownership of the data object. Text is set only when there is some, so
    // that otherwise HTML is the only format on offer.
    static void PutHtml(const QString& html, const QString& text = {}) {
        auto* data = new QMimeData;
        data->setHtml(html);
        if (!text.isEmpty())
            data->setText(text);
        QApplication::clipboard()->setMimeData(data);
    }
    static void PutText(const QString& text) { QApplication::clipboard()->setText(text); }
    // Ctrl+V as the user types it; the kit hands it to the engine.
    bool PressCtrlV() {
        // A change of the body is the only sign of success, so a paste that leaves the body as it
        // was counts as a failure once the wait runs out.
        const QString before = Body();
        QTest::keyClick(Input(), Qt::Key_V, Qt::ControlModifier);
        return ProcessEventsUntil([&] { return Body() != before; });
    }
};

// The VML shape sits inside an ordinary HTML comment and goes away with it. The markers around the
// fallback are dropped but their content stays, and neither the header lines nor the fragment
// marks reach the body.
TEST_F(EnginePaste, CtrlVPastesWordHtmlWithoutVml) {
    Load(QStringLiteral("<p>x|y</p>"));
    PutHtml(
        QStringLiteral("Version:0.9\r\nStartHTML:0000000105\r\n<html><body><!--StartFragment-->"
                       "<b>a</b><!--[if gte vml 1]><v:shape>shape</v:shape><![endif]-->"
                       "<![if !vml]><i>fallback</i><![endif]><!--EndFragment--></body></html>"));
    ASSERT_TRUE(PressCtrlV());
    EXPECT_EQ(Body().toStdString(), "<p>x<b>a</b><i>fallback</i>y</p>");
}

TEST_F(EnginePaste, PastedHtmlLosesScriptsAndHandlers) {
    Load(QStringLiteral("<p>|</p>"));
    // The title is the witness: both the error handler and the script element would change it to
    // "ran" if they were run.
    const QString title = editor->page()->title();
    PutHtml(
        QStringLiteral("<img src=\"missing.png\" onerror=\"document.title='ran'\">"
                       "<a href=\" javascript:alert(1)\">l</a><script>document.title='ran'"
                       "</script>"));
    editor->Paste();
    const QString body = Body();
    EXPECT_FALSE(body.contains(QStringLiteral("onerror"))) << body.toStdString();
    EXPECT_FALSE(body.contains(QStringLiteral("script"), Qt::CaseInsensitive))
        << body.toStdString();
    // The picture itself has to survive, with only its handler gone.
    EXPECT_TRUE(body.contains(QStringLiteral("<img src=\"missing.png\">"))) << body.toStdString();
    // Give a handler every chance to run before looking at the title.
    (void)Kit(QStringLiteral("new Promise(r => setTimeout(() => r(true), 200))"));
    EXPECT_EQ(editor->page()->title(), title);
}

// Every picture and link is repaired, also after one that needs no change.
TEST_F(EnginePaste, SourceAddressRebasesEveryLocalCopy) {
    Load(QStringLiteral("<p>|</p>"));
    PutHtml(
        QStringLiteral("Version:0.9\r\nSourceURL:http://127.0.0.1/page.html\r\n<html><body>"
                       "<!--StartFragment--><img src=\"http://127.0.0.1/keep.png\">"
                       "<img src=\"file:///C:/pics/a.png\"><a href=\"file:///C:/doc/b.html\">b</a>"
                       "<!--EndFragment--></body></html><!-- /pics/a.png /doc/b.html -->"));
    editor->Paste();
    EXPECT_EQ(Body().toStdString(),
              "<p><img src=\"http://127.0.0.1/keep.png\"><img src=\"http://127.0.0.1/pics/a.png\">"
              "<a href=\"http://127.0.0.1/doc/b.html\">b</a></p>");
}

// Both kinds of line end split the text. The first line joins "ab" before the caret, the last one
// takes "cd" after it, and "<" arrives as text, not as markup.
TEST_F(EnginePaste, ThreeLinesIntoAListItemMakeThreeItems) {
    Load(QStringLiteral("<ul><li>ab|cd</li></ul>"));
    PutText(QStringLiteral("1 < 2\nsecond\r\nthird"));
    editor->Paste();
    EXPECT_EQ(Body().toStdString(), "<ul><li>ab1 &lt; 2</li><li>second</li><li>thirdcd</li></ul>");
}

TEST_F(EnginePaste, TextOutsideAListIsPlainText) {
    Load(QStringLiteral("<p>a|b</p>"));
    PutText(QStringLiteral("<x>"));
    editor->Paste();
    EXPECT_EQ(Body().toStdString(), "<p>a&lt;x&gt;b</p>");
}

// A clipboard picture lands in the picture cache under the SHA-1 of its
// bitmap file.
TEST_F(EnginePaste, BitmapIsStoredUnderItsDigest) {
    QTemporaryDir temp;
    // A null value means the variable was not set at all, which differs from set but empty; the
    // restore below keeps the two apart.
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    Load(QStringLiteral("<p>a|b</p>"));
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QApplication::clipboard()->setImage(picture);
    QString converted;
    // Returns an empty name, after which the document keeps pointing to the bitmap file.
    editor->OnConvertPicture = [&](const QString& file, const QString& extension) {
        converted = file + extension;
        return QString();
    };
    editor->Paste();
    const QString body = Body();
    // Restored before the first ASSERT, which would leave the test early and carry the changed
    // folder into later tests.
    if (previous.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", previous);
    // Capture 1 is the path of the file and capture 2 its base name: 40 hexadecimal digits for the
    // 20 bytes of a SHA-1.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("src=\"file://([^\"]+/Pictures/([0-9A-F]{40})\\.bmp)\""))
            .match(body);
    ASSERT_TRUE(match.hasMatch()) << body.toStdString();
    QFile file(match.captured(1));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("BM"));
    // The digest covers the whole file as stored, header included, and is written in capitals.
    EXPECT_EQ(match.captured(2).toLatin1(),
              QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().toUpper());
    EXPECT_EQ(converted, match.captured(1) + QStringLiteral(".png"));
    // The pasted picture ends up selected as an object.
    EXPECT_EQ(editor->GetSelectionType().toStdString(), "Control");
}

TEST_F(EnginePaste, WithoutDesignModeABitmapIsOnlyAnnounced) {
    QTemporaryDir temp;
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    // Outside design mode the paste hands over the name of the stored file and leaves the body
    // alone.
    editor->SetDesignMode(false);
    Load(QStringLiteral("<p>a|b</p>"));
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QApplication::clipboard()->setImage(picture);
    QString announced;
    editor->SetOnPasteBitmapFile([&](const QString& file) { announced = file; });
    editor->Paste();
    if (previous.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", previous);
    EXPECT_TRUE(announced.endsWith(QStringLiteral(".bmp"))) << announced.toStdString();
    EXPECT_TRUE(QFile::exists(announced));
    EXPECT_EQ(Body().toStdString(), "<p>ab</p>");
}

}  // namespace
