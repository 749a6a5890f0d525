/*
 * Checks the message functions and the task dialog by catching each request in a hook and
 * comparing its title, icon, buttons, default and check box with the expected ones. TAnsweringHook
 * plays the user: it records the request and returns a fixed answer. There is one hook for the
 * whole process, so a test keeps a single TAnsweringHook alive, and its destructor takes the hook
 * out again. The RealBox tests run without a hook and operate a real QMessageBox from a timer.
 */
#include "KibLibDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <optional>

namespace {

// Answers every box with `answer` and keeps what would have been shown.
class TAnsweringHook {
public:
    explicit TAnsweringHook(TKibMessageAnswer answer) {
        // The installed function holds this, which is why the class cannot be copied: the object
        // has to stay where it is until the hook is removed.
        SetKibMessageAnswerHook([this, answer](const TKibMessageRequest& request) {
            shown.push_back(request);
            return answer;
        });
    }
    // An empty function uninstalls the hook. Left in place, it would write to the destroyed shown
    // list at the next message.
    ~TAnsweringHook() { SetKibMessageAnswerHook({}); }
    TAnsweringHook(const TAnsweringHook&) = delete;
    TAnsweringHook& operator=(const TAnsweringHook&) = delete;

    std::vector<TKibMessageRequest> shown;
};

// Joins caption and result code, as in "&Yes=6", so that one list comparison covers the texts, the
// codes and the order of the buttons.
QStringList Captions(const TKibMessageRequest& request) {
    QStringList captions;
    for (const TKibMessageButton& button : request.Buttons)
        captions << QStringLiteral("%1=%2").arg(button.Caption).arg(button.Result);
    return captions;
}

struct TBoxCase {
    const char* Name;
    // Hides the different signatures. ShowErrorMessage and ShowInfoMessage return nothing, so
    // their cases give a 0 that is not checked.
    std::function<int()> Run;
    TKibMessageIcon Icon;
    QStringList Buttons;
    int Default;
};

class MessageBoxTest : public ::testing::TestWithParam<TBoxCase> {};

TEST_P(MessageBoxTest, ShowsTitleIconButtonsAndReturnsTheAnswer) {
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tesmar Pennolo"));
    const TBoxCase& c = GetParam();
    // The answer is No even for boxes that have only an OK button, which is why the result is
    // compared only when there are several. In all but one of those cases No is not the default,
    // so a function that returned its default would fail.
    TAnsweringHook hook({IDNO, false});
    const int result = c.Run();
    // Fatal, because front() on an empty list is undefined.
    ASSERT_EQ(hook.shown.size(), 1u);
    const TKibMessageRequest& shown = hook.shown.front();
    EXPECT_EQ(shown.Caption, QStringLiteral("Tesmar Pennolo"));
    EXPECT_EQ(shown.Text, QStringLiteral("Text"));
    EXPECT_EQ(shown.Icon, c.Icon);
    EXPECT_EQ(Captions(shown), c.Buttons);
    EXPECT_EQ(shown.DefaultResult, c.Default);
    EXPECT_TRUE(shown.VerificationText.isEmpty());
    if (c.Buttons.size() > 1) {
        EXPECT_EQ(result, IDNO);  // what the user answered
    }
}

const QString kText = QStringLiteral("Text");
const QStringList kOk = {QStringLiteral("OK=1")};
const QStringList kYesNo = {QStringLiteral("&Yes=6"), QStringLiteral("&No=7")};
const QStringList kYesNoCancel = {QStringLiteral("&Yes=6"), QStringLiteral("&No=7"),
                                  QStringLiteral("Cancel=2")};

// The second argument of AskYesNoCancel picks the default button by position: 1 is Yes, 2 is No
// and 3 is Cancel. The last lambda turns Name into the test's name, where gtest accepts only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageBoxTest,
    ::testing::Values(TBoxCase{"Error",
                               [] {
                                   ShowErrorMessage(kText);
                                   return 0;
                               },
                               TKibMessageIcon::Error, kOk, IDOK},
                      TBoxCase{"Info",
                               [] {
                                   ShowInfoMessage(kText);
                                   return 0;
                               },
                               TKibMessageIcon::Information, kOk, IDOK},
                      TBoxCase{"Warning", [] { return ShowWarningMessage(kText); },
                               TKibMessageIcon::Warning, kOk, IDOK},
                      TBoxCase{"YesNo", [] { return AskYesNo(kText); }, TKibMessageIcon::Question,
                               kYesNo, IDYES},
                      TBoxCase{"YesNoCancelFirst", [] { return AskYesNoCancel(kText, 1); },
                               TKibMessageIcon::Warning, kYesNoCancel, IDYES},
                      TBoxCase{"YesNoCancelSecond", [] { return AskYesNoCancel(kText, 2); },
                               TKibMessageIcon::Warning, kYesNoCancel, IDNO},
                      TBoxCase{"YesNoCancelThird", [] { return AskYesNoCancel(kText, 3); },
                               TKibMessageIcon::Warning, kYesNoCancel, IDCANCEL}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(MessageDialogTest, YesNoCancelWithAnotherKindShowsNothing) {
    // The prepared answer is Yes, so the 0 below can't come from the hook. It is the code of none
    // of the buttons, which lets a caller tell it from an answer.
    TAnsweringHook hook({IDYES, false});
    EXPECT_EQ(AskYesNoCancel(kText, 0), 0);
    EXPECT_EQ(AskYesNoCancel(kText, 4), 0);
    EXPECT_TRUE(hook.shown.empty());
}

TEST(MessageDialogTest, CheckMessageCarriesTheCheckBoxBothWays) {
    // Both parts of the answer differ from what the call starts with, a default of No and an
    // unticked box, so neither can pass by being left alone.
    TAnsweringHook hook({IDYES, true});
    bool checked = false;
    EXPECT_EQ(
        ShowCheckMessage(QStringLiteral("Save first?"),
                         QStringLiteral("Always save before sharing"), nullptr, false, checked),
        IDYES);
    EXPECT_TRUE(checked);
    ASSERT_EQ(hook.shown.size(), 1u);
    const TKibMessageRequest& shown = hook.shown.front();
    EXPECT_EQ(shown.Caption, QStringLiteral("Tesmar Pennolo"));
    EXPECT_EQ(shown.Icon, TKibMessageIcon::Question);
    EXPECT_EQ(Captions(shown), kYesNo);
    EXPECT_EQ(shown.DefaultResult, IDNO);
    EXPECT_EQ(shown.VerificationText, QStringLiteral("Always save before sharing"));
    // The request was recorded before the answer was given, so it holds the state passed in
    // although checked is true by now.
    EXPECT_FALSE(shown.Checked);

    // The stored state is offered the next time.
    (void)ShowCheckMessage(QStringLiteral("Again?"), QStringLiteral("Always save before sharing"),
                           nullptr, true, checked);
    // The tick from the first answer went in again through checked. This request was appended to
    // the same vector, which may have moved its elements, so the reference shown must not be used
    // any more.
    EXPECT_TRUE(hook.shown.back().Checked);
    EXPECT_EQ(hook.shown.back().DefaultResult, IDYES);
}

// The second argument selects the icon and buttons, the fifth the default button by position: kind
// 4 with 3 gives Yes, No, Cancel with Cancel as default. Kind 6 still sends a request, but with no
// icon and no buttons.
TEST(MessageDialogTest, TaskDialogKinds) {
    TAnsweringHook hook({IDOK, false});
    TKibLibDlg dialog;
    dialog.Title = QStringLiteral("Title");
    bool checked = true;
    (void)dialog.ShowTaskDialog(nullptr, 1, kText, checked, 1, QString());
    EXPECT_EQ(hook.shown.back().Icon, TKibMessageIcon::Error);
    EXPECT_EQ(Captions(hook.shown.back()), kOk);
    (void)dialog.ShowTaskDialog(nullptr, 4, kText, checked, 3, QString());
    EXPECT_EQ(Captions(hook.shown.back()), kYesNoCancel);
    EXPECT_EQ(hook.shown.back().DefaultResult, IDCANCEL);
    (void)dialog.ShowTaskDialog(nullptr, 5, kText, checked, 2, QString());
    EXPECT_EQ(hook.shown.back().Icon, TKibMessageIcon::Warning);
    EXPECT_EQ(hook.shown.back().DefaultResult, IDNO);
    (void)dialog.ShowTaskDialog(nullptr, 6, kText, checked, 1, QString());
    EXPECT_EQ(hook.shown.back().Icon, TKibMessageIcon::None);
    EXPECT_TRUE(hook.shown.back().Buttons.empty());
    EXPECT_EQ(hook.shown.back().Caption, QStringLiteral("Title"));
    // The hook answers with an unticked box, so copying that back without a verification text
    // would turn the flag false.
    EXPECT_TRUE(checked) << "no check box: the caller's flag stays";
}

// The real box: the check box is ticked and No is pressed by a timer.
TEST(MessageDialogTest, RealBoxReturnsPressedButtonAndCheckBox) {
    SetKibMessageAnswerHook({});
    std::optional<QString> title;
    // Armed before the call because ShowCheckMessage blocks until the box closes; the timer fires
    // inside the box's own event loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // Copied now, as the box is out of reach once the call has returned.
        title = box->windowTitle();
        box->checkBox()->setChecked(true);
        for (QAbstractButton* button : box->buttons())
            if (button->text() == QStringLiteral("&No"))
                button->click();
    });
    bool checked = false;
    // The fourth argument makes Yes the default, so No can only come from the click.
    EXPECT_EQ(ShowCheckMessage(kText, QStringLiteral("Do not ask again"), nullptr, true, checked),
              IDNO);
    EXPECT_TRUE(checked);
    EXPECT_EQ(title.value_or(QString()), QStringLiteral("Tesmar Pennolo"));
}

TEST(MessageDialogTest, RealBoxEscapeGivesCancel) {
    SetKibMessageAnswerHook({});
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->escapeButton()->click();
    });
    // Yes is the default here, so Cancel shows that the escape button decided the result.
    EXPECT_EQ(AskYesNoCancel(kText, 1), IDCANCEL);
}

}  // namespace
