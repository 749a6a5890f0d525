/*
 * Downloads a blog page with its stylesheets, frames and pictures from local servers and checks
 * the files, progress values, credentials and status that result. The main server answers 401
 * until a request carries an Authorization header, and a second host on another address records
 * whether the account leaks to it. The fixture builds the pages so that resources refer to further
 * resources, which forces the loader to work in successive waves. Each test makes its own loader,
 * calls the blocking GetTemplate and then asks for the execution status; the cancel test runs that
 * call on a second thread.
 */
#include "Library.h"
#include "TestHttpServer.h"
#include "TestWait.h"
#include "VeyCustomGetTemplateClass.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

const char kAuthorization[] = "Basic dXNlcjpwYXNz";  // user:pass

// A second host on 127.0.0.2 that asks for credentials like the blog does
// and notes every Authorization header it is sent.
class TOtherHost {
public:
    // The port is left at 0 for bind, so the system picks a free one and getsockname reads it
    // back. The thread starts last, once the socket is listening and the other members are
    // initialised.
    TOtherHost() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = inet_addr("127.0.0.2");
        socklen_t size = sizeof(address);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            throw std::runtime_error("127.0.0.2 cannot be listened on");
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    // The thread is joined before the socket is closed, because Serve polls and accepts on
    // listener_ until it sees stop_.
    ~TOtherHost() {
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }
    [[nodiscard]] int Port() const { return port_; }
    [[nodiscard]] int Requests() const { return requests_; }
    [[nodiscard]] int Authorized() const { return authorized_; }

private:
    // Handles one connection at a time on thread_. The counters are atomic since the test thread
    // reads them meanwhile.
    void Serve() {
        while (!stop_) {
            // The 20 ms limit brings the loop back to stop_ even when nobody connects, so the
            // destructor doesn't hang.
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0)
                continue;
            std::string head;
            char buffer[2048];
            // A request head may arrive in several reads, so they are joined until the blank line.
            // A client that closes early or is silent for 2 seconds ends the loop, and is still
            // counted as a request.
            while (head.find("\r\n\r\n") == std::string::npos) {
                pollfd c{fd, POLLIN, 0};
                if (::poll(&c, 1, 2000) <= 0)
                    break;
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                head.append(buffer, static_cast<size_t>(n));
            }
            ++requests_;
            std::string lower = head;
            for (char& ch : lower)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            // Header names ignore case, hence the lowered copy. The leading line break ties the
            // match to the start of a line, so "Proxy-Authorization:" doesn't count.
            const bool hasAuth = lower.find("\r\nauthorization:") != std::string::npos;
            if (hasAuth)
                ++authorized_;
            const std::string reply =
                hasAuth ? "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 3\r\n"
                          "Connection: close\r\n\r\nPNG"
                        : "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"r\"\r\n"
                          "Content-Length: 0\r\nConnection: close\r\n\r\n";
            (void)!::write(fd, reply.data(), reply.size());
            ::close(fd);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::atomic<int> authorized_{0};
    std::thread thread_;
};

class TemplateDownload : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_NE(LoadLibraryW(QStringLiteral("Brackel.so")), 0u)
            << LastLibraryError().toStdString();
    }

    void SetUp() override {
        ASSERT_TRUE(temp_.isValid());
        // The same page mixes resources of both hosts, so one download shows whether credentials
        // are kept apart.
        const std::string remote = "http://127.0.0.2:" + std::to_string(other_.Port());
        // Wave one comes from this page: a.css, p1.png, remote.png and frame.html. Those lead to
        // b.css, bg.png and f.png in wave two, and b.css to deep.png in wave three.
        Serve("/blog/post.html",
              "<html><head><title>Kelvane测试草稿 - Blog</title>\n"
              "<link rel=\"stylesheet\" href=\"/s/a.css\"></head><body>\n"
              "<div class=\"post\"><h2>Kelvane测试草稿</h2><div class=\"entry\">Draft body "
              "text</div></div>\n<img src=\"/i/p1.png\"><img src=\"" +
                  remote +
                  "/r/remote.png\">\n<iframe src=\"/f/frame.html\"></iframe>\n"
                  "</body></html>",
              "text/html; charset=utf-8");
        // References resolve against the stylesheet, not the page: b.css means /s/b.css and
        // ../i/bg.png means /i/bg.png.
        Serve("/s/a.css", "@import \"b.css\";\nbody { background: url(../i/bg.png) }\n",
              "text/css");
        Serve("/f/frame.html", "<html><body><img src=\"f.png\"></body></html>", "text/html");
        for (const char* picture : {"/i/p1.png", "/i/bg.png", "/f/f.png", "/s/deep.png"})
            Serve(picture, "PNG", "image/png");
        // Fails twice, then answers.
        server_.On("GET", "/s/b.css", [this](const TTestRequest& r) {
            if (!Authorized(r))
                return Challenge();
            // Only authorized requests are counted, so the 401 round doesn't use up an attempt.
            // Counts 1 and 2 give 500, and count 3 gives the stylesheet.
            return ++styleAttempts_ % 3 == 0
                       ? TTestReply::Of(200, ".x { background: url(deep.png) }", "text/css")
                       : TTestReply::Of(500, "busy");
        });
    }

    // Looks at the header's presence only; the first test compares its value with kAuthorization.
    static bool Authorized(const TTestRequest& r) { return r.HasHeader("authorization"); }
    static TTestReply Challenge() {
        TTestReply reply = TTestReply::Of(401, "");
        reply.headers.push_back({"WWW-Authenticate", "Basic realm=\"blog\""});
        return reply;
    }
    void Serve(const std::string& path, const std::string& body, const std::string& type) {
        // body and type are captured by value because the handler runs long after this call has
        // returned.
        server_.On("GET", path, [body, type](const TTestRequest& r) {
            return Authorized(r) ? TTestReply::Of(200, body, type) : Challenge();
        });
    }

    // Title and Content repeat the text of the served pages exactly, since that text is what the
    // loader finds and replaces by placeholders.
    TVeyCBAGetTemplateInfoRec Request(const QString& folder, const std::string& path) const {
        TVeyCBAGetTemplateInfoRec request;
        request.HostId = 5;
        request.UserName = QStringLiteral("user");
        request.Password = QStringLiteral("pass");
        request.PageURL = QString::fromStdString(server_.Url(path));
        request.Title = QStringLiteral("Kelvane测试草稿");
        request.Content = QStringLiteral("Draft body text");
        request.Folder = temp_.filePath(folder);
        return request;
    }

    // Counts over the server's whole log, so a second download in the same test adds to the first
    // one's number. Challenged requests without credentials are left out.
    int AuthorizedRequests(const std::string& path) const {
        int count = 0;
        for (const TTestRequest& r : server_.Requests())
            if (r.path == path && Authorized(r))
                ++count;
        return count;
    }

    // A file that can't be opened reads as an empty string, so the contains checks on it fail
    // instead of stopping the test.
    static QString Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir temp_;
    TTestHttpServer server_;
    TOtherHost other_;
    std::atomic<int> styleAttempts_{0};
};

struct TProgressLog {
    std::mutex lock;
    std::vector<int32_t> values;
    // The handler keeps a pointer to this log, which therefore has to exist for as long as
    // progress is reported.
    TVeyProgressEvent Handler() {
        return [this](int32_t& percent) {
            std::lock_guard guard(lock);
            values.push_back(percent);
        };
    }
    std::vector<int32_t> Take() {
        std::lock_guard guard(lock);
        // Leaves the list empty, so the next Take returns just the values of the next download.
        return std::exchange(values, {});
    }
};

void ExpectRisingTo100(const std::vector<int32_t>& values) {
    // Ends this helper when nothing was reported, as front and back need at least one value.
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.front(), 20);
    EXPECT_EQ(values.back(), 100);
    for (size_t i = 1; i < values.size(); ++i)
        EXPECT_LE(values[i - 1], values[i]) << "at " << i;
    for (const int32_t value : values)
        EXPECT_LE(value, 100);
}

TEST_F(TemplateDownload, ThreeWavesFetchAndRewriteEverything) {
    auto loader = MakeInterfaced<TVeyCustomGetTemplateClass>();
    TProgressLog progress;
    loader->SetOnProgress(progress.Handler());
    QString folder;
    loader->GetTemplate(Request(QStringLiteral("t1"), "/blog/post.html"), folder);
    TVeyExecutionStatusRec status;
    loader->GetExecutionStatus(status);
    ASSERT_TRUE(status.Success) << status.ErrorMessage.toStdString();
    EXPECT_EQ(QDir(folder).absolutePath(),
              QDir(temp_.filePath(QStringLiteral("t1"))).absolutePath());

    const std::vector<int32_t> values = progress.Take();
    ExpectRisingTo100(values);
    // With the page at 20, two waves of 27 points give 47 and 74, and the third ends at 100.
    EXPECT_NE(std::find(values.begin(), values.end(), 47), values.end());
    EXPECT_NE(std::find(values.begin(), values.end(), 74), values.end());

    const QString page = Read(folder + QStringLiteral("/index.htm"));
    EXPECT_TRUE(page.contains(QLatin1String("<h2>{[jeb_title]}</h2>"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QLatin1String("<div class=\"entry\">{[jeb_content]}</div>")));
    EXPECT_TRUE(page.contains(QLatin1String("href=\"a.css\"")));
    EXPECT_TRUE(page.contains(QLatin1String("src=\"frame.html\"")));
    // The rewritten reference is quoted and loses its path, as the files end up side by side in
    // one folder.
    EXPECT_TRUE(Read(folder + QStringLiteral("/a.css")).contains(QLatin1String("url(\"bg.png\")")));
    EXPECT_TRUE(
        Read(folder + QStringLiteral("/frame.html")).contains(QLatin1String("src=\"f.png\"")));
    for (const char* file :
         {"a.css", "p1.png", "frame.html", "b.css", "bg.png", "f.png", "deep.png"})
        EXPECT_TRUE(QFile::exists(folder + QLatin1Char('/') + QLatin1String(file))) << file;
    // Two answers of 500 and then one of 200: the loader has to retry for deep.png to be found at
    // all.
    EXPECT_EQ(AuthorizedRequests("/s/b.css"), 3);

    // The account went to the blog's host only.
    EXPECT_GT(other_.Requests(), 0);
    EXPECT_EQ(other_.Authorized(), 0);
    for (const TTestRequest& r : server_.Requests()) {
        if (Authorized(r)) {
            EXPECT_EQ(r.Header("authorization"), kAuthorization);
        }
    }

    // A second download on the same object runs all its waves again.
    styleAttempts_ = 2;
    loader->GetTemplate(Request(QStringLiteral("t2"), "/blog/post.html"), folder);
    loader->GetExecutionStatus(status);
    EXPECT_TRUE(status.Success);
    ExpectRisingTo100(progress.Take());
    // One fetch per download; a loader that remembered finished addresses from the first run would
    // stay at 1.
    EXPECT_EQ(AuthorizedRequests("/s/deep.png"), 2);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/deep.png")));
}

TEST_F(TemplateDownload, PageWithoutResourcesEndsAt100) {
    Serve("/plain.html", "<p>Kelvane测试草稿</p><p>Draft body text</p>", "text/html");
    auto loader = MakeInterfaced<TVeyCustomGetTemplateClass>();
    TProgressLog progress;
    loader->SetOnProgress(progress.Handler());
    QString folder;
    loader->GetTemplate(Request(QStringLiteral("p"), "/plain.html"), folder);
    // With nothing to fetch there are no steps in between, and progress goes straight from 20 to
    // 100.
    EXPECT_EQ(progress.Take(), (std::vector<int32_t>{20, 100}));
    EXPECT_TRUE(
        Read(folder + QStringLiteral("/index.htm")).contains(QLatin1String("{[jeb_content]}")));
}

TEST_F(TemplateDownload, MissingPageFailsWithTheCallersStatus) {
    auto loader = MakeInterfaced<TVeyCustomGetTemplateClass>();
    QString folder;
    loader->GetTemplate(Request(QStringLiteral("m"), "/nothing.html"), folder);
    TVeyExecutionStatusRec status;
    loader->GetExecutionStatus(status);
    EXPECT_FALSE(status.Success);
    // A failed page must not leave a template behind that looks usable.
    EXPECT_FALSE(QFile::exists(temp_.filePath(QStringLiteral("m/index.htm"))));
}

TEST_F(TemplateDownload, CancelDuringASlowWaveEndsAtOnce) {
    std::atomic<bool> released{false};
    std::atomic<bool> slowAsked{false};
    Serve("/slow.html", "<p>Kelvane测试草稿</p><img src=\"/i/p1.png\"><img src=\"/i/slow.png\">",
          "text/html");
    // Holds back the reply until the test sets released, which keeps the wave open while Cancel is
    // called.
    server_.On("GET", "/i/slow.png", [&](const TTestRequest& r) {
        if (!Authorized(r))
            return Challenge();
        slowAsked = true;
        (void)WaitUntil([&] { return released.load(); });
        return TTestReply::Of(200, "PNG", "image/png");
    });
    auto loader = MakeInterfaced<TVeyCustomGetTemplateClass>();
    std::atomic<bool> returned{false};
    // GetTemplate blocks until the download ends, so it needs its own thread for Cancel to be
    // called meanwhile.
    std::thread run([&] {
        QString folder;
        loader->GetTemplate(Request(QStringLiteral("c"), "/slow.html"), folder);
        returned = true;
    });
    // Waits for the authorized request, so that Cancel arrives in the middle of the wave and not
    // before it.
    ASSERT_TRUE(WaitUntil([&] { return slowAsked.load(); }));
    EXPECT_FALSE(returned);
    loader->Cancel();
    // GetTemplate returns while the slow picture is still being held back.
    EXPECT_TRUE(WaitUntil([&] { return returned.load(); }));
    // Still false here, which shows that GetTemplate returned because of Cancel and not because
    // the picture came.
    EXPECT_FALSE(released);
    released = true;
    // The status is read only after the join, when the thread is done with the loader.
    run.join();
    TVeyExecutionStatusRec status;
    loader->GetExecutionStatus(status);
    EXPECT_FALSE(status.Success);
    EXPECT_EQ(status.ErrorCode, 4);
    EXPECT_EQ(status.ErrorClass.toStdString(), "EJebAbortException");
    EXPECT_TRUE(loader->IsCancelled());
}

}  // namespace
