/*
 * Drives the version window without a network: the fixture swaps its link opener, its check
 * request and its close notice for recorders, and the cases hand it result records themselves. A
 * case goes from StartCheck or ShowResult to a page, triggers a button's action and then reads
 * what was opened, asked and closed. Further tests cover the rule for links, the way from the main
 * window host to the window, and the title of the about box.
 */
#include "KibComposition.h"
#include "KibDlgAbout.h"
#include "KibFormMain.h"
#include "KibLibDlg.h"
#include "KibMainWindowHost.h"
#include "KibRoTaskManager.h"
#include "KibWizardVersionCheck.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>

namespace {

// Without arguments the record carries no question, so the download button goes straight to the
// link; with a first argument the window asks before it opens anything.
TVeyVersionUpdateResultRec Found(const QString& question = {}, const QString& yes = {},
                                 const QString& no = {}) {
    TVeyVersionUpdateResultRec result;
    result.NewVersion = true;
    result.VersionNo = QStringLiteral("92.0");
    result.NewMessage = QStringLiteral("Faster sign-in.\nNew themes.");
    // The blanks on both sides are deliberate: the download case expects the link without them.
    result.URL = QStringLiteral("  https://updates.tesmar.example/get  ");
    result.Message = {question, yes, no};
    return result;
}

class VersionCheckTest : public ::testing::Test {
protected:
    // Some cases call this again for each row of their table, so the records and counters start
    // over here as well as in their declarations.
    void SetUp() override {
        (void)EnsureWidgetTestApp();
        Opened.clear();
        Shown.clear();
        Buttons.clear();
        Requests = 0;
        Closed = 0;
        // The hook stands in for the message box: it notes the text and the number of buttons and
        // returns at once with the chosen answer.
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            Shown.append(request.Text);
            Buttons.push_back(request.Buttons.size());
            return TKibMessageAnswer{Answer, false};
        });
        window_ = new TfrmKibWizardVersionCheck;
        window_->OpenLink = [this](const QString& link) { Opened.append(link); };
        window_->RequestCheck = [this] { ++Requests; };
        window_->OnWindowClosed = [this] { ++Closed; };
    }
    void TearDown() override {
        // The window may be gone already, in which case the QPointer is null and the delete does
        // nothing.
        delete window_.data();
        SetKibMessageAnswerHook({});
    }

    QPointer<TfrmKibWizardVersionCheck> window_;
    QStringList Opened;
    QStringList Shown;
    std::vector<size_t> Buttons;
    // SetUp does not reset this. The hook reads it only when a message comes, so a case may set it
    // after SetUp.
    int Answer = IDYES;
    int Requests = 0;
    int Closed = 0;
};

TEST_F(VersionCheckTest, AskedCheckShowsTheFoundPageAndDownloadOpensTheTrimmedLink) {
    // This only counts a request, as the recorder starts no task; the page stays on the checking
    // title until the result is handed over below.
    window_->StartCheck();
    EXPECT_EQ(Requests, 1);
    EXPECT_EQ(window_->lblPageMainTitle()->text(), QStringLiteral("Checking New Update"));
    EXPECT_FALSE(window_->acNext()->isVisible());

    const TVeyVersionUpdateResultRec result = Found();
    window_->OnVersionCheckResult(&result);
    EXPECT_EQ(window_->lblPageMainTitle()->text(), QStringLiteral("New Version Found"));
    EXPECT_EQ(window_->acNext()->text(), QStringLiteral("&Download"));
    EXPECT_EQ(window_->acCancel()->text(), QStringLiteral("&Later"));
    const QString details = window_->mmNewUpdate->toPlainText();
    EXPECT_TRUE(details.startsWith(QStringLiteral("Current version: "))) << details.toStdString();
    EXPECT_TRUE(details.contains(QStringLiteral("\n\nNew version: 92.0\n\n")));
    EXPECT_TRUE(details.endsWith(QStringLiteral("\n\nFaster sign-in.\nNew themes.")));

    window_->acNext()->trigger();
    EXPECT_EQ(Opened, QStringList{QStringLiteral("https://updates.tesmar.example/get")});
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_EQ(Closed, 1);
}

TEST_F(VersionCheckTest, OutcomesOtherThanANewVersion) {
    struct TCase {
        const char* Name;
        uint8_t Status;
        bool NewVersion;
        QStringList Messages;
        // How often the window has closed right after the result. A failed or cancelled check
        // closes it at once, while "no update" stays on its page until the cancel button is used.
        int ClosedAfter;
    } const cases[] = {
        {"no update", kKibTaskSucceeded, false, {}, 0},
        {"failed",
         kKibTaskFailed,
         false,
         {QStringLiteral("Update check failed. Please try again later.")},
         1},
        {"cancelled", kKibTaskCancelled, false, {}, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each row needs a fresh window and zeroed counters; the window made before the test body
        // is dropped unused by the first row.
        TearDown();
        SetUp();
        window_->StartCheck();
        TVeyVersionUpdateResultRec result;
        result.Status.Result = c.Status;
        result.NewVersion = c.NewVersion;
        window_->OnVersionCheckResult(&result);
        EXPECT_EQ(Shown, c.Messages);
        EXPECT_EQ(Closed, c.ClosedAfter);
        if (c.ClosedAfter == 0) {
            EXPECT_EQ(window_->lblPageMainTitle()->text(), QStringLiteral("No Update Available"));
            EXPECT_EQ(window_->acCancel()->text(), QStringLiteral("&Close"));
            EXPECT_FALSE(window_->acNext()->isVisible());
            window_->acCancel()->trigger();
            EXPECT_EQ(Closed, 1);
        }
        EXPECT_TRUE(Opened.isEmpty());
    }
}

TEST_F(VersionCheckTest, QuestionBeforeDownloading) {
    const QString yes = QStringLiteral("https://tesmar.example/yes");
    const QString no = QStringLiteral("https://tesmar.example/no");
    struct TCase {
        const char* Name;
        QString NoLink;
        int Answer;
        // A link for "no" adds a third button, so the user can take either link or cancel. Without
        // one, "no" opens nothing and two buttons are enough.
        size_t ButtonCount;
        QStringList Opened;
    } const cases[] = {
        {"yes of three", no, IDYES, 3, {yes}},    {"no of three", no, IDNO, 3, {no}},
        {"cancel of three", no, IDCANCEL, 3, {}}, {"yes of two", QString(), IDYES, 2, {yes}},
        {"no of two", QString(), IDNO, 2, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TearDown();
        SetUp();
        Answer = c.Answer;
        // The blank before the first link must be gone when it opens. The record's own download
        // link is still set, yet no row expects it: once there is a question, only its links can
        // open.
        window_->ShowResult(
            Found(QStringLiteral("Read the notes first?"), QStringLiteral(" ") + yes, c.NoLink));
        window_->acNext()->trigger();
        EXPECT_EQ(Shown, QStringList{QStringLiteral("Read the notes first?")});
        ASSERT_EQ(Buttons.size(), 1u);
        EXPECT_EQ(Buttons[0], c.ButtonCount);
        EXPECT_EQ(Opened, c.Opened);
        EXPECT_EQ(Closed, 1);
    }
}

TEST_F(VersionCheckTest, OnlySecureWebLinksLeaveTheProgram) {
    struct TCase {
        const char* Link;
        bool Opens;
    } const cases[] = {
        {"https://tesmar.example/get", true},
        {"  https://tesmar.example/get?v=92  ", true},
        {"http://tesmar.example/get", false},
        {"file:///usr/bin/xterm", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"", false},
    };
    // A link passes with the https scheme and a host, blanks around it allowed. The bare scheme
    // has no host, and a plain path has no scheme.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Link);
        EXPECT_EQ(TfrmKibWizardVersionCheck::MayOpenLink(QString::fromLatin1(c.Link)), c.Opens);
    }
    // The rule above is a static method; this part shows that the download button obeys it as
    // well.
    TVeyVersionUpdateResultRec result = Found();
    result.URL = QStringLiteral("file:///usr/bin/xterm");
    window_->ShowResult(result);
    window_->acNext()->trigger();
    EXPECT_TRUE(Opened.isEmpty());
}

// The main window hands a background check's record over as an untyped
// pointer; the program's link must land it in the one version window.
TEST(ProgramVersionResult, ABackgroundChecksNewReleaseOpensTheVersionWindowOnItsFoundPage) {
    (void)EnsureWidgetTestApp();
    {
        // The record ends with this block, so the window has to take over its texts before
        // ShowVersionResult returns.
        const TVeyVersionUpdateResultRec result = Found();
        KibProgramMainWindowHost().ShowVersionResult(&result);
    }
    std::vector<TfrmKibWizardVersionCheck*> windows;
    // The host does not hand the window back, so it is looked up among the top-level widgets. The
    // count of one also depends on earlier cases having deleted theirs.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<TfrmKibWizardVersionCheck*>(widget))
            windows.push_back(window);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_TRUE(windows[0]->isVisible());
    EXPECT_EQ(windows[0]->lblPageMainTitle()->text(), QStringLiteral("New Version Found"));
    EXPECT_TRUE(windows[0]->mmNewUpdate->toPlainText().contains(QStringLiteral("92.0")));
    delete windows[0];
}

TEST(AboutBoxTest, TitleShowsTheProgramVersionOrVersionUnknown) {
    (void)EnsureWidgetTestApp();
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain"));
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no version here");
    // Closing writes the buffered text to disk, where TitleText reads it by path.
    file.close();
    EXPECT_EQ(TfrmKibDlgAbout::TitleText(plain), QStringLiteral("Tesmar Pennolo Version Unknown"));

    TfrmKibDlgAbout about;
    // FillTexts builds the title from this file, so it has to be set first.
    about.ProgramFile = plain;
    about.FillTexts();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Tesmar Pennolo"));
    EXPECT_EQ(about.lblTitle->text(), QStringLiteral("Tesmar Pennolo Version Unknown"));
    // The box is never shown, so isVisible() would be false for every label; isHidden() tells
    // whether this one was hidden on purpose.
    EXPECT_TRUE(about.lblProduct->isHidden());
}

}  // namespace
