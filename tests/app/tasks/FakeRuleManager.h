/*
 * Stands in for the rule manager and its support information in tests of the module. A test fills
 * the public fields first, then the module calls the interface, and the overrides answer from
 * those fields or with a neutral zero, false or empty value. Both objects are tied together by the
 * rule manager, which creates the support information with itself and hands out that one object on
 * request. Out parameters that a stub does not name stay as the caller left them. Two things flow
 * back to the test: the stored task-error handler and the count of closing calls.
 */
#pragma once

// A rule manager that answers host lookups from a table and hands out a
// support information with fixed masks, for the module's side of them.

#include "VeyRuleManagerIntf.h"

#include <atomic>
#include <map>

// Nearly every query answers that nothing is supported. The comment support and the support mask
// come from the two maps, both keyed by host id, so a test enables a feature for one host without
// touching the others.
class TFakeSupportInfo final : public TInterfacedObjectOf<IVeyBlogSupportInfo> {
public:
    // A host without an entry gets mask 0, the same answer as a host entered with 0.
    std::map<int32_t, uint8_t> Masks;
    // The first byte of the comment-support answer of the hosts that have one.
    std::map<int32_t, uint8_t> CommentSupport;

    void GetSupportedOperations(int32_t, TVeyStringArray&) override {}
    uint16_t GetFeatureFlags(int32_t) override { return 0; }
    uint16_t GetPostFeatures(int32_t) override { return 0; }
    uint16_t GetNewPostFeatures(int32_t) override { return 0; }
    uint16_t GetRecentPostsFeatures(int32_t) override { return 0; }
    bool SupportsDeletePost(int32_t) override { return false; }
    bool SupportsUploadMedia(int32_t) override { return false; }
    int32_t GetLimitValue(int32_t) override { return 0; }
    bool SupportsPages(int32_t) override { return false; }
    bool SupportsAlerts(int32_t) override { return false; }
    bool SupportsNewCategory(int32_t) override { return false; }
    bool SupportsPostNewCategory(int32_t) override { return false; }
    uint8_t GetCategoryCreation(int32_t) override { return 0; }
    bool SupportsPrepareLogin(int32_t) override { return false; }
    // For a host without an entry this returns false and leaves both bytes unwritten, so a caller
    // may read them only after true. With CommentSupport[5] = 2, host 5 yields true, First 2 and
    // Second 0.
    bool GetCommentSupport(int32_t HostId, uint8_t& First, uint8_t& Second) override {
        const auto it = CommentSupport.find(HostId);
        if (it == CommentSupport.end())
            return false;
        First = it->second;
        Second = 0;
        return true;
    }
    bool SupportsEditComment(int32_t) override { return false; }
    uint8_t GetSupportMask(int32_t HostId) override {
        const auto it = Masks.find(HostId);
        return it == Masks.end() ? 0 : it->second;
    }
};

// The host lookup gives the same preset answer for whatever address is asked. Calls that would
// start work return 0 and start nothing, so no completion event follows from them.
class TFakeRuleManager final : public TInterfacedObjectOf<IVeyRuleManager> {
public:
    // The lookup's answer.
    uint8_t Found = 0;
    // With Found at 0 this makes the untouched object answer that the host is unknown; a test that
    // wants a hit sets Found, Result and Apis together.
    uint8_t Result = VeyApiInfoNoHost;
    TVeyApiInfoArray Apis;
    // Created along with the manager, so a test can fill its maps at any time, even after the
    // module has fetched it.
    IPtr<TFakeSupportInfo> Support = MakeInterfaced<TFakeSupportInfo>();
    // Atomic, so that a call from another thread is counted without a race with the test's read.
    std::atomic<int> Closings{0};
    TVeyRMTaskErrorEvent onTaskError_;

// Defines a getter that returns an empty handler and a setter that drops its argument. The events
// listed below can therefore not be raised through this object; OnTaskError is written out by hand
// because its handler is kept.
#define TARNWICK_FAKE_RM_EVENT(Name, Type) \
    Type GetOn##Name() override {          \
        return {};                         \
    }                                      \
    void SetOn##Name(Type) override {}
    TARNWICK_FAKE_RM_EVENT(ApiTestServerUnreachable, TVeyRMTwoIntegersEvent)
    TARNWICK_FAKE_RM_EVENT(RSDServerUnreachable, TVeyRMTwoIntegersEvent)
    TARNWICK_FAKE_RM_EVENT(ConnectionProblem, TVeyRMTwoIntegersEvent)
    TARNWICK_FAKE_RM_EVENT(ApiTestLoginFailed, TVeyRMTwoIntegersEvent)
    TARNWICK_FAKE_RM_EVENT(TaskStart, TVeyRMTaskStartEvent)
    TARNWICK_FAKE_RM_EVENT(RSDComplete, TVeyRMRSDCompleteEvent)
    TARNWICK_FAKE_RM_EVENT(RSDVerifyBegin, TVeyRMNotifyEvent)
    TARNWICK_FAKE_RM_EVENT(SpareEvent, TVeyRMSpareEvent)
    TARNWICK_FAKE_RM_EVENT(ApiLinkValidation, TVeyRMApiLinkValidationEvent)
    TARNWICK_FAKE_RM_EVENT(ApiTestItemDone, TVeyRMApiTestDoneEvent)
    TARNWICK_FAKE_RM_EVENT(ApiTestStepCount, TVeyRMApiTestStepsEvent)
    TARNWICK_FAKE_RM_EVENT(ApiTestProgress, TVeyRMApiTestProgressEvent)
    TARNWICK_FAKE_RM_EVENT(ApiTestResult, TVeyRMApiTestResultEvent)
    TARNWICK_FAKE_RM_EVENT(ApiTestDeleteFailed, TVeyRMApiTestDeleteFailedEvent)
    TARNWICK_FAKE_RM_EVENT(EndPointVerified, TVeyRMEndPointVerifiedEvent)
    TARNWICK_FAKE_RM_EVENT(ApiTestBegin, TVeyRMNotifyEvent)
    TARNWICK_FAKE_RM_EVENT(VerifyPingComplete, TVeyRMVerifyPingCompleteEvent)
    TARNWICK_FAKE_RM_EVENT(SaveCustomHostComplete, TVeyRMSaveCustomHostCompleteEvent)
#undef TARNWICK_FAKE_RM_EVENT
    TVeyRMTaskErrorEvent GetOnTaskError() override {
        return onTaskError_;
    }
    // Keeps the handler in a public field, so a test can call onTaskError_ itself to play a
    // failing task.
    void SetOnTaskError(TVeyRMTaskErrorEvent handler) override {
        onTaskError_ = std::move(handler);
    }

    QString GetPassword() override {
        return {};
    }
    void SetPassword(const QString&) override {}
    QString GetUserName() override {
        return {};
    }
    void SetUserName(const QString&) override {}
    bool IsStopped() override {
        return false;
    }
    void SetDatabaseSession(const TJovDBAuthenticateToken&) override {}
    bool CancelTest(int32_t, bool) override {
        return false;
    }
    // Ignores the address and copies the three preset fields out.
    void GetHostApiInfo(const QString&, uint8_t& found, uint8_t& result,
                        TVeyApiInfoArray& apis) override {
        found = Found;
        result = Result;
        apis = Apis;
    }
    int32_t VerifyEndPoint(const TVeyVerifyEndPointRec&, int32_t, uint8_t) override {
        return 0;
    }
    int32_t TestApis(const TVeyApiInfoArray&) override {
        return 0;
    }
    void FindCustomHost(const TVeyVerifyEndPointRec&, int32_t&, int32_t&) override {}
    int32_t VerifyRSD(const QString&) override {
        return 0;
    }
    void GetSupportedHosts(TVeySupportedHostArray&) override {}
    void GetBlogSupportInfo(IPtr<IVeyBlogSupportInfo>& info) override {
        // Points at the same object on every call, so entries a test adds later show through a
        // pointer the module already holds.
        info = IPtr<IVeyBlogSupportInfo>(Support.get());
    }
    void GetBlogServiceProviders(uint8_t, TVeyCustomBSPArray&) override {}
    void GetSupportedBlogEngines(TVeySupportedBlogEngineArray&) override {}
    int32_t AddCustomHost(const TVeySupportedBlogEngineRec&, const TVeyRMApiLinkInfoRec&) override {
        return 0;
    }
    int32_t SaveEngineHost(const TVeySupportedBlogEngineRec&,
                           const TVeyRMApiLinkInfoRec&) override {
        return 0;
    }
    void GetBlogTypeGroup(int32_t, TVeyIntegerArray&) override {}
    int32_t VerifyPing(const TVeyVerifyPingRec&) override {
        return 0;
    }
    void ParseEndPointURL(const QString&, int32_t, TVeyRMURLInfoRec&) override {}
    void Terminate() override {}
    // Does nothing but count, which lets a test check how often the module made this call.
    void DoNothing() override {
        ++Closings;
    }
};
