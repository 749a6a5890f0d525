// Requests per second with a kept and with a fresh connection, and the time
// to move 50 MB compared with the curl program on the same address.

#include "Brackel.h"
#include "TestHttpServer.h"

#include <benchmark/benchmark.h>
#include <QIODevice>

#include <chrono>
#include <cstdlib>

namespace {

constexpr size_t BigSize = 50u * 1024 * 1024;

TTestHttpServer& Server() {
    static TTestHttpServer* server = [] {
        auto* s = new TTestHttpServer;
        s->On("GET", "/small", TTestReply::Of(200, "pong"));
        s->On("GET", "/big",
              TTestReply::Of(200, std::string(BigSize, 'b'), "application/octet-stream"));
        return s;
    }();
    return *server;
}

// Counts and drops what it is given, as "-o /dev/null" does for curl.
class TNullDevice final : public QIODevice {
public:
    TNullDevice() { open(QIODevice::WriteOnly); }
    qint64 written = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 length) override {
        written += length;
        return length;
    }
};

void KeptConnection(benchmark::State& state) {
    const QString url = QString::fromStdString(Server().Url("/small"));
    auto caller = NewHTTPCaller();
    QByteArray reply;
    for (auto _ : state)
        if (!caller->GetText(url, reply))
            state.SkipWithError("request failed");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(KeptConnection)->Unit(benchmark::kMicrosecond)->UseRealTime();

void FreshConnection(benchmark::State& state) {
    const QString url = QString::fromStdString(Server().Url("/small"));
    QByteArray reply;
    for (auto _ : state)
        if (!NewHTTPCaller()->GetText(url, reply))
            state.SkipWithError("request failed");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FreshConnection)->Unit(benchmark::kMicrosecond)->UseRealTime();

double CurlProgramSeconds(const std::string& url) {
    const std::string command = "curl -s --noproxy '*' -o /dev/null '" + url + "'";
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Move50MB(benchmark::State& state) {
    const std::string url = Server().Url("/big");
    double callerSeconds = 0;
    double curlSeconds = 0;
    for (auto _ : state) {
        TNullDevice sink;
        const auto start = std::chrono::steady_clock::now();
        if (!NewHTTPCaller()->Get(QString::fromStdString(url), &sink) ||
            sink.written != qint64(BigSize))
            state.SkipWithError("download failed");
        callerSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        curlSeconds += CurlProgramSeconds(url);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(BigSize));
    state.counters["caller_s"] = callerSeconds / double(state.iterations());
    state.counters["curl_s"] = curlSeconds / double(state.iterations());
    state.counters["ratio"] = callerSeconds / curlSeconds;
}
BENCHMARK(Move50MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
