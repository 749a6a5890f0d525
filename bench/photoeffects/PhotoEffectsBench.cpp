// Grey scale and drop shadow of a 12-megapixel JPEG, each a whole call (load,
// effect, save at quality 90), against ImageMagick's convert doing the same
// work on the same file. Peak memory of our calls is reported as PeakMB.
#include "BenchMemory.h"
#include "PimbrelEffects.h"

#include <benchmark/benchmark.h>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The real ImageMagick, not a stand-in earlier on the path.
const QString kConvert = QStringLiteral("/usr/bin/convert");

QTemporaryDir& Folder() {
    static QTemporaryDir folder;
    return folder;
}

const QString& Input() {
    static const QString input = [] {
        const QString file = Folder().filePath(QStringLiteral("plasma.jpg"));
        QProcess::execute(kConvert,
                          {"-seed", "1", "-size", "4000x3000", "plasma:", "-quality", "90", file});
        return file;
    }();
    return input;
}

void RunConvert(benchmark::State& state, const QStringList& effect) {
    const QString output = Folder().filePath(QStringLiteral("convert.jpg"));
    QStringList arguments{Input()};
    arguments << effect << QStringLiteral("-quality") << QStringLiteral("90") << output;
    for (auto _ : state) {
        if (QProcess::execute(kConvert, arguments) != 0)
            state.SkipWithError("convert failed");
    }
}

template <class Effect>
void RunPimbrel(benchmark::State& state, Effect effect) {
    const TPimbrelPicture input{Input(), 4000, 3000};
    ResetPeak();
    const long long before = StatusKilobytes("VmRSS:");
    for (auto _ : state) {
        const TPimbrelPicture result = effect(input);
        benchmark::DoNotOptimize(result.Width);
    }
    state.counters["PeakMB"] = double(StatusKilobytes("VmHWM:")) / 1024;
    state.counters["GrowthMB"] = double(StatusKilobytes("VmHWM:") - before) / 1024;
}

void BM_PimbrelGrayScale(benchmark::State& state) {
    RunPimbrel(state, [](const TPimbrelPicture& input) { return ApplyGrayScale(input); });
}

void BM_ConvertGrayScale(benchmark::State& state) {
    RunConvert(state, {QStringLiteral("-colorspace"), QStringLiteral("Gray")});
}

void BM_PimbrelDropShadow(benchmark::State& state) {
    RunPimbrel(state, [](const TPimbrelPicture& input) {
        return ApplyBorder(TBorderKind::Shadow, input, false);
    });
}

void BM_ConvertDropShadow(benchmark::State& state) {
    RunConvert(state, {"(", "+clone", "-background", "black", "-shadow", "100x2+2+2", ")", "+swap",
                       "-background", "white", "-layers", "merge", "+repage"});
}

void Configure(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->UseRealTime();
}

BENCHMARK(BM_PimbrelGrayScale)->Apply(Configure);
BENCHMARK(BM_ConvertGrayScale)->Apply(Configure);
BENCHMARK(BM_PimbrelDropShadow)->Apply(Configure);
BENCHMARK(BM_ConvertDropShadow)->Apply(Configure);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Results go into a temporary folder of the run's own.
    qputenv("TMPDIR", QFile::encodeName(Folder().path()));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
