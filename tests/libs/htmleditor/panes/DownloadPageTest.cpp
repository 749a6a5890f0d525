// The blog template and the page download, against a loopback server.
#include "JebHTTPErrorCodes.h"
#include "KibLibraryLoader.h"
#include "TestHttpServer.h"
#include "TestWait.h"
#include "VeyBlogTemplate.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <ostream>

namespace {

// Used by the download and the template tests alike. The style sheet and the picture have
// addresses that start with "/", so they resolve against the server that sent the page.
const char kPage[] =
    "<html><head><title>Front</title><link rel=\"stylesheet\" href=\"/style.css\"></head>"
    "<body><h1 class=\"title\">A post title</h1><img src=\"/picture.png\"></body></html>";
const char kStyle[] = "h1.title { color: #336; }";

std::string Png() {
    // The smallest picture a browser takes: one transparent pixel.
    static const unsigned char bytes[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
        0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
        0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78,
        0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01, 0x0D, 0x0A, 0x2D, 0xB4, 0x00,
        0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    // The length is passed because the data contains zero bytes, at which a plain C string would
    // end.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof(bytes));
}

// Every file under the folder, as text, read whole.
QString AllText(const QString& folder) {
    // Folders are entered recursively. Pictures are decoded as text too, which does no harm to a
    // search for known words, and a file that cannot be opened adds nothing.
    QString text;
    const QDir dir(folder);
    for (const QFileInfo& info :
         dir.entryInfoList(QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot)) {
        if (info.isDir()) {
            text += AllText(info.filePath());
            continue;
        }
        QFile file(info.filePath());
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}

int CountFiles(const QString& folder, const QString& suffix) {
    // Adds the counts of the subfolders to its own; the suffix is compared with case, so ".PNG"
    // would not count as ".png".
    int count = 0;
    const QDir dir(folder);
    for (const QFileInfo& info :
         dir.entryInfoList(QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot))
        count += info.isDir()                       ? CountFiles(info.filePath(), suffix)
                 : info.fileName().endsWith(suffix) ? 1
                                                    : 0;
    return count;
}

// Serves a page with one style sheet and one picture, and collects each completion and progress
// report. Completions go to a list rather than a flag, so that a test can tell one from two.
class DownloadPage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        server.On("GET", "/page", TTestReply::Of(200, kPage, "text/html"));
        server.On("GET", "/style.css", TTestReply::Of(200, kStyle, "text/css"));
        server.On("GET", "/picture.png", TTestReply::Of(200, Png(), "image/png"));
        download = MakeInterfaced<TJebDownloadPage>();
        download->SetOnComplete([this](const TVeyExecutionStatusRec& s) { statuses.append(s); });
        download->SetOnProgress([this](int32_t percent) { progress.append(percent); });
    }
    QString Url(const char* path) const { return QString::fromStdString(server.Url(path)); }
    // The wait is long because the page has to be loaded with its resources and saved; it ends as
    // soon as the first completion arrives.
    bool WaitDone() {
        return ProcessEventsUntil([&] { return !statuses.isEmpty(); }, std::chrono::seconds(90));
    }
    // A moment more, in which a second completion would show.
    void Settle() {
        // The condition is never true, so events run for the full 300 ms.
        ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(300));
    }

    QTemporaryDir dir;
    TTestHttpServer server;
    IPtr<TJebDownloadPage> download;
    QList<TVeyExecutionStatusRec> statuses;
    QList<int32_t> progress;
};

TEST_F(DownloadPage, SavesThePageWithItsResourcesAndCompletesOnce) {
    const QString folder = dir.filePath(QStringLiteral("site"));
    // The folder does not exist yet: the download has to make this one level itself.
    download->DownloadPage(Url("/page"), folder);
    // The name of the target is known as soon as the call returns, before anything is saved.
    EXPECT_EQ(download->TargetFile(), folder + QStringLiteral("/Template.html"));
    ASSERT_TRUE(WaitDone());
    Settle();
    ASSERT_EQ(statuses.size(), 1);
    EXPECT_TRUE(statuses[0].Success) << qPrintable(statuses[0].ErrorMessage);
    ASSERT_TRUE(QFileInfo::exists(download->TargetFile()));
    // Searches the content of all files, since the names and places of the saved resources are
    // left open; the style may be a file of its own or part of the page.
    const QString all = AllText(folder);
    EXPECT_TRUE(all.contains(QStringLiteral("A post title")));
    EXPECT_TRUE(all.contains(QStringLiteral("h1.title")));
    EXPECT_EQ(CountFiles(folder, QStringLiteral(".png")), 1);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), 100);
}

struct TFailureCase {
    const char* Name;
    const char* Path;  // empty: a port nobody listens on
    // The error code expected in the one completion.
    uint8_t Code;
};

// Test names show the case, not its bytes.
void PrintTo(const TFailureCase& c, std::ostream* os) {
    *os << c.Name;
}

class DownloadFailure : public DownloadPage, public ::testing::WithParamInterface<TFailureCase> {};

TEST_P(DownloadFailure, ReportsOneFailureWithTheCallersCode) {
    QString address;
    if (*GetParam().Path) {
        address = Url(GetParam().Path);
    } else {
        // Listening for a moment yields a free port number. The probe closes at the end of this
        // block, so the download that follows finds the port dead.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        address = QStringLiteral("http://127.0.0.1:%1/page").arg(probe.serverPort());
    }
    download->DownloadPage(address, dir.path());
    ASSERT_TRUE(WaitDone());
    Settle();
    ASSERT_EQ(statuses.size(), 1);
    EXPECT_FALSE(statuses[0].Success);
    EXPECT_EQ(statuses[0].ErrorCode, GetParam().Code) << qPrintable(statuses[0].ErrorMessage);
    // The folder exists beforehand here, so it is the missing file that shows a failed download
    // leaves no page behind.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Template.html"))));
}

INSTANTIATE_TEST_SUITE_P(
    Table, DownloadFailure,
    ::testing::Values(TFailureCase{"NotFound", "/missing", JebHTTPError::HTTPStatus},
                      TFailureCase{"DeadPort", "", JebHTTPError::ConnectRefused}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DownloadPage, AFolderThatCannotBeMadeIs146) {
    // Three levels are missing, unlike the single one in the saving test. The completion is
    // checked without a wait, so the failure has to be reported within the call.
    download->DownloadPage(Url("/page"), dir.filePath(QStringLiteral("no/such/levels")));
    ASSERT_EQ(statuses.size(), 1);
    EXPECT_FALSE(statuses[0].Success);
    EXPECT_EQ(statuses[0].ErrorCode, 146);
    // The folder is dealt with before the network: the server was not asked for anything.
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(DownloadPage, NoAnswerInTimeIs7) {
    server.On("GET", "/slow", [](const TTestRequest&) {
        TTestReply reply = TTestReply::Of(200, "<p>late</p>", "text/html");
        // The answer takes 3000 ms against a limit of 500 ms, so the limit is reached first by a
        // wide margin.
        reply.delayMs = 3000;
        return reply;
    });
    download->SetTimeoutMs(500);
    download->DownloadPage(Url("/slow"), dir.path());
    ASSERT_TRUE(WaitDone());
    Settle();
    ASSERT_EQ(statuses.size(), 1);
    EXPECT_EQ(statuses[0].ErrorCode, JebHTTPError::ReadTimeout);
}

// 1 of 3 is 33.3 and gives 33; 2 of 3 is 66.7 and gives 67, so the value is rounded and not cut. A
// maximum of 0 has no percentage and returns false instead of dividing.
TEST(DownloadProgress, PercentOfTheMaximumRounded) {
    struct TRow {
        int64_t Progress, Maximum;
        bool Reported;
        int Percent;
    };
    for (const TRow& row : {TRow{1, 3, true, 33}, TRow{2, 3, true, 67}, TRow{5, 0, false, 0}}) {
        int percent = 0;
        EXPECT_EQ(JebProgressPercent(row.Progress, row.Maximum, percent), row.Reported);
        // Without a report the output value is left open, so it is not checked.
        if (row.Reported) {
            EXPECT_EQ(percent, row.Percent);
        }
    }
}

class BlogTemplate : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The static keeps the outcome, so the library is loaded only once in the process even if
        // the suite is set up again.
        static const bool loaded = LoadServiceLibrary(QStringLiteral("Brackel.dll")) != 0;
        ASSERT_TRUE(loaded);
    }
};

TEST_F(BlogTemplate, ABodyGoesIntoTheBlankPageAndAFetchedTemplate) {
    TVeyBlogTemplate blank;
    QString html;
    blank.GetHTML(html);
    EXPECT_EQ(html, QStringLiteral("<html><head></head><body></body></html>"));
    // A template that was never loaded still has a complete empty page, and the body goes between
    // its body tags.
    blank.SetBodyHTML(QStringLiteral("<p>post</p>"));
    blank.GetHTML(html);
    EXPECT_EQ(html, QStringLiteral("<html><head></head><body><p>post</p></body></html>"));

    TTestHttpServer server;
    server.On("GET", "/template", TTestReply::Of(200, kPage, "text/html"));
    TVeyBlogTemplate fetched;
    fetched.LoadTemplate(QString::fromStdString(server.Url("/template")));
    // Letters outside ASCII have to come back as they are, neither escaped nor garbled.
    fetched.SetBodyHTML(QStringLiteral("<div>Grüße</div>"));
    fetched.GetHTML(html);
    // The head of the fetched page survives with its link as written, while the old body is
    // replaced as a whole and not added to.
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"/style.css\""))) << qPrintable(html);
    EXPECT_TRUE(html.contains(QStringLiteral("<body><div>Grüße</div></body>")));
    EXPECT_FALSE(html.contains(QStringLiteral("A post title")));
}

}  // namespace
