#pragma once

#include <QString>
#include <functional>
#include <vector>

class QWidget;

// Results of the message boxes and the task dialog.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

enum class TKibMessageIcon { None, Information, Error, Warning, Question };

struct TKibMessageButton {
    QString Caption;
    int Result = 0;
};

// What a box would show.
struct TKibMessageRequest {
    QString Caption;
    QString Text;
    TKibMessageIcon Icon = TKibMessageIcon::None;
    std::vector<TKibMessageButton> Buttons;  // in order; none: the box offers "OK"
    int DefaultResult = 0;                   // the result of the default button
    QString VerificationText;                // the check box; none when empty
    bool Checked = false;
    QWidget* Owner = nullptr;
};

struct TKibMessageAnswer {
    int Result = IDOK;
    bool Checked = false;
};

// When set, every box asks the hook instead of showing itself: tests and
// scripted runs answer with it and see what would have been shown. One per
// process; an empty hook shows the boxes again.
using TKibMessageAnswerHook = std::function<TKibMessageAnswer(const TKibMessageRequest&)>;
void SetKibMessageAnswerHook(TKibMessageAnswerHook hook);

// Shows a box (or asks the hook) and returns the pressed button's result.
TKibMessageAnswer RunKibMessage(const TKibMessageRequest& request);

// Message boxes, titled with the application's title; the owner is the given
// window, else the active window.
void ShowErrorMessage(const QString& text, QWidget* owner = nullptr);
void ShowInfoMessage(const QString& text, QWidget* owner = nullptr);
int ShowWarningMessage(const QString& text, QWidget* owner = nullptr);
int AskYesNo(const QString& text, QWidget* owner = nullptr);
// Kind 1, 2 or 3 makes Yes, No or Cancel the default; another kind shows
// nothing and gives 0.
int AskYesNoCancel(const QString& text, int kind, QWidget* owner = nullptr);

// The task dialog with an optional verification check box.
class TKibLibDlg {
public:
    QString Title;

    // Kind: 0 information, 1 error, 2 warning (each "OK"); 3 question with
    // Yes/No; 4 question with Yes/No/Cancel; 5 warning with Yes/No; 6 and
    // above no icon and no button. DefaultButton 1 Yes, 2 No, 3 Cancel.
    int ShowTaskDialog(QWidget* owner, int kind, const QString& content, bool& checked,
                       int defaultButton, const QString& verificationText) const;
    int AskQuestion(QWidget* owner, const QString& content, const QString& verificationText,
                    bool& checked, int defaultButton) const;
};

int ShowTaskDialogMessage(const QString& title, const QString& content,
                          const QString& verificationText, QWidget* owner, bool yesIsDefault,
                          bool& checked);
// The same, titled "Tesmar Pennolo".
int ShowCheckMessage(const QString& content, const QString& verificationText, QWidget* owner,
                     bool yesIsDefault, bool& checked);
