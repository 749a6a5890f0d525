/*
 * Runs the wizard's page checks and its discovery result page directly against tables of inputs,
 * jumping to a page instead of stepping there. The first test types texts, calls the check of the
 * page and compares the verdict, the trimmed edits and the messages gathered in Shown, which has
 * to be cleared before each check. The second hands pairs of found addresses to one wizard and
 * reads back its labels and radio buttons.
 */
#include "BlogSideStore.h"
#include "KibWizardMyCommentSetup.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

// GoogleTest finds this overload by argument-dependent lookup, so it stands in the global
// namespace with QString and not in the unnamed one below.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

using MyCommentChecks = BlogSideStore;

TEST_F(MyCommentChecks, UrlChecksOfThePermalinkAndPingbackPages) {
    // The two texts typed on a page, whether the page passes, the field the
    // message names and the edit texts after the check.
    struct Case {
        const char* first;
        const char* second;
        bool passes;
        const char* named;
        const char* firstAfter;
        const char* secondAfter;
    };
    const Case cases[] = {
        {"http://", "http://127.0.0.1/p", false, "Pingback URL", "http://", "http://127.0.0.1/p"},
        {"HTTP://", "http://127.0.0.1/p", false, "Pingback URL", "HTTP://", "http://127.0.0.1/p"},
        {"  hTtP://  ", "x", false, "Pingback URL", "hTtP://", "x"},
        {"", "x", false, "Pingback URL", "", "x"},
        {"   ", "x", false, "Pingback URL", "", "x"},
        {" http://127.0.0.1/rpc ", "http://", false, "Target Blog Article URL",
         "http://127.0.0.1/rpc", "http://"},
        {"http://127.0.0.1/rpc", "  ", false, "Target Blog Article URL", "http://127.0.0.1/rpc",
         ""},
        {"http://x", "\thttp://127.0.0.1/post\t", true, nullptr, "http://x",
         "http://127.0.0.1/post"},
        {"127.0.0.1/rpc", "post", true, nullptr, "127.0.0.1/rpc", "post"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " | " + c.second);
        TfrmKibWizardMyCommentSetup wizard;
        wizard.show();
        wizard.ShowPage(TfrmKibWizardMyCommentSetup::kPingbackInfo);
        wizard.cxedPingbackPingURL->setText(QString::fromLatin1(c.first));
        wizard.cxedPingbackTargetPermalink->setText(QString::fromLatin1(c.second));
        // Cleared after the page is up, so that the list holds nothing but what the check itself
        // reports.
        Shown.clear();
        EXPECT_EQ(wizard.ValidatePingbackPage(), c.passes);
        EXPECT_EQ(wizard.cxedPingbackPingURL->text(), QString::fromLatin1(c.firstAfter));
        EXPECT_EQ(wizard.cxedPingbackTargetPermalink->text(), QString::fromLatin1(c.secondAfter));
        // A passing row ends here. The permalink check below runs for refused rows, and named is
        // not null from here on.
        if (c.passes) {
            EXPECT_TRUE(Shown.isEmpty());
            continue;
        }
        EXPECT_EQ(
            Shown,
            QStringList{QStringLiteral("Please enter your %1.").arg(QString::fromLatin1(c.named))})
            << "one message only";
        QLineEdit* wrong = QString::fromLatin1(c.named) == QStringLiteral("Pingback URL")
                               ? wizard.cxedPingbackPingURL
                               : wizard.cxedPingbackTargetPermalink;
        // The refused edit has its whole trimmed text selected, so typing replaces it. For an
        // empty edit both sides are empty.
        EXPECT_EQ(wrong->selectedText(), wrong->text());

        // The permalink page takes the same check of the first text.
        wizard.ShowPage(TfrmKibWizardMyCommentSetup::kAutoDiscoverInfo);
        wizard.cxedBlogPermalink->setText(QString::fromLatin1(c.first));
        Shown.clear();
        const bool firstPasses = QString::fromLatin1(c.named) != QStringLiteral("Pingback URL");
        EXPECT_EQ(wizard.ValidatePermalinkPage(), firstPasses);
        EXPECT_EQ(wizard.cxedBlogPermalink->text(), QString::fromLatin1(c.firstAfter));
        EXPECT_EQ(Shown, firstPasses ? QStringList{}
                                     : QStringList{QStringLiteral("Please enter your Permalink.")});
    }
}

TEST_F(MyCommentChecks, ThePingbackSetupPageShowsWhatWasFound) {
    const QString tb = QStringLiteral("http://127.0.0.1/trackback/7");
    const QString pb = QStringLiteral("http://127.0.0.1/xmlrpc.php");
    // TrackBack and Pingback URLs found, the answer, the labels, which choice
    // is enabled and which is checked.
    struct Case {
        QString trackback;
        QString pingback;
        // A bit mask: 1 for a TrackBack address, 2 for a Pingback address, so both give 3 and none
        // gives 0.
        uint8_t answer;
        QString trackbackLabel;
        QString pingbackLabel;
        bool trackbackOn;
        bool pingbackOn;
        bool pingbackChecked;
    };
    const QString na = QStringLiteral("N/A");
    const Case cases[] = {
        {tb, pb, 3, tb, pb, true, true, false},
        {tb, {}, 1, tb, na, true, false, false},
        {{}, pb, 2, na, pb, false, true, true},
        {{}, {}, 0, na, na, false, false, false},
    };
    // One wizard takes the rows in turn, so each call must also undo the state of the call before.
    // The last row finds Pingback checked by the third and expects TrackBack checked again.
    TfrmKibWizardMyCommentSetup wizard;
    for (const Case& c : cases) {
        // The cast makes the trace print a number; a uint8_t would be printed as a character.
        SCOPED_TRACE(int(c.answer));
        EXPECT_EQ(wizard.ShowPingbackSetup(c.trackback, c.pingback), c.answer);
        EXPECT_EQ(wizard.lblTrackbackLink->text(), c.trackbackLabel);
        EXPECT_EQ(wizard.lblTrackbackLink->toolTip(), c.trackbackLabel);
        EXPECT_EQ(wizard.lblPingbackLink->text(), c.pingbackLabel);
        EXPECT_EQ(wizard.lblPingbackLink->toolTip(), c.pingbackLabel);
        EXPECT_EQ(wizard.cxrbResult1->isEnabled(), c.trackbackOn);
        EXPECT_EQ(wizard.lblTrackbackLink->isEnabled(), c.trackbackOn);
        EXPECT_EQ(wizard.cxrbResult2->isEnabled(), c.pingbackOn);
        EXPECT_EQ(wizard.lblPingbackLink->isEnabled(), c.pingbackOn);
        EXPECT_EQ(wizard.cxrbResult2->isChecked(), c.pingbackChecked);
        // One of the two stays checked even when both are disabled, as in the row with no address.
        EXPECT_EQ(wizard.cxrbResult1->isChecked(), !c.pingbackChecked);
    }
}

}  // namespace
