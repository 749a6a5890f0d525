// The ASP.NET form state the view-state providers read, and the JSON string
// text they write by hand.

#include "Support.h"
#include "VeyAspNetFormState.h"
#include "VeyJsonText.h"

namespace aspnet_form_state_test {

using providers_test::Std;

const QString kPage = QStringLiteral(
    "<input type=\"hidden\" name=\"__VIEWSTATE\" id=\"__VIEWSTATE\" value=\"/wE+Pw==\" />"
    "<input type=\"hidden\" name=\"__EVENTVALIDATION\" id=\"__EVENTVALIDATION\" value=\"ev/1+\" />"
    "<script>document.forms[0][\"__MAGICAJAX_SCRIPT_FINGERPRINTS\"].value=\"S1;S2\";"
    "AJAXCbo.SetFingerprints(\"__CONTROL_FINGERPRINTS_ctl00_AjaxEdit\",\"E-9\");"
    "AJAXCbo.SetFingerprints(\"__CONTROL_FINGERPRINTS_AjaxPanel1\",\"P1=a\");"
    "AJAXCbo.SetFingerprints(\"__CONTROL_FINGERPRINTS_AjaxPanel2\",\"P2=b\");</script>");

TEST(AspNetFormState, EachPanelsMarkerPicksItsFingerprints) {
    const struct {
        const char* panel;
        const char* fingerprints;
    } rows[] = {{"ctl00_AjaxEdit", "E-9"},
                {"AjaxPanel1", "P1=a"},
                {"AjaxPanel2", "P2=b"},
                {"", ""},
                {"AjaxPanel9", ""}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.panel);
        const TVeyAspNetFormState state = ReadAspNetFormState(kPage, QString::fromUtf8(row.panel));
        EXPECT_EQ(Std(state.ViewState), "/wE+Pw==");
        EXPECT_EQ(Std(state.EventValidation), "ev/1+");
        EXPECT_EQ(Std(state.ScriptFingerprints), "S1;S2");
        EXPECT_EQ(Std(state.ControlFingerprints), row.fingerprints);
    }
}

TEST(AspNetFormState, AMissingValueLeavesTheOthersFound) {
    // No event validation: the fingerprints after it are still read.
    QString page = kPage;
    page.remove(QRegularExpression(QStringLiteral("<input[^>]*__EVENTVALIDATION[^>]*>")));
    const TVeyAspNetFormState state = ReadAspNetFormState(page, QStringLiteral("AjaxPanel2"));
    EXPECT_EQ(Std(state.ViewState), "/wE+Pw==");
    EXPECT_EQ(Std(state.EventValidation), "");
    EXPECT_EQ(Std(state.ScriptFingerprints), "S1;S2");
    EXPECT_EQ(Std(state.ControlFingerprints), "P2=b");
    EXPECT_EQ(Std(ReadAspNetFormState(QString()).ViewState), "");
}

TEST(JsonText, QuotesBackslashesAndControlsAreEscapedOtherTextStays) {
    EXPECT_EQ(Std(VeyJsonString(QStringLiteral("游 \"记\" c:\\x\n\t/<&"))),
              "游 \\\"记\\\" c:\\\\x\\n\\t/<&");
    EXPECT_EQ(Std(VeyJsonString(QString())), "");
}

}  // namespace aspnet_form_state_test
