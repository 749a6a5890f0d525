#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// A benchmark beside its floor in the same run: a floor is the benchmark of
// the same name with "Floor" added to its first part ("BM_QueueFloor/8" is
// the floor of "BM_Queue/8"), and says what it is by its label. After the
// usual table, each pair is printed as its figure, the floor's and the
// ratio (above 1: slower than the floor); a figure may have more floors. With repetitions (best run
// with
// --benchmark_enable_random_interleaving, so that the two sides take turns
// under the same load) the medians are compared.
class TFloorReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override {
        benchmark::ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.error_occurred)
                continue;
            const std::string name = run.run_name.str();
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median)
                continue;
            if (figures_.find(name) == figures_.end())
                seen_.push_back(name);
            TFigure& figure = figures_[name];
            if (figure.median)
                continue;
            figure.seconds = run.GetAdjustedRealTime() * Seconds(run.time_unit);
            figure.median = median;
            if (!run.report_label.empty())
                figure.label = run.report_label;
        }
    }

    void Finalize() override {
        benchmark::ConsoleReporter::Finalize();
        bool header = false;
        for (const std::string& name : seen_) {
            const size_t at = name.find("Floor");
            if (at == std::string::npos)
                continue;
            std::string figureName = name.substr(0, at) + name.substr(at + 5);
            auto figure = figures_.find(figureName);
            // A second floor of a figure names what it adds before "Floor"
            // ("BM_StartUpEngineFloor" of "BM_StartUp").
            const size_t word = name.find_last_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ", at - 1);
            if (figure == figures_.end() && word != std::string::npos && word > 3) {
                figureName = name.substr(0, word) + name.substr(at + 5);
                figure = figures_.find(figureName);
            }
            if (figure == figures_.end())
                continue;
            const TFigure& floor = figures_[name];
            if (!header) {
                std::printf("\n%-44s %14s %14s %8s  floor\n", "benchmark", "figure", "floor",
                            "ratio");
                header = true;
            }
            std::printf("%-44s %14s %14s %8.2f  %s\n", figureName.c_str(),
                        Format(figure->second.seconds).c_str(), Format(floor.seconds).c_str(),
                        floor.seconds > 0 ? figure->second.seconds / floor.seconds : 0.0,
                        floor.label.c_str());
        }
        std::fflush(stdout);
    }

private:
    struct TFigure {
        double seconds = 0;
        std::string label;
        bool median = false;
    };

    static double Seconds(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond:
                return 1e-9;
            case benchmark::kMicrosecond:
                return 1e-6;
            case benchmark::kMillisecond:
                return 1e-3;
            default:
                return 1;
        }
    }
    static std::string Format(double seconds) {
        char text[32];
        if (seconds >= 1)
            std::snprintf(text, sizeof text, "%.3f s", seconds);
        else if (seconds >= 1e-3)
            std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
        else
            std::snprintf(text, sizeof text, "%.3f us", seconds * 1e6);
        return text;
    }

    std::vector<std::string> seen_;
    std::map<std::string, TFigure> figures_;
};

// Runs the registered benchmarks with the floor table at the end.
inline int RunBenchmarksWithFloors(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TFloorReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
