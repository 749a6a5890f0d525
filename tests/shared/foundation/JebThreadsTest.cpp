#include "JebInterfaceAutoList.h"
#include "JebSingleton.h"
#include "MessageWindow.h"

#include "../../support/TestCoreApp.h"
#include "../../support/TestWait.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Whether the call comes back within a limit far above any normal run; a call
// that waits for something that never comes does not. It runs on a thread of
// its own, so a failing case reports before it hangs at the end.
template <class Call>
[[nodiscard]] bool ReturnsWithin(std::future<Call>& call, std::chrono::seconds limit = 30s) {
    return call.wait_for(limit) == std::future_status::ready;
}

struct IProbe : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{6A0D3C41-2B8E-4F61-9C1A-7E5B2D9F0A11}");
    virtual int Value() = 0;

protected:
    ~IProbe() = default;
};

std::atomic<int> managersBuilt{0};

class TTestManager : public TJebSingletonInterfacedObject<TTestManager, IProbe> {
public:
    TTestManager() {
        ++managersBuilt;
        std::this_thread::sleep_for(5ms);  // widens the race of concurrent creation
    }
    int Value() override { return 1; }
};

class TTestService : public TJebSingletonInterfacedThread<TTestService> {
protected:
    void Execute() override {}
};

TEST(JebSingleton, GetOrCreateFromManyThreadsYieldsOneInstance) {
    ASSERT_EQ(TTestManager::GetInstance(0), nullptr);
    std::atomic<TTestManager*> seen[16] = {};
    std::vector<std::thread> threads;
    std::atomic<bool> go{false};
    for (auto& slot : seen)
        threads.emplace_back([&] {
            while (!go)
                std::this_thread::yield();
            slot = TTestManager::SingletonInstance();
        });
    go = true;
    for (auto& t : threads)
        t.join();
    for (auto& slot : seen)
        EXPECT_EQ(slot.load(), seen[0].load());
    EXPECT_EQ(managersBuilt, 1);
    EXPECT_EQ(TTestManager::GetInstance(1), seen[0].load());
    EXPECT_EQ(seen[0].load()->GetRefCount(), 0) << "the slot holds no reference";

    {
        IPtr<IProbe> probe = IntfCast<IProbe>(static_cast<IProbe*>(seen[0].load()));
        EXPECT_EQ(probe->Value(), 1);
    }
    EXPECT_EQ(TTestManager::GetInstance(0), nullptr) << "the last reference freed it";
    TTestManager* second = TTestManager::SingletonInstance();
    EXPECT_EQ(managersBuilt, 2);
    TTestManager::ReleaseInstance();
    EXPECT_EQ(TTestManager::GetInstance(0), nullptr);
    (void)second;
}

TEST(JebSingleton, ErrorsHaveTheirTexts) {
    struct Case {
        const char* name;
        std::function<void()> call;
        QString text;
    };
    const Case cases[] = {
        {"invalid action", [] { TTestManager::GetInstance(3); },
         QStringLiteral("3 is invaild param in GetInstance()")},
        {"negative action", [] { TTestService::GetInstance(-1); },
         QStringLiteral("-1 is invaild param in GetInstance()")},
        {"direct object", [] { TTestManager m; },
         QStringLiteral("Create TTestManager only from SingletonInstance")},
        {"direct thread", [] { delete new TTestService(); },
         QStringLiteral("Create TTestService only from SingletonInstance")},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.name << ": no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.text) << c.name;
        }
    }
    EXPECT_EQ(TTestService::GetInstance(0), nullptr);
}

TEST(JebSingleton, ThreadSingletonReleaseRefusesWhileReferenced) {
    TTestService* service = TTestService::SingletonInstance();
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(service->Suspended());
    IPtr<TTestService> held(service);
    try {
        TTestService::ReleaseInstance();
        ADD_FAILURE() << "no exception";
    } catch (const EInvalidPointer& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invaild Pointer!"));
    }
    EXPECT_EQ(TTestService::GetInstance(0), service);
    held = nullptr;
    EXPECT_EQ(TTestService::GetInstance(0), nullptr);
    EXPECT_EQ(TTestService::GetInstance(2), nullptr);
}

// Ignores wake-ups until released, then ends.
class TStubbornThread : public TJebInterfacedThread {
public:
    TStubbornThread(std::atomic<bool>& destroyed, int endAfterMs = -1)
        : destroyed_(destroyed), endAfterMs_(endAfterMs) {
        constructionCount = GetRefCount();
    }
    ~TStubbornThread() override { destroyed_ = true; }
    void WakeUp() override { ++wakes; }

    std::atomic<int> wakes{0};
    std::atomic<bool> release{false};
    std::atomic<bool> running{false};
    int constructionCount = 0;

    void ResumeAndWaitUntilRunning() {
        Resume();
        while (!running)
            std::this_thread::sleep_for(1ms);
    }

protected:
    void Execute() override {
        running = true;
        QElapsedTimer timer;
        timer.start();
        while (!release && (endAfterMs_ < 0 || timer.elapsed() < endAfterMs_))
            std::this_thread::sleep_for(2ms);
        SetReturnValue(5);
    }

private:
    std::atomic<bool>& destroyed_;
    int endAfterMs_;
};

TEST(JebInterfacedThread, CountIsOneDuringConstruction) {
    std::atomic<bool> destroyed{false};
    {
        IPtr<TStubbornThread> t = MakeInterfaced<TStubbornThread>(destroyed);
        EXPECT_EQ(t->constructionCount, 1);
        EXPECT_EQ(t->GetRefCount(), 1);
    }
    EXPECT_TRUE(destroyed) << "a thread that never ran goes with its last reference";
}

TEST(JebInterfacedThread, StopWakesOnePlusFourTimesAndWaitsForTheEnd) {
    std::atomic<bool> destroyed{false};
    IPtr<TStubbornThread> t = MakeInterfaced<TStubbornThread>(destroyed, 2300);
    t->ResumeAndWaitUntilRunning();
    QElapsedTimer timer;
    timer.start();
    t->Stop();
    EXPECT_GE(timer.elapsed(), 2250);
    EXPECT_TRUE(t->Finished());
    EXPECT_EQ(t->wakes, 5);
    EXPECT_EQ(t->WaitFor(), 5);
}

TEST(JebInterfacedThread, StopOnASuspendedThreadReturnsAtOnce) {
    std::atomic<bool> destroyed{false};
    IPtr<TStubbornThread> t = MakeInterfaced<TStubbornThread>(destroyed);
    // The thread never runs, so a Stop that waited for it would never return.
    std::future<void> stop = std::async(std::launch::async, [&t] { t->Stop(); });
    EXPECT_TRUE(ReturnsWithin(stop));
    stop.get();
    EXPECT_TRUE(t->Terminated());
    EXPECT_EQ(t->wakes, 1);
}

TEST(JebInterfacedThread, ForceStopGivesUpAfterAbout400msAndTheThreadFreesItself) {
    std::atomic<bool> destroyed{false};
    IPtr<TStubbornThread> t = MakeInterfaced<TStubbornThread>(destroyed);
    t->ResumeAndWaitUntilRunning();
    QElapsedTimer timer;
    timer.start();
    // The thread ignores every wake; only giving up brings the call back.
    std::future<void> stop = std::async(std::launch::async, [&t] { t->ForceStop(); });
    EXPECT_TRUE(ReturnsWithin(stop));
    stop.get();
    EXPECT_GE(timer.elapsed(), 380);
    EXPECT_EQ(t->wakes, 5);
    EXPECT_FALSE(t->Finished()) << "nothing is killed";
    TStubbornThread* raw = t.get();
    t = nullptr;  // the owner drops it; the running thread keeps the object
    EXPECT_FALSE(destroyed);
    raw->release = true;
    EXPECT_TRUE(WaitUntil([&] { return destroyed.load(); }));
}

class TTestTask : public TJebTaskThread {
public:
    explicit TTestTask(std::atomic<bool>& destroyed) : destroyed_(destroyed) {}
    ~TTestTask() override { destroyed_ = true; }
    bool Cancel() override {
        ++cancels;
        Terminate();
        return true;
    }
    std::atomic<int> cancels{0};
    std::atomic<bool> release{false};

protected:
    void Execute() override {
        while (!release)
            std::this_thread::sleep_for(1ms);
    }

private:
    std::atomic<bool>& destroyed_;
};

TEST(JebTaskThread, StopsCancelAndTheInterfaceReachesTheThread) {
    std::atomic<bool> destroyed{false};
    IPtr<TTestTask> task = MakeInterfaced<TTestTask>(destroyed);
    IPtr<IJebTaskIntf> intf = IntfCast<IJebTaskIntf>(static_cast<IJebTaskIntf*>(task.get()));
    intf->SetTaskID(77);
    EXPECT_EQ(task->GetTaskID(), 77);
    EXPECT_EQ(intf->WaitFor(), 0) << "a suspended task is not waited for";
    intf->Resume();
    EXPECT_NE(intf->GetThreadID(), TThread::CurrentThreadID());
    std::thread releaser([&] {
        std::this_thread::sleep_for(50ms);
        task->release = true;
    });
    intf->Stop();
    releaser.join();
    EXPECT_EQ(task->cancels, 1);
    EXPECT_TRUE(task->Finished());
    task = nullptr;
    intf = nullptr;
    EXPECT_TRUE(destroyed);
}

TEST(JebInterfacedThread, UiThreadStopDeliversTheWorkersSends) {
    EnsureTestApp();
    std::atomic<int> handled{0};
    TMessageWindow window([&](UINT, WPARAM, LPARAM) -> LRESULT { return ++handled; });

    class TSender : public TJebInterfacedThread {
    public:
        explicit TSender(HWND target) : target_(target) {}
        std::atomic<LRESULT> answer{0};
        std::atomic<bool> running{false};

    protected:
        void Execute() override {
            running = true;
            while (!Terminated())
                std::this_thread::sleep_for(1ms);
            // Reports on its way out, as the zip worker does.
            answer = SendMessage(target_, WM_USER + 1);
        }

    private:
        HWND target_;
    };
    IPtr<TSender> sender = MakeInterfaced<TSender>(window.Handle());
    sender->Resume();
    while (!sender->running)
        std::this_thread::sleep_for(1ms);
    // Stop runs here, on the UI thread: one that did not deliver the worker's
    // send while it waits would never return.
    sender->Stop();
    EXPECT_EQ(sender->answer, 1);
    EXPECT_EQ(handled, 1);
}

// --- auto list

class TItem : public TInterfacedObjectOf<IProbe> {
public:
    int Value() override { return 0; }
};

IPtr<IInterface> AsIntf(const IPtr<TTestTask>& t) {
    return IPtr<IInterface>(static_cast<IInterface*>(static_cast<IJebTaskIntf*>(t.get())));
}

IPtr<IInterface> NewItem() {
    IPtr<TItem> item = MakeInterfaced<TItem>();
    return IPtr<IInterface>(static_cast<IProbe*>(item.get()));
}

TEST(JebInterfaceAutoList, ListOperations) {
    IPtr<TJebInterfaceAutoList> list =
        MakeInterfaced<TJebInterfaceAutoList>(QStringLiteral("Plain"), false);
    EXPECT_TRUE(list->Suspended());
    EXPECT_EQ(list->First(), nullptr);
    IPtr<IInterface> a = NewItem(), b = NewItem(), c = NewItem(), x = NewItem();
    EXPECT_EQ(list->Add(a), 0);
    EXPECT_EQ(list->Add(b), 1);
    EXPECT_EQ(list->Add(c), 2);
    list->Insert(0, x);
    ASSERT_EQ(list->GetCount(), 4);
    EXPECT_EQ(list->Get(0), x);
    EXPECT_EQ(list->Get(1), a);
    EXPECT_EQ(list->Get(3), c);
    EXPECT_EQ(list->Get(4), nullptr);
    EXPECT_EQ(list->Last(), c);
    EXPECT_EQ(list->IndexOf(b), 2);
    EXPECT_EQ(list->Remove(NewItem()), -1);
    EXPECT_EQ(list->Remove(b), 2);
    EXPECT_EQ(list->Get(2), nullptr) << "without a reaper the item goes at once";
    EXPECT_EQ(list->GetCount(), 4);
    list->Insert(2, b);
    EXPECT_EQ(list->Get(2), b) << "a vacant entry is filled in place";
    list->Exchange(0, 3);
    EXPECT_EQ(list->First(), c);
    list->Delete(0);
    EXPECT_EQ(list->Add(a), 0) << "the vacant entry is reused";
    list->Clear();
    EXPECT_EQ(list->GetCount(), 0);
}

TEST(JebInterfaceAutoList, ReaperWaitsForTasksOutsideTheLock) {
    IPtr<TJebInterfaceAutoList> list = MakeInterfaced<TJebInterfaceAutoList>(
        QStringLiteral("BlogManager InterfaceAutoList"), true);
    EXPECT_TRUE(list->EventName().startsWith(QStringLiteral("TJebInterfaceAutoList")));
    EXPECT_EQ(list->EventName().size(), 21 + 32);

    std::atomic<bool> slowGone{false}, quickGone{false};
    IPtr<TTestTask> slow = MakeInterfaced<TTestTask>(slowGone);
    IPtr<TTestTask> quick = MakeInterfaced<TTestTask>(quickGone);
    slow->Resume();
    quick->Resume();
    const int slowIndex = list->Add(AsIntf(slow));
    list->Add(AsIntf(quick));
    TTestTask* slowRaw = slow.get();
    TTestTask* quickRaw = quick.get();
    IPtr<IInterface> slowIntf = AsIntf(slow);
    IPtr<IInterface> quickIntf = AsIntf(quick);
    slow = nullptr;
    quick = nullptr;

    EXPECT_EQ(list->Remove(slowIntf), slowIndex);
    slowIntf = nullptr;
    EXPECT_EQ(list->GetCount(), 2) << "the entry stays, vacant";
    std::this_thread::sleep_for(30ms);  // the reaper now waits for the slow task
    EXPECT_FALSE(slowGone);

    quickRaw->release = true;
    // The slow task holds the reaper until it is released below, so a Remove
    // that waited behind the reaper could not come back before that.
    std::future<int> removed =
        std::async(std::launch::async, [&list, &quickIntf] { return list->Remove(quickIntf); });
    EXPECT_TRUE(ReturnsWithin(removed)) << "Remove must not wait behind the reaper";
    slowRaw->release = true;
    EXPECT_GE(removed.get(), 0);
    quickIntf = nullptr;

    (void)WaitUntil([&] { return slowGone && quickGone; });
    EXPECT_TRUE(slowGone);
    EXPECT_TRUE(quickGone);
    EXPECT_EQ(list->Add(NewItem()), 1) << "the vacant entry with the highest index is reused";

    EXPECT_EQ(list->Remove(nullptr), -1);
    EXPECT_TRUE(list->WaitForEnd(30000)) << "Remove(nil) stops the reaper";
}

}  // namespace
