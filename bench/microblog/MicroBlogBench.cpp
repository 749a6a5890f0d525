// 100 publishes submitted at once to a loopback service that answers each
// after 50 ms. The manager runs at most 5 at a time, so the ideal is
// 100 / 5 x 50 ms = 1 s; the run reports its time against that ideal and the
// most requests the service saw open at once. The peer for the same work is
// that bound itself: five connections kept busy back to back.

#include "KibMicroBlogCommonApiIntf.h"
#include "KibMicroBlogSettings.h"
#include "Library.h"
#include "TestHttpServer.h"
#include "VeyMicroBlogManager.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr int kPublishes = 100;
constexpr int kAnswerMs = 50;

void LoadBeside(const char* library) {
    const QString name = QString::fromLatin1(library);
    const QString beside = ProgramFolder() + name;
    if (!QFile::exists(beside))
        QFile::copy(QStringLiteral(TARNWICK_OUTPUT_DIR "/") + name, beside);
    (void)LoadLibraryW(name);
}

void BM_HundredPublishes(benchmark::State& state) {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    LoadBeside("Holvane.so");
    LoadBeside("Brackel.so");

    std::atomic<int> open{0};
    std::atomic<int> mostOpen{0};
    TTestHttpServer service;
    service.On("POST", "/statuses/update.xml", [&](const TTestRequest&) {
        const int now = ++open;
        int seen = mostOpen.load();
        while (now > seen && !mostOpen.compare_exchange_weak(seen, now)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kAnswerMs));
        --open;
        return TTestReply::Of(200,
                              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><status><id>1</id>"
                              "<text>x</text><user><id>9</id><screen_name>bench</screen_name>"
                              "</user></status>",
                              "text/xml");
    });
    // A Basic-auth service, so that no signing stands between the requests.
    TKibMicroBlogServiceSettings settings = MicroBlogServiceSettings(kKibMBJiwai);
    settings.ApiHost = {QStringLiteral("http"), QStringLiteral("127.0.0.1:%1").arg(service.Port())};
    SetMicroBlogServiceSettings(kKibMBJiwai, settings);

    TVeyMicroBlogManager::THooks hooks;
    hooks.ServiceInfo = [](int32_t hostId, TVeyMicroBlogInfoRec& info) { info.ServiceId = hostId; };
    TVeyMicroBlogManager::SetHooks(hooks);
    IPtr<TVeyMicroBlogManager> manager(TVeyMicroBlogManager::SingletonInstance());
    std::atomic<int> done{0};
    std::atomic<int> failed{0};
    manager->SetOnPublishStatusComplete([&](const TVeyMicroBlogPublishStatusCompleteRec& r) {
        if (!r.Header.Status.Success)
            ++failed;
        ++done;
    });
    double ratio = 0;
    for (auto _ : state) {
        done = 0;
        mostOpen = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kPublishes; ++i) {
            TVeyMicroBlogPublishStatusRec r;
            r.Kind = 1;
            r.HostId = kKibMBJiwai;
            r.Account.AccountId = 1;
            r.Account.UserName.ScreenName = QStringLiteral("bench");
            r.Account.Password = QStringLiteral("secret");
            r.Text = QStringLiteral("status %1").arg(i);
            (void)manager->PublishStatus(r);
        }
        const QDeadlineTimer deadline(60000);
        while (done < kPublishes && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        ratio = seconds / (kPublishes / 5.0 * kAnswerMs / 1000.0);
    }
    state.counters["vs_ideal"] = ratio;
    state.counters["most_open"] = mostOpen.load();
    state.counters["failed"] = failed.load();
    if (ratio > 1.25 || mostOpen.load() > 5 || failed.load() > 0)
        state.SkipWithError("slower than 1.25 x the ideal, more than 5 open, or failures");
    manager->SetOnPublishStatusComplete({});
    manager = nullptr;
}

}  // namespace

BENCHMARK(BM_HundredPublishes)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
