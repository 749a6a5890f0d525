/*
 * Lists service providers and hands out the sign-up address of the focused one, keeping a copy of
 * the loaded records because the list rows carry just an id, a name and the link text.
 */
#include "KibFrameCustomBSP.h"

TframCustomBSP::TframCustomBSP(QWidget* owner)
    : TframCustomList(owner, "framCustomBSP", QStringLiteral("Service Provider"),
                      QStringLiteral("Sign Up")) {
    OnOpen = [this] {
        if (OnProviderOpen)
            OnProviderOpen();
    };
    OnLinkClicked = [this](int32_t) {
        QString address;
        GetSignUpURL(address);
        if (OnSignUpClick)
            OnSignUpClick(address);
    };
}

void TframCustomBSP::Load(const TVeyCustomBSPArray& providers) {
    providers_ = providers;
    QList<TRow> rows;
    for (const TVeyCustomBSPRec& provider : providers)
        rows.append({provider.Id, provider.ProviderName, QStringLiteral("Sign Up")});
    LoadRows(rows);
}

bool TframCustomBSP::GetFocusedProvider(TVeyCustomBSPRec& provider) const {
    int32_t id = 0;
    if (!FocusedId(id))
        return false;
    for (const TVeyCustomBSPRec& p : providers_)
        if (p.Id == id) {
            provider = p;
            return true;
        }
    // Reached when no loaded provider has the focused id; the caller's record is then left
    // untouched, and GetSignUpURL turns this into an empty address.
    return false;
}

void TframCustomBSP::GetSignUpURL(QString& address) const {
    TVeyCustomBSPRec provider;
    address = GetFocusedProvider(provider) ? provider.SignUpURL : QString();
}
