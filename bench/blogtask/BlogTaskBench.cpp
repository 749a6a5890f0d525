// Completed blog tasks through the dispatcher: each request is one task
// whose mapper fetches a small page from a loopback server. Reports the
// heap in use before and after, and what the manager still holds.
#include "Brackel.h"
#include "KibLibraryLoader.h"
#include "KibTesterClass.h"
#include "TestHttpServer.h"
#include "VeyBlogApiMapper.h"
#include "VeyBlogManager.h"
#include "VeyBlogManagerQueue.h"
#include "VeyBlogTask.h"
#include "VeyNetTask.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <malloc.h>

#include <atomic>

namespace {

std::string gURL;

class TLoopbackMapper final : public TVeyBlogApiMapper {
public:
    void GetUserInfo(TVeyUIGetUserInfoInfoRec, uint8_t, TVeyUIGetUserInfoResultRec& result,
                     int32_t) override {
        if (qEnvironmentVariableIsSet("BENCH_NO_HTTP"))
            return;
        QByteArray reply;
        const IPtr<IJebHTTPCaller> caller = NewHTTPCaller();
        if (!caller->GetText(QString::fromStdString(gURL), reply))
            caller->GetLastError(result.Status);
        result.AccountText = QString::fromUtf8(reply);
    }
};

size_t HeapInUse() {
    return mallinfo2().uordblks;
}

void RunTasks(TVeyBlogManager& manager, std::atomic<int>& done, int count) {
    const int target = done + count;
    int submitted = 0;
    while (done < target) {
        while (submitted < count && submitted - (done - (target - count)) < 40) {
            TVeyGetUserinfoRec request;
            request.Account.UserName = QStringLiteral("bench");
            (void)manager.GetUserInfo(request);
            ++submitted;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
}

void BM_CompletedBlogTasks(benchmark::State& state) {
    TTestHttpServer server;
    server.On("GET", "/user", TTestReply::Of(200, "<user>bench</user>"));
    gURL = server.Url("/user");
    TVeyBlogTask::SetMapperFactory(
        [] { return IPtr<IVeyBlogApiMapper>(MakeInterfaced<TLoopbackMapper>()); });
    (void)LoadServiceLibrary(QStringLiteral("Holvane.dll"));
    for (auto _ : state) {
        std::atomic<int> done{0};
        IPtr<TVeyBlogManager> manager(TVeyBlogManager::SingletonInstance());
        manager->SetOnGetUserInfoComplete([&](const TVeyGetUserInfoCompleteRec&) { ++done; });
        RunTasks(*manager, done, 1000);
        // The reaper lets the last tasks go shortly after their completion.
        const QDeadlineTimer settle(5000);
        while (manager->Dispatcher()->RunningTasks() > 0 && !settle.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        // The server's own log of requests is not the manager's.
        server.ClearRequests();
        malloc_trim(0);
        const size_t before = HeapInUse();
        RunTasks(*manager, done, 10000);
        const QDeadlineTimer settle2(5000);
        while (manager->Dispatcher()->RunningTasks() > 0 && !settle2.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        server.ClearRequests();
        malloc_trim(0);
        const size_t after = HeapInUse();
        QString trace;
        TKibTesterClass::Instance().GetTrace(-1, KibTraceKindBlog, trace);
        state.counters["heap_growth_kb"] =
            (static_cast<double>(after) - static_cast<double>(before)) / 1024.0;
        state.counters["reaper"] = manager->Dispatcher()->RunningTasks();
        state.counters["registry"] = manager->Registry().Count();
        state.counters["queued"] = manager->MainQueue().Count();
        state.counters["free_slots"] = manager->MainQueue().GetFreeSlots();
        state.counters["trace_chars"] = static_cast<double>(trace.size());
        manager = nullptr;
    }
    state.SetItemsProcessed(state.iterations() * 11000);
    TVeyBlogTask::SetMapperFactory({});
    FreeServiceLibraries();
}
BENCHMARK(BM_CompletedBlogTasks)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
