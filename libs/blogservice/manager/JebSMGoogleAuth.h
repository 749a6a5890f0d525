#pragma once

#include "JebAtomTokenIntf.h"
#include "JebSyncObjs.h"
#include "Thread.h"
#include "VeyBlogManagerIntf.h"

#include <QList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

using TJebAtomTokenFactory = std::function<IPtr<IJebAtomToken>()>;

// Results of a token request.
namespace JebGoogleToken {
constexpr uint8_t Nothing = 0;
constexpr uint8_t Cancelled = 4;
constexpr uint8_t Delivered = 3;
constexpr uint8_t BadAuthentication = 109;
constexpr uint8_t OtherFailure = 136;
constexpr uint8_t FailureWithAddress = 138;
constexpr uint8_t NotVerified = 139;
}  // namespace JebGoogleToken

// What one GetToken call met: the caller reads its own outcome, never that
// of a request on another thread.
struct TJebGoogleTokenOutcome {
    uint8_t Result = JebGoogleToken::Nothing;
    uint8_t Cancelled = 0;
    bool CaptchaMet = false;
    QString CaptchaText1;
    QString CaptchaText2;
    TVeyExecutionStatusRec Error;
};

class TVeySMCaptchaRequire;

// Login tokens of the hosted services: a cache per service, account and
// password digest, the service's refusals turned into codes and events, and
// the captcha dialogue with the host.
class TJebSMGoogleAuth {
public:
    using TNotifyEvent = std::function<void()>;
    using TStatusEvent = std::function<void(TVeyExecutionStatusRec& status)>;

    // Without a factory tokens come from the internet-service library.
    explicit TJebSMGoogleAuth(TJebAtomTokenFactory factory = {});
    ~TJebSMGoogleAuth();
    TJebSMGoogleAuth(const TJebSMGoogleAuth&) = delete;
    TJebSMGoogleAuth& operator=(const TJebSMGoogleAuth&) = delete;

    [[nodiscard]] int32_t GetFailureCount() const { return failures_; }
    void SetFailureCount(int32_t value) { failures_ = value; }
    [[nodiscard]] int32_t GetAccountId() const { return accountId_; }
    void SetAccountId(int32_t value) { accountId_ = value; }
    void SetOnBloggerTokenCaptcha(TVeyOnBloggerTokenCaptchaEvent handler);
    void SetOnPicasaTokenCaptcha(TVeyOnPicasaTokenCaptchaEvent handler);
    void SetOnNotVerified(TNotifyEvent handler);
    void SetOnTokenError(TStatusEvent handler);
    void SetOnBadAuthentication(TNotifyEvent handler);
    void SetOnVerifyCode(TVeyOnVerifyCodeEvent handler);

    uint8_t GetToken(uint8_t serviceKind, const TVeyTaskActionRec& header, const QString& account,
                     const QString& password, QString& token, TJebGoogleTokenOutcome& outcome);
    // True when a waiting prompt had the answer's id.
    bool AnswerVerifyCode(const TKibVerifyCodeReturnInfoRec& answer);
    void StartCaptchaRequest(const TVeyCaptchaRequireRec& request);
    // Ends the running requests and every waiting prompt (answer 0); token
    // requests give nothing until Reset.
    void Stop();
    // Drops the stored logins and ends a stop.
    void Reset();

    [[nodiscard]] int CachedTokens();

    // The first prompt's id; later prompts count down from it.
    static constexpr int32_t PromptId = -10002;

private:
    struct TPrompt;
    struct TCacheEntry {
        uint8_t Kind = 0;
        QString Account;
        QByteArray Digest;
        QString Token;
    };

    uint8_t Request(uint8_t kind, const QString& account, const QString& password,
                    const QString& captchaAnswer, const QString& captchaToken, QString& token,
                    TJebGoogleTokenOutcome& outcome, int depth);
    // Asks the host; false when the prompt ended without a typed code.
    void Prompt(TVeyCaptchaRequireRec& request, bool fromCaptchaThread);
    void CaptchaDone(TVeyCaptchaRequireRec& request);
    void Store(uint8_t kind, const QString& account, const QString& password, const QString& token);
    [[nodiscard]] IPtr<IJebAtomToken> NewToken();
    static QByteArray Digest(uint8_t kind, const QString& account, const QString& password);

    TJebAtomTokenFactory factory_;
    std::mutex lock_;  // cache, events, prompts, running requests
    QList<TCacheEntry> cache_;
    QList<std::shared_ptr<TPrompt>> prompts_;
    QList<IPtr<IJebAtomToken>> running_;
    int32_t nextPrompt_ = PromptId;
    std::atomic<int32_t> failures_{0};
    std::atomic<int32_t> accountId_{0};
    std::atomic<bool> stopping_{false};
    std::unique_ptr<TVeySMCaptchaRequire> captcha_;

    TVeyOnBloggerTokenCaptchaEvent onBloggerCaptcha_;
    TVeyOnPicasaTokenCaptchaEvent onPicasaCaptcha_;
    TNotifyEvent onNotVerified_;
    TStatusEvent onTokenError_;
    TNotifyEvent onBadAuthentication_;
    TVeyOnVerifyCodeEvent onVerifyCode_;
};

// Retries a token request in the background for a captcha request of the host.
class TVeySMCaptchaRequire final : public TThread {
public:
    using TDoneEvent = std::function<void(TVeyCaptchaRequireRec& request)>;

    TVeySMCaptchaRequire(TJebAtomTokenFactory factory, TVeyCaptchaRequireRec request,
                         TDoneEvent done);
    ~TVeySMCaptchaRequire() override;

    void Cancel();
    [[nodiscard]] int Attempts() const { return attempts_; }
    [[nodiscard]] bool Completed() const { return completed_; }

protected:
    void Execute() override;

private:
    TJebAtomTokenFactory factory_;
    TVeyCaptchaRequireRec request_;
    TDoneEvent done_;
    std::mutex lock_;
    IPtr<IJebAtomToken> current_;
    std::atomic<int> attempts_{0};
    std::atomic<bool> completed_{false};
};
