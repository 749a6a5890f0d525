#include "FakeBlogManager.h"
#include "FakeRuleManager.h"
#include "KibLibraryLoader.h"
#include "KibRoTaskManager.h"
#include "KibRoTaskManager_p.h"
#include "TestProgramState.h"
#include "TestWait.h"
#include "program_state/TestWidgetApp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// The module over a blog manager and a rule manager that keep what they are
// handed; the other libraries are left out.
class LibraryWiringTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureWidgetTestApp();
        ResetProgramState();
        (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
        blog_ = MakeInterfaced<TFakeBlogManager>();
        rules_ = MakeInterfaced<TFakeRuleManager>();
        module_ = std::make_unique<TdmRoTaskManager>(Binders());
    }
    void TearDown() override {
        module_.reset();
        blog_ = nullptr;
        rules_ = nullptr;
        ResetProgramState();
        FreeServiceLibraries();
    }

    TKibRoTaskBinders Binders() {
        TKibRoTaskBinders binders;
        binders.PhotoEditorTask = [](IPtr<IEskrow>&) {};
        binders.SystemManager = [](IPtr<IJebSystemManager>&) {};
        binders.SystemService = [](IPtr<IHolvane>&) {};
        binders.BlogManager = [this](IPtr<IVeyBlogManager>& r) {
            r = IPtr<IVeyBlogManager>(blog_.get());
        };
        binders.RuleManager = [this](IPtr<IVeyRuleManager>& r) {
            r = IPtr<IVeyRuleManager>(rules_.get());
        };
        binders.FTPWork = [](IPtr<IJebFTPWork>&) {};
        binders.MicroBlogManager = [](IPtr<IVeyMicroBlogManager>&) {};
        binders.PhotoManager = [](IPtr<IInterface>&) {};
        binders.DownloadFile = [](IPtr<IJebDownloadFile>&) {};
        return binders;
    }

    IPtr<TFakeBlogManager> blog_;
    IPtr<TFakeRuleManager> rules_;
    std::unique_ptr<TdmRoTaskManager> module_;
};

// ------------------------------------------------------------ rule manager

struct TLookupCase {
    const char* Name;
    uint8_t Found;
    uint8_t Answer;
    TVeyApiInfoArray Apis;
    uint8_t Result;
    int32_t HostId;
    int32_t ApiFlag;
};

TEST_F(LibraryWiringTest, HostLookupAnswersReachCheckSupportedHost) {
    TVeyApiInfoRec first;
    first.HostKind = 2001;
    first.LinkValue = 4;
    first.HostText = QStringLiteral("hosted");
    const TLookupCase cases[] = {
        {"a post address", 0, VeyApiInfoPostAddress, {}, 2, 0, 0},
        {"a micro-blog address", 0, VeyApiInfoMicroBlogAddress, {}, 3, 0, 0},
        {"no host", 0, VeyApiInfoNoHost, {}, 1, 0, 0},
        // A found flag without the found answer is not taken as found.
        {"found flag alone", 1, VeyApiInfoNoHost, {first}, 1, 0, 0},
        {"found without an API", 1, VeyApiInfoFound, {}, 1, 0, 0},
        {"found", 1, VeyApiInfoFound, {first, TVeyApiInfoRec{}}, 0, 2001, 4},
    };
    for (const TLookupCase& c : cases) {
        rules_->Found = c.Found;
        rules_->Result = c.Answer;
        rules_->Apis = c.Apis;
        TKibRoTaskCheckSupportedHostResultRec r;
        module_->CheckSupportedHost(QStringLiteral("http://127.0.0.1/blog"), r);
        EXPECT_EQ(r.Result, c.Result) << c.Name;
        EXPECT_EQ(r.HostId, c.HostId) << c.Name;
        EXPECT_EQ(r.ApiFlag, c.ApiFlag) << c.Name;
        EXPECT_EQ(r.Notice, c.Result == 0 ? QStringLiteral("hosted") : QString()) << c.Name;
    }
}

TEST_F(LibraryWiringTest, HostCapabilitiesComeFromTheSupportMask) {
    rules_->Support->Masks = {{2001, 0x4A}, {2002, 0x04}};
    EXPECT_EQ(module_->GetHostCapabilities(2001), 11);
    EXPECT_EQ(module_->GetHostCapabilities(2002), 4);
    EXPECT_EQ(module_->GetHostCapabilities(9), 0);
}

TEST_F(LibraryWiringTest, RuleTaskErrorsReachTheWindowsFromTheLibraryThread) {
    std::atomic<int> raised{0};
    QString message;
    module_->OnRuleTaskError = [&](IKibRoTaskError* error) {
        ++raised;
        message = error ? error->GetText() : QString();
    };
    ASSERT_TRUE(rules_->onTaskError_);
    std::thread thread([&] {
        for (int32_t kind : {12, 11}) {
            TVeyTaskErrorRec e;
            e.Kind = kind;
            e.Status = {false, 5, {}, QStringLiteral("server said no")};
            rules_->onTaskError_(e);
        }
    });
    thread.join();
    EXPECT_EQ(raised.load(), 1);
    EXPECT_TRUE(message.contains(QStringLiteral("server said no"))) << message.toStdString();
}

TEST_F(LibraryWiringTest, FreeingTheModuleLetsGoOfTheRuleManager) {
    module_.reset();
    EXPECT_FALSE(rules_->onTaskError_);
    EXPECT_EQ(rules_->Closings.load(), 1);
}

TEST_F(LibraryWiringTest, WithoutARuleManagerNoHostIsSupported) {
    module_.reset();
    rules_ = nullptr;
    TKibRoTaskBinders binders = Binders();
    binders.RuleManager = [](IPtr<IVeyRuleManager>&) {};
    module_ = std::make_unique<TdmRoTaskManager>(binders);
    TKibRoTaskCheckSupportedHostResultRec r;
    module_->CheckSupportedHost(QStringLiteral("http://127.0.0.1/blog"), r);
    EXPECT_EQ(r.Result, 1);
    EXPECT_EQ(module_->GetHostCapabilities(2001), 0);
}

}  // namespace
