// A 12-megapixel JPEG shown in the photo window's picture view, then a
// pass-through effect (the shown picture saved, the saved file loaded back),
// against ImageMagick's convert decoding and re-encoding the same file at
// the same quality. The runs alternate, ours then convert's, five of each;
// the medians and their ratio are printed at the end. Pin it to one core
// (taskset -c N), which convert's child inherits.
#include "EskrowPhotoEditor.h"

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// POSIX leaves it to the program to declare this; posix_spawn passes it on as the child's
// environment.
extern char** environ;

namespace {

// A full path, because posix_spawn does not search PATH.
const char* const kConvert = "/usr/bin/convert";

// Created on first use and deleted with its contents when the process ends.
QTemporaryDir& Folder() {
    static QTemporaryDir folder;
    return folder;
}

// True only if convert was started, waited for, and ended by itself with status 0; an end by a
// signal counts as a failure. The argument array borrows the strings' own buffers, so they must
// stay unchanged until posix_spawn returns.
bool RunConvert(const std::vector<std::string>& arguments) {
    std::vector<char*> argv{const_cast<char*>(kConvert)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The error number is the return value itself, not -1 with errno.
    if (posix_spawn(&pid, kConvert, nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The picture is made on the first call and later calls return the same path. The fixed seed
// repeats the same plasma. main calls this before any benchmark, so making the picture is not
// timed.
const std::string& Input() {
    static const std::string input = [] {
        const std::string file = Folder().filePath(QStringLiteral("plasma.jpg")).toStdString();
        if (!RunConvert({"-seed", "1", "-size", "4000x3000", "plasma:", "-quality", "90", file}))
            std::fprintf(stderr, "the test picture could not be made\n");
        return file;
    }();
    return input;
}

// Milliseconds, one entry per good run, filled by ReportRuns and read by Finalize.
std::vector<double> ours;
std::vector<double> theirs;

// The view is set up outside the loop, so only load, draw, save, load and draw are timed. That is
// two loads for each save, where convert reads and writes once.
void Ours(benchmark::State& state) {
    QWidget panel;
    panel.resize(1200, 800);
    IPtr<IVeyPhotoEditor> view = NewVeyPhotoEditor();
    view->SetParentControl(&panel);
    view->SetViewSize(800, 1200);
    const QString input = QString::fromStdString(Input());
    const QString folder = Folder().filePath(QStringLiteral("viewer"));
    for (auto _ : state) {
        view->LoadFromFile(input);
        // Drawn once, as the window shows it.
        benchmark::DoNotOptimize(panel.grab().width());
        QString saved;
        if (!view->SavePicture(folder, QString(), saved, QString()))
            state.SkipWithError("the picture was not saved");
        view->LoadFromFile(saved);
        benchmark::DoNotOptimize(panel.grab().width());
    }
}

void Convert(benchmark::State& state) {
    const std::string output = Folder().filePath(QStringLiteral("convert.jpg")).toStdString();
    for (auto _ : state)
        if (!RunConvert({Input(), "-quality", "90", output}))
            state.SkipWithError("convert failed");
}

class TMedianReporter : public benchmark::ConsoleReporter {
public:
    // Runs are sorted by name: one that contains "convert" goes to theirs, the rest to ours, so
    // the names registered in main matter. A search is used because the library appends the run's
    // settings to the name.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred)
                (run.benchmark_name().find("convert") != std::string::npos ? theirs : ours)
                    .push_back(run.GetAdjustedRealTime());
    }
    void Finalize() override {
        const double a = Median(ours);
        const double b = Median(theirs);
        std::printf(
            "\nMedians: view + pass-through %.0f ms, convert %.0f ms, ratio %.2f (goal <= "
            "1.50)\n",
            a, b, b > 0 ? a / b : 0.0);
        ConsoleReporter::Finalize();
    }

private:
    // Takes a copy, since sorting reorders it. Of five values the third is returned; of 290, 300,
    // 310 and 320 the mean of the middle two, 305.
    static double Median(std::vector<double> values) {
        if (values.empty())
            return 0;
        std::sort(values.begin(), values.end());
        const size_t n = values.size();
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    }
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    (void)Input();
    // Benchmarks run in the order they are registered, so registering the pair five times with one
    // iteration each gives the alternation.
    for (int i = 0; i < 5; ++i) {
        benchmark::RegisterBenchmark("ShowAndPassThrough/ours", Ours)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->UseRealTime();
        // Real time is needed here: convert works in a child process, whose CPU time is not this
        // thread's.
        benchmark::RegisterBenchmark("DecodeEncode/convert", Convert)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->UseRealTime();
    }
    TMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
