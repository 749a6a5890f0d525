#pragma once

// Login tokens of the hosted blog and album services (export GetAtomToken of
// the internet-service library). One object serves one request at a time;
// Cancel may come from any other thread.

#include "Interfaces.h"
#include "JebLibTypes.h"

#include <QString>

struct TVeyGetAtomTokenInfoRec {
    QString Account;
    QString Password;
    QString CaptchaAnswer;
    QString CaptchaToken;
    uint8_t ServiceKind = 0;  // 0 blog service, 1 album service
};

struct TVeyGetAtomTokenReturnRec {
    TVeyExecutionStatusRec Status;
    uint8_t TokenReceived = 0;
    QString ResponseText;
    QString CaptchaText1;  // the captcha image's address
    QString CaptchaText2;  // the address to unlock the account
    QString Token;
    QString CaptchaToken;
};

struct IJebAtomToken : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{5B0C8E61-2D7A-4E3B-9F14-6A2D3C7E9B05}");

    // Never raises: a transport failure is in the answer's status.
    virtual void GetToken(const TVeyGetAtomTokenInfoRec& request,
                          TVeyGetAtomTokenReturnRec& answer) = 0;
    virtual void Cancel() = 0;

protected:
    ~IJebAtomToken() = default;
};
