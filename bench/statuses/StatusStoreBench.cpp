// Storing micro-blog statuses as a backup does, one merging note insert per
// status through the store's note domain, into an account that already holds
// the ones before. The floor of 10,000 is ten stores of 1,000 each: the linear
// cost of the same rows, so the ratio shows what the account's size adds.
// Each status is a transaction of its own whose commit waits for the disk, and
// that wait follows the machine's other work: the figure is the process's
// CPU time, the wall time a counter beside it.
#include "BenchFloor.h"
#include "FbDatabase.h"
#include "LannixNoteIntf.h"
#include "LannixRoot.h"
#include "LannixTestStore.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <chrono>
#include <ctime>

namespace {

constexpr int kAccount = 60;
constexpr int kAuthors = 200;

TJovNoteInfoRec Status(int n) {
    TJovNoteInfoRec note;
    note.Content =
        QStringLiteral("Status %1 about the harbour at dawn, the boats and the gulls.").arg(n);
    TVeyMicroBlogPostRec post;
    post.ServerId = QStringLiteral("%1").arg(1000000000LL + n);
    post.AccountId = kAccount;
    post.ServiceProvider = 3;
    post.Category = 1;
    post.User.UserId = QStringLiteral("u%1").arg(n % kAuthors);
    post.User.UserName = QStringLiteral("user%1").arg(n % kAuthors);
    note.Posts.append(post);
    return note;
}

// A fresh store with one account, signed in; the statuses go through its note
// domain. Returns false on the first failure.
bool FillOneStore(const QString& folder, int name, int statuses) {
    const QString path =
        TLannixTestStore::CopyTo(folder, QStringLiteral("Statuses%1.JOV").arg(name));
    {
        TFbConnection c;
        c.Open(path);
        c.Transaction().Start();
        c.ExecuteImmediate(QStringLiteral(
            "insert into JEB_VKD_MICRO_BLOG_ACCOUNT (CVKDMBA_ID, CVKDMBA_NAME, CVKDMBA_USER_NAME, "
            "CVKDMBA_HOST_ID) values (60, 'Stream', 'me', 3)"));
        c.Transaction().Commit();
        c.Close();
    }
    IPtr<ILannix> root = MakeInterfaced<TLannix>();
    TJovDBAuthenticateToken token;
    if (root->Login(path, QString::fromLatin1(TLannixTestStore::kPassword),
                    kLannixLoginKindOrdinary, token) != kLannixLoginOk)
        return false;
    IPtr<ILannixNote> notes;
    root->GetNote(notes.put());
    bool ok = true;
    for (int n = 0; n < statuses && ok; ++n) {
        TJovNoteInsertResultRec inserted;
        TJovExecResultRec result;
        notes->InsertMicroBlogNote(Status(n), true, inserted, result);
        ok = result.Result == 0 && inserted.Added;
    }
    notes = nullptr;
    root = nullptr;
    return ok;
}

double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Run(benchmark::State& state, int stores, int statuses) {
    TLannixTestStore::LoadSystemService();
    int name = 0;
    double wall = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        const double cpuStart = ProcessSeconds();
        const auto wallStart = std::chrono::steady_clock::now();
        for (int s = 0; s < stores; ++s) {
            if (!FillOneStore(dir.path(), name++, statuses)) {
                state.SkipWithError("a status was not stored");
                return;
            }
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        state.SetIterationTime(ProcessSeconds() - cpuStart);
    }
    state.counters["statuses"] = stores * statuses;
    state.counters["wall_s"] = benchmark::Counter(wall, benchmark::Counter::kAvgIterations);
}

void BM_StoreStatuses(benchmark::State& state) {
    Run(state, 1, static_cast<int>(state.range(0)));
}

void BM_StoreStatusesFloor(benchmark::State& state) {
    state.SetLabel("ten accounts of 1,000 statuses, each in a store of its own");
    Run(state, static_cast<int>(state.range(0)) / 1000, 1000);
}

BENCHMARK(BM_StoreStatuses)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_StoreStatusesFloor)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_StoreStatuses)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return RunBenchmarksWithFloors(argc, argv);
}
