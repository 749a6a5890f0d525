#include "VeyAspNetFormState.h"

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
