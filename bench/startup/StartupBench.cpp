// The program's start as a user makes it: a process of its own, from its
// start to the main window shown (the line "Tarnwick: started"), over a store
// that a first start created and that holds articles and jobs. The splash's
// minimum time is left out (TARNWICK_SPLASH_MS=0 unless the caller sets it).
// Beside it, the floor: a bare Qt window with a menu, a status bar and a
// table, started and timed the same way. Each start reports its wall time,
// its CPU time and its peak resident memory at that moment.
//
// TARNWICK_PROGRAM_DIR times the program of another build folder (its bin).
// TARNWICK_BENCH_KEEP_HOME keeps the users' homes (their paths are printed),
// so that a profiler can start the program over the same store.
#include "BenchFloor.h"
#include "BenchStore.h"
#include "FbDatabase.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int kLimitMs = 180000;

QString ProgramDir() {
    const QString other = qEnvironmentVariable("TARNWICK_PROGRAM_DIR");
    return other.isEmpty() ? QStringLiteral(TARNWICK_OUTPUT_DIR) : other;
}

// A user of their own: a home, runtime folder and settings.
class TUser {
public:
    TUser() {
        if (qEnvironmentVariableIsSet("TARNWICK_BENCH_KEEP_HOME")) {
            home_.setAutoRemove(false);
            std::printf("home kept: %s\n", qPrintable(home_.path()));
        }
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
        if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (!env.contains(QStringLiteral("TARNWICK_SPLASH_MS")))
            env.insert(QStringLiteral("TARNWICK_SPLASH_MS"), QStringLiteral("0"));
        for (const char* name : {"TARNWICK_SETTINGS_ROOT", "TARNWICK_DB_PASSWORD",
                                 "XDG_DOCUMENTS_DIR", "FIREBIRD_LOCK", "FIREBIRD_TMP"})
            env.remove(QString::fromLatin1(name));
        return env;
    }
    [[nodiscard]] QString Store() const {
        return home_.path() + QStringLiteral("/Documents/My Tesmar/Database/Pennolo.JOV");
    }

private:
    QTemporaryDir home_;
};

struct TStart {
    QString Error;
    double WallSeconds = 0;
    double CpuSeconds = 0;
    double PeakMiB = 0;
};

double CpuSecondsOf(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // Fields after the command's closing parenthesis; utime and stime are
    // the 14th and 15th of the whole line.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

double PeakMiBOf(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Starts a program, waits for its start line, reads its figures while it
// still runs, and ends it with a termination signal.
TStart StartOnce(const QString& program, const QStringList& arguments,
                 const QProcessEnvironment& env) {
    TStart start;
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    QByteArray output;
    while (!output.contains("Tarnwick: started") && clock.elapsed() < kLimitMs &&
           process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(50);
        output += process.readAll();
    }
    start.WallSeconds = double(clock.nsecsElapsed()) / 1e9;
    if (!output.contains("Tarnwick: started")) {
        start.Error = QStringLiteral("no start line from %1: %2")
                          .arg(program, QString::fromLocal8Bit(output.right(600)));
        process.kill();
        process.waitForFinished(kLimitMs);
        return start;
    }
    start.CpuSeconds = CpuSecondsOf(process.processId());
    start.PeakMiB = PeakMiBOf(process.processId());
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    if (!process.waitForFinished(kLimitMs)) {
        process.kill();
        process.waitForFinished(kLimitMs);
        start.Error = QStringLiteral("did not end on the signal");
    }
    return start;
}

// The user's rows, as the program writes them: entries dated over the last
// years, and one failed publish job for each. Failed jobs stay in the list;
// the question about waiting jobs comes from a timer after the start line,
// so it is not part of a timing.
void FillStore(const QString& path, int count) {
    TFbConnection connection;
    connection.Open(path);
    connection.Transaction().Start();
    BenchFillEntries(connection, count);
    BenchFillJobs(connection, count);
    connection.Transaction().Commit();
    connection.Close();
}

// A user whose first start created the store, filled with count articles
// and as many jobs; made once per count.
const TUser& UserWithStore(int count, QString& error) {
    static std::map<int, std::unique_ptr<TUser>> users;
    auto& user = users[count];
    if (user)
        return *user;
    user = std::make_unique<TUser>();
    const TStart first =
        StartOnce(ProgramDir() + QStringLiteral("/tarnwick"), {}, user->Environment());
    if (!first.Error.isEmpty()) {
        error = QStringLiteral("first start: ") + first.Error;
        return *user;
    }
    try {
        FillStore(user->Store(), count);
    } catch (const std::exception& e) {
        error = QStringLiteral("filling the store: ") + QString::fromUtf8(e.what());
    }
    return *user;
}

void RunStarts(benchmark::State& state, const QString& program, const QStringList& arguments,
               const QProcessEnvironment& env) {
    double cpu = 0, peak = 0;
    int starts = 0;
    for (auto _ : state) {
        const TStart start = StartOnce(program, arguments, env);
        if (!start.Error.isEmpty()) {
            state.SkipWithError(start.Error.toStdString().c_str());
            return;
        }
        state.SetIterationTime(start.WallSeconds);
        cpu += start.CpuSeconds;
        peak += start.PeakMiB;
        ++starts;
    }
    if (starts == 0)
        return;
    state.counters["cpu_ms"] = cpu * 1e3 / starts;
    state.counters["peak_MiB"] = peak / starts;
}

// The second start of a user whose store holds range(0) articles and jobs.
void StartWithStore(benchmark::State& state) {
    QString error;
    const TUser& user = UserWithStore(int(state.range(0)), error);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    RunStarts(state, ProgramDir() + QStringLiteral("/tarnwick"), {user.Store()},
              user.Environment());
}

void BM_StartUp(benchmark::State& state) {
    StartWithStore(state);
}
BENCHMARK(BM_StartUp)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StartUpFloor(benchmark::State& state) {
    state.SetLabel("bare Qt window: menu, status bar, table of as many rows");
    const TUser user;
    RunStarts(state, ProgramDir() + QStringLiteral("/bench_startup_floor"),
              {QString::number(state.range(0))}, user.Environment());
}
BENCHMARK(BM_StartUpFloor)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The bare window again, after attaching the engine to the same store as
// BM_StartUp: the part of the start that the store itself costs.
void BM_StartUpEngineFloor(benchmark::State& state) {
    state.SetLabel("bare Qt window after the engine attached to the same store");
    QString error;
    const TUser& user = UserWithStore(int(state.range(0)), error);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    RunStarts(state, ProgramDir() + QStringLiteral("/bench_startup_floor"),
              {QString::number(state.range(0)), user.Store()}, user.Environment());
}
BENCHMARK(BM_StartUpEngineFloor)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// A grown store against an empty one, both through the program's own start.
void BM_StartUpGrown(benchmark::State& state) {
    StartWithStore(state);
}
BENCHMARK(BM_StartUpGrown)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_StartUpGrownFloor(benchmark::State& state) {
    state.SetLabel("the same start over an empty store");
    QString error;
    const TUser& user = UserWithStore(0, error);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    RunStarts(state, ProgramDir() + QStringLiteral("/tarnwick"), {user.Store()},
              user.Environment());
}
BENCHMARK(BM_StartUpGrownFloor)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The floor table, then the same pairs by peak memory and CPU time.
class TStartReporter : public TFloorReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override {
        TFloorReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            const auto peak = run.counters.find("peak_MiB");
            const auto cpu = run.counters.find("cpu_ms");
            if (peak != run.counters.end() && cpu != run.counters.end())
                counters_[run.benchmark_name()] = {peak->second.value, cpu->second.value};
        }
    }
    void Finalize() override {
        TFloorReporter::Finalize();
        bool header = false;
        for (const auto& [name, floor] : counters_) {
            const size_t at = name.find("Floor");
            if (at == std::string::npos)
                continue;
            const auto figure = counters_.find(name.substr(0, at) + name.substr(at + 5));
            if (figure == counters_.end())
                continue;
            if (!header) {
                std::printf("\n%-28s %10s %10s %6s %9s %9s %6s\n", "benchmark", "peak MiB", "floor",
                            "ratio", "CPU ms", "floor", "ratio");
                header = true;
            }
            const auto& [peak, cpu] = figure->second;
            std::printf("%-28s %10.1f %10.1f %6.2f %9.0f %9.0f %6.2f\n", figure->first.c_str(),
                        peak, floor.first, floor.first > 0 ? peak / floor.first : 0.0, cpu,
                        floor.second, floor.second > 0 ? cpu / floor.second : 0.0);
        }
        std::fflush(stdout);
    }

private:
    std::map<std::string, std::pair<double, double>> counters_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TStartReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
