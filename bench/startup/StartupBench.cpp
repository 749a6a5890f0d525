#include "KibComposition.h"
#include "KibProgram.h"
#include "KibSplash.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <exception>

namespace {

void BM_StartUpToTheStoreWindow(benchmark::State& state) {
    TfrmKibSplash::SetMinimumDisplayMs(0);
    RegisterKibDataModules();
    for (auto _ : state) {
        ResetSplashStepCount();
        TKibProgram program(TKibStartupOptions{});
        try {
            if (!program.StartUp()) {
                state.SkipWithError("another instance runs");
                return;
            }
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        state.PauseTiming();
        program.ShutDown();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToTheStoreWindow)->Unit(benchmark::kMillisecond);

void BM_StartUpAndShutDown(benchmark::State& state) {
    TfrmKibSplash::SetMinimumDisplayMs(0);
    RegisterKibDataModules();
    for (auto _ : state) {
        ResetSplashStepCount();
        TKibProgram program(TKibStartupOptions{});
        try {
            if (!program.StartUp()) {
                state.SkipWithError("another instance runs");
                return;
            }
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        program.ShutDown();
    }
}
BENCHMARK(BM_StartUpAndShutDown)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Settings and the guard in a folder of their own, not the user's.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
