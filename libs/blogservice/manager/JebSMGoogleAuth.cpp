#include "JebSMGoogleAuth.h"

#include "Exception.h"
#include "JebInterfacedThread.h"
#include "JebLibUtils.h"
#include "KibLibraryLoader.h"
#include "OskelleLog.h"

#include <QCryptographicHash>

// The host's captcha record: Value1 answered, Value2 the service kind (0
// blog service, 1 albums), Value3 cancelled; Text1 the response, Text2 the
// account, Text3 the password, Text4 the typed code, Text5 and Text6 the
// captcha texts, Text7 the token.

namespace {

constexpr uint8_t kAnswerAbort = 0;
constexpr uint8_t kAnswerCode = 1;
constexpr uint8_t kAnswerNewImage = 2;
constexpr uint8_t kAnswerFailed = 3;
constexpr uint8_t kAnswerWait = 4;
constexpr int kCaptchaAttempts = 3;
// A typed code that is refused again and again ends after this many rounds.
constexpr int kCaptchaRounds = 8;

}  // namespace

struct TJebSMGoogleAuth::TPrompt {
    int32_t Id = 0;
    TJebEvent Event;
    bool Answered = false;
    TKibVerifyCodeReturnInfoRec Answer;
    explicit TPrompt(int32_t id, const QString& name) : Id(id), Event(name, true) {
        Event.ResetEvent();
    }
};

TJebSMGoogleAuth::TJebSMGoogleAuth(TJebAtomTokenFactory factory) : factory_(std::move(factory)) {}

TJebSMGoogleAuth::~TJebSMGoogleAuth() {
    Stop();
    std::unique_ptr<TVeySMCaptchaRequire> captcha;
    {
        std::lock_guard guard(lock_);
        captcha = std::move(captcha_);
        cache_.clear();
    }
    captcha.reset();
}

#define JEB_AUTH_SETTER(Name, Type, Member)     \
    void TJebSMGoogleAuth::Name(Type handler) { \
        std::lock_guard guard(lock_);           \
        Member = std::move(handler);            \
    }
JEB_AUTH_SETTER(SetOnBloggerTokenCaptcha, TVeyOnBloggerTokenCaptchaEvent, onBloggerCaptcha_)
JEB_AUTH_SETTER(SetOnPicasaTokenCaptcha, TVeyOnPicasaTokenCaptchaEvent, onPicasaCaptcha_)
JEB_AUTH_SETTER(SetOnNotVerified, TNotifyEvent, onNotVerified_)
JEB_AUTH_SETTER(SetOnTokenError, TStatusEvent, onTokenError_)
JEB_AUTH_SETTER(SetOnBadAuthentication, TNotifyEvent, onBadAuthentication_)
JEB_AUTH_SETTER(SetOnVerifyCode, TVeyOnVerifyCodeEvent, onVerifyCode_)
#undef JEB_AUTH_SETTER

IPtr<IJebAtomToken> TJebSMGoogleAuth::NewToken() {
    IPtr<IJebAtomToken> token;
    if (factory_)
        token = factory_();
    else
        BindLibraryInterface(token, QStringLiteral("Brackel.dll"), QStringLiteral("GetAtomToken"),
                             IJebAtomToken::IID);
    if (!token)
        throw Exception(QStringLiteral("GetAtomToken gave no token object"));
    return token;
}

QByteArray TJebSMGoogleAuth::Digest(uint8_t kind, const QString& account, const QString& password) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray(1, static_cast<char>(kind)));
    hash.addData(account.toUtf8());
    hash.addData(QByteArray(1, '\0'));
    hash.addData(password.toUtf8());
    return hash.result();
}

int TJebSMGoogleAuth::CachedTokens() {
    std::lock_guard guard(lock_);
    return static_cast<int>(cache_.size());
}

void TJebSMGoogleAuth::Store(uint8_t kind, const QString& account, const QString& password,
                             const QString& token) {
    const QByteArray digest = Digest(kind, account, password);
    std::lock_guard guard(lock_);
    for (TCacheEntry& entry : cache_)
        if (entry.Kind == kind && entry.Account == account && entry.Digest == digest) {
            entry.Token = token;
            return;
        }
    cache_.append({kind, account, digest, token});
}

uint8_t TJebSMGoogleAuth::GetToken(uint8_t serviceKind, const TVeyTaskActionRec&,
                                   const QString& account, const QString& password, QString& token,
                                   TJebGoogleTokenOutcome& outcome) {
    outcome = {};
    const QByteArray digest = Digest(serviceKind, account, password);
    {
        std::lock_guard guard(lock_);
        for (const TCacheEntry& entry : cache_)
            if (entry.Kind == serviceKind && entry.Account == account && entry.Digest == digest) {
                token = entry.Token;
                outcome.Result = JebGoogleToken::Delivered;
                return outcome.Result;
            }
    }
    outcome.Result = Request(serviceKind, account, password, {}, {}, token, outcome, 0);
    if (outcome.Result == JebGoogleToken::Delivered)
        Store(serviceKind, account, password, token);
    return outcome.Result;
}

uint8_t TJebSMGoogleAuth::Request(uint8_t kind, const QString& account, const QString& password,
                                  const QString& captchaAnswer, const QString& captchaToken,
                                  QString& token, TJebGoogleTokenOutcome& outcome, int depth) {
    if (stopping_)
        return JebGoogleToken::Nothing;
    IPtr<IJebAtomToken> caller = NewToken();
    {
        std::lock_guard guard(lock_);
        running_.append(caller);
    }
    TVeyGetAtomTokenReturnRec answer;
    caller->GetToken({account, password, captchaAnswer, captchaToken, kind}, answer);
    {
        std::lock_guard guard(lock_);
        running_.removeOne(caller);
    }
    if (answer.TokenReceived) {
        token = answer.Token;
        return JebGoogleToken::Delivered;
    }
    if (stopping_)
        return JebGoogleToken::Nothing;
    if (!answer.CaptchaToken.isEmpty() && !answer.CaptchaText2.isEmpty()) {
        outcome.CaptchaMet = true;
        outcome.CaptchaText1 = answer.CaptchaText1;
        outcome.CaptchaText2 = answer.CaptchaText2;
        TVeyCaptchaRequireRec request;
        request.Value2 = kind;
        request.Text2 = account;
        request.Text3 = password;
        request.Text5 = answer.CaptchaText1;
        request.Text6 = answer.CaptchaText2;
        Prompt(request, false);
        if (request.Value3) {
            outcome.Cancelled = 1;
            outcome.Error = {
                false, VeyErrorCodeAborted, QString::fromLatin1(VeyAbortErrorClass), {}};
            return JebGoogleToken::Cancelled;
        }
        if (request.Text4.isEmpty() || depth >= kCaptchaRounds)
            return JebGoogleToken::Nothing;
        return Request(kind, account, password, request.Text4, answer.CaptchaToken, token, outcome,
                       depth + 1);
    }
    ++failures_;
    TNotifyEvent notify;
    TStatusEvent error;
    {
        std::lock_guard guard(lock_);
        error = onTokenError_;
    }
    const QString& text = answer.ResponseText;
    if (text.contains(QStringLiteral("Error=NotVerified"))) {
        outcome.Error = {false, JebGoogleToken::NotVerified, {}, text};
        {
            std::lock_guard guard(lock_);
            notify = onNotVerified_;
        }
        if (notify)
            notify();
        return JebGoogleToken::NotVerified;
    }
    if (text.contains(QStringLiteral("Error=BadAuthentication")) ||
        text.contains(QStringLiteral("Forbidden"))) {
        outcome.Error = {false, JebGoogleToken::BadAuthentication, {}, text};
        {
            std::lock_guard guard(lock_);
            notify = onBadAuthentication_;
        }
        if (notify)
            notify();
        return JebGoogleToken::BadAuthentication;
    }
    uint8_t result = JebGoogleToken::OtherFailure;
    if (text.contains(QStringLiteral("https:"))) {
        result = JebGoogleToken::FailureWithAddress;
        outcome.Error = {false, result, {}, text};
    } else if (answer.Status.Success) {
        outcome.Error = {false, result, {}, text};
    } else {
        outcome.Error = answer.Status;
    }
    if (error) {
        TVeyExecutionStatusRec status = outcome.Error;
        error(status);
    }
    return result;
}

void TJebSMGoogleAuth::Prompt(TVeyCaptchaRequireRec& request, bool fromCaptchaThread) {
    TVeyOnVerifyCodeEvent verify;
    TVeyOnPicasaTokenCaptchaEvent fallback;
    std::shared_ptr<TPrompt> prompt;
    {
        std::lock_guard guard(lock_);
        verify = onVerifyCode_;
        fallback = fromCaptchaThread ? onBloggerCaptcha_ : onPicasaCaptcha_;
        if (verify) {
            const QString name = (request.Value2 == 1 ? QStringLiteral("PicasaAuth")
                                                      : QStringLiteral("BloggerAuth")) +
                                 TJebLibUtils::NowUnixMsStr();
            prompt = std::make_shared<TPrompt>(nextPrompt_--, name);
            prompts_.append(prompt);
        }
    }
    if (!verify) {
        if (fallback)
            fallback(request);
        return;
    }
    struct TDropPrompt {
        TJebSMGoogleAuth& auth;
        std::shared_ptr<TPrompt> prompt;
        ~TDropPrompt() {
            std::lock_guard guard(auth.lock_);
            auth.prompts_.removeOne(prompt);
        }
    } drop{*this, prompt};

    TVeyVerifyCodeInfoRec info;
    InitTaskActionRec(info.Header);
    info.Header.TaskID = prompt->Id;
    info.Header.ReferenceID = prompt->Id;
    info.Header.RequestID = prompt->Id;
    info.Header.Source = request.Value2 == 1 ? 93 : VeySourceGoogleLogin;
    info.AccountID = accountId_;
    info.ImageURL = request.Text5;
    info.VerifyKind = 1;
    info.ExtraText = request.Text6;
    uint8_t answer = kAnswerAbort;
    if (!stopping_)
        verify(info, answer);
    QString typed = info.VerifyCode;
    if (answer == kAnswerWait) {
        (void)prompt->Event.WaitFor(INFINITE);
        std::lock_guard guard(lock_);
        if (stopping_ || !prompt->Answered) {
            answer = kAnswerAbort;
            typed.clear();
        } else {
            answer = prompt->Answer.Answer;
            typed = prompt->Answer.VerifyInfo.VerifyCode;
        }
    } else if (stopping_) {
        answer = kAnswerAbort;
    }
    request.Text4 = typed;
    if (answer == kAnswerCode || answer == kAnswerNewImage) {
        request.Value1 = 1;
        request.Value3 = 0;
    } else if (answer == kAnswerAbort || answer == kAnswerFailed) {
        request.Value1 = 0;
        request.Value3 = 1;
    }
}

bool TJebSMGoogleAuth::AnswerVerifyCode(const TKibVerifyCodeReturnInfoRec& answer) {
    std::lock_guard guard(lock_);
    for (const std::shared_ptr<TPrompt>& prompt : prompts_)
        if (prompt->Id == answer.VerifyInfo.Header.RequestID && !prompt->Answered) {
            prompt->Answered = true;
            prompt->Answer = answer;
            prompt->Event.SetEvent();
            return true;
        }
    return false;
}

void TJebSMGoogleAuth::StartCaptchaRequest(const TVeyCaptchaRequireRec& request) {
    std::unique_ptr<TVeySMCaptchaRequire> old;
    {
        std::lock_guard guard(lock_);
        if (captcha_ && !captcha_->Completed())
            return;
        old = std::move(captcha_);
    }
    old.reset();
    auto thread = std::make_unique<TVeySMCaptchaRequire>(
        factory_ ? factory_ : TJebAtomTokenFactory([this] { return NewToken(); }), request,
        [this](TVeyCaptchaRequireRec& done) { CaptchaDone(done); });
    TVeySMCaptchaRequire* raw = thread.get();
    {
        std::lock_guard guard(lock_);
        captcha_ = std::move(thread);
    }
    raw->Resume();
}

void TJebSMGoogleAuth::CaptchaDone(TVeyCaptchaRequireRec& request) {
    if (!request.Text7.isEmpty())
        Store(static_cast<uint8_t>(request.Value2), request.Text2, request.Text3, request.Text7);
    Prompt(request, true);
}

void TJebSMGoogleAuth::Stop() {
    stopping_ = true;
    std::lock_guard guard(lock_);
    if (captcha_) {
        captcha_->Terminate();
        captcha_->Cancel();
    }
    for (const IPtr<IJebAtomToken>& caller : running_) {
        try {
            caller->Cancel();
        } catch (...) {
            qCDebug(lcOskelle, "Cancelling a token request: %s",
                    qPrintable(CurrentExceptionText()));
        }
    }
    for (const std::shared_ptr<TPrompt>& prompt : prompts_)
        prompt->Event.SetEvent();
}

void TJebSMGoogleAuth::Reset() {
    std::lock_guard guard(lock_);
    cache_.clear();
    stopping_ = false;
}

// ------------------------------------------------------------ captcha thread

TVeySMCaptchaRequire::TVeySMCaptchaRequire(TJebAtomTokenFactory factory,
                                           TVeyCaptchaRequireRec request, TDoneEvent done)
    : factory_(std::move(factory)), request_(std::move(request)), done_(std::move(done)) {}

TVeySMCaptchaRequire::~TVeySMCaptchaRequire() {
    Terminate();
    Cancel();
    (void)WaitFor();
}

void TVeySMCaptchaRequire::Cancel() {
    std::lock_guard guard(lock_);
    if (!current_)
        return;
    try {
        current_->Cancel();
    } catch (...) {
        qCDebug(lcOskelle, "Cancelling the captcha request: %s",
                qPrintable(CurrentExceptionText()));
    }
}

void TVeySMCaptchaRequire::Execute() {
    TJebInterfacedThread::SetDebugThreadName(QStringLiteral("CaptchaRequire"));
    bool finished = false;
    try {
        while (!Terminated() && attempts_ < kCaptchaAttempts && !finished) {
            IPtr<IJebAtomToken> token = factory_();
            {
                std::lock_guard guard(lock_);
                current_ = token;
            }
            TVeyGetAtomTokenReturnRec answer;
            if (token)
                token->GetToken(
                    {request_.Text2, request_.Text3, {}, {}, static_cast<uint8_t>(request_.Value2)},
                    answer);
            {
                std::lock_guard guard(lock_);
                current_ = nullptr;
            }
            ++attempts_;
            request_.Text1 = answer.ResponseText;
            if (answer.TokenReceived) {
                request_.Value1 = 1;
                request_.Text7 = answer.Token;
                request_.Text4.clear();
                request_.Text5.clear();
                request_.Text6.clear();
                finished = true;
            } else if (!answer.CaptchaToken.isEmpty()) {
                request_.Text4.clear();
                request_.Text5 = answer.CaptchaText1;
                request_.Text6 = answer.CaptchaText2;
                request_.Text7.clear();
                request_.Value1 = 0;
                request_.Value3 = 0;
                finished = true;
            }
        }
        if (!Terminated() && done_)
            done_(request_);
    } catch (...) {
        qCWarning(lcOskelle, "The captcha request failed: %s", qPrintable(CurrentExceptionText()));
    }
    completed_ = true;
}
