#pragma once

#include "VeyBlogApiMapperIntf.h"
#include "VeyRSDVerifier.h"
#include "VeyTaskThreadOf.h"

struct TVeyPingTesterResultRec {
    QString Host;
    QString Path;
    int32_t Port = 0;
    uint8_t SSL = 0;
    TVeyExecutionStatusRec Status;
    uint8_t Succeeded = 0;
    uint8_t Step = 0;
    QString Message;
};

// Which of the four ping forms the server accepted.
struct TVeyPingServiceInfoRec {
    QString Host;
    QString Path;
    int32_t Port = 0;
    uint8_t SSL = 0;
    uint8_t PlainShort = 0;
    uint8_t PlainFull = 0;
    uint8_t ExtendedShort = 0;
    uint8_t ExtendedFull = 0;
};

using TVeyPingStepEvent = std::function<void(TVeyPingTesterResultRec&)>;
using TVeyPingSummaryEvent = std::function<void(TVeyPingServiceInfoRec&)>;

// Four pings to a ping server on a thread of its own.
struct IVeyPingHostTester : IJebTaskIntf {
    static constexpr TGUID IID = TGUID::Literal("{8350197A-D974-4FB1-8C5D-31F916A638A2}");

    virtual void SetOnStepResult(TVeyPingStepEvent handler) = 0;
    virtual void SetOnSummary(TVeyPingSummaryEvent handler) = 0;
    virtual void SetOnError(TVeyErrorEvent handler) = 0;
    [[nodiscard]] virtual TVeyPingStepEvent GetOnStepResult() = 0;
    [[nodiscard]] virtual TVeyPingSummaryEvent GetOnSummary() = 0;
    [[nodiscard]] virtual TVeyErrorEvent GetOnError() = 0;
    virtual bool CancelPing() = 0;
    virtual int32_t StartPing(const TVeyUIWeblogUpdatesPingInfoRec& data, const QString& URL) = 0;

protected:
    ~IVeyPingHostTester() = default;
};

class TVeyPingHostTester : public TVeyTaskThreadOf<IVeyPingHostTester> {
public:
    explicit TVeyPingHostTester(IPtr<IVeyBlogApiMapper> mapper = {});
    ~TVeyPingHostTester() override;

    bool Cancel() override;

    void SetOnStepResult(TVeyPingStepEvent handler) override;
    void SetOnSummary(TVeyPingSummaryEvent handler) override;
    void SetOnError(TVeyErrorEvent handler) override;
    TVeyPingStepEvent GetOnStepResult() override;
    TVeyPingSummaryEvent GetOnSummary() override;
    TVeyErrorEvent GetOnError() override;
    bool CancelPing() override { return Cancel(); }
    int32_t StartPing(const TVeyUIWeblogUpdatesPingInfoRec& data, const QString& URL) override;

protected:
    void Execute() override;

private:
    void Step(uint8_t step, const TVeyUIWeblogUpdatesPingResultRec& answer);
    void FireError();

    IPtr<IVeyBlogApiMapper> mapper_;
    TVeyUIWeblogUpdatesPingInfoRec data_;
    TVeyPingTesterResultRec result_;
    TVeyPingServiceInfoRec summary_;
    std::atomic<bool> cancelled_{false};
    std::mutex lock_;
    TVeyErrorRec error_;
    TVeyPingStepEvent onStep_;
    TVeyPingSummaryEvent onSummary_;
    TVeyErrorEvent onError_;
};
