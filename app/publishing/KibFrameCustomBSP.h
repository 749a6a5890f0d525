#pragma once

// The blog service providers that host blogs under the user's own domain,
// for the account wizard: the provider's name and a "Sign Up" link.

#include "KibFrameCustomList.h"
#include "VeyRuleManagerIntf.h"

class TframCustomBSP : public TframCustomList {
public:
    explicit TframCustomBSP(QWidget* owner = nullptr);

    void Load(const TVeyCustomBSPArray& providers);
    bool GetFocusedProvider(TVeyCustomBSPRec& provider) const;
    void GetSignUpURL(QString& address) const;
    bool FocusProvider(const QString& name) { return FocusRow(name); }

    std::function<void()> OnProviderOpen;
    std::function<void(const QString& address)> OnSignUpClick;

private:
    TVeyCustomBSPArray providers_;
};
