#include "Brackel.h"
#include "BrackelLog.h"
#include "Exception.h"
#include "JebAtomTokenIntf.h"
#include "JebFormBody.h"
#include "JebGuardedValue.h"
#include "JebLibUtils.h"

#include <QBuffer>
#include <mutex>

namespace {

TJebGuardedValue<TJebAtomTokenSettings>& SettingsSlot() {
    static TJebGuardedValue<TJebAtomTokenSettings> settings;
    return settings;
}

QString Field(const QString& body, const QString& name) {
    const QString key = name + QLatin1Char('=');
    for (const QString& line : body.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(key))
            return trimmed.mid(key.size());
    }
    return {};
}

// The login form of the token service: one line per answer field.
class TJebAtomToken final : public TInterfacedObjectOf<IJebAtomToken> {
public:
    void GetToken(const TVeyGetAtomTokenInfoRec& request,
                  TVeyGetAtomTokenReturnRec& answer) override {
        answer = {};
        const TJebAtomTokenSettings settings = AtomTokenSettings();
        if (settings.LoginURL.isEmpty()) {
            answer.Status = {false, 136, QStringLiteral("Exception"),
                             QStringLiteral("No address is set for the login service")};
            return;
        }
        IPtr<IJebHTTPCaller> caller;
        try {
            caller = NewHTTPCaller();
            {
                std::lock_guard guard(lock_);
                if (cancelled_) {
                    answer.Status = {
                        false, VeyErrorCodeAborted, QString::fromLatin1(VeyAbortErrorClass), {}};
                    return;
                }
                caller_ = caller;
            }
            // The system code page, as the login page has always been sent.
            TJebFormBody form(0);
            form.Add(QStringLiteral("accountType"), QStringLiteral("HOSTED_OR_GOOGLE"))
                .Add(QStringLiteral("Email"), request.Account)
                .Add(QStringLiteral("Passwd"), request.Password)
                .Add(QStringLiteral("service"),
                     request.ServiceKind == 1 ? QStringLiteral("lh2") : QStringLiteral("blogger"))
                .Add(QStringLiteral("source"), settings.Source);
            if (!request.CaptchaToken.isEmpty())
                form.Add(QStringLiteral("logintoken"), request.CaptchaToken)
                    .Add(QStringLiteral("logincaptcha"), request.CaptchaAnswer);
            QByteArray bytes = form.EncodedBytes();
            QBuffer body(&bytes);
            body.open(QIODevice::ReadOnly);
            caller->SetContentType(QStringLiteral("application/x-www-form-urlencoded"));
            QByteArray reply;
            const bool ok = caller->PostText(settings.LoginURL, &body, reply);
            if (!ok)
                caller->GetLastError(answer.Status);
            const QString text = QString::fromUtf8(reply);
            answer.ResponseText = text;
            answer.Token = Field(text, QStringLiteral("Auth"));
            answer.TokenReceived = ok && !answer.Token.isEmpty() ? 1 : 0;
            answer.CaptchaToken = Field(text, QStringLiteral("CaptchaToken"));
            answer.CaptchaText1 = Field(text, QStringLiteral("CaptchaUrl"));
            answer.CaptchaText2 = Field(text, QStringLiteral("Url"));
            if (ok && !answer.TokenReceived && answer.Status.Success && text.isEmpty())
                answer.Status = {false, 136, QStringLiteral("Exception"),
                                 QStringLiteral("The login service sent no answer")};
        } catch (...) {
            qCWarning(lcBrackel, "The token request failed: %s",
                      qPrintable(CurrentExceptionText()));
            answer.Status = {false, 0, QStringLiteral("Exception"), CurrentExceptionText()};
        }
        std::lock_guard guard(lock_);
        caller_ = nullptr;
    }

    void Cancel() override {
        std::lock_guard guard(lock_);
        cancelled_ = true;
        if (caller_)
            caller_->Disconnect();
    }

private:
    std::mutex lock_;
    bool cancelled_ = false;
    IPtr<IJebHTTPCaller> caller_;
};

}  // namespace

TJebAtomTokenSettings AtomTokenSettings() {
    return SettingsSlot().Get();
}

void SetAtomTokenSettings(const TJebAtomTokenSettings& settings) {
    SettingsSlot().Set(settings);
}

IPtr<IJebAtomToken> NewAtomToken() {
    return MakeInterfaced<TJebAtomToken>();
}
