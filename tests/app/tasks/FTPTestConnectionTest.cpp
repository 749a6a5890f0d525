#include "JebFTPWorkIntf.h"
#include "KibLibraryLoader.h"
#include "KibRoTaskManager.h"
#include "NoLibraryBinders.h"
#include "TestHttpServer.h"
#include "TestProgramState.h"
#include "TestWait.h"
#include "program_state/TestWidgetApp.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace {

// An FTP server of the Debian package on a free loopback port, with one
// account whose failed logins are answered at once.
const char* const kServer = R"(
import sys, tempfile
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
authorizer = DummyAuthorizer()
authorizer.add_user('ann', 'secret', tempfile.mkdtemp(), perm='elr')
FTPHandler.authorizer = authorizer
FTPHandler.auth_failed_timeout = 0
server = FTPServer(('127.0.0.1', 0), FTPHandler)
print(server.address[1], flush=True)
server.serve_forever()
)";

class FTPTestConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureWidgetTestApp();
        ResetProgramState();
        (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
        server_.setProgram(QStringLiteral("/usr/bin/python3"));
        server_.setArguments(
            {QStringLiteral("-u"), QStringLiteral("-c"), QString::fromLatin1(kServer)});
        server_.start();
        ASSERT_TRUE(server_.waitForStarted());
        ASSERT_TRUE(ProcessEventsUntil([this] { return server_.canReadLine(); }));
        port_ = server_.readLine().trimmed().toInt();
        ASSERT_GT(port_, 0);
        TKibRoTaskBinders binders = NoLibraryBinders();
        binders.FTPWork = DefaultRoTaskBinders().FTPWork;
        module_ = std::make_unique<TdmRoTaskManager>(binders);
        module_->OnFTPTestComplete = [this] { outcome_ = 0; };
        module_->OnFTPTestFailed = [this](uint8_t kind, const QString& message) {
            outcome_ = kind;
            message_ = message;
        };
    }
    void TearDown() override {
        module_.reset();
        server_.kill();
        server_.waitForFinished();
        FreeServiceLibraries();
        ResetProgramState();
    }

    // The outcome: 0 connected, else the failure kind the windows get.
    int Test(int32_t port, const QString& password) {
        outcome_ = -1;
        TVeyNMTestFTPInfoRec info;
        info.Host = QStringLiteral("127.0.0.1");
        info.Port = port;
        info.UserName = QStringLiteral("ann");
        info.Password = password;
        module_->TestFTPConnection(info);
        EXPECT_TRUE(ProcessEventsUntil([this] { return outcome_ >= 0; }));
        return outcome_;
    }

    QProcess server_;
    int32_t port_ = 0;
    int outcome_ = -1;
    QString message_;
    std::unique_ptr<TdmRoTaskManager> module_;
};

TEST_F(FTPTestConnectionTest, ConnectsLogsInOrSaysWhyNot) {
    EXPECT_EQ(Test(port_, QStringLiteral("secret")), 0);
    EXPECT_EQ(Test(port_, QStringLiteral("wrong")), 2);
    EXPECT_FALSE(message_.contains(QStringLiteral("wrong")));
    const int32_t refused = UnusedLoopbackPort();
    EXPECT_EQ(Test(refused, QStringLiteral("secret")), 4);
    EXPECT_FALSE(module_->CancelFTPTask());
}

}  // namespace
