#include "VeyAspNetFormState.h"

#include "JebFormBody.h"
#include "JebLibUtils.h"

namespace {

QString AspWalk(QString& rest, const QString& start) {
    return TJebLibUtils::GetBetweenAndRest(rest, start, QStringLiteral("\""), rest, true);
}

}  // namespace

TVeyAspNetFormState ReadAspNetFormState(const QString& page, const QString& panel) {
    TVeyAspNetFormState state;
    QString rest = page;
    state.ViewState = AspWalk(rest, QStringLiteral("id=\"__VIEWSTATE\" value=\""));
    state.EventValidation = AspWalk(rest, QStringLiteral("id=\"__EVENTVALIDATION\" value=\""));
    state.ScriptFingerprints =
        AspWalk(rest, QStringLiteral("[\"__MAGICAJAX_SCRIPT_FINGERPRINTS\"].value=\""));
    if (!panel.isEmpty())
        state.ControlFingerprints =
            AspWalk(rest, QStringLiteral("\"__CONTROL_FINGERPRINTS_%1\",\"").arg(panel));
    return state;
}

void AddAspNetState(TJebFormBody& form, const TVeyAspNetFormState& state, int codePage) {
    const auto escaped = [codePage](const QString& value) {
        return TJebFormBody::Escape(value, TJebFormEscape::Form, codePage);
    };
    form.Add("__VIEWSTATE", escaped(state.ViewState), TJebFormEscape::Raw)
        .Add("__EVENTVALIDATION", escaped(state.EventValidation), TJebFormEscape::Raw);
}

void AddAspNetFingerprints(TJebFormBody& form, const TVeyAspNetFormState& state,
                           const QString& panel) {
    form.Add(QStringLiteral("__CONTROL_FINGERPRINTS_") + panel, state.ControlFingerprints,
             TJebFormEscape::Raw)
        .Add("__MAGICAJAX_SCRIPT_FINGERPRINTS", state.ScriptFingerprints, TJebFormEscape::Raw);
}
