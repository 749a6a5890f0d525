/*
 * Drives TJebFTPClient and the threaded FTP work against a live server on loopback, and checks
 * results both through the client's answers and on the server's disk. Most tests share one plain
 * FtpPeer that lives for the whole suite, so whatever one test stores there is visible to the
 * next. The TLS test starts its own peer, and the path test needs none. Direct client calls block
 * until they end, so cancelling takes a second thread, while the work reports through callbacks
 * that the last test collects under a lock.
 */
#include "FtpPeer.h"
#include "JebFTPClient.h"
#include "JebFTPWorkIntf.h"
#include "TestHttpServer.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// The password is a parameter so that a test can get a refused login while host, port and user
// stay right.
TJebFTPAccountRec Account(int port, const QString& password = QStringLiteral("secret")) {
    TJebFTPAccountRec account;
    account.Host = QStringLiteral("127.0.0.1");
    account.Port = port;
    account.UserName = QStringLiteral("tarn");
    account.Password = password;
    account.TimeoutSeconds = 60;
    return account;
}

// Starting the peer launches a Python process, so it is done once per suite. Tests must therefore
// leave the folders they share as they found them: the listings expect exactly the tree built by
// FtpPeer, and the probe test expects /photos/old to be empty.
class FtpClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { peer_ = new FtpPeer(false); }
    static void TearDownTestSuite() {
        delete peer_;
        peer_ = nullptr;
    }
    // Port() stays 0 when the script did not start or ended without a PORT line, and an ASSERT in
    // SetUp keeps the test body from running against nothing.
    void SetUp() override { ASSERT_GT(peer_->Port(), 0) << "the FTP peer did not start"; }

    static FtpPeer* peer_;
};
FtpPeer* FtpClientTest::peer_ = nullptr;

TEST_F(FtpClientTest, ListsOnlyFoldersAndWalksDownAndUp) {
    // A new client is made in each round, so the second mode does not profit from a connection or
    // state of the first.
    for (const bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        TJebFTPAccountRec account = Account(peer_->Port());
        account.Passive = passive;
        TJebFTPClient client(account);
        QStringList names;
        const TJebFTPResultRec root = client.ListDirectories(QStringLiteral("/"), names);
        ASSERT_TRUE(root.Ok()) << root.Message.toStdString();
        // The order ignores case: in plain byte order "Zeta" (Z is 0x5A) would come before "blog"
        // (b is 0x62).
        EXPECT_EQ(names, (QStringList{QStringLiteral("blog"), QStringLiteral("photos"),
                                      QStringLiteral("Zeta")}));
        const QString photos =
            TJebFTPClient::JoinPath(QStringLiteral("/"), QStringLiteral("photos"));
        ASSERT_TRUE(client.ListDirectories(photos, names).Ok());
        // The peer also puts readme.txt into /photos; its absence here shows that files are
        // filtered out.
        EXPECT_EQ(names, (QStringList{QStringLiteral("2026"), QStringLiteral("old")}));
        // ParentPath("/photos") gives "/", so the same list object must be back to the three root
        // folders, with nothing left over from the listing before.
        ASSERT_TRUE(client.ListDirectories(TJebFTPClient::ParentPath(photos), names).Ok());
        EXPECT_EQ(names.size(), 3);
    }
}

TEST(FtpPathTest, ParentPath) {
    // The root and the empty path are their own end and give "/". Trailing slashes do not count as
    // a level: "/a/b/c//" is taken as "/a/b/c", whose parent is "/a/b". A path without a leading
    // slash still gets an absolute parent.
    struct TCase {
        const char* Folder;
        const char* Parent;
    } const cases[] = {
        {"/", "/"},           {"", "/"},       {"/photos", "/"},
        {"/photos/", "/"},    {"photos", "/"}, {"/photos/2026", "/photos"},
        {"/a/b/c//", "/a/b"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TJebFTPClient::ParentPath(QString::fromLatin1(c.Folder)),
                  QString::fromLatin1(c.Parent))
            << c.Folder;
}

TEST_F(FtpClientTest, FailuresAreToldApart) {
    // Nothing listens on this port, so the connection itself fails, which has to give another code
    // than a refused login or a missing folder.
    const int closedPort = UnusedLoopbackPort();

    QStringList names;
    TJebFTPClient wrongPassword(Account(peer_->Port(), QStringLiteral("wrong")));
    const TJebFTPResultRec denied = wrongPassword.ListDirectories(QStringLiteral("/"), names);
    EXPECT_EQ(denied.Code, kJebFTPLoginDenied);
    EXPECT_EQ(denied.Message,
              QStringLiteral("Login failed. Please check your username and password."));

    TJebFTPClient unreachable(Account(closedPort));
    EXPECT_EQ(unreachable.ListDirectories(QStringLiteral("/"), names).Code, kJebFTPNoConnection);

    TJebFTPClient client(Account(peer_->Port()));
    EXPECT_EQ(client.ListDirectories(QStringLiteral("/no/such"), names).Code, kJebFTPAccessDenied);
    // Sent as it stands, the CR LF would end the command line and make "DELE x" a second command.
    // The test asks only that the call does not succeed.
    EXPECT_NE(client.ListDirectories(QStringLiteral("/photos\r\nDELE x"), names).Code,
              kJebFTPConnected);
    // The same list went through all four failed calls, so one entry left by any of them would
    // show here.
    EXPECT_TRUE(names.isEmpty());
}

TEST_F(FtpClientTest, StoresAndRemovesAFile) {
    TJebFTPClient client(Account(peer_->Port()));
    // The blank in the name checks that the whole path reaches the server as one argument.
    const QString path = QStringLiteral("/blog/probe file.txt");
    ASSERT_TRUE(client.Store(path, "probe").Ok());
    // FTP paths here begin with a slash, so appending one to Root() gives the matching file on the
    // local disk.
    QFile stored(peer_->Root() + path);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), QByteArray("probe"));
    stored.close();
    const TJebFTPResultRec removed = client.Remove(path);
    EXPECT_TRUE(removed.Ok()) << removed.Message.toStdString();
    EXPECT_FALSE(QFile::exists(peer_->Root() + path));
}

TEST_F(FtpClientTest, WebURLIsVerifiedThroughAProbeThatIsRemoved) {
    ASSERT_GT(peer_->HttpPort(), 0);
    TJebFTPClient client(Account(peer_->Port()));
    const QString web = QStringLiteral("http://127.0.0.1:%1").arg(peer_->HttpPort());
    // The first two cases differ by a trailing slash only. The third names a folder that the web
    // server does serve, but not the one the probe goes to, and the fourth a port where no web
    // server is expected.
    struct TCase {
        QString Folder;
        QString Url;
        bool Verified;
    } const cases[] = {
        {QStringLiteral("/photos/old"), web + QStringLiteral("/photos/old"), true},
        {QStringLiteral("/photos/old/"), web + QStringLiteral("/photos/old/"), true},
        {QStringLiteral("/photos/old"), web + QStringLiteral("/blog"), false},
        {QStringLiteral("/photos/old"), QStringLiteral("http://127.0.0.1:1/photos/old"), false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Url.toStdString());
        const TJebFTPResultRec result = client.VerifyWebURL(c.Folder, c.Url);
        EXPECT_EQ(result.Ok(), c.Verified) << result.Message.toStdString();
        if (!c.Verified) {
            EXPECT_EQ(result.Message,
                      QStringLiteral("Verification failed. Please check your web URL."));
        }
        // Checked after failed verifications too, since the probe has to go whatever the web
        // server answered.
        EXPECT_TRUE(QDir(peer_->Root() + QStringLiteral("/photos/old")).isEmpty())
            << "the probe file stays behind";
    }
}

TEST_F(FtpClientTest, CancelEndsTheCall) {
    TJebFTPClient client(Account(peer_->Port()));
    const QByteArray big(64 * 1024 * 1024, 'x');
    // Store blocks this thread, so Cancel has to come from another one. The lambda holds the
    // client by reference, and the join below must come before the client is destroyed; a
    // std::thread still joinable at its destruction would end the program.
    std::thread canceller([&client] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        client.Cancel();
    });
    const TJebFTPResultRec result = client.Store(QStringLiteral("/blog/big.bin"), big);
    canceller.join();
    // A fast loopback may finish first; a cancelled call says so.
    EXPECT_TRUE(result.Ok() || result.Code == kJebFTPCancelled) << int(result.Code);
}

TEST(FtpTlsTest, VerifiedCertificateIsRequired) {
    FtpPeer peer(true);
    ASSERT_GT(peer.Port(), 0);
    TJebFTPAccountRec account = Account(peer.Port());
    account.Host = QStringLiteral("ftps://127.0.0.1");
    // The peer's own certificate serves as the CA file, which is what lets the check succeed
    // without touching the system's trust store.
    account.CAFile = peer.CertFile();
    TJebFTPClient trusted(account);
    const TJebFTPResultRec ok = trusted.CheckFolder(QStringLiteral("/photos/2026"));
    ASSERT_TRUE(ok.Ok()) << ok.Message.toStdString();
    EXPECT_EQ(trusted.CheckFolder(QStringLiteral("/none")).Code, kJebFTPAccessDenied);

    // Host, port and login stay the same, so what is left to refuse the connection is the
    // certificate that no longer has a CA file behind it.
    account.CAFile.clear();
    TJebFTPClient untrusted(account);
    EXPECT_NE(untrusted.CheckFolder(QStringLiteral("/")).Code, kJebFTPConnected);

    // Plain FTP against a server that demands TLS is refused, not silently sent.
    TJebFTPClient plain(Account(peer.Port()));
    EXPECT_NE(plain.CheckFolder(QStringLiteral("/")).Code, kJebFTPConnected);
}

// The FTP work's listings and web URL checks on their worker threads.
TEST_F(FtpClientTest, WorkListsAndVerifiesOnItsThreadsAndCancels) {
    // Filled by the work's callbacks and read by the test, so each access during a running job
    // needs Lock.
    struct TSeen {
        std::mutex Lock;
        std::condition_variable Changed;
        std::vector<TJebFTPFolderResultRec> Folders;
        std::vector<TJebFTPTestReturnRec> Tests;
        std::vector<bool> States;
    };
    // Shared, because every callback keeps its own copy of the pointer: a late call still finds
    // the lock and the lists.
    auto seen = std::make_shared<TSeen>();
    // wait_for calls the condition with the lock held, so the conditions passed in read the lists
    // directly and must not lock again. After 30 seconds it returns false, and the test fails
    // instead of hanging.
    const auto waitFor = [&](auto done) {
        std::unique_lock lock(seen->Lock);
        return seen->Changed.wait_for(lock, std::chrono::seconds(30), done);
    };
    IPtr<IJebFTPWork> work = NewJebFTPClientWork();
    work->SetOnFolderResult([seen](const TJebFTPFolderResultRec& r) {
        std::lock_guard lock(seen->Lock);
        seen->Folders.push_back(r);
        seen->Changed.notify_all();
    });
    // Wakes nobody: the test waits for the folder result and then expects the state to be there
    // already, so the state has to be reported first.
    work->SetOnConnectState([seen](const QString&, bool connected) {
        std::lock_guard lock(seen->Lock);
        seen->States.push_back(connected);
    });
    work->SetOnTestResult([seen](const TJebFTPTestReturnRec& r) {
        std::lock_guard lock(seen->Lock);
        seen->Tests.push_back(r);
        seen->Changed.notify_all();
    });
    TJebFTPFolderRequestRec request;
    request.Key = QStringLiteral("k1");
    request.Host = {QStringLiteral("ftp://127.0.0.1"),
                    peer_->Port(),
                    0,
                    QStringLiteral("tarn"),
                    QStringLiteral("secret"),
                    QStringLiteral("/photos"),
                    QString()};
    work->ListFolders(request);
    ASSERT_TRUE(waitFor([&] { return seen->Folders.size() == 1; }));
    {
        // waitFor gave the lock back when it returned, so it is taken anew for reading.
        std::lock_guard lock(seen->Lock);
        EXPECT_EQ(seen->Folders.front().Key, "k1");
        EXPECT_EQ(seen->Folders.front().ResultCode, kJebFTPConnected);
        EXPECT_EQ(seen->Folders.front().Folders, (QStringList{"2026", "old"}));
        EXPECT_EQ(seen->States, std::vector<bool>{true});
    }
    EXPECT_FALSE(work->CancelFolders(QStringLiteral("k1"))) << "already reported";

    TJebFTPWebURLTestRec test{
        request.Host, QStringLiteral("http://127.0.0.1:%1/photos/").arg(peer_->HttpPort()), true};
    work->VerifyWebURL(test);
    ASSERT_TRUE(waitFor([&] { return seen->Tests.size() == 1; }));
    EXPECT_EQ(seen->Tests.front().ResultCode, kJebFTPConnected);

    // A listing cancelled at once reports once, cancelled or done.
    request.Key = QStringLiteral("k2");
    work->ListFolders(request);
    (void)work->CancelFolders(QStringLiteral("k2"));
    // Two results in all: one from "k1" and one from "k2". The cancel may come too late, hence the
    // two codes accepted below.
    ASSERT_TRUE(waitFor([&] { return seen->Folders.size() == 2; }));
    const uint8_t code = seen->Folders.back().ResultCode;
    EXPECT_TRUE(code == kJebFTPCancelled || code == kJebFTPConnected) << int(code);

    // Gone while a listing runs: it ends without waiting for its server.
    request.Key = QStringLiteral("k3");
    work->ListFolders(request);
    // Drops the test's reference while "k3" may still be running.
    work = nullptr;
}

}  // namespace
