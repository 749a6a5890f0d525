// Building a new store with the whole schema, and opening one. The floor of
// the creation is the engine's own tool, isql-fb, running the same
// statements into a new file with the same page size and character set,
// each stretch between commit markers one transaction; its process start
// is part of its figure, the runner's version and resume rows are not.
#include "BenchFloor.h"
#include "FbDatabase.h"
#include "SchemaRunner.h"

#include <benchmark/benchmark.h>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Times a complete creation: connection, runner, schema and close, on a file that does not exist
// yet.
void BM_CreateStore(benchmark::State& state) {
    QTemporaryDir dir;
    int n = 0;
    for (auto _ : state) {
        // The counter gives new0.jov, new1.jov and new2.jov for the three iterations, so a later
        // one never meets an existing store and turns into an upgrade.
        const QString path = dir.filePath(QStringLiteral("new%1.jov").arg(n++));
        // The order matters: host refers to db and runner to both, and destruction in reverse ends
        // them before the connection.
        TFbConnection db;
        TSchemaPlainVersionHost host(db);
        TSchemaRunner runner(db, host);
        if (!runner.CreateOrUpgradeDatabase(QString(), path, 0))
            state.SkipWithError(qPrintable(runner.ErrorDetails()));
        db.Close();
    }
}
BENCHMARK(BM_CreateStore)->Unit(benchmark::kMillisecond)->Iterations(3);

// Turns the schema into a script for isql. A commit marker becomes COMMIT, and the statements
// between two markers stay one transaction.
QString IsqlScript(const QString& path) {
    // The terminator becomes ^ so that semicolons inside a trigger or procedure body do not end
    // the statement. With AUTODDL left on, isql would commit after each DDL statement and the
    // transactions would differ from the markers. Quotes in the path are doubled: it's.jov is
    // written as it''s.jov.
    QString script = QStringLiteral(
                         "SET TERM ^ ;\nCREATE DATABASE '%1' USER 'SYSDBA' "
                         "PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8^\n"
                         "SET AUTODDL OFF^\n")
                         .arg(QString(path).replace(u'\'', QLatin1String("''")));
    for (const TSchemaStatement& statement : SchemaStatements()) {
        script +=
            IsCommitMarker(statement.SQL) ? QStringLiteral("COMMIT") : statement.SQL.trimmed();
        script += QStringLiteral("^\n");
    }
    // Commits what follows the last marker.
    return script + QStringLiteral("COMMIT^\n");
}

void BM_CreateStoreFloor(benchmark::State& state) {
    QTemporaryDir dir;
    int n = 0;
    for (auto _ : state) {
        // Building and writing the script is kept out of the figure; the process start after
        // ResumeTiming is in it.
        state.PauseTiming();
        const QString path = dir.filePath(QStringLiteral("isql%1.jov").arg(n++));
        const QString scriptPath = path + QStringLiteral(".sql");
        QFile file(scriptPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(IsqlScript(path).toUtf8()) < 0) {
            state.SkipWithError("the script could not be written");
            return;
        }
        // Flushes the buffered text; isql has to find the whole script when it starts.
        file.close();
        state.ResumeTiming();
        QProcess isql;
        // -b makes isql stop at the first error and return a non-zero exit code, which the test
        // below relies on; -q drops its greeting.
        isql.start(QStringLiteral("isql-fb"),
                   {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-i"), scriptPath});
        // Fails on a start that did not work, a run over ten minutes (600,000 ms), a crash or an
        // SQL error.
        if (!isql.waitForFinished(600000) || isql.exitStatus() != QProcess::NormalExit ||
            isql.exitCode() != 0) {
            state.SkipWithError(qPrintable(
                QString::fromLocal8Bit(isql.readAllStandardError() + isql.readAllStandardOutput())
                    .left(2000)));
            return;
        }
    }
    state.SetLabel("isql-fb running the same statements");
}
BENCHMARK(BM_CreateStoreFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenStore(benchmark::State& state) {
    QTemporaryDir dir;
    // The store is created once, untimed. The block around the creation destroys runner and
    // connection before the first timed open.
    const QString path = dir.filePath(QStringLiteral("open.jov"));
    {
        TFbConnection db;
        TSchemaPlainVersionHost host(db);
        TSchemaRunner runner(db, host);
        if (!runner.CreateOrUpgradeDatabase(QString(), path, 0)) {
            state.SkipWithError(qPrintable(runner.ErrorDetails()));
            return;
        }
    }
    for (auto _ : state) {
        TFbConnection db;
        db.Open(path);
        // Reading the version makes the figure include a first query, not just the attachment.
        benchmark::DoNotOptimize(TSchemaPlainVersionHost::ReadVersion(db));
        db.Close();
    }
}
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithFloors(argc, argv);
}
