// The FTP client's cases against both real servers: pyftpdlib and vsftpd
// (which offers no MLSD, so its folders come from LIST).

#include "FtpPeer.h"
#include "IniFile.h"
#include "JebFTPClient.h"
#include "JebFTPWorkIntf.h"
#include "TestHttpServer.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>
#include <thread>

namespace {

// A file that gives its bytes as slowly as it is told, and tells how far
// it got: a transfer can be stopped, cancelled or slowed at a known point.
class TPacedSource : public QIODevice {
public:
    // Unbuffered keeps QIODevice from reading ahead into a buffer of its own, so sent_ follows
    // what the transfer has really asked for.
    TPacedSource(qint64 size, qint64 chunk, int pauseMs) : size_(size), chunk_(chunk), pause_(pauseMs) {
        (void)open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    [[nodiscard]] qint64 size() const override { return size_; }
    // Called before each chunk with the bytes given so far, inside the read itself. Whatever it
    // does, such as sleeping or stopping the server, holds up the transfer at that point.
    std::function<void(qint64 sent)> OnRead;

protected:
    // Gives at most one chunk per call, however much is asked for: with size 4096 and chunk 512, a
    // request for 16384 bytes gets 512, and eight calls empty the source. From then on it returns
    // 0 without calling OnRead or pausing.
    qint64 readData(char* data, qint64 max) override {
        if (sent_ >= size_)
            return 0;
        if (OnRead)
            OnRead(sent_);
        if (pause_ > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(pause_));
        const qint64 n = std::min({max, chunk_, size_ - sent_});
        // The letter depends on the position in the whole file, not in the chunk, so byte 26 is
        // 'a' again wherever the chunks are cut. PacedBytes must use the same rule.
        for (qint64 i = 0; i < n; ++i)
            data[i] = static_cast<char>('a' + (sent_ + i) % 26);
        sent_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 size_;
    qint64 chunk_;
    int pause_;
    qint64 sent_ = 0;
};

// What a TPacedSource of this size gives in total, for comparing with the stored file.
QByteArray PacedBytes(qint64 size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + i % 26);
    return bytes;
}

// A file that cannot be opened reads as empty, so a comparison with non-empty bytes also proves
// that the file exists.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct TPeerKey {
    TFtpServer Server;
    bool Tls;
    // std::map needs a strict order; std::tie compares the server first and the TLS flag second.
    bool operator<(const TPeerKey& other) const {
        return std::tie(Server, Tls) < std::tie(other.Server, other.Tls);
    }
};

// Each test runs once per server. Both parameters belong to one suite, so the peers are kept in a
// map by server and TLS flag, up to four of them, and shared by the tests that ask for the same
// pair.
class FtpServersTest : public ::testing::TestWithParam<TFtpServer> {
protected:
    // Ends the server processes with the suite instead of leaving them to the destruction of
    // static objects at program exit.
    static void TearDownTestSuite() { peers_.clear(); }

    static FtpPeer& Peer(bool tls = false) {
        // operator[] puts in a null pointer at first use, which marks a peer not started yet. One
        // that failed to start stays in the map with port 0 and is not tried again.
        std::unique_ptr<FtpPeer>& peer = peers_[{GetParam(), tls}];
        if (!peer)
            peer = std::make_unique<FtpPeer>(GetParam(), tls);
        return *peer;
    }

    static TJebFTPAccountRec Account(const FtpPeer& peer, bool tls = false) {
        TJebFTPAccountRec account;
        account.Host = tls ? QStringLiteral("ftps://127.0.0.1") : QStringLiteral("127.0.0.1");
        account.Port = peer.Port();
        account.UserName = peer.UserName();
        account.Password = peer.Password();
        account.CAFile = tls ? peer.CertFile() : QString();
        account.TimeoutSeconds = 30;
        return account;
    }

    void SetUp() override { ASSERT_GT(Peer().Port(), 0) << "the FTP server did not start"; }

    static std::map<TPeerKey, std::unique_ptr<FtpPeer>> peers_;
};
std::map<TPeerKey, std::unique_ptr<FtpPeer>> FtpServersTest::peers_;

TEST_P(FtpServersTest, ListsFoldersInBothModes) {
    for (const bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        TJebFTPAccountRec account = Account(Peer());
        account.Passive = passive;
        TJebFTPClient client(account);
        QStringList names;
        const TJebFTPResultRec root = client.ListDirectories(QStringLiteral("/"), names);
        ASSERT_TRUE(root.Ok()) << root.Message.toStdString();
        EXPECT_EQ(names, (QStringList{QStringLiteral("blog"), QStringLiteral("photos"),
                                      QStringLiteral("Zeta")}));
        // The trailing slash must not change the result.
        ASSERT_TRUE(client.ListDirectories(QStringLiteral("/photos/"), names).Ok());
        EXPECT_EQ(names, (QStringList{QStringLiteral("2026"), QStringLiteral("old")}));
        const TJebFTPResultRec missing = client.ListDirectories(QStringLiteral("/none"), names);
        EXPECT_EQ(missing.Code, kJebFTPAccessDenied);
        // Both servers refuse with 550, and the message has to carry the server's own reply along
        // with the code.
        EXPECT_TRUE(missing.Message.contains(QStringLiteral("The FTP server answered: \"550")))
            << missing.Message.toStdString();
    }
}

TEST_P(FtpServersTest, StoresOverwritesAndRemovesByteForByte) {
    TJebFTPClient client(Account(Peer()));
    const QString path = QStringLiteral("/blog/photo one.jpg");
    // Random bytes will hold CR, LF and NUL among the 307200, so a transfer in text mode, which
    // converts line ends, would show as a difference.
    QByteArray photo(300 * 1024, Qt::Uninitialized);
    for (char& byte : photo)
        byte = static_cast<char>(QRandomGenerator::global()->bounded(256));
    QTemporaryDir local;
    const QString localFile = local.filePath(QStringLiteral("photo.jpg"));
    {
        // The inner block closes the file, and so flushes it, before StoreFile reads it by name.
        QFile file(localFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(photo);
    }
    const TJebFTPResultRec stored = client.StoreFile(path, localFile);
    ASSERT_TRUE(stored.Ok()) << stored.Message.toStdString();
    EXPECT_EQ(ReadAll(Peer().Root() + path), photo);

    // A shorter file over a longer one leaves nothing of the first.
    ASSERT_TRUE(client.Store(path, "short").Ok());
    EXPECT_EQ(ReadAll(Peer().Root() + path), QByteArray("short"));

    ASSERT_TRUE(client.Remove(path).Ok());
    EXPECT_FALSE(QFile::exists(Peer().Root() + path));
    // The file is gone, so a second removal has to fail: Remove does not treat a missing file as
    // success.
    const TJebFTPResultRec again = client.Remove(path);
    EXPECT_EQ(again.Code, kJebFTPAccessDenied);
    EXPECT_TRUE(again.Message.startsWith(QStringLiteral("The file could not be removed. The FTP "
                                                        "server answered: \"550")))
        << again.Message.toStdString();
}

TEST_P(FtpServersTest, CancelEndsAnUploadUnderWay) {
    TJebFTPClient client(Account(Peer()));
    // The cancel comes at a known point: after 16 reads of 16 KiB, 256 KiB are given. The other
    // 4080 reads would take 20 ms each, over 80 seconds in all, so the upload cannot finish first
    // and only the cancelled code is right.
    TPacedSource source(64 * 1024 * 1024, 16 * 1024, 0);
    source.OnRead = [&](qint64 sent) {
        if (sent >= 256 * 1024) {
            client.Cancel();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    };
    const TJebFTPResultRec result = client.StoreStream(QStringLiteral("/blog/big.bin"), source);
    EXPECT_EQ(result.Code, kJebFTPCancelled) << result.Message.toStdString();
}

// No byte moves for the reply time-out: the upload ends. Bytes that trickle
// in keep a slow upload going past it.
TEST_P(FtpServersTest, StalledUploadEndsAndSlowOneGoesOn) {
    FtpPeer& peer = Peer();
    TJebFTPAccountRec account = Account(peer);
    account.TimeoutSeconds = 3;
    {
        TJebFTPClient client(account);
        // Far more than the socket buffers are expected to take, so that the upload really gets
        // stuck once the server is frozen after 1 MiB, or 16 chunks.
        TPacedSource source(256 * 1024 * 1024, 64 * 1024, 0);
        // Reads may go on for a while after the stop as buffers fill; the flag keeps them from
        // signalling the server again.
        bool stopped = false;
        source.OnRead = [&](qint64 sent) {
            if (!stopped && sent >= 1024 * 1024) {
                stopped = true;
                peer.Stop();
            }
        };
        QElapsedTimer clock;
        clock.start();
        const TJebFTPResultRec result =
            client.StoreStream(QStringLiteral("/blog/stalled.bin"), source);
        // Comes before the checks because the peer is shared: a server left frozen would stall the
        // tests after this one.
        peer.Resume();
        EXPECT_EQ(result.Code, kJebFTPTimedOut) << result.Message.toStdString();
        EXPECT_EQ(result.Message, QStringLiteral("The FTP server stopped answering."));
        // A wide margin over the time-out of 3 seconds: it shows that the upload ended by itself,
        // not how exactly.
        EXPECT_LT(clock.elapsed(), 60000);
    }
    // Lies between one pause of 0.6 seconds and the whole upload of 8 times 0.6, or 4.8 seconds. A
    // limit on the total time would end this upload; a limit on the time without progress must
    // not.
    account.TimeoutSeconds = 2;
    TJebFTPClient client(account);
    // Five seconds in all, a little every 0.6 of one.
    TPacedSource slow(8 * 512, 512, 600);
    const TJebFTPResultRec result = client.StoreStream(QStringLiteral("/blog/slow.bin"), slow);
    ASSERT_TRUE(result.Ok()) << result.Message.toStdString();
    EXPECT_EQ(ReadAll(peer.Root() + QStringLiteral("/blog/slow.bin")), PacedBytes(8 * 512));
}

TEST_P(FtpServersTest, TlsIsVerifiedAndItsAbsenceNamed) {
    FtpPeer& secure = Peer(true);
    ASSERT_GT(secure.Port(), 0);
    TJebFTPClient trusted(Account(secure, true));
    QStringList names;
    const TJebFTPResultRec listed = trusted.ListDirectories(QStringLiteral("/photos"), names);
    ASSERT_TRUE(listed.Ok()) << listed.Message.toStdString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("2026"), QStringLiteral("old")}));
    ASSERT_TRUE(trusted.Store(QStringLiteral("/blog/sealed.txt"), "sealed").Ok());
    // Stored over TLS and read from the disk, which shows that the data connection works as well
    // as the login.
    EXPECT_EQ(ReadAll(secure.Root() + QStringLiteral("/blog/sealed.txt")), QByteArray("sealed"));
    EXPECT_TRUE(trusted.ProbeTLS().Ok());

    TJebFTPAccountRec account = Account(secure, true);
    // The account still asks for TLS but names no CA file, so the refusal must come from the
    // certificate check, and the message has to say so.
    account.CAFile.clear();
    const TJebFTPResultRec untrusted = TJebFTPClient(account).CheckFolder(QStringLiteral("/"));
    EXPECT_NE(untrusted.Code, kJebFTPConnected);
    EXPECT_TRUE(untrusted.Message.startsWith(
        QStringLiteral("The FTP server's certificate is not trusted")))
        << untrusted.Message.toStdString();

    // In the clear, the server's demand is named as such.
    const TJebFTPResultRec plain = TJebFTPClient(Account(secure)).CheckFolder(QStringLiteral("/"));
    EXPECT_EQ(plain.Code, kJebFTPTLSRequired);
    EXPECT_TRUE(plain.Message.startsWith(QStringLiteral("The FTP server demands TLS")));
    // Only the first digit is compared: any permanent refusal (5xx) will do, since the exact code
    // is the server's choice.
    EXPECT_TRUE(plain.Message.contains(QStringLiteral("The FTP server answered: \"5")))
        << plain.Message.toStdString();

    // The FTP work trusts the certificate the user named for the server.
    QTemporaryDir config;
    // The work takes its certificate list from the user's configuration folder. Pointing the
    // variable at an empty temporary one keeps the user's own entries out of the test; the old
    // value is put back below.
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    TJebFTPTransferRec transfer;
    transfer.Key = QStringLiteral("t1");
    transfer.Host = {QStringLiteral("ftps://127.0.0.1"), secure.Port(), 0, secure.UserName(),
                     secure.Password(), QStringLiteral("/blog"), QString()};
    QTemporaryDir local;
    transfer.LocalFile = local.filePath(QStringLiteral("note.txt"));
    {
        QFile file(transfer.LocalFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("noted");
    }
    transfer.RemoteName = QStringLiteral("note.txt");
    const IPtr<IJebFTPWork> work = NewJebFTPClientWork();
    // With no entry for this server the upload must fail. The same work object is used again once
    // the entry is written, so the list has to be looked up for each transfer and not just once at
    // creation.
    EXPECT_NE(work->StoreFile(transfer).ResultCode, kJebFTPConnected) << "nobody vouched yet";
    QDir(config.path()).mkpath(QStringLiteral("Tesmar"));
    // The entry is keyed by host and port, built by the same function from the same host text as
    // in the transfer; a key made by hand could miss it.
    TIniFile(config.filePath(QLatin1String(kJebFTPCertificatesFile)))
        .WriteString(QLatin1String(kJebFTPCertificatesSection),
                     JebFTPCertificateKey(transfer.Host.Host, secure.Port()), secure.CertFile());
    const TJebFTPTestReturnRec named = work->StoreFile(transfer);
    // The variable holds for the whole process, so it is restored before the results are checked.
    qputenv("XDG_CONFIG_HOME", oldConfig);
    EXPECT_EQ(named.ResultCode, kJebFTPConnected) << named.Message.toStdString();
    EXPECT_EQ(ReadAll(secure.Root() + QStringLiteral("/blog/note.txt")), QByteArray("noted"));

    // A server without TLS says so when asked for it.
    TJebFTPAccountRec asked = Account(Peer(), true);
    asked.CAFile = secure.CertFile();
    // Both the probe and an ordinary call must tell this case apart, and neither may go on in the
    // clear.
    EXPECT_EQ(TJebFTPClient(asked).ProbeTLS().Code, kJebFTPTLSNotOffered);
    EXPECT_EQ(TJebFTPClient(asked).CheckFolder(QStringLiteral("/")).Code, kJebFTPTLSNotOffered);
}

INSTANTIATE_TEST_SUITE_P(Servers, FtpServersTest,
                         ::testing::Values(TFtpServer::Pyftpdlib, TFtpServer::Vsftpd),
                         [](const ::testing::TestParamInfo<TFtpServer>& info) {
                             // Becomes the end of the test's name, as in
                             // "ListsFoldersInBothModes/vsftpd"; GoogleTest takes only letters,
                             // digits and underscores here.
                             return info.param == TFtpServer::Vsftpd ? "vsftpd" : "pyftpdlib";
                         });

// The refusal of active mode is the server's own, not a text of an earlier step.
TEST(FtpActiveModeTest, RefusalIsTheServers) {
    // Needs a peer of its own, as the shared ones are started without further switches.
    FtpPeer peer(TFtpServer::Vsftpd, false, {QStringLiteral("--no-active")});
    ASSERT_GT(peer.Port(), 0);
    TJebFTPAccountRec account;
    account.Host = QStringLiteral("127.0.0.1");
    account.Port = peer.Port();
    account.UserName = peer.UserName();
    account.Password = peer.Password();
    account.Passive = false;
    QStringList names;
    const TJebFTPResultRec result = TJebFTPClient(account).ListDirectories(QStringLiteral("/"), names);
    EXPECT_NE(result.Code, kJebFTPConnected);
    // The whole text is compared: the client's own sentence first, then the server's last reply in
    // quotes. A reply kept from the login or another earlier command would fail here.
    EXPECT_EQ(result.Message, QStringLiteral("The FTP server's data connection could not be "
                                             "opened. The FTP server answered: \"550 Permission "
                                             "denied.\""));
}

// A server that answers neither MLSD nor LIST: its names, each tried as a folder.
TEST(FtpNamesOnlyTest, FoldersComeFromNlst) {
    FtpPeer peer(TFtpServer::Pyftpdlib, false, {QStringLiteral("--names-only")});
    ASSERT_GT(peer.Port(), 0);
    TJebFTPAccountRec account;
    account.Host = QStringLiteral("127.0.0.1");
    account.Port = peer.Port();
    account.UserName = peer.UserName();
    account.Password = peer.Password();
    TJebFTPClient client(account);
    QStringList names;
    const TJebFTPResultRec result = client.ListDirectories(QStringLiteral("/photos"), names);
    ASSERT_TRUE(result.Ok()) << result.Message.toStdString();
    // readme.txt is among the names in /photos too; it has to drop out because it cannot be
    // entered as a folder.
    EXPECT_EQ(names, (QStringList{QStringLiteral("2026"), QStringLiteral("old")}));
}

// Refused before any connection: the closed port would otherwise fail them
// as unreachable.
TEST(FtpInputTest, LineBreaksAndDotSegmentsAreRefused) {
    const int closed = UnusedLoopbackPort();
    // Says is a part of the expected message, or null for input that must pass the check. The CR
    // case expects a blank in place of the CR, so that the message itself stays on one line.
    struct TCase {
        const char* Name;
        QString UserName;
        QString Password;
        QString Path;
        const char* Says;
    } const cases[] = {
        {"CR LF in user name", QStringLiteral("tarn\r\nDELE readme.txt"), QStringLiteral("secret"),
         QStringLiteral("/blog/a.txt"), "The user name holds a line break"},
        {"LF in password", QStringLiteral("tarn"), QStringLiteral("secret\nRNFR a"),
         QStringLiteral("/blog/a.txt"), "The password holds a line break"},
        {"NUL in password", QStringLiteral("tarn"), QStringLiteral("sec") + QChar(0) + u'x',
         QStringLiteral("/blog/a.txt"), "The password holds a line break or a NUL"},
        {"CR in path", QStringLiteral("tarn"), QStringLiteral("secret"),
         QStringLiteral("/blog/a\r.txt"), "The file name \"/blog/a .txt\" holds a line break"},
        {"dot-dot folder", QStringLiteral("tarn"), QStringLiteral("secret"),
         QStringLiteral("/blog/../a.txt"), "holds \".\" or \"..\""},
        {"dot folder", QStringLiteral("tarn"), QStringLiteral("secret"),
         QStringLiteral("/./a.txt"), "holds \".\" or \"..\""},
        {"dot-dot file", QStringLiteral("tarn"), QStringLiteral("secret"),
         QStringLiteral("/blog/.."), "holds \".\" or \"..\""},
        {"dots inside a name", QStringLiteral("tarn"), QStringLiteral("secret"),
         QStringLiteral("/blog/a..b/..c"), nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TJebFTPAccountRec account;
        account.Host = QStringLiteral("127.0.0.1");
        account.Port = closed;
        account.UserName = c.UserName;
        account.Password = c.Password;
        TJebFTPClient client(account);
        // Storing and removing both run with the same input, so neither can skip the check.
        const TJebFTPResultRec stored = client.Store(c.Path, "x");
        const TJebFTPResultRec removed = client.Remove(c.Path);
        // In "/blog/a..b/..c" no segment is exactly "." or "..", so the path is accepted. The call
        // then goes on to the closed port, and kJebFTPNoConnection proves that it got that far.
        if (!c.Says) {
            EXPECT_EQ(stored.Code, kJebFTPNoConnection) << stored.Message.toStdString();
            continue;
        }
        for (const TJebFTPResultRec& r : {stored, removed}) {
            // kJebFTPFailed instead of kJebFTPNoConnection shows that the refusal came before the
            // connection was tried.
            EXPECT_EQ(r.Code, kJebFTPFailed);
            EXPECT_TRUE(r.Message.contains(QString::fromUtf8(c.Says))) << r.Message.toStdString();
        }
    }
}

TEST(FtpListingTest, UnixAndDosForms) {
    // The rows cover what varies between servers: a "total" line, a year in place of the time,
    // names with blanks, a "+" after the permissions, a missing group column, and DOS dates with
    // two or four digits for the year and with or without AM/PM. The "." entry and the plain files
    // must be left out.
    const QByteArray body =
        "total 12\r\n"
        "drwxr-xr-x    2 1000     1000         4096 Jun 01 12:30 photos\r\n"
        "drwxrwxrwx 3 ftp ftp 4096 Dec 31  2019 old albums\r\n"
        "-rw-r--r--    1 0        0              12 Jan  5 09:00 readme.txt\r\n"
        "lrwxrwxrwx    1 0        0               7 Jan  5 09:00 www -> htdocs\r\n"
        "drwxr-xr-x    2 0        0            4096 Jan  5 09:00 .\r\n"
        "drwxr-xr-x+   2 owner    4096 Feb 29 23:59 no group\r\n"
        "06-01-24  12:30PM       <DIR>          Dos Folder\r\n"
        "06-01-2024  09:05       <DIR>          dos24\r\n"
        "06-01-24  12:31PM                 1234 file.txt\r\n";
    const TJebFTPListingRec listing = TJebFTPClient::ParseListing(body);
    EXPECT_TRUE(listing.Recognised);
    // Folders keep the order of the body: "photos" comes before "old albums", so sorting is not
    // ParseListing's part.
    EXPECT_EQ(listing.Folders,
              (QStringList{"photos", "old albums", "no group", "Dos Folder", "dos24"}));
    // A link's row does not tell whether its target is a folder, so it is kept apart from Folders,
    // and its name ends before " -> ".
    EXPECT_EQ(listing.Links, QStringList{"www"});

    // Bare names match neither form. Recognised tells such a body from one that was understood but
    // holds no folders.
    EXPECT_FALSE(TJebFTPClient::ParseListing("photos\r\nblog\r\n").Recognised);
    EXPECT_TRUE(TJebFTPClient::ParseListing("").Folders.isEmpty());
}

}  // namespace
