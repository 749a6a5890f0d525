#include "VeyPingHostTester.h"

#include "JebLibUtils.h"
#include "OskelleLog.h"
#include "VeyBlogApiMapper.h"
#include "VeyGuardedEvents.h"

TVeyPingHostTester::TVeyPingHostTester(IPtr<IVeyBlogApiMapper> mapper)
    : mapper_(mapper ? std::move(mapper)
                     : IPtr<IVeyBlogApiMapper>(MakeInterfaced<TVeyBlogApiMapper>())) {}

TVeyPingHostTester::~TVeyPingHostTester() {
    if (!Terminated())
        Terminate();
    if (!Suspended())
        TThread::WaitFor();
}

VEY_GUARDED_EVENT(TVeyPingHostTester, lock_, TVeyPingStepEvent, StepResult, onStep_)
VEY_GUARDED_EVENT(TVeyPingHostTester, lock_, TVeyPingSummaryEvent, Summary, onSummary_)
VEY_GUARDED_EVENT(TVeyPingHostTester, lock_, TVeyErrorEvent, Error, onError_)

int32_t TVeyPingHostTester::StartPing(const TVeyUIWeblogUpdatesPingInfoRec& data,
                                      const QString& URL) {
    data_ = data;
    QString host;
    QString path;
    int port = 0;
    bool ssl = false;
    // Its answer is not looked at: whatever it parsed is taken.
    (void)TJebLibUtils::ParseHostURL(URL, host, path, port, ssl);
    TVeyHostRec record;
    record.HostName = host;
    FillEndPointArray(port, ssl, path, record.EndPoints);
    mapper_->SetHost(record);
    summary_ = {host, path, port, uint8_t(ssl), 0, 0, 0, 0};
    result_.Host = host;
    result_.Path = path;
    result_.Port = port;
    result_.SSL = ssl;
    TJebTaskThread::Resume();
    return static_cast<int32_t>(ThreadID());
}

void TVeyPingHostTester::FireError() {
    FireGuardedError(lock_, error_, onError_);
}

void TVeyPingHostTester::Step(uint8_t step, const TVeyUIWeblogUpdatesPingResultRec& answer) {
    const uint8_t accepted = answer.Accepted ? 1 : 0;
    result_.Step = step;
    switch (step) {
        case 0:
            summary_.PlainShort = accepted;
            break;
        case 1:
            summary_.PlainFull = accepted;
            break;
        case 2:
            summary_.ExtendedShort = accepted;
            break;
        case 3:
            summary_.ExtendedFull = accepted;
            break;
        default:
            if (const auto handler = GetOnSummary()) {
                TVeyPingServiceInfoRec record = summary_;
                handler(record);
            }
    }
    result_.Status = answer.Status;
    result_.Succeeded = accepted;
    result_.Message = answer.Message;
    if (const auto handler = GetOnStepResult()) {
        TVeyPingTesterResultRec record = result_;
        handler(record);
    }
}

void TVeyPingHostTester::Execute() {
    SetDebugThreadName(QStringLiteral("TVeyPingHostTester"));
    try {
        TVeyUIWeblogUpdatesPingInfoRec shortData = data_;
        shortData.ChangesURL.clear();
        shortData.RSSURL.clear();
        struct TForm {
            const TVeyUIWeblogUpdatesPingInfoRec* Data;
            uint8_t Type;
            uint8_t Step;
        };
        const TForm forms[] = {
            {&shortData, 1, 0}, {&shortData, 2, 2}, {&data_, 1, 1}, {&data_, 2, 3}};
        TVeyUIWeblogUpdatesPingResultRec answer;
        for (const TForm& form : forms) {
            // A cancelled run sends no further ping.
            if (cancelled_)
                return;
            answer = TVeyUIWeblogUpdatesPingResultRec{};
            mapper_->WeblogUpdatesPing(*form.Data, answer, form.Type);
            Step(form.Step, answer);
        }
        Step(4, answer);
    } catch (const std::exception& e) {
        qCWarning(lcOskelle, "ping test raised: %s", e.what());
        {
            const std::lock_guard guard(lock_);
            RecordFailure(error_, e, IPtr<IInterface>(static_cast<IVeyPingHostTester*>(this)));
        }
        FireError();
        const std::lock_guard guard(lock_);
        error_.Task = nullptr;
    }
}

bool TVeyPingHostTester::Cancel() {
    bool answer = true;
    try {
        {
            const std::lock_guard guard(lock_);
            error_.Task = nullptr;
        }
        if (!cancelled_.exchange(true))
            mapper_->Cancel();
        Terminate();
    } catch (const std::exception& e) {
        qCWarning(lcOskelle, "cancel of a ping test raised: %s", e.what());
        const std::lock_guard guard(lock_);
        RecordFailure(error_, e, IPtr<IInterface>(static_cast<IVeyPingHostTester*>(this)));
        answer = false;
    }
    FireError();
    return answer;
}
