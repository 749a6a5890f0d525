#include "KibDataOnlineStorageWizard.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace {

TEST(OnlineStorageChecksTest, ValidateHost) {
    struct TCase {
        const char* Typed;
        bool Accepted;
        const char* Result;  // the host or the message
        bool Secure;
    } const cases[] = {
        {"  ftp.tesmar.example ", true, "ftp://ftp.tesmar.example", false},
        {"FTP://ftp.tesmar.example", true, "FTP://ftp.tesmar.example", false},
        {"ftps://ftp.tesmar.example", true, "ftps://ftp.tesmar.example", true},
        {"", false, "Please enter your FTP Server Host Name.", false},
        {"   ", false, "Please enter your FTP Server Host Name.", false},
        {"ftp://", false, "Please enter a valid FTP Server Host Name.", false},
        {"http://ftp.tesmar.example", false, "Please enter a valid FTP Server Host Name.", false},
        {"sftp://ftp.tesmar.example", false, "Please enter a valid FTP Server Host Name.", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        QString host = QString::fromLatin1(c.Typed);
        bool secure = true;
        QString message;
        EXPECT_EQ(TdmOnlineStorageWizard::ValidateHost(host, secure, message), c.Accepted);
        EXPECT_EQ(c.Accepted ? host : message, QString::fromLatin1(c.Result));
        EXPECT_EQ(secure, c.Secure);
    }
}

TEST(OnlineStorageChecksTest, ValidateWebURL) {
    struct TCase {
        const char* Typed;
        bool Accepted;
        const char* Result;
    } const cases[] = {
        {" www.tesmar.example/photos ", true, "http://www.tesmar.example/photos"},
        {"HTTPS://www.tesmar.example", true, "HTTPS://www.tesmar.example"},
        {"", false, "Please enter your Web URL."},
        {"https://", false, "Please enter a valid Web URL."},
        {"ftp://www.tesmar.example", false, "Please enter a valid Web URL."},
        {"javascript://x", false, "Please enter a valid Web URL."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        QString url = QString::fromLatin1(c.Typed);
        QString message;
        EXPECT_EQ(TdmOnlineStorageWizard::ValidateWebURL(url, message), c.Accepted);
        EXPECT_EQ(c.Accepted ? url : message, QString::fromLatin1(c.Result));
    }
}

TEST(OnlineStorageChecksTest, NamesAndCredentials) {
    const QStringList others{QStringLiteral("Home Server"), QStringLiteral("Work")};
    QString message;
    EXPECT_FALSE(TdmOnlineStorageWizard::ValidateAccountName(QStringLiteral("home server"), others,
                                                             message));
    EXPECT_EQ(message,
              QStringLiteral(
                  "This FTP Account Name has already existed. Please enter a different name."));
    EXPECT_FALSE(TdmOnlineStorageWizard::ValidateAccountName(QString(), others, message));
    EXPECT_EQ(message, QStringLiteral("Please enter a valid FTP Account Name."));
    // The edited account is not among the others, so it keeps its own name.
    EXPECT_TRUE(
        TdmOnlineStorageWizard::ValidateAccountName(QStringLiteral("Holiday"), others, message));
    EXPECT_FALSE(TdmOnlineStorageWizard::ValidateUsername(QString(), message));
    EXPECT_EQ(message, QStringLiteral("Please enter a valid Username."));
    EXPECT_FALSE(TdmOnlineStorageWizard::ValidatePassword(QString(), message));
    EXPECT_EQ(message, QStringLiteral("Please enter a valid Password."));
    EXPECT_TRUE(TdmOnlineStorageWizard::ValidatePassword(QStringLiteral(" "), message));
}

TEST(OnlineStorageChecksTest, FolderNavigation) {
    struct TCase {
        const char* Remote;
        const char* Row;
        bool CurrentRow;
        const char* Target;
    } const cases[] = {
        {"/photos/", "2026", false, "/photos/2026"},
        {"/photos", "2026", false, "/photos/2026"},
        {"/photos/2026/", "", true, "/photos"},
        {"/photos/", "", true, "/"},
        {"/", "", true, "/"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Remote);
        EXPECT_EQ(TdmOnlineStorageWizard::FolderTarget(QString::fromLatin1(c.Remote),
                                                       QString::fromLatin1(c.Row), c.CurrentRow),
                  QString::fromLatin1(c.Target));
    }
    EXPECT_EQ(TdmOnlineStorageWizard::FullFTPPath(QStringLiteral("ftp://ftp.tesmar.example/"),
                                                  QStringLiteral("/photos/")),
              QStringLiteral("ftp://ftp.tesmar.example/photos/"));
}

// A receiver cleared while a worker is inside it: the clearing waits for that
// call (serving the send it makes to this thread) and no later call gets in.
TEST(OnlineStorageEventsTest, ClearingWaitsForTheWorkerInsideTheReceiver) {
    (void)EnsureWidgetTestApp();
    TMessageWindow window([](UINT, WPARAM, LPARAM) -> LRESULT { return 1; });
    TKibOneReceiverEvent<int> event;
    std::atomic<int> stage{0};
    std::atomic<int> calls{0};
    std::atomic<bool> release{false};
    event.Set([&](int) {
        ++calls;
        stage = 1;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(SendMessage(window.Handle(), 1, 0, 0), 1);
        stage = 2;
    });
    std::thread worker([&] { EXPECT_TRUE(event.Call(1)); });
    while (stage != 1)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        release = true;
    });
    event.Clear();
    EXPECT_EQ(stage, 2) << "cleared while the worker was still inside";
    worker.join();
    releaser.join();
    std::thread late([&] { EXPECT_FALSE(event.Call(2)); });
    late.join();
    EXPECT_EQ(calls, 1);

    // On the UI thread a receiver may clear itself while it runs.
    event.Set([&](int) { event.Clear(); });
    EXPECT_TRUE(event.Call(3));
    EXPECT_FALSE(event.Call(4));
}

}  // namespace
