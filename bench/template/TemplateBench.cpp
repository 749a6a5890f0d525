// A page names 99 pictures and a style sheet, which names 99 more and a
// second sheet, which names 100: 300 resources in three waves, each answered
// after 30 ms. The template download's pool of five threads against one
// worker that fetches the same 300 files one after the other.
#include "Exception.h"
#include "Library.h"
#include "TestHttpServer.h"
#include "TestPaths.h"
#include "VeyCustomGetTemplateClass.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Held back on the style sheets and pictures only; the page itself is answered at once. Fetched
// one by one, 300 replies of 30 ms are at least 9 s of waiting per pass, while five at a time
// could bring that down to 1.8 s.
constexpr int kDelayMs = 30;

// The static handle loads the library on the first call only, and C++ guards that initialisation
// when several threads arrive together.
IPtr<IJebHTTPCaller> BrackelCaller() {
    static const HMODULE brackel = LoadLibraryW(TestOutputDir() + QStringLiteral("/Brackel.so"));
    using TGetter = void (*)(IInterface**);
    const auto getter = reinterpret_cast<TGetter>(GetProcAddress(brackel, "GetHTTPCaller"));
    if (!getter)
        throw Exception(QStringLiteral("Brackel.so cannot be loaded: ") + LastLibraryError());
    IInterface* raw = nullptr;
    getter(&raw);
    return IntfCast<IJebHTTPCaller>(IPtr<IInterface>::Attach(raw));
}

// Names run from 0 to count - 1 and must match the paths TSite registers. Prefix b and number 0
// give the rule .pb0 with url(b0.png) in the CSS form, or an image tag for b0.png in the HTML
// form.
std::string Pictures(const char* prefix, int count, bool css) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        const std::string name = std::string(prefix) + std::to_string(i) + ".png";
        out += css ? ".p" + name.substr(0, name.size() - 4) + " { background: url(" + name + ") }\n"
                   : "<img src=\"" + name + "\">\n";
    }
    return out;
}

struct TSite {
    TTestHttpServer server;
    std::vector<std::string> paths;

    TSite() {
        const auto slow = [](std::string body, std::string type) {
            TTestReply reply = TTestReply::Of(200, std::move(body), std::move(type));
            reply.delayMs = kDelayMs;
            return reply;
        };
        // Registered directly and not through Add, so the page is missing from paths: SingleWorker
        // doesn't fetch it and the resource count stays at 300.
        server.On("GET", "/page.html",
                  TTestReply::Of(200,
                                 "<html><head><title>Kelvane测试草稿</title>"
                                 "<link rel=\"stylesheet\" href=\"a.css\"></head><body>" +
                                     Pictures("a", 99, false) + "</body></html>",
                                 "text/html"));
        Add("/a.css", slow("@import \"b.css\";\n" + Pictures("b", 99, true), "text/css"));
        Add("/b.css", slow(Pictures("c", 100, true), "text/css"));
        for (const char* prefix : {"a", "b", "c"})
            for (int i = 0; i < (prefix[0] == 'c' ? 100 : 99); ++i)
                Add("/" + std::string(prefix) + std::to_string(i) + ".png",
                    slow("PNG", "image/png"));
    }
    void Add(const std::string& path, const TTestReply& reply) {
        server.On("GET", path, reply);
        paths.push_back(path);
    }
};

// Built on first use and never destroyed, so both benchmarks talk to the same running server.
TSite& Site() {
    static TSite* site = new TSite;
    return *site;
}

void PoolOfFive(benchmark::State& state) {
    TSite& site = Site();
    for (auto _ : state) {
        // A new folder and a new loader for each iteration, so no run finds files of the one
        // before. Removing the folder falls inside the timed loop too.
        QTemporaryDir temp;
        auto loader = MakeInterfaced<TVeyCustomGetTemplateClass>();
        loader->SetHTTPCallerFactory(&BrackelCaller);
        TVeyCBAGetTemplateInfoRec request;
        request.PageURL = QString::fromStdString(site.server.Url("/page.html"));
        request.Title = QStringLiteral("Kelvane测试草稿");
        request.Folder = temp.filePath(QStringLiteral("t"));
        QString folder;
        loader->GetTemplate(request, folder);
        TVeyExecutionStatusRec status;
        loader->GetExecutionStatus(status);
        if (!status.Success)
            state.SkipWithError("the template download failed");
    }
    state.counters["resources"] = static_cast<double>(site.paths.size());
}

// Each file gets its own caller and goes to a memory buffer, so unlike the pool this side does no
// parsing and writes no files.
void SingleWorker(benchmark::State& state) {
    TSite& site = Site();
    for (auto _ : state) {
        for (const std::string& path : site.paths) {
            QByteArray bytes;
            QBuffer sink(&bytes);
            sink.open(QIODevice::WriteOnly);
            if (!BrackelCaller()->Get(QString::fromStdString(site.server.Url(path)), &sink))
                state.SkipWithError("a download failed");
        }
    }
    state.counters["resources"] = static_cast<double>(site.paths.size());
}

// Real time is what counts, because most of the work is waiting or runs on other threads.
BENCHMARK(PoolOfFive)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(SingleWorker)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
