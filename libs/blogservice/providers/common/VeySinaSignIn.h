#pragma once

// The sign-in form of Sina's single sign-on, which its blog and its light
// blog share.

#include "JebFormBody.h"

#include <optional>

// su is the account as the service names it; door the typed code, once the
// service asks for one. The form says UTF-8: the password goes
// percent-encoded, so "&", "+" and "%" stay part of it.
[[nodiscard]] inline QString SinaSignInForm(const QString& su, const QString& password,
                                            const std::optional<QString>& door = std::nullopt) {
    TJebFormBody form(65001, TJebFormEscape::Raw);
    form.Add("entry", "blog")
        .Add("gateway", "1")
        .Add("from", QString())
        .Add("savestate", "30")
        .Add("useticket", "0");
    if (door)
        form.Add("door", *door);
    return form.Add("su", su)
        .Add("service", "blog")
        .Add("sp", password, TJebFormEscape::Percent)
        .Add("encoding", "UTF-8")
        .Add("crossdomain", "0")
        .Add("prelt", "0")
        .Add("callback", "parent.sinaSSOController.loginCallBack")
        .Add("returntype", "IFRAME")
        .Add("setdomain", "1")
        .Encoded();
}
