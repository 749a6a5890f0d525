// Icon downloads of the XML-RPC client, against a loopback server.

#include "../LoopbackCaller.h"
#include "TestHttpServer.h"
#include "VeyBlogApi.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The tests pass complete URLs to the downloads; the blog record set here merely names the same
// loopback server.
std::unique_ptr<TVeyBlogApi> Client(int port) {
    auto client = std::make_unique<TVeyBlogApi>();
    client->Caller().SetHTTPCallerFactory(&LoopbackCaller);
    client->SetProxy(false, TKibProxyRec{});
    client->SetBlog(
        {0, 0, QStringLiteral("127.0.0.1"), port, QStringLiteral("/xmlrpc.php"), false});
    return client;
}

// The length is given because the data holds a zero byte: 8 bytes before it, the zero, then 4
// letters make 13. Without the length the string would end after 8 bytes, and a download cut off
// at the zero would go unnoticed.
const std::string kIcon("\x89PNG\r\n\x1a\n\0icon", 13);

class DownloadFile : public ::testing::Test {
protected:
    void SetUp() override {
        server_.On("GET", "/icon.png", TTestReply::Of(200, kIcon, "image/png"));
        server_.On("GET", "/gone.png", TTestReply::Of(404, "no such file"));
        server_.On("GET", "/moved.png", TTestReply::Of(304, ""));
        ASSERT_TRUE(dir_.isValid());
    }
    [[nodiscard]] QString Url(const char* path) const {
        return QString::fromStdString(server_.Url(path));
    }

    TTestHttpServer server_;
    QTemporaryDir dir_;
};

TEST_F(DownloadFile, IntoAFileWhereTheCallerAsks) {
    auto client = Client(server_.Port());
    // The call takes a variable for the target, so the test checks afterwards that the requested
    // path still stands in it.
    QString path = dir_.filePath(QStringLiteral("site.png"));
    client->DownloadFileA(Url("/icon.png"), path);
    ASSERT_TRUE(StatusOf(*client).Success) << StatusOf(*client).ErrorMessage.toStdString();
    EXPECT_EQ(path, dir_.filePath(QStringLiteral("site.png")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), kIcon);
}

TEST_F(DownloadFile, IntoAStream) {
    auto client = Client(server_.Port());
    QBuffer icon;
    // The buffer is opened by the caller before the download writes into it.
    ASSERT_TRUE(icon.open(QIODevice::ReadWrite));
    client->DownloadFileB(Url("/icon.png"), &icon);
    ASSERT_TRUE(StatusOf(*client).Success) << StatusOf(*client).ErrorMessage.toStdString();
    EXPECT_EQ(icon.data().toStdString(), kIcon);
}

// A failed download reports failure and leaves no file behind, since the
// callers take an existing file for the icon.
TEST_F(DownloadFile, AnythingButA2xxAnswerFails) {
    // The subfolder "none" is not created, so the file can't be opened for writing even though the
    // server answers 200.
    QTemporaryDir missing;
    const QString noFolder = missing.filePath(QStringLiteral("none/x.png"));
    struct TCase {
        const char* name;
        QString url;
        QString target;
    };
    // Covers both sides of a download: two answers outside 2xx, a connection to a port where no
    // server is expected, and two targets that can't be written.
    const TCase cases[] = {
        {"404", Url("/gone.png"), dir_.filePath(QStringLiteral("gone.png"))},
        {"304 without a location", Url("/moved.png"), dir_.filePath(QStringLiteral("moved.png"))},
        {"refused", QStringLiteral("http://127.0.0.1:1/icon.png"),
         dir_.filePath(QStringLiteral("refused.png"))},
        {"unwritable target", Url("/icon.png"), noFolder},
        {"no target", Url("/icon.png"), QString()},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto client = Client(server_.Port());
        QString path = c.target;
        client->DownloadFileA(c.url, path);
        const TVeyExecutionStatusRec status = StatusOf(*client);
        EXPECT_FALSE(status.Success);
        EXPECT_FALSE(status.ErrorMessage.isEmpty());
        // Two outcomes are accepted: the path comes back empty, or it still names a file that
        // doesn't exist.
        EXPECT_TRUE(path.isEmpty() || !QFile::exists(path));
    }
    // The stream variant has to report a 404 as well; what the buffer holds afterwards is left
    // open.
    auto client = Client(server_.Port());
    QBuffer stream;
    ASSERT_TRUE(stream.open(QIODevice::ReadWrite));
    client->DownloadFileB(Url("/gone.png"), &stream);
    EXPECT_FALSE(StatusOf(*client).Success);
}

// Cancel comes before the download starts, so no second thread is needed: the cancelled state must
// last and stop a request made later. The reply is held back for 60000 ms, so a download that
// ignored the cancel would keep the test waiting for up to a minute.
TEST_F(DownloadFile, TheClientsCancelStopsIt) {
    TTestReply slow = TTestReply::Of(200, kIcon, "image/png");
    slow.delayMs = 60000;
    server_.On("GET", "/slow.png", slow);
    auto client = Client(server_.Port());
    ASSERT_TRUE(client->Cancel());
    QString path = dir_.filePath(QStringLiteral("slow.png"));
    client->DownloadFileA(Url("/slow.png"), path);
    EXPECT_FALSE(StatusOf(*client).Success);
    EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
