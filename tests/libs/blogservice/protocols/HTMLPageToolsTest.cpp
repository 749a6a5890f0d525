/*
 * Tests three tools for HTML pages: a parser that reports tags and texts through callbacks, a
 * detector for a page's character set, and a saver that writes a page to a folder and points its
 * references at local files. Parser and detector load a page first and then run, and both are
 * checked against the refusal text that HtmlPageRefusal gives for pages beyond the tokenizer's
 * limits. The saver needs its target set before it processes anything, since relative references
 * are resolved against the page address and files are named inside the target folder. Its tests
 * work in a temporary directory of their own.
 */
#include "JebHTMLCharset.h"
#include "JebHTMLParser.h"
#include "JebSourceParser.h"
#include "TestPaths.h"

#include "HtmlTokenizer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A missing fixture marks the test as failed but doesn't stop it; the caller then goes on with
// empty bytes.
QByteArray Fixture(const char* name) {
    QFile file(TestDataDir() + QStringLiteral("/html/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

QString ReadText(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

std::string S(const QString& text) {
    return text.toStdString();
}

// ------------------------------------------------------------------ parser

struct TTextCall {
    // One call of the text callback, without its position argument.
    QString Tag, AttributeName, Text, AttributeValue;
};

// Text is delivered only on request: the tag callback sets wantText, and the text callback then
// receives the text with the tag and the attribute that asked for it. The first div has another
// class and the span has none, so exactly one call is expected.
TEST(JebHTMLParser, WantedClassTextArrivesWithItsElement) {
    TJebHTMLParser parser;
    parser.LoadText(QStringLiteral(
        "<div class=\"other\">no</div>\n<div id=a class=\"title\">\n  Wanted text</div>"
        "<span>after</span>"));
    std::vector<TTextCall> calls;
    parser.SetOnTag([](const QString&, int32_t, bool&, bool& wantText, bool&, int32_t,
                       QString& value, const QString& name) {
        // Assigned at every attribute, so the div's id says no before its class says yes.
        wantText = name == QLatin1String("class") && value == QLatin1String("title");
    });
    parser.SetOnText([&calls](const QString& tag, const QString& name, int32_t, QString& text,
                              const QString& value) {
        calls.push_back({tag, name, text, value});
    });
    parser.Parse();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(S(calls[0].Tag), "div");
    EXPECT_EQ(S(calls[0].AttributeName), "class");
    EXPECT_EQ(S(calls[0].AttributeValue), "title");
    // Trimmed, because the wanted text follows a line break and an indent in the page.
    EXPECT_EQ(S(calls[0].Text.trimmed()), "Wanted text");
}

// The tag callback runs once for each attribute, with the attribute's position. A tag without
// attributes and an end tag still get one call, with an empty name and position 0, hence "/p::0"
// and "br::0".
TEST(JebHTMLParser, AttributePositionsAndStop) {
    TJebHTMLParser parser;
    parser.LoadText(QStringLiteral("<p a=1 b=2 c=3>x</p><br><i>y</i><b>z</b>"));
    QStringList seen;
    parser.SetOnTag([&](const QString& tag, int32_t position, bool&, bool&, bool&, int32_t,
                        QString&, const QString& name) {
        seen << tag + QLatin1Char(':') + name + QLatin1Char(':') + QString::number(position);
        // Stops the parser from inside its own callback: "i" is the last entry, and neither "/i"
        // nor "b" follows.
        if (tag == QLatin1String("i"))
            parser.SetContinue(false);
    });
    parser.Parse();
    EXPECT_EQ(S(seen.join(QLatin1Char(' '))), "p:a:0 p:b:1 p:c:2 /p::0 br::0 i::0");
}

// With "A" kept and breaks on, the link survives with its href but loses target, a br gives one
// line break, and the end of a paragraph or div gives two. The contents of title and script are
// dropped.
TEST(JebHTMLParser, ExtractTextKeepsLinksAndBreaks) {
    TJebHTMLParser parser;
    parser.LoadText(
        QStringLiteral("<title>gone</title><p class=x>see <a href=\"u\" target=_blank>link</a></p>"
                       "<div>one<br>two</div><script>var x;</script>"));
    parser.ExtractText({QStringLiteral("A")}, true);
    EXPECT_EQ(S(parser.GetOutput()), "see <a href=\"u\">link</a>\r\n\r\none\r\ntwo\r\n\r\n");
    // Runs again on the text already loaded and replaces the earlier output. With no kept tags and
    // no breaks the pieces simply join: "link", "one" and "two" become "linkonetwo".
    parser.ExtractText({}, false);
    EXPECT_EQ(S(parser.GetOutput()), "see linkonetwo");
}

TEST(JebHTMLParser, DeclaredUtf8WinsOverTheGB2312Reader) {
    TJebHTMLParser parser;
    // Chosen before loading, and the page's own declaration has to override it; otherwise the
    // UTF-8 bytes would be decoded with the wrong set and the two characters would not come out.
    parser.SetCharSet(1);
    parser.LoadBytes(QStringLiteral("<meta charset=\"utf-8\"><p>中文</p>").toUtf8());
    parser.ExtractText({}, false);
    EXPECT_EQ(S(parser.GetOutput()), "中文");
    EXPECT_EQ(parser.ReadCharSet(), QByteArray("UTF-8"));
}

// ----------------------------------------------------------------- charset

TEST(JebHTMLCharset, DeclaredSetOrFirstCandidateWithTheProbe) {
    // A declared set is taken as it is. Without one, the probe decides: it is a text the page is
    // expected to contain, and the set whose decoding shows it wins. If the probe isn't found,
    // UTF-8 stays, and IsDeclared is false for every result that was not declared.
    const struct {
        const char* name;
        QByteArray page;
        QByteArray charSet;
        bool declared;
    } cases[] = {
        {"meta charset big5", Fixture("declared-big5.html"), "big5", true},
        {"undeclared GB2312 with the probe", Fixture("undeclared-gb2312.html"), "GB2312", false},
        {"undeclared UTF-8 with the probe", QStringLiteral("<p>Kelvane测试草稿</p>").toUtf8(),
         "UTF-8", false},
        {"no probe keeps UTF-8", QByteArray("<p>\xB2\xE2\xCA\xD4</p>"), "UTF-8", false},
    };
    for (const auto& c : cases) {
        TJebHTMLCharset detector;
        // QBuffer needs a byte array it may modify, and the array has to outlive the stream, so
        // the constant page is copied first.
        QByteArray bytes = c.page;
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        detector.Load(stream);
        detector.SetProbe(QStringLiteral("Kelvane测试草稿"));
        detector.Detect();
        EXPECT_EQ(detector.CharSet(), c.charSet) << c.name;
        EXPECT_EQ(detector.IsDeclared(), c.declared) << c.name;
    }
}

// ------------------------------------------------------------ refused pages

// Warnings logged while it lives.
class TWarningCapture {
public:
    // Qt takes a plain function as its message handler, so the lines are static and must be
    // cleared for each new capture. The destructor puts the previous handler back. Captures must
    // not be nested, since the inner one would clear the lines of the outer.
    TWarningCapture() {
        lines_.clear();
        previous_ = qInstallMessageHandler(&Handle);
    }
    ~TWarningCapture() { qInstallMessageHandler(previous_); }
    [[nodiscard]] static QString All() { return lines_.join(QLatin1Char('\n')); }

private:
    static void Handle(QtMsgType type, const QMessageLogContext&, const QString& text) {
        // Messages of other types are swallowed while the capture lives; they aren't handed to the
        // previous handler.
        if (type == QtWarningMsg)
            lines_ << text;
    }
    static inline QStringList lines_;
    QtMessageHandler previous_ = nullptr;
};

struct TRefusedPage {
    const char* name;
    QByteArray page;
};

// Each page goes just past one limit: three bytes over the size because of the "<p>", one level
// too deep, or one attribute too many. The last two contain "Kelvane", the detector's probe, so
// finding it can't be ruled out by the page itself.
std::vector<TRefusedPage> RefusedPages() {
    return {
        {"too large", QByteArray("<p>") + QByteArray(kHtmlLargestPage, 'a')},
        {"too deep", QByteArray("<div>").repeated(kHtmlDeepestNesting + 1) + "Kelvane"},
        {"too many attributes",
         "<p " + QByteArray(" a=1").repeated(kHtmlMostAttributes + 1) + ">Kelvane"},
    };
}

// The scraping parser gives nothing for such a page, but says why and logs it.
TEST(JebHTMLParser, ARefusedPageSaysWhy) {
    for (const TRefusedPage& c : RefusedPages()) {
        SCOPED_TRACE(c.name);
        const QString expected = HtmlPageRefusal(c.page);
        // An empty expected text would make the contains check below pass on any log.
        ASSERT_FALSE(expected.isEmpty());
        // Has to exist before LoadBytes, because the refusal is already logged while loading.
        TWarningCapture warnings;
        TJebHTMLParser parser;
        parser.LoadBytes(c.page);
        EXPECT_EQ(parser.Refusal(), expected);
        EXPECT_TRUE(TWarningCapture::All().contains(expected)) << S(TWarningCapture::All());
        int tags = 0;
        parser.SetOnTag([&](const QString&, int32_t, bool&, bool&, bool&, int32_t, QString&,
                            const QString&) { ++tags; });
        // Parsing after a refusal is allowed and simply reports no tag.
        parser.Parse();
        EXPECT_EQ(tags, 0);
        // A refusal belongs to the page loaded last, so loading an acceptable one clears it and
        // the parser can be used again.
        parser.LoadText(QStringLiteral("<p>fine</p>"));
        EXPECT_TRUE(parser.Refusal().isEmpty());
    }
}

// The detector keeps its default set and says why; the template saver that
// follows refuses the same page with the same text.
TEST(JebHTMLCharset, ARefusedPageSaysWhy) {
    for (const TRefusedPage& c : RefusedPages()) {
        SCOPED_TRACE(c.name);
        TWarningCapture warnings;
        TJebHTMLCharset detector;
        detector.LoadBytes(c.page);
        detector.SetProbe(QStringLiteral("Kelvane"));
        detector.Detect();
        EXPECT_EQ(detector.CharSet(), "UTF-8");
        EXPECT_EQ(detector.Refusal(), HtmlPageRefusal(c.page));
        EXPECT_TRUE(TWarningCapture::All().contains(detector.Refusal()));
        // The same detector takes a good page next, with the probe still set, and the old refusal
        // must be gone.
        detector.LoadBytes("<p>Kelvane</p>");
        detector.Detect();
        EXPECT_TRUE(detector.Refusal().isEmpty());
    }
}

// ------------------------------------------------------------------- saver

class JebSourceParserTest : public ::testing::Test {
protected:
    // Only names the folder and doesn't create it; setting it up is left to the saver.
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid());
        folder_ = temp_.filePath(QStringLiteral("site"));
    }
    QTemporaryDir temp_;
    QString folder_;
};

TEST_F(JebSourceParserTest, PagePointsAtLocalFiles) {
    TJebSourceParser saver;
    // Without this the script elements are dropped, and the check for the stats.php source below
    // would fail.
    saver.SetKeepScripts(true);
    saver.SetTarget(folder_, QStringLiteral("http://blog.test/blog/p.html"), false);
    ASSERT_TRUE(saver.ProcessStream(Fixture("saver-page.html")));
    QFile written(folder_ + QStringLiteral("/index.htm"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Looks at the raw bytes, because the file has to start with the UTF-8 byte order mark.
    EXPECT_TRUE(written.readAll().startsWith("\xEF\xBB\xBF<html>"));
    const QString page = ReadText(written.fileName());

    EXPECT_TRUE(page.contains(QLatin1String("<img src=\"a.png\" alt=\"a\">")));
    EXPECT_TRUE(page.contains(QLatin1String("<img src=\"logo.png\">")));
    // Two different addresses end in logo.png. The second gets "[1]" in its name, so it can't
    // overwrite the first.
    EXPECT_TRUE(page.contains(QLatin1String("<img src=\"logo[1].png\">")));
    EXPECT_TRUE(page.contains(QLatin1String("background: url(\"x.jpg\")")));
    EXPECT_TRUE(page.contains(QLatin1String("url(none)")));
    EXPECT_TRUE(page.contains(QLatin1String("src=\"/js/stats.php?id=1\"")));
    EXPECT_TRUE(page.contains(QLatin1String("<a href=\"/next.html\">")));
    EXPECT_TRUE(page.contains(QLatin1String("Hello &amp; welcome")));
    EXPECT_TRUE(page.contains(QLatin1String("charset=utf-8\" /></head>")));

    QStringList found;
    // Puts address, local file name and kind of each resource into one text, so order and count
    // are checked too. The query becomes part of the name, "site.css?v=2" giving "site_v=2.css";
    // the style sheet has kind 2 and the images kind 0.
    for (const TVeyURIResourceRec& r : saver.GetResources())
        found << r.URL + QLatin1Char(' ') + QFileInfo(r.LocalPath).fileName() + QLatin1Char(' ') +
                     QString::number(r.Kind);
    EXPECT_EQ(S(found.join(QLatin1Char('|'))),
              "http://blog.test/css/site.css?v=2 site_v=2.css 2|"
              "http://blog.test/blog/x.jpg x.jpg 0|"
              "http://blog.test/a.png a.png 0|"
              "http://blog.test/theme/logo.png logo.png 0|"
              "http://cdn.example.test/other/logo.png logo[1].png 0");
    // Whatever folder or host a resource comes from, its file lies directly in the target folder.
    for (const TVeyURIResourceRec& r : saver.GetResources())
        EXPECT_EQ(QFileInfo(r.LocalPath).absolutePath(), QFileInfo(folder_).absoluteFilePath());
}

// By default script elements go together with their contents, and a dropped script's source isn't
// listed as a resource either.
TEST_F(JebSourceParserTest, ScriptsLeftOutUnlessKept) {
    TJebSourceParser saver;
    saver.SetTarget(folder_, QStringLiteral("http://blog.test/"), false);
    ASSERT_TRUE(
        saver.ProcessStream("<html><head><meta charset=gbk><script src=\"/a.js\"></script></head>"
                            "<body><script>document.write('x')</script>kept</body></html>"));
    const QString page = ReadText(folder_ + QStringLiteral("/index.htm"));
    EXPECT_FALSE(page.contains(QLatin1String("script")));
    EXPECT_TRUE(page.contains(QLatin1String("<meta charset=\"utf-8\">")));
    // The declared gbk must be replaced, not joined by a second declaration, since the page is
    // written as UTF-8.
    EXPECT_EQ(page.count(QLatin1String("charset")), 1);
    EXPECT_TRUE(saver.GetResources().isEmpty());
}

// The text hook changes a text in place, and the attribute hook orders an operation through the
// record it receives. Only the heading contains "draft", so "body & more" stays as it was; the id
// that remains is written with quotes.
TEST_F(JebSourceParserTest, HooksEditTextsAndAttributes) {
    TJebSourceParser saver;
    saver.SetTarget(folder_, QStringLiteral("http://blog.test/"), false);
    saver.SetOnText([](QString& text, bool&) {
        if (text.contains(QLatin1String("draft")))
            text = QStringLiteral("{[jeb_title]}");
    });
    saver.SetOnAttribute([](TVeyAttrOperInfoRec& info) {
        if (info.TagName == QLatin1String("div")) {
            // The operation needs the name of its attribute as well: together they remove "style"
            // and leave "id" alone.
            info.Operation = VeyAttrOperDelete;
            info.Attribute = QStringLiteral("style");
        }
    });
    ASSERT_TRUE(saver.ProcessStream(
        "<body><div style=\"x\" id=d><h1>My draft title</h1>body & more</div></body>"));
    const QString page = ReadText(folder_ + QStringLiteral("/index.htm"));
    EXPECT_TRUE(page.contains(QLatin1String("<div id=\"d\"><h1>{[jeb_title]}</h1>body & more")))
        << S(page);
}

// References in url() are cut down to the local file name and quoted, so "img/d.png" becomes
// "d.png", while the address in the list keeps its folder. The quoted import comes last in that
// list although it stands first in the sheet.
TEST_F(JebSourceParserTest, StyleSheetReferencesBecomeLocal) {
    TJebSourceParser saver;
    // Must come before the file is opened: QFile doesn't create folders, so the target folder has
    // to exist by then.
    saver.SetTarget(folder_, QStringLiteral("http://blog.test/css/main.css"), true);
    const QString path = folder_ + QStringLiteral("/main.css");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("@import \"b.css\";\n@import url('c.css');\n.a { background:url( img/d.png ) }\n");
    // Closing flushes the text to disk; FixStyleFile then reads and rewrites the file at the same
    // path.
    file.close();
    ASSERT_TRUE(saver.FixStyleFile(path));
    EXPECT_EQ(S(ReadText(path)),
              "@import \"b.css\";\n@import url(\"c.css\");\n.a { background:url(\"d.png\") }\n");
    QStringList urls;
    for (const TVeyURIResourceRec& r : saver.GetResources())
        urls << r.URL;
    EXPECT_EQ(S(urls.join(QLatin1Char(' '))),
              "http://blog.test/css/c.css http://blog.test/css/img/d.png "
              "http://blog.test/css/b.css");
}

// The page address itself carries "../" in its query, so the name of the saved page is put to the
// test along with those of the resources.
TEST_F(JebSourceParserTest, HostilePageStaysInsideItsFolder) {
    TJebSourceParser saver;
    saver.SetKeepScripts(true);
    saver.SetTarget(folder_, QStringLiteral("http://blog.test/a/b/c.html?x=/../../y"), true);
    ASSERT_TRUE(saver.ProcessStream(Fixture("hostile.html")));
    // The slash at the end matters: without it a neighbouring folder such as "site2" would pass
    // the prefix check too.
    const QString root = QFileInfo(folder_).absoluteFilePath() + QLatin1Char('/');
    // With an empty list the loop below would check nothing and still pass.
    ASSERT_FALSE(saver.GetResources().isEmpty());
    for (const TVeyURIResourceRec& r : saver.GetResources()) {
        const QString name = QFileInfo(r.LocalPath).fileName();
        EXPECT_TRUE(r.LocalPath.startsWith(root)) << S(r.LocalPath);
        EXPECT_FALSE(r.LocalPath.mid(root.size()).contains(QLatin1Char('/'))) << S(r.LocalPath);
        // Rules out hidden files as well as names such as "..".
        EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << S(name);
    }
    // The page itself, under a safe name, is the only file; nothing beside the folder.
    EXPECT_EQ(QDir(folder_).entryList(QDir::Files | QDir::Hidden).size(), 1);
    // Lists the parent directory, hidden entries included, so a file written one level up would
    // show beside "site".
    EXPECT_EQ(S(QDir(temp_.path())
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                    .join(QLatin1Char(' '))),
              "site");
    EXPECT_FALSE(saver.ProcessFile(temp_.filePath(QStringLiteral("outside.html"))));
    EXPECT_FALSE(saver.FixStyleFile(folder_ + QStringLiteral("/../outside.css")));
}

}  // namespace
