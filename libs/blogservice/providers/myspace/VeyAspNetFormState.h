#pragma once

// The state an ASP.NET page hands its own form posts: view state, event
// validation and, on pages with AJAX panels, the script's and one panel's
// fingerprints. Values are as the page writes them; a form encodes the view
// state and the event validation and sends the fingerprints as they are.

#include <QString>

class TJebFormBody;

struct TVeyAspNetFormState {
    QString ViewState;
    QString EventValidation;
    QString ScriptFingerprints;
    QString ControlFingerprints;
};

// Reads the page walking on, in the order the pages write the values; panel
// names the AJAX panel whose fingerprints are wanted ("AjaxPanel1"), none
// when empty. A value the page lacks stays empty and moves nothing on.
[[nodiscard]] TVeyAspNetFormState ReadAspNetFormState(const QString& page,
                                                      const QString& panel = QString());

// The view state and the event validation as the page's form sends them
// back, encoded in codePage (0 the system's, 65001 UTF-8).
void AddAspNetState(TJebFormBody& form, const TVeyAspNetFormState& state, int codePage);
// The AJAX panel's fingerprints, then the script's, as the page wrote them.
void AddAspNetFingerprints(TJebFormBody& form, const TVeyAspNetFormState& state,
                           const QString& panel);
