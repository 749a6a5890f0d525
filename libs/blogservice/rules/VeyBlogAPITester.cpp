#include "VeyBlogAPITester.h"

#include "OskelleLog.h"
#include "VeyGuardedEvents.h"

#include <cmath>

namespace {

using F = TVeyApiTesterFunction;

struct TSingleStep {
    int32_t Kind;
    void (F::*Routine)();
};

// The test kinds that are one probe and nothing else.
constexpr TSingleStep kSingleSteps[] = {
    {8, &F::GetUserInfo},     {17, &F::SupportedMethods}, {18, &F::SupportedTextFilters},
    {19, &F::Empty},          {20, &F::CheckFriends},     {21, &F::EditFriendGroups},
    {22, &F::EditFriends},    {23, &F::FriendOf},         {24, &F::GetChallenge},
    {26, &F::GetFriends},     {27, &F::GetFriendGroups},  {28, &F::SynchronizeItems},
    {31, &F::ConsoleCommand}, {32, &F::SessionExpire},    {33, &F::SessionGenerate},
};

}  // namespace

TVeyBlogAPITester::TVeyBlogAPITester(TVeyApiTesterFunction::TMapperFactory factory)
    : function_(std::make_unique<TVeyApiTesterFunction>(std::move(factory))) {
    error_.Kind = 11;
}

TVeyBlogAPITester::~TVeyBlogAPITester() {
    if (function_->IsMapperIdle())
        function_->CancelMapper();
    Terminate();
    // Execute uses the members: the thread ends before they go.
    if (!Suspended())
        TThread::WaitFor();
}

int TVeyBlogAPITester::StepCount(int32_t testKind) {
    switch (testKind) {
        case 1:
        case 8:
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
        case 22:
        case 23:
        case 24:
        case 26:
        case 27:
        case 28:
        case 31:
        case 32:
        case 33:
            return 1;
        case 2:
        case 7:
        case 12:
        case 15:
        case 16:
        case 25:
        case 34:
        case 36:
            return 2;
        case 3:
        case 5:
        case 14:
            return 3;
        case 4:
        case 6:
        case 10:
        case 29:
        case 30:
            return 4;
        case 11:
            return 5;
        case -1:
            return 6;
        case -2:
            return 21;
        case -3:
            return 16;
        case -4:
            return 34;
        case -6:
            return 20;
        case -7:
            return 7;
        default:
            return 0;
    }
}

VEY_GUARDED_EVENT(TVeyBlogAPITester, lock_, TVeyErrorEvent, Error, onError_)
VEY_GUARDED_EVENT(TVeyBlogAPITester, lock_, TVeyRMNotifyEvent, ServerUnreachable,
                  onServerUnreachable_)
VEY_GUARDED_EVENT(TVeyBlogAPITester, lock_, TVeyRMNotifyEvent, ConnectionProblem,
                  onConnectionProblem_)
VEY_GUARDED_EVENT(TVeyBlogAPITester, lock_, TVeyRMNotifyEvent, LoginFailed, onLoginFailed_)
VEY_GUARDED_EVENT(TVeyBlogAPITester, lock_, TVeyRMApiTestDoneEvent, Finished, onFinished_)
VEY_GUARDED_EVENT(TVeyBlogAPITester, lock_, TVeyRMApiTestStepsEvent, StepCount, onStepCount_)
VEY_GUARDED_EVENT(TVeyBlogAPITester, lock_, TVeyRMApiTestProgressEvent, Progress, onProgress_)
VEY_GUARDED_EVENT(TVeyBlogAPITester, lock_, TVeyRMApiTestResultEvent, Result, onResult_)
VEY_GUARDED_EVENT(TVeyBlogAPITester, lock_, TVeyRMApiTestDeleteFailedEvent, DeleteFailed,
                  onDeleteFailed_)

void TVeyBlogAPITester::SetOnEnded(std::function<void(bool)> handler) {
    const std::lock_guard guard(lock_);
    onEnded_ = std::move(handler);
}

void TVeyBlogAPITester::SetRSDResult(const TVeyGetRSDResultRec& result) {
    function_->SetHomePage(result.HomePageLink);
    if (result.EngineName.toLower().contains(QLatin1String("wordpress")))
        function_->SetEngineKind(VeyEngineWordPress);
}

int32_t TVeyBlogAPITester::StartTest(const TVeyHostRec& host, int32_t taskId, int32_t testKind,
                                     uint8_t startValue) {
    finished_.TaskId = taskId;
    result_.TaskId = taskId;
    steps_.TaskId = taskId;
    SetTaskID(taskId);
    function_->SetStartValue(startValue);
    testKind_ = testKind;
    function_->SetHost(host);
    draftExists_ = 0;
    error_.ThreadId = static_cast<int32_t>(ThreadID());
    TJebTaskThread::Resume();
    return static_cast<int32_t>(ThreadID());
}

void TVeyBlogAPITester::FireError() {
    FireGuardedError(lock_, error_, onError_);
}

void TVeyBlogAPITester::FireNotify(TVeyRMNotifyEvent TVeyBlogAPITester::*member) {
    TVeyRMNotifyEvent handler;
    {
        const std::lock_guard guard(lock_);
        handler = this->*member;
    }
    if (handler)
        handler();
}

void TVeyBlogAPITester::Announce(int steps) {
    totalSteps_ = steps;
    steps_.StepCount = steps;
    if (const auto handler = GetOnStepCount()) {
        TVeyApiTestStepsRec record = steps_;
        handler(record);
    }
}

void TVeyBlogAPITester::StepDone() {
    ++stepCounter_;
    ++stepsDone_;
    // Halves go to the even neighbour, as the default rounding does.
    progress_.Percent = totalSteps_ > 0
                            ? static_cast<int32_t>(std::nearbyint(stepsDone_ * 100.0 / totalSteps_))
                            : 100;
    if (const auto handler = GetOnProgress()) {
        TVeyApiTestProgressRec record = progress_;
        handler(record);
    }
}

bool TVeyBlogAPITester::ProbeStep(TRoutine routine) {
    if (Cancelled())
        return false;
    struct TDone {
        TVeyBlogAPITester* Tester;
        ~TDone() { Tester->StepDone(); }
    } done{this};
    (function_.get()->*routine)();
    const TVeyApiTestResultRec last = function_->GetLastResult();
    result_.Operation = last.Operation;
    result_.Variant = last.Variant;
    result_.Status = last.Status;
    if (const auto handler = GetOnResult()) {
        TVeyApiTestResultRec record = result_;
        handler(record);
    }
    if (result_.Status.Success)
        stepSucceeded_ = 1;
    return true;
}

void TVeyBlogAPITester::BlogListStep(bool atom) {
    if (!ProbeStep(atom ? &F::AtomGetBlogLists : &F::GetBlogLists))
        return;
    const TVeyExecutionStatusRec status = result_.Status;
    if (status.Success)
        return;
    switch (status.ErrorCode) {
        case 13:
        case 90:
            proceed_ = 0;
            FireNotify(&TVeyBlogAPITester::onServerUnreachable_);
            return;
        case 49:
        case 93:
            proceed_ = 0;
            FireNotify(&TVeyBlogAPITester::onConnectionProblem_);
            return;
        case 109:
            proceed_ = 0;
            FireNotify(&TVeyBlogAPITester::onLoginFailed_);
            return;
        default:
            if (atom)
                return;
            proceed_ = 0;
            {
                const std::lock_guard guard(lock_);
                error_.Task = nullptr;
                error_.Status = status;
            }
            FireError();
    }
}

void TVeyBlogAPITester::NewPostStep(bool atom) {
    if (!stepSucceeded_ || Cancelled())
        return;
    stepSucceeded_ = 0;
    ProbeStep(atom ? &F::AtomNewPost : &F::NewPost);
    if (stepSucceeded_ && !atom)
        draftExists_ = 1;
}

void TVeyBlogAPITester::EditPostStep(bool atom) {
    if (!stepSucceeded_ || Cancelled())
        return;
    stepSucceeded_ = 0;
    ProbeStep(atom ? &F::AtomEditPost : &F::EditPost);
}

void TVeyBlogAPITester::DeleteStep(bool atom) {
    if (!ProbeStep(atom ? &F::AtomDeletePost : &F::DeletePost))
        return;
    if (!function_->GetDeleted())
        if (const auto handler = GetOnDeleteFailed()) {
            TVeyApiTestDeleteFailedRec record{function_->GetURL()};
            handler(record);
        }
    if (!atom)
        draftExists_ = 0;
}

void TVeyBlogAPITester::WordPressStep() {
    if (!stepSucceeded_ || function_->GetEngineKind() != VeyEngineWordPress)
        return;
    ProbeStep(&F::WordPressFeed);
}

void TVeyBlogAPITester::FullSequence(bool withLiveJournal) {
    if (proceed_) {
        BlogListStep(false);
        if (withLiveJournal)
            ProbeStep(&F::GetBlogListCategories);
        NewPostStep(false);
        EditPostStep(false);
        if (!stepSucceeded_)
            return;
        for (const TRoutine routine :
             {&F::GetRecentPosts, &F::GetPost, &F::GetUserInfo, &F::SetUserInfo})
            ProbeStep(routine);
        if (!withLiveJournal)
            ProbeStep(&F::GetBlogListCategories);
        for (const TRoutine routine :
             {&F::OBlogGetCategories, &F::GetPostCategories, &F::SetPostCategories, &F::GetTemplate,
              &F::GetTemplates, &F::SetTemplate, &F::UploadMedia, &F::GetRecentPostTitles,
              &F::SupportedTextFilters, &F::PublishPost, &F::GetTrackbackPings})
            ProbeStep(routine);
        DeleteStep(false);
        if (withLiveJournal)
            for (const TRoutine routine :
                 {&F::Empty, &F::CheckFriends, &F::GetChallenge, &F::GetFriends,
                  &F::EditFriendGroups, &F::EditFriends, &F::FriendOf, &F::GetDayCounts,
                  &F::GetFriendGroups, &F::SynchronizeItems, &F::ConsoleCommand, &F::SessionExpire,
                  &F::SessionGenerate})
                ProbeStep(routine);
    } else {
        stepSucceeded_ = 1;
    }
    WordPressStep();
}

void TVeyBlogAPITester::LiveJournalSequence() {
    ProbeStep(&F::Empty);
    NewPostStep(false);
    EditPostStep(false);
    for (const TRoutine routine :
         {&F::GetRecentPosts, &F::CheckFriends, &F::GetChallenge, &F::GetFriends,
          &F::EditFriendGroups, &F::EditFriends, &F::FriendOf, &F::GetDayCounts,
          &F::GetFriendGroups, &F::SynchronizeItems, &F::ConsoleCommand, &F::SessionExpire,
          &F::SessionGenerate})
        ProbeStep(routine);
}

void TVeyBlogAPITester::AtomPubSequence() {
    if (stepSucceeded_ || !proceed_)
        return;
    BlogListStep(true);
    NewPostStep(true);
    EditPostStep(true);
    if (!stepSucceeded_)
        return;
    for (const TRoutine routine : {&F::AtomGetRecentPosts, &F::AtomGetPost, &F::AtomUploadMedia})
        ProbeStep(routine);
    DeleteStep(true);
}

void TVeyBlogAPITester::RunSequence() {
    for (const TSingleStep& single : kSingleSteps)
        if (single.Kind == testKind_) {
            Announce(1);
            ProbeStep(single.Routine);
            return;
        }
    const int steps = StepCount(testKind_);
    if (steps == 0)
        throw Exception(QStringLiteral("Error CID"));
    Announce(steps);
    switch (testKind_) {
        case 1:
            BlogListStep(false);
            return;
        case 2:
        case 7:
        case 12:
        case 15:
        case 16:
        case 36: {
            BlogListStep(false);
            const TRoutine second = testKind_ == 2    ? &F::GetRecentPosts
                                    : testKind_ == 7  ? &F::GetBlogListCategories
                                    : testKind_ == 12 ? &F::GetTemplate
                                    : testKind_ == 15 ? &F::UploadMedia
                                    : testKind_ == 16 ? &F::GetRecentPostTitles
                                                      : &F::OBlogGetCategories;
            ProbeStep(second);
            return;
        }
        case 14:
            BlogListStep(false);
            ProbeStep(&F::GetTemplate);
            ProbeStep(&F::SetTemplate);
            return;
        case 25:
            ProbeStep(&F::Empty);
            ProbeStep(&F::GetDayCounts);
            return;
        case 34:
            BlogListStep(false);
            NewPostStep(false);
            return;
        case 3:
        case 5:
        case 4:
        case 6:
        case 10:
        case 29:
        case 30:
        case 11: {
            BlogListStep(false);
            if (testKind_ == 11)
                ProbeStep(&F::GetBlogListCategories);
            NewPostStep(false);
            if (testKind_ == 4)
                EditPostStep(false);
            else if (testKind_ == 6)
                ProbeStep(&F::GetPost);
            else if (testKind_ == 10)
                ProbeStep(&F::GetPostCategories);
            else if (testKind_ == 11)
                ProbeStep(&F::SetPostCategories);
            else if (testKind_ == 29)
                ProbeStep(&F::PublishPost);
            else if (testKind_ == 30)
                ProbeStep(&F::GetTrackbackPings);
            if (stepSucceeded_)
                DeleteStep(false);
            return;
        }
        case -1:
            if (proceed_) {
                BlogListStep(false);
                ProbeStep(&F::GetRecentPosts);
                NewPostStep(false);
                ProbeStep(&F::GetPost);
                EditPostStep(false);
                DeleteStep(false);
            }
            WordPressStep();
            return;
        case -2:
            FullSequence(false);
            return;
        case -3:
            LiveJournalSequence();
            return;
        case -4:
            FullSequence(true);
            return;
        case -6:
            FullSequence(false);
            totalSteps_ = stepCounter_ + 8;
            AtomPubSequence();
            return;
        case -7:
            AtomPubSequence();
            return;
        default:
            throw Exception(QStringLiteral("Error CID"));
    }
}

void TVeyBlogAPITester::DeleteDraftOfCancelledTest() {
    if (!draftExists_)
        return;
    function_->RenewMapper();
    function_->DeletePost();
    draftExists_ = 0;
    if (!function_->GetDeleted())
        if (const auto handler = GetOnDeleteFailed()) {
            TVeyApiTestDeleteFailedRec record{function_->GetURL()};
            handler(record);
        }
}

void TVeyBlogAPITester::Execute() {
    SetDebugThreadName(QStringLiteral("TVeyBlogAPITester"));
    finished_.Succeeded = 0;
    totalSteps_ = 0;
    stepsDone_ = 0;
    stepCounter_ = 0;
    try {
        RunSequence();
        finished_.Succeeded = stepSucceeded_;
    } catch (const std::exception& e) {
        qCWarning(lcOskelle, "endpoint test raised: %s", e.what());
        {
            const std::lock_guard guard(lock_);
            RecordFailure(error_, e, IPtr<IInterface>(static_cast<IVeyBlogAPITester*>(this)));
        }
        FireError();
    }
    try {
        // A cancelled test removes its own draft, on this thread, so that it
        // never races the sequence for the probing object.
        if (Cancelled())
            DeleteDraftOfCancelledTest();
    } catch (const std::exception& e) {
        qCWarning(lcOskelle, "draft of a cancelled test not deleted: %s", e.what());
    }
    engineKind_ = function_->GetEngineKind();
    // A cancelled test has reported through its cancel; it did not finish.
    const bool finished = proceed_ && !Cancelled();
    if (finished)
        if (const auto handler = GetOnFinished()) {
            TVeyApiTestDoneRec record = finished_;
            handler(record);
        }
    std::function<void(bool)> ended;
    {
        const std::lock_guard guard(lock_);
        // The record's reference to this tester must not outlive the run.
        error_.Task = nullptr;
        ended = onEnded_;
    }
    if (ended && !Cancelled())
        ended(finished);
}

bool TVeyBlogAPITester::Cancel() {
    bool answer = true;
    try {
        {
            const std::lock_guard guard(lock_);
            error_.Task = nullptr;
        }
        cancelled_ = true;
        if (function_->IsMapperIdle())
            function_->CancelMapper();
        Terminate();
    } catch (const std::exception& e) {
        qCWarning(lcOskelle, "cancel of an endpoint test raised: %s", e.what());
        const std::lock_guard guard(lock_);
        RecordFailure(error_, e, IPtr<IInterface>(static_cast<IVeyBlogAPITester*>(this)));
        answer = false;
    }
    FireError();
    return answer;
}
