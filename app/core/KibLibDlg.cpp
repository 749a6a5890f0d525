/*
 * Turns each notice or question into a TKibMessageRequest and passes it to RunKibMessage, which
 * gives it to the installed hook or shows it as a modal QMessageBox. The free message functions
 * share Box for caption, text, icon and owner and then add their buttons, while TKibLibDlg builds
 * its request from a kind number and can add a check box. The answer carries one of the ID
 * constants rather than a Qt button code, so callers need not know which path ran.
 */
#include "KibLibDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <map>

namespace {

TKibMessageAnswerHook gAnswerHook;

const QString kOk = QStringLiteral("OK");

QString ApplicationTitle() {
    const QString title = QGuiApplication::applicationDisplayName();
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

QWidget* OwnerOrActive(QWidget* owner) {
    return owner ? owner : QApplication::activeWindow();
}

QMessageBox::Icon BoxIcon(TKibMessageIcon icon) {
    switch (icon) {
        case TKibMessageIcon::Information:
            return QMessageBox::Information;
        case TKibMessageIcon::Error:
            return QMessageBox::Critical;
        case TKibMessageIcon::Warning:
            return QMessageBox::Warning;
        case TKibMessageIcon::Question:
            return QMessageBox::Question;
        case TKibMessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// Qt lays buttons out by role and platform style, so their order on screen can differ from the
// order in the request. The role has no effect on the returned result.
QMessageBox::ButtonRole RoleOf(int result) {
    switch (result) {
        case IDYES:
            return QMessageBox::YesRole;
        case IDNO:
            return QMessageBox::NoRole;
        case IDCANCEL:
            return QMessageBox::RejectRole;
        default:
            return QMessageBox::AcceptRole;
    }
}

TKibMessageAnswer ShowBox(const TKibMessageRequest& request) {
    QMessageBox box(BoxIcon(request.Icon), request.Caption, request.Text, QMessageBox::NoButton,
                    request.Owner);
    // For custom buttons the return value of exec() is of no use here, so the clicked button's
    // pointer is mapped back to its result.
    std::map<QAbstractButton*, int> results;
    // With Yes, No, Cancel the loop picks No first and Cancel then replaces it; with Cancel ahead
    // of No, the !escape test keeps Cancel.
    QAbstractButton* escape = nullptr;
    for (const TKibMessageButton& button : request.Buttons) {
        QPushButton* added = box.addButton(button.Caption, RoleOf(button.Result));
        results[added] = button.Result;
        if (button.Result == request.DefaultResult)
            box.setDefaultButton(added);
        // Esc answers Cancel, else No, else the only button.
        if (button.Result == IDCANCEL || (button.Result == IDNO && !escape) ||
            request.Buttons.size() == 1)
            escape = added;
    }
    if (escape)
        box.setEscapeButton(escape);
    QCheckBox* check = nullptr;
    if (!request.VerificationText.isEmpty()) {
        check = new QCheckBox(request.VerificationText, &box);
        check->setChecked(request.Checked);
        box.setCheckBox(check);
    }
    box.exec();
    TKibMessageAnswer answer;
    answer.Checked = check ? check->isChecked() : request.Checked;
    // An empty button list makes QMessageBox add its own OK, which is not in the map and therefore
    // gives IDOK. With buttons listed, an unknown or null clicked button counts as IDCANCEL, even
    // if the box offers no Cancel.
    const auto it = results.find(box.clickedButton());
    if (it != results.end())
        answer.Result = it->second;
    else
        answer.Result = request.Buttons.empty() ? IDOK : IDCANCEL;
    return answer;
}

TKibMessageRequest Box(const QString& text, QWidget* owner, TKibMessageIcon icon) {
    TKibMessageRequest request;
    request.Caption = ApplicationTitle();
    request.Text = text;
    request.Icon = icon;
    request.Owner = OwnerOrActive(owner);
    return request;
}

}  // namespace

void SetKibMessageAnswerHook(TKibMessageAnswerHook hook) {
    gAnswerHook = std::move(hook);
}

// The hook's answer goes back unchecked, so it may hold a result that no button has: a
// default-constructed answer gives IDOK even to a Yes/No question.
TKibMessageAnswer RunKibMessage(const TKibMessageRequest& request) {
    if (gAnswerHook)
        return gAnswerHook(request);
    return ShowBox(request);
}

void ShowErrorMessage(const QString& text, QWidget* owner) {
    TKibMessageRequest request = Box(text, owner, TKibMessageIcon::Error);
    request.Buttons = {{kOk, IDOK}};
    request.DefaultResult = IDOK;
    (void)RunKibMessage(request);
}

void ShowInfoMessage(const QString& text, QWidget* owner) {
    TKibMessageRequest request = Box(text, owner, TKibMessageIcon::Information);
    request.Buttons = {{kOk, IDOK}};
    request.DefaultResult = IDOK;
    (void)RunKibMessage(request);
}

// In the shown box Esc also answers the single button, so both ways out give IDOK; a hook may
// return something else.
int ShowWarningMessage(const QString& text, QWidget* owner) {
    TKibMessageRequest request = Box(text, owner, TKibMessageIcon::Warning);
    request.Buttons = {{kOk, IDOK}};
    request.DefaultResult = IDOK;
    return RunKibMessage(request).Result;
}

// Enter answers Yes by default, while Esc answers No through the escape choice in ShowBox.
int AskYesNo(const QString& text, QWidget* owner) {
    TKibMessageRequest request = Box(text, owner, TKibMessageIcon::Question);
    request.Buttons = {{QStringLiteral("&Yes"), IDYES}, {QStringLiteral("&No"), IDNO}};
    request.DefaultResult = IDYES;
    return RunKibMessage(request).Result;
}

int AskYesNoCancel(const QString& text, int kind, QWidget* owner) {
    constexpr int defaults[] = {IDYES, IDNO, IDCANCEL};
    // Checked before the array access: kind 2 reads defaults[1], IDNO, while 0 or 4 leaves with 0,
    // which is none of the ID constants.
    if (kind < 1 || kind > 3)
        return 0;
    TKibMessageRequest request = Box(text, owner, TKibMessageIcon::Warning);
    request.Buttons = {{QStringLiteral("&Yes"), IDYES},
                       {QStringLiteral("&No"), IDNO},
                       {QStringLiteral("Cancel"), IDCANCEL}};
    request.DefaultResult = defaults[kind - 1];
    return RunKibMessage(request).Result;
}

// TKibLibDlg

int TKibLibDlg::ShowTaskDialog(QWidget* owner, int kind, const QString& content, bool& checked,
                               int defaultButton, const QString& verificationText) const {
    TKibMessageRequest request;
    request.Caption = Title;
    request.Text = content;
    // Taken as given: unlike Box, this does not fall back to the active window.
    request.Owner = owner;
    const TKibMessageButton yes{QStringLiteral("&Yes"), IDYES};
    const TKibMessageButton no{QStringLiteral("&No"), IDNO};
    const TKibMessageButton cancel{QStringLiteral("Cancel"), IDCANCEL};
    switch (kind) {
        case 0:
        case 1:
        case 2:
            request.Icon = kind == 0   ? TKibMessageIcon::Information
                           : kind == 1 ? TKibMessageIcon::Error
                                       : TKibMessageIcon::Warning;
            request.Buttons = {{kOk, IDOK}};
            request.DefaultResult = IDOK;
            break;
        case 3:
        case 4:
        case 5: {
            request.Icon = kind == 5 ? TKibMessageIcon::Warning : TKibMessageIcon::Question;
            request.Buttons = {yes, no};
            if (kind == 4)
                request.Buttons.push_back(cancel);
            // Slot 0 only shifts the table to button numbers from 1. The limit is the number of
            // buttons, so 3 means IDCANCEL for kind 4, but for kinds 3 and 5 it leaves
            // DefaultResult at 0, which matches no button.
            const int byNumber[] = {0, IDYES, IDNO, IDCANCEL};
            if (defaultButton >= 1 && defaultButton <= static_cast<int>(request.Buttons.size()))
                request.DefaultResult = byNumber[defaultButton];
            break;
        }
        // The request keeps no icon, no buttons and a DefaultResult of 0; ShowBox then answers
        // IDOK.
        default:
            break;
    }
    // The caller's checked is read and written only when there is a verification text; otherwise
    // it stays untouched, whatever the answer holds.
    if (!verificationText.isEmpty()) {
        request.VerificationText = verificationText;
        request.Checked = checked;
    }
    const TKibMessageAnswer answer = RunKibMessage(request);
    if (!verificationText.isEmpty())
        checked = answer.Checked;
    return answer.Result;
}

int TKibLibDlg::AskQuestion(QWidget* owner, const QString& content, const QString& verificationText,
                            bool& checked, int defaultButton) const {
    return ShowTaskDialog(owner, 3, content, checked, defaultButton, verificationText);
}

int ShowTaskDialogMessage(const QString& title, const QString& content,
                          const QString& verificationText, QWidget* owner, bool yesIsDefault,
                          bool& checked) {
    TKibLibDlg dialog;
    dialog.Title = title;
    return dialog.AskQuestion(OwnerOrActive(owner), content, verificationText, checked,
                              yesIsDefault ? 1 : 2);
}

int ShowCheckMessage(const QString& content, const QString& verificationText, QWidget* owner,
                     bool yesIsDefault, bool& checked) {
    return ShowTaskDialogMessage(QStringLiteral("Tesmar Pennolo"), content, verificationText, owner,
                                 yesIsDefault, checked);
}
