// The built program ended by the desktop: SIGTERM goes through the
// controller's shut-down, which writes the window layout before the exit.
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

namespace {

// The limit holds for each wait on its own: the start, the end after SIGTERM and the end after a
// forced kill may each take up to 90 seconds.
constexpr int kLimitMs = 90000;

// Copies the environment of the test run and points the home, XDG and temporary folders into the
// given folder, so the program starts without stored settings and FindFile can look in one place.
QProcessEnvironment FreshUser(const QString& home) {
    QDir(home).mkpath(QStringLiteral("run"));
    // The XDG base directory specification asks for a runtime folder that its owner alone can use,
    // mode 0700.
    QFile::setPermissions(home + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("TMPDIR"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const char* name : {"TARNWICK_SETTINGS_ROOT", "TARNWICK_DB_PASSWORD", "XDG_DOCUMENTS_DIR",
                             "FIREBIRD_LOCK", "FIREBIRD_TMP"})
        env.remove(QString::fromLatin1(name));
    return env;
}

// Returns the first match, or an empty string when there is none. QDir::Hidden is needed because
// the iterator would otherwise not go down into .config and .local.
QString FindFile(const QString& root, const QString& name) {
    QDirIterator it(root, {name}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

TEST(SessionEnd, SigtermEndsTheProgramWithExitZeroAndItsLayoutWritten) {
    const QTemporaryDir home;
    QProcess process;
    process.setProcessEnvironment(FreshUser(home.path()));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(TestOutputDir() + QStringLiteral("/tarnwick"), {});
    QString output;
    QElapsedTimer clock;
    clock.start();
    // Output is gathered across reads, since the start line may arrive in pieces. The loop also
    // ends when the program dies early.
    while (!output.contains(QStringLiteral("Tarnwick: started")) && clock.elapsed() < kLimitMs &&
           process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(200);
        output += QString::fromLocal8Bit(process.readAll());
    }
    ASSERT_TRUE(output.contains(QStringLiteral("Tarnwick: started"))) << output.toStdString();
    // Were the layout already there, finding it after the signal would prove nothing.
    EXPECT_EQ(FindFile(home.path(), QStringLiteral("GeneralForm.ini")), QString());

    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    // The result is asserted only after a stuck program has been killed and its last output read,
    // so no child stays behind.
    const bool finished = process.waitForFinished(kLimitMs);
    if (!finished) {
        process.kill();
        process.waitForFinished(kLimitMs);
    }
    output += QString::fromLocal8Bit(process.readAll());
    ASSERT_TRUE(finished) << output.toStdString();
    // A program that SIGTERM killed outright would report CrashExit here.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << output.toStdString();

    const QString general = FindFile(home.path(), QStringLiteral("GeneralForm.ini"));
    ASSERT_FALSE(general.isEmpty()) << output.toStdString();
    QFile file(general);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("ActiveModule="));
    EXPECT_FALSE(FindFile(home.path(), QStringLiteral("MainRibbonExt.ini")).isEmpty());
}

}  // namespace
