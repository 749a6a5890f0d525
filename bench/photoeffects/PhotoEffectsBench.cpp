// Grey scale and drop shadow of a 12-megapixel JPEG, each a whole call (load,
// effect, save at quality 90), against ImageMagick's convert doing the same
// work on the same file. The runs alternate, ours then convert's, five of
// each, so that a change in the machine's load falls on both; the medians
// are printed at the end. Run it pinned to one core (taskset -c N), which
// convert's child processes inherit.
//
// Counters: CPUms, the CPU time of the run (convert's child process, or our
// whole process); PeakMB, the peak resident memory of the process doing the
// work (convert's child, or ours since the run started).
#include "BenchMemory.h"
#include "PimbrelEffects.h"

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The real ImageMagick, not a stand-in earlier on the path.
const char* const kConvert = "/usr/bin/convert";

QTemporaryDir& Folder() {
    static QTemporaryDir folder;
    return folder;
}

struct TChild {
    bool Ok = false;
    double CpuMs = 0;
    double PeakMB = 0;
};

// Runs convert with the arguments and reads its own resource use.
TChild RunChild(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(kConvert));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, kConvert, nullptr, nullptr, argv.data(), environ) != 0)
        return {};
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return {};
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, ms(usage.ru_utime) + ms(usage.ru_stime),
            double(usage.ru_maxrss) / 1024};
}

const std::string& Input() {
    static const std::string input = [] {
        const std::string file = Folder().filePath(QStringLiteral("plasma.jpg")).toStdString();
        if (!RunChild({"-seed", "1", "-size", "4000x3000", "plasma:", "-quality", "90", file}).Ok)
            std::fprintf(stderr, "the test picture could not be made\n");
        return file;
    }();
    return input;
}

double SelfCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void RunConvert(benchmark::State& state, const std::vector<std::string>& effect) {
    std::vector<std::string> arguments{Input()};
    arguments.insert(arguments.end(), effect.begin(), effect.end());
    arguments.insert(arguments.end(),
                     {"-quality", "90", Folder().filePath("convert.jpg").toStdString()});
    TChild child;
    for (auto _ : state) {
        child = RunChild(arguments);
        if (!child.Ok)
            state.SkipWithError("convert failed");
    }
    state.counters["CPUms"] = child.CpuMs;
    state.counters["PeakMB"] = child.PeakMB;
}

template <class Effect>
void RunPimbrel(benchmark::State& state, Effect effect) {
    const TPimbrelPicture input{QString::fromStdString(Input()), 4000, 3000};
    ResetPeak();
    const double cpu = SelfCpuMs();
    for (auto _ : state) {
        const TPimbrelPicture result = effect(input);
        benchmark::DoNotOptimize(result.Width);
    }
    state.counters["CPUms"] = SelfCpuMs() - cpu;
    state.counters["PeakMB"] = double(StatusKilobytes("VmHWM:")) / 1024;
}

void PimbrelGrayScale(benchmark::State& state) {
    RunPimbrel(state, [](const TPimbrelPicture& input) { return ApplyGrayScale(input); });
}

void ConvertGrayScale(benchmark::State& state) {
    RunConvert(state, {"-colorspace", "Gray"});
}

void PimbrelDropShadow(benchmark::State& state) {
    RunPimbrel(state, [](const TPimbrelPicture& input) {
        return ApplyBorder(TBorderKind::Shadow, input, false);
    });
}

void ConvertDropShadow(benchmark::State& state) {
    RunConvert(state, {"(", "+clone", "-background", "black", "-shadow", "100x2+2+2", ")", "+swap",
                       "-background", "white", "-layers", "merge", "+repage"});
}

// Prints each run as it comes and the medians per benchmark at the end.
class TMedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            TSamples& samples = samples_[Name(run)];
            samples.Ms.push_back(run.GetAdjustedRealTime());
            for (const char* counter : {"CPUms", "PeakMB"})
                if (const auto it = run.counters.find(counter); it != run.counters.end())
                    samples.Counters[counter].push_back(it->second.value);
        }
        for (const Run& run : runs)
            if (order_.end() == std::find(order_.begin(), order_.end(), Name(run)))
                order_.push_back(Name(run));
    }

    void Finalize() override {
        std::printf("\nMedians (%s):\n%-22s %10s %10s %10s %5s\n", "ms", "benchmark", "time", "CPU",
                    "peak MB", "runs");
        for (const std::string& name : order_) {
            TSamples& s = samples_[name];
            std::printf("%-22s %10.0f %10.0f %10.0f %5zu\n", name.c_str(), Median(s.Ms),
                        Median(s.Counters["CPUms"]), Median(s.Counters["PeakMB"]), s.Ms.size());
        }
        ConsoleReporter::Finalize();
    }

private:
    struct TSamples {
        std::vector<double> Ms;
        std::map<std::string, std::vector<double>> Counters;
    };
    // The registered name, without the run's settings.
    static std::string Name(const Run& run) {
        const std::string name = run.benchmark_name();
        return name.substr(0, name.find("/iterations"));
    }
    static double Median(std::vector<double> values) {
        if (values.empty())
            return 0;
        std::sort(values.begin(), values.end());
        const size_t n = values.size();
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    }
    std::map<std::string, TSamples> samples_;
    std::vector<std::string> order_;
};

void Register(const char* name, void (*run)(benchmark::State&)) {
    benchmark::RegisterBenchmark(name, run)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseRealTime()
        ->MeasureProcessCPUTime();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Results go into a temporary folder of the run's own.
    qputenv("TMPDIR", QFile::encodeName(Folder().path()));
    benchmark::Initialize(&argc, argv);
    (void)Input();
    constexpr int kRuns = 5;
    for (int i = 0; i < kRuns; ++i) {
        Register("GrayScale/Pimbrel", PimbrelGrayScale);
        Register("GrayScale/convert", ConvertGrayScale);
    }
    for (int i = 0; i < kRuns; ++i) {
        Register("DropShadow/Pimbrel", PimbrelDropShadow);
        Register("DropShadow/convert", ConvertDropShadow);
    }
    TMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
