// Building a new store with the whole schema, and opening one.
#include "FbDatabase.h"
#include "SchemaRunner.h"

#include <benchmark/benchmark.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

void BM_CreateStore(benchmark::State& state) {
    QTemporaryDir dir;
    int n = 0;
    for (auto _ : state) {
        const QString path = dir.filePath(QStringLiteral("new%1.jov").arg(n++));
        TFbConnection db;
        TSchemaPlainVersionHost host(db);
        TSchemaRunner runner(db, host);
        if (!runner.CreateOrUpgradeDatabase(QString(), path, 0))
            state.SkipWithError(qPrintable(runner.ErrorDetails()));
        db.Close();
    }
}
BENCHMARK(BM_CreateStore)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenStore(benchmark::State& state) {
    QTemporaryDir dir;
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
        benchmark::DoNotOptimize(TSchemaPlainVersionHost::ReadVersion(db));
        db.Close();
    }
}
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
