// The micro-blog manager's service units: overlap control, schedule list,
// system information, the rule getter and the supported-service list.

#include "Exception.h"
#include "JebSyncObjs.h"
#include "KibLibraryLoader.h"
#include "Library.h"
#include "TestPaths.h"
#include "VeyMicroBlogServerList.h"
#include "VeyOverlapControl.h"
#include "VeyRuleIntf.h"
#include "VeySystemInfo.h"

#include <QBuffer>
#include <QFile>
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(ServiceUnits, OverlapControlCountsPartsUntilTheJobIsDone) {
    auto control = MakeInterfaced<TVeyPMOverlapControl>();
    IVeyOverlapControl& overlap = *control;
    EXPECT_TRUE(overlap.Register(7, 3));
    EXPECT_FALSE(overlap.Register(7, 9));
    int32_t last = -1;
    EXPECT_EQ(overlap.Find(8, last), -1);
    EXPECT_EQ(last, 0);
    EXPECT_FALSE(overlap.Complete(7));
    EXPECT_FALSE(overlap.Complete(7));
    EXPECT_TRUE(overlap.Complete(7));  // the first Total holds
    EXPECT_EQ(overlap.Find(7, last), -1);
    EXPECT_FALSE(overlap.Complete(7));

    EXPECT_TRUE(overlap.RegisterWithValue(1, 2, 40));
    const int32_t handle = overlap.Find(1, last);
    EXPECT_GE(handle, 0);
    EXPECT_EQ(last, 40);
    EXPECT_FALSE(overlap.CompleteAt(handle, 5));
    EXPECT_EQ(overlap.Find(1, last), handle);
    EXPECT_EQ(last, 5);
    EXPECT_FALSE(overlap.CompleteAt(-1, 0));
    int32_t sum = 0;
    EXPECT_TRUE(overlap.AddAndComplete(1, 3, sum));
    EXPECT_EQ(sum, 8);
    EXPECT_FALSE(overlap.AddAndComplete(1, 3, sum));
    EXPECT_EQ(sum, 0);
    EXPECT_FALSE(overlap.CompleteAt(handle, 0));
}

TEST(ServiceUnits, AStepCountsOnItsOwnJobAfterAnEarlierJobWent) {
    auto control = MakeInterfaced<TVeyPMOverlapControl>();
    IVeyOverlapControl& overlap = *control;
    ASSERT_TRUE(overlap.Register(10, 1));
    ASSERT_TRUE(overlap.Register(20, 2));
    ASSERT_TRUE(overlap.Register(30, 2));
    int32_t last = 0;
    const int32_t second = overlap.Find(20, last);
    EXPECT_TRUE(overlap.Complete(10));
    EXPECT_FALSE(overlap.CompleteAt(second, 7));
    EXPECT_EQ(overlap.Find(20, last), second);
    EXPECT_EQ(last, 7);
    EXPECT_GE(overlap.Find(30, last), 0);
    EXPECT_EQ(last, 0);  // job 30 was not counted
    EXPECT_TRUE(overlap.CompleteAt(second, 8));
    EXPECT_FALSE(overlap.Complete(30));
    EXPECT_TRUE(overlap.Complete(30));
}

TEST(ServiceUnits, ScheduleItemsAreKeyedByAccountAndKinds) {
    TVeyScheduleOper schedule;
    TVeyScheduleItemInfoRec item;
    item.Account.AccountId = 5;
    item.StatusGroupKind = 2;
    item.Interval = 10;
    schedule.SetItem(item);
    item.Interval = 20;
    item.Counter = 3;
    schedule.SetItem(item);
    ASSERT_EQ(schedule.GetCount(), 1);
    TVeyScheduleItemInfoRec read;
    ASSERT_TRUE(schedule.GetItem(0, read));
    EXPECT_EQ(read.Interval, 20);
    EXPECT_EQ(read.Counter, 3);

    item.StatusGroupKind = 3;
    schedule.SetItem(item);
    TVeyScheduleItemInfoRec other;
    other.Account.AccountId = 6;
    other.UserGroupKind = 2;
    schedule.SetItem(other);
    EXPECT_EQ(schedule.GetCount(), 3);

    TVeyScheduleItemInfoRec byAccount;
    byAccount.Account.AccountId = 5;
    schedule.RemoveItems(byAccount);
    ASSERT_EQ(schedule.GetCount(), 1);
    ASSERT_TRUE(schedule.GetItem(0, read));
    EXPECT_EQ(read.Account.AccountId, 6);
    read.Interval = -1;
    EXPECT_FALSE(schedule.GetItem(1, read));
    EXPECT_EQ(read.Interval, -1);
}

TEST(ServiceUnits, BothListsHoldUpUnderFourThreads) {
    auto control = MakeInterfaced<TVeyPMOverlapControl>();
    auto second = MakeInterfaced<TVeyPMOverlapControl>();
    TVeyScheduleOper schedule;
    constexpr int Jobs = 200;
    for (int key = 0; key < Jobs; ++key) {
        ASSERT_TRUE(control->Register(key, 4));
        ASSERT_TRUE(second->Register(key, 4));
    }
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int key = 0; key < Jobs; ++key) {
                int32_t sum = 0;
                if (control->AddAndComplete(key, 1, sum))
                    ++finished;
                (void)second->Complete(key);
                TVeyScheduleItemInfoRec item;
                item.Account.AccountId = key % 10;
                item.UserGroupKind = static_cast<uint8_t>(t);
                schedule.SetItem(item);
                if (key % 7 == 0)
                    schedule.RemoveItems(item);
                TVeyScheduleItemInfoRec read;
                (void)schedule.GetItem(0, read);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(finished, Jobs);
    int32_t value = 0;
    for (int key = 0; key < Jobs; ++key) {
        EXPECT_EQ(control->Find(key, value), -1);
        EXPECT_EQ(second->Find(key, value), -1);
    }
    EXPECT_LE(schedule.GetCount(), 40);
}

class ServiceUnitsLoaded : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const QString beside = ProgramFolder() + QStringLiteral("Holvane.so");
        if (!QFile::exists(beside))
            QFile::copy(TestOutputDir() + QStringLiteral("/Holvane.so"), beside);
        ASSERT_NE(LoadLibraryW(QStringLiteral("Holvane.so")), 0u)
            << LastLibraryError().toStdString();
    }
};

TEST_F(ServiceUnitsLoaded, SystemInformationAnswersNeutrallyOnceClosing) {
    TVeySystemInfo info;
    const int32_t first = info.NewTaskID();
    const int32_t next = info.NewTaskID();
    EXPECT_NE(first, 0);
    EXPECT_GT(next, first);
    QString guid;
    info.NewGuidText(guid);
    EXPECT_EQ(guid.size(), 32);
    EXPECT_FALSE(guid.contains(u'-'));
    EXPECT_NE(info.GetServiceState(), 4);

    info.BeginClosing();
    EXPECT_EQ(info.NewTaskID(), 0);
    EXPECT_EQ(info.GetServiceState(), 4);
    info.NewGuidText(guid);
    EXPECT_TRUE(guid.isEmpty());
}

TEST(ServiceUnits, TheRuleGetterNeedsOskelleLoaded) {
    IPtr<IVeyBlogRule> rule;
    if (!GetModuleHandleW(QStringLiteral("Oskelle.dll"))) {
        try {
            GetBlogRule(rule);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(ExceptionMessage(e), "Oskelle.dll cannot be loaded.");
        }
    }
    // Beside the program, where the application has it.
    const QString beside = ProgramFolder() + QStringLiteral("Oskelle.so");
    if (!QFile::exists(beside))
        QFile::copy(TestOutputDir() + QStringLiteral("/Oskelle.so"), beside);
    ASSERT_NE(LoadServiceLibrary(QStringLiteral("Oskelle.dll")), 0u);
    GetBlogRule(rule);
    ASSERT_TRUE(rule);
    IPtr<IVeyBlogRule> again;
    GetBlogRule(again);
    EXPECT_NE(rule.get(), again.get());
}

TEST(ServiceUnits, ServerInfoEntriesCopyTheirIcon) {
    TVeyMicroBlogProviderInfoArray services;
    QByteArray iconBytes("\x89PNG-bytes", 10);
    QBuffer icon(&iconBytes);
    icon.open(QIODevice::ReadOnly);
    icon.seek(4);
    TVeyMicroBlogServerAdditionalInfoRec extra;
    extra.ContentMaxLength = 140;
    AddMicroBlogServerInfo(services, 8, "Sina", "http://w", "http://r", "pattern", extra, &icon);
    AddMicroBlogServerInfo(services, 10, "QQ", {}, {}, {}, {}, nullptr);
    ASSERT_EQ(services.size(), 2);
    EXPECT_EQ(services[0].ProviderId, 8);
    EXPECT_EQ(services[0].ProviderName, "Sina");
    EXPECT_EQ(services[0].ProviderURLPattern, "pattern");
    EXPECT_EQ(services[0].ProviderIcon, iconBytes);
    EXPECT_EQ(services[0].AdditionalInfo.ContentMaxLength, 140);
    EXPECT_EQ(icon.pos(), 4);
    iconBytes[0] = 'x';
    EXPECT_EQ(services[0].ProviderIcon.at(0), '\x89');
    EXPECT_TRUE(services[1].ProviderIcon.isEmpty());
}

TEST(ServiceUnits, WakingTheWorkQueueIsHarmless) {
    TCriticalSection lock;
    TVeyMutiInQueue queue(QStringLiteral("wake-event"), QStringLiteral("wake-slots"), 1, lock);
    queue.Wake();
    queue.SetEvent();
    queue.Wake();
    EXPECT_TRUE(queue.IsEmpty());
}

}  // namespace
