#include "CoreTestSupport.h"
#include "KibLibSys.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QProcess>
#include <QSysInfo>
#include <QThread>
#include <QUuid>

namespace {

QString UniqueName() {
    return QStringLiteral("TarnwickGuard-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool WaitFor(const std::function<bool()>& done, int ms) {
    QDeadlineTimer deadline(ms);
    while (!done()) {  // what was seen is the answer; asked again, it could be gone
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

QString Program() {
    return TestOutputDir() + QStringLiteral("/tarnwick");
}

TEST(GuardTest, LaterStartHandsMessageToTheFirstAndEnds) {
    std::vector<UINT> received;
    TMessageWindow window([&received](UINT msg, WPARAM, LPARAM) -> LRESULT {
        received.push_back(msg);
        return 0;
    });
    const QString name = UniqueName();
    TKibLibSys first(name, window.Handle());
    ASSERT_TRUE(first.HoldsGuard());
    EXPECT_FALSE(first.IsSecondInstance());
    EXPECT_TRUE(QFile::exists(TKibLibSys::GuardFolder() + u'/' + name + "MUTEX.lock"));
    {
        TKibLibSys second(name, 0);
        EXPECT_TRUE(second.IsSecondInstance());
        EXPECT_FALSE(second.HoldsGuard());
    }
    ASSERT_TRUE(WaitFor([&] { return !received.empty(); }, 3000));
    EXPECT_EQ(received, std::vector<UINT>{6579});
}

TEST(GuardTest, EmptyNameCreatesNoGuard) {
    TKibLibSys guard(QString(), 0);
    EXPECT_FALSE(guard.HoldsGuard());
    EXPECT_FALSE(guard.IsSecondInstance());
}

TEST(GuardTest, StaleLockOfADeadProcessIsTakenOver) {
    QProcess dead;
    dead.start(QStringLiteral("true"));
    ASSERT_TRUE(dead.waitForFinished(5000));
    const qint64 pid = dead.processId() > 0 ? dead.processId() : 999999;
    const QString name = UniqueName();
    const QString folder = TKibLibSys::GuardFolder();
    // The lock file of QLockFile's layout and a socket file left behind.
    CoreTest::WriteFile(
        folder + u'/' + name + "MUTEX.lock",
        QByteArray::number(pid) + "\ntarnwick\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    CoreTest::WriteFile(folder + u'/' + name, "stale");
    TKibLibSys guard(name, 0);
    EXPECT_TRUE(guard.HoldsGuard());
    EXPECT_FALSE(guard.IsSecondInstance());
}

TEST(GuardTest, FileVersionComesFromTheVersionBlock) {
    QProcess version;
    version.start(Program(), {QStringLiteral("--version")});
    ASSERT_TRUE(version.waitForFinished(5000));
    const QString expected =
        QString::fromUtf8(version.readAllStandardOutput()).trimmed().section(u' ', 1);
    EXPECT_EQ(TKibLibSys::GetFileVersionText(Program(), 1), expected);
    EXPECT_EQ(TKibLibSys::GetFileVersionText(Program(), 0), expected);
    const QString plain = CoreTest::FreshFolder(QStringLiteral("version")) + "/plain.bin";
    CoreTest::WriteFile(plain, "no version here");
    EXPECT_EQ(TKibLibSys::GetFileVersionText(plain, 1), QStringLiteral("Version Unknown"));
    EXPECT_EQ(TKibLibSys::GetFileVersionText(plain + ".missing", 0),
              QStringLiteral("Version Unknown"));
}

// Every library of the load order must sit beside the program.
QString MissingLibrary() {
    for (const char* name : {"Harrowin", "Gistrel", "Brackel", "Holvane", "Eskrow", "Lannix",
                             "Quisset", "Dunmere", "Fenwyr", "Kordel", "Oskelle"}) {
        if (!QFileInfo::exists(TestOutputDir() + QStringLiteral("/") + name + ".so"))
            return QLatin1String(name);
    }
    return {};
}

TEST(GuardTest, TwoProgramsStartedAtOnceLeaveOneRunningThatGets6579) {
    if (const QString missing = MissingLibrary(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << ".so is not built";
    QProcess a;
    QProcess b;
    for (QProcess* p : {&a, &b})
        p->setProcessChannelMode(QProcess::MergedChannels);
    a.start(Program(), {});
    b.start(Program(), {});
    ASSERT_TRUE(a.waitForStarted(5000));
    ASSERT_TRUE(b.waitForStarted(5000));
    ASSERT_TRUE(WaitFor(
        [&] { return a.state() == QProcess::NotRunning || b.state() == QProcess::NotRunning; },
        10000));
    QProcess& ended = a.state() == QProcess::NotRunning ? a : b;
    QProcess& running = &ended == &a ? b : a;
    EXPECT_EQ(ended.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(ended.exitCode(), 0);
    QByteArray output;
    const bool activated = WaitFor(
        [&] {
            output += running.readAll();
            return output.contains("activated by another start (6579)");
        },
        10000);
    EXPECT_TRUE(activated) << output.toStdString();
    EXPECT_EQ(running.state(), QProcess::Running) << output.toStdString();
    running.kill();
    running.waitForFinished(5000);
}

}  // namespace
