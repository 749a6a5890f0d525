// The loaded Dunmere.so, bound through the loader as the article task binds it.
#include "CodePage.h"
#include "DunmereIntf.h"
#include "KibLibraryGetters.h"
#include "KibLibraryLoader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>

namespace {

class Dunmere : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(LoadServiceLibrary(QStringLiteral("Dunmere.dll")), 0u);
        ASSERT_TRUE(folder_.isValid());
    }
    // Tests here change the system code page. Putting it back in TearDown works even after a
    // failed assertion, so later tests do not inherit 1252 or 936.
    void TearDown() override {
        SetSystemCodePage(savedCodePage_);
        FreeServiceLibraries();
    }

    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = folder_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Each call binds its own task and releases it on return, before TearDown frees the libraries.
    // ASSERT_TRUE cannot be used in a function that returns a value, hence the check followed by
    // an if. Without a task the result stays "left over", which matches no expected title.
    static QString Title(const QString& path) {
        IPtr<IDunmere> task;
        GetHTMLTask(task);
        EXPECT_TRUE(task);
        QString title = QStringLiteral("left over");
        if (task)
            task->GetHTMLTitle(path, title);
        return title;
    }

private:
    QTemporaryDir folder_;
    // Read when the fixture is constructed, before a test body can change the code page.
    const int savedCodePage_ = SystemCodePage();
};

// encode() gives a proxy object, which the return type turns into bytes while the encoder still
// exists.
QByteArray Gbk(const QString& text) {
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

const QString kChinese = QStringLiteral("中文标题");

TEST_F(Dunmere, TitleIsReadInThePagesEncoding) {
    // A Western system code page, so that only the page itself can tell GBK.
    SetSystemCodePage(1252);
    struct TCase {
        const char* name;
        QByteArray bytes;
        QString title;
    };
    // The order of precedence under test is byte order mark, then declared charset, then system
    // code page. The byte E9 is é in code page 1252, so "Café" shows that the fallback was used,
    // also when the declared name is unknown. The UTF-16 row gives the length of its mark and text
    // explicitly: 18 characters make 36 bytes, half of them zero, which would cut short a plain C
    // string.
    const TCase cases[] = {
        {"declared gb2312 in http-equiv",
         "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
         "<title>" +
             Gbk(kChinese) + "</title></head><body></body></html>",
         kChinese},
        {"declared in meta charset, after the title",
         "<html><head><title>" + Gbk(kChinese) + "</title><META CHARSET='GBK'></head></html>",
         kChinese},
        {"UTF-8 mark wins over a declared charset",
         "\xEF\xBB\xBF<html><head><meta charset=\"iso-8859-1\"><title>" +
             QStringLiteral("Café 日本").toUtf8() + "</title></head></html>",
         QStringLiteral("Café 日本")},
        {"UTF-16 mark",
         QByteArray("\xFF\xFE", 2) +
             QByteArray(reinterpret_cast<const char*>(QStringLiteral("<title>Ünï</title>").utf16()),
                        QStringLiteral("<title>Ünï</title>").size() * 2),
         QStringLiteral("Ünï")},
        {"no mark, no declaration: system code page", "<title>Caf\xE9</title>",
         QStringLiteral("Café")},
        {"unknown declared charset: system code page",
         "<meta charset=\"x-no-such-set\"><title>Caf\xE9</title>", QStringLiteral("Café")},
        {"entities and white space", "<title>\n  Tom &amp;\t Jerry &lt;3  </title>",
         QStringLiteral("Tom & Jerry <3")},
        {"first title only", "<title>One</title><body><title>Two</title>", QStringLiteral("One")},
        {"no title", "<html><body><p>text</p></body></html>", QString()},
        {"empty file", "", QString()},
    };
    // Each case gets a file of its own, page0.html onwards.
    int index = 0;
    for (const TCase& c : cases) {
        const QString path = Write(QStringLiteral("page%1.html").arg(index++), c.bytes);
        EXPECT_EQ(Title(path), c.title) << c.name;
    }
}

TEST_F(Dunmere, TitleOfAnUndeclaredGbkPageUsesTheSystemCodePage) {
    // 936 is the code page of GBK. The page declares nothing, so the title can be read only
    // through this setting.
    SetSystemCodePage(936);
    const QString path = Write(QStringLiteral("gbk.html"), "<title>" + Gbk(kChinese) + "</title>");
    EXPECT_EQ(Title(path), kChinese);
}

TEST_F(Dunmere, TitleOfAMissingFileIsEmpty) {
    // The missing file raises nothing, and the "left over" that Title starts from has to be gone.
    EXPECT_EQ(Title(QStringLiteral("/nonexistent/page.html")), QString());
}

TEST_F(Dunmere, CleanHTMLHandsTheTextBackInEveryMode) {
    IPtr<IJebTidyProcess> tidy;
    GetTidyProcess(tidy);
    ASSERT_TRUE(tidy);
    // Unclosed paragraphs, a style element, an unusual picture address and a comment are things a
    // tidying pass would be likely to change, so equality is a meaningful check.
    const QString html = QStringLiteral(
        "<style id=\"jebstyle2005\">p{}</style><p>a<br>b <img src=\"jebhttp://P:3\"><!--more-->");
    for (const uint8_t mode : {uint8_t{0}, uint8_t{1}, uint8_t{2}, uint8_t{9}}) {
        // Stale text in the result shows that each mode really writes it and does not just leave
        // it alone.
        QString result = QStringLiteral("stale");
        QString protectedElement = QStringLiteral("jebstyle2005");
        tidy->CleanHTML(html, mode, result, protectedElement);
        EXPECT_EQ(result, html) << int(mode);
        EXPECT_EQ(protectedElement, QStringLiteral("jebstyle2005"));
    }
}

TEST_F(Dunmere, ProcessFileLeavesTheFile) {
    IPtr<IVeyHTMLExtendedProperties> properties;
    GetHTMLExtendedProperties(properties);
    ASSERT_TRUE(properties);
    const QByteArray bytes = "<html><body><img src=\"a.png\"></body></html>";
    const QString path = Write(QStringLiteral("export.html"), bytes);
    // Taken before the call: a rewrite with the same bytes would pass the content check and show
    // only in the time.
    const QDateTime modified = QFileInfo(path).lastModified();
    TVeyHTMLExtendedPropertiesRec record;
    // One default picture record keeps the list from being empty, so the file is not left alone
    // merely for want of pictures.
    record.Pictures.append(TJovArticlePictureRec{});
    properties->ProcessFile(path, record);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    EXPECT_EQ(QFileInfo(path).lastModified(), modified);
}

}  // namespace
