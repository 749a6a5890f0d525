#pragma once

#include "VeyApiTesterFunction.h"
#include "VeyRSDVerifier.h"
#include "VeyTaskThreadOf.h"

// One endpoint test on a thread of its own: a fixed sequence of probe
// steps, a result and a progress report after each. Events fire on the
// tester's thread, those of the cancel hook on the caller's.
struct IVeyBlogAPITester : IJebTaskIntf {
    static constexpr TGUID IID = TGUID::Literal("{1A94BF0B-787D-4CFC-ABE8-FC28FF2F3D45}");

    [[nodiscard]] virtual TVeyErrorEvent GetOnError() = 0;
    [[nodiscard]] virtual TVeyRMNotifyEvent GetOnServerUnreachable() = 0;
    [[nodiscard]] virtual TVeyRMNotifyEvent GetOnConnectionProblem() = 0;
    [[nodiscard]] virtual TVeyRMNotifyEvent GetOnLoginFailed() = 0;
    [[nodiscard]] virtual TVeyRMApiTestDoneEvent GetOnFinished() = 0;
    [[nodiscard]] virtual TVeyRMApiTestStepsEvent GetOnStepCount() = 0;
    [[nodiscard]] virtual TVeyRMApiTestProgressEvent GetOnProgress() = 0;
    [[nodiscard]] virtual TVeyRMApiTestResultEvent GetOnResult() = 0;
    [[nodiscard]] virtual TVeyRMApiTestDeleteFailedEvent GetOnDeleteFailed() = 0;
    virtual void SetOnError(TVeyErrorEvent handler) = 0;
    virtual void SetOnServerUnreachable(TVeyRMNotifyEvent handler) = 0;
    virtual void SetOnConnectionProblem(TVeyRMNotifyEvent handler) = 0;
    virtual void SetOnLoginFailed(TVeyRMNotifyEvent handler) = 0;
    virtual void SetOnFinished(TVeyRMApiTestDoneEvent handler) = 0;
    virtual void SetOnStepCount(TVeyRMApiTestStepsEvent handler) = 0;
    virtual void SetOnProgress(TVeyRMApiTestProgressEvent handler) = 0;
    virtual void SetOnResult(TVeyRMApiTestResultEvent handler) = 0;
    virtual void SetOnDeleteFailed(TVeyRMApiTestDeleteFailedEvent handler) = 0;
    virtual void SetRSDResult(const TVeyGetRSDResultRec& result) = 0;
    virtual bool CancelTest() = 0;
    virtual int32_t StartTest(const TVeyHostRec& host, int32_t taskId, int32_t testKind,
                              uint8_t startValue) = 0;
    // The engine kind that the probes settled on (2: the OBlog service).
    [[nodiscard]] virtual uint8_t GetEngineKind() = 0;
    // Fired last on the tester's thread, with whether the finished event
    // came, so that a list walk goes on after a test that ended early.
    virtual void SetOnEnded(std::function<void(bool finished)> handler) = 0;

protected:
    ~IVeyBlogAPITester() = default;
};

class TVeyBlogAPITester : public TVeyTaskThreadOf<IVeyBlogAPITester> {
public:
    explicit TVeyBlogAPITester(TVeyApiTesterFunction::TMapperFactory factory = {});
    ~TVeyBlogAPITester() override;

    bool Cancel() override;

    TVeyErrorEvent GetOnError() override;
    TVeyRMNotifyEvent GetOnServerUnreachable() override;
    TVeyRMNotifyEvent GetOnConnectionProblem() override;
    TVeyRMNotifyEvent GetOnLoginFailed() override;
    TVeyRMApiTestDoneEvent GetOnFinished() override;
    TVeyRMApiTestStepsEvent GetOnStepCount() override;
    TVeyRMApiTestProgressEvent GetOnProgress() override;
    TVeyRMApiTestResultEvent GetOnResult() override;
    TVeyRMApiTestDeleteFailedEvent GetOnDeleteFailed() override;
    void SetOnError(TVeyErrorEvent handler) override;
    void SetOnServerUnreachable(TVeyRMNotifyEvent handler) override;
    void SetOnConnectionProblem(TVeyRMNotifyEvent handler) override;
    void SetOnLoginFailed(TVeyRMNotifyEvent handler) override;
    void SetOnFinished(TVeyRMApiTestDoneEvent handler) override;
    void SetOnStepCount(TVeyRMApiTestStepsEvent handler) override;
    void SetOnProgress(TVeyRMApiTestProgressEvent handler) override;
    void SetOnResult(TVeyRMApiTestResultEvent handler) override;
    void SetOnDeleteFailed(TVeyRMApiTestDeleteFailedEvent handler) override;
    void SetRSDResult(const TVeyGetRSDResultRec& result) override;
    bool CancelTest() override { return Cancel(); }
    int32_t StartTest(const TVeyHostRec& host, int32_t taskId, int32_t testKind,
                      uint8_t startValue) override;
    uint8_t GetEngineKind() override { return engineKind_; }
    void SetOnEnded(std::function<void(bool finished)> handler) override;

    // The number of steps a test kind announces; 0 for a kind that has no
    // sequence.
    [[nodiscard]] static int StepCount(int32_t testKind);

protected:
    void Execute() override;

private:
    using TRoutine = void (TVeyApiTesterFunction::*)();

    void RunSequence();
    void Announce(int steps);
    void StepDone();
    // A probe step; false when the test was cancelled before it.
    bool ProbeStep(TRoutine routine);
    void BlogListStep(bool atom);
    void NewPostStep(bool atom);
    void EditPostStep(bool atom);
    void DeleteStep(bool atom);
    void WordPressStep();
    void FullSequence(bool withLiveJournal);
    void LiveJournalSequence();
    void AtomPubSequence();
    void DeleteDraftOfCancelledTest();
    void FireError();
    void FireNotify(TVeyRMNotifyEvent TVeyBlogAPITester::*member);
    [[nodiscard]] bool Cancelled() const { return cancelled_; }

    std::unique_ptr<TVeyApiTesterFunction> function_;
    int32_t testKind_ = 0;
    int totalSteps_ = 0;
    int stepsDone_ = 0;
    int stepCounter_ = 0;
    uint8_t stepSucceeded_ = 0;
    uint8_t proceed_ = 1;
    uint8_t draftExists_ = 0;
    std::atomic<bool> cancelled_{false};
    std::mutex lock_;  // the events and the error record
    TVeyErrorRec error_;
    TVeyApiTestDoneRec finished_;
    TVeyApiTestStepsRec steps_;
    TVeyApiTestProgressRec progress_;
    TVeyApiTestResultRec result_;
    TVeyErrorEvent onError_;
    TVeyRMNotifyEvent onServerUnreachable_;
    TVeyRMNotifyEvent onConnectionProblem_;
    TVeyRMNotifyEvent onLoginFailed_;
    TVeyRMApiTestDoneEvent onFinished_;
    TVeyRMApiTestStepsEvent onStepCount_;
    TVeyRMApiTestProgressEvent onProgress_;
    TVeyRMApiTestResultEvent onResult_;
    TVeyRMApiTestDeleteFailedEvent onDeleteFailed_;
    std::function<void(bool)> onEnded_;
    std::atomic<uint8_t> engineKind_{0};
};
