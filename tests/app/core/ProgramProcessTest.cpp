// The built program as a user starts it: its command line and its end on a
// termination signal.
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

namespace {

constexpr int kLimitMs = 60000;

QString ProgramPath() {
    return TestOutputDir() + QStringLiteral("/tarnwick");
}

// A user of their own: a fresh home, runtime folder and settings.
class TProgramHome {
public:
    TProgramHome() {
        QDir(home_.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(home_.path() + QStringLiteral("/run"), QFileDevice::ReadOwner |
                                                                         QFileDevice::WriteOwner |
                                                                         QFileDevice::ExeOwner);
    }

    [[nodiscard]] QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString home = home_.path();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        env.insert(QStringLiteral("TMPDIR"), home);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (const char* name : {"TARNWICK_SETTINGS_ROOT", "TARNWICK_DB_PASSWORD",
                                 "XDG_DOCUMENTS_DIR", "FIREBIRD_LOCK", "FIREBIRD_TMP"})
            env.remove(QString::fromLatin1(name));
        return env;
    }

    // Where the first start creates its store.
    [[nodiscard]] QString DefaultStore() const {
        return home_.path() + QStringLiteral("/Documents/My Tesmar/Database/Pennolo.JOV");
    }

private:
    QTemporaryDir home_;
};

struct TRun {
    bool Started = false;
    bool Finished = false;
    QProcess::ExitStatus Status = QProcess::CrashExit;
    int ExitCode = -1;
    QString Output;
    // The libraries mapped once the main window was up.
    QStringList Libraries;
};

QStringList MappedLibraries(qint64 pid) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QStringList libraries;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype at = line.indexOf('/');
        if (at < 0)
            continue;
        const QString path = QString::fromLocal8Bit(line.mid(at));
        if (path.contains(QStringLiteral(".so")) && !libraries.contains(path))
            libraries << path;
    }
    return libraries;
}

// Starts the program, signals it once it reports the start, and waits for
// its end.
TRun RunAndSignal(const TProgramHome& home, const QStringList& arguments, int signal) {
    QProcess process;
    process.setProcessEnvironment(home.Environment());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(ProgramPath(), arguments);
    TRun run;
    QElapsedTimer clock;
    clock.start();
    while (!run.Started && clock.elapsed() < kLimitMs && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(200);
        run.Output += QString::fromLocal8Bit(process.readAll());
        run.Started = run.Output.contains(QStringLiteral("Tarnwick: started"));
    }
    if (run.Started) {
        run.Libraries = MappedLibraries(process.processId());
        ::kill(static_cast<pid_t>(process.processId()), signal);
    }
    run.Finished = process.waitForFinished(kLimitMs);
    if (!run.Finished) {
        process.kill();
        process.waitForFinished(kLimitMs);
    }
    run.Output += QString::fromLocal8Bit(process.readAll());
    run.Status = process.exitStatus();
    run.ExitCode = process.exitCode();
    return run;
}

// gfix's full validation of a closed store: silent and exit 0 when clean.
QString ValidateStore(const QString& path) {
    QProcess gfix;
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), path,
                                        QStringLiteral("-user"), QStringLiteral("SYSDBA")});
    if (!gfix.waitForFinished(kLimitMs))
        return QStringLiteral("gfix did not finish");
    QString text = QString::fromLocal8Bit(gfix.readAll()).trimmed();
    if (gfix.exitStatus() != QProcess::NormalExit || gfix.exitCode() != 0)
        text += QStringLiteral("\nexit %1").arg(gfix.exitCode());
    return text;
}

void ExpectCleanEnd(const TRun& run) {
    ASSERT_TRUE(run.Started) << run.Output.toStdString();
    ASSERT_TRUE(run.Finished) << "still running after the signal\n" << run.Output.toStdString();
    EXPECT_EQ(run.Status, QProcess::NormalExit) << run.Output.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << run.Output.toStdString();
}

class ProgramSignals : public ::testing::TestWithParam<int> {};

// The first start creates the store and signs in; the second names it on the
// command line. Each ends on the signal through the program's shut-down and
// leaves the store clean.
TEST_P(ProgramSignals, EndsTheProgramWithTheStoreClosed) {
    const TProgramHome home;
    const TRun first = RunAndSignal(home, {}, GetParam());
    ExpectCleanEnd(first);
    ASSERT_TRUE(QFile::exists(home.DefaultStore())) << first.Output.toStdString();
    EXPECT_EQ(ValidateStore(home.DefaultStore()), QString());

    const TRun second = RunAndSignal(home, {home.DefaultStore()}, GetParam());
    ExpectCleanEnd(second);
    EXPECT_EQ(ValidateStore(home.DefaultStore()), QString());
}

INSTANTIATE_TEST_SUITE_P(Termination, ProgramSignals, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

// A start that opens no editor leaves the web engine unloaded: the first
// start, which makes the store, and a second over it.
TEST(ProgramStart, MapsNoWebEngineUntilAnEditorIsUsed) {
    const TProgramHome home;
    const TRun first = RunAndSignal(home, {}, SIGTERM);
    ExpectCleanEnd(first);
    const TRun second = RunAndSignal(home, {home.DefaultStore()}, SIGTERM);
    ExpectCleanEnd(second);
    for (const TRun* run : {&first, &second}) {
        ASSERT_FALSE(run->Libraries.isEmpty()) << run->Output.toStdString();
        // The HTML editor library itself is loaded at every start.
        EXPECT_TRUE(run->Libraries.filter(QStringLiteral("/Fenwyr.so")).size() == 1)
            << run->Libraries.join(QLatin1Char('\n')).toStdString();
        for (const QString& library : run->Libraries) {
            EXPECT_FALSE(library.contains(QStringLiteral("WebEngine"))) << library.toStdString();
            EXPECT_FALSE(library.endsWith(QStringLiteral("/FenwyrEngine.so")))
                << library.toStdString();
        }
    }
}

TEST(ProgramCommandLine, HelpPrintsTheUsageAndExits) {
    const TProgramHome home;
    QProcess process;
    process.setProcessEnvironment(home.Environment());
    process.start(ProgramPath(), {QStringLiteral("--help")});
    ASSERT_TRUE(process.waitForFinished(kLimitMs));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    const QString usage = QString::fromLocal8Bit(process.readAllStandardOutput());
    for (const char* part :
         {"Usage: tarnwick [store-file [password]]", "TARNWICK_DB_PASSWORD", "--version", "--help"})
        EXPECT_TRUE(usage.contains(QString::fromLatin1(part))) << part << "\n"
                                                               << usage.toStdString();
    // Nothing was opened or created for a journal named "--help".
    EXPECT_FALSE(QFile::exists(home.DefaultStore()));
    EXPECT_FALSE(QDir(QDir::currentPath()).exists(QStringLiteral("--help.jov")));
}

}  // namespace
