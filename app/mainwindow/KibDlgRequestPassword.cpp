/*
 * Collects a new password typed twice, plus the current one if the caller supplies it. Prepare
 * stores the expected current password and switches its box on or off, acOkExecute checks the
 * boxes when the user accepts, and only a full pass closes the dialog with mrOk. The caller runs
 * Execute first and, on OK, fetches the text with GetNewPassword.
 */
#include "KibDlgRequestPassword.h"

#include "KibLibDlg.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The limit of 50 characters is the same in every box, so an overlong new password is cut alike in
// the first box and in the confirming one.
QLineEdit* PasswordBox(const char* name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(50);
    return box;
}

// The caption is copied once, when the button is made; a later change of the action's text does
// not reach it.
QPushButton* ButtonOf(QAction* action, QWidget* parent) {
    auto* button = new QPushButton(action->text(), parent);
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    return button;
}

}  // namespace

TfrmKibDlgRequestPassword::TfrmKibDlgRequestPassword(QWidget* parent) : TfrmJovDialog(parent) {
    setObjectName(QStringLiteral("frmKibDlgRequestPassword"));
    auto* back = new QWidget(this);
    back->setObjectName(QStringLiteral("pnLightBackground"));
    back->setAutoFillBackground(true);
    current_ = PasswordBox("cxtedCurrentPassword", back);
    password_ = PasswordBox("cxtedPassword", back);
    confirm_ = PasswordBox("cxtedConfirmPassword", back);
    auto* form = new QFormLayout(back);
    currentLabel_ = new QLabel(QStringLiteral("Current Password:"), back);
    form->addRow(currentLabel_, current_);
    form->addRow(new QLabel(QStringLiteral("New Password:"), back), password_);
    form->addRow(new QLabel(QStringLiteral("Confirm Password:"), back), confirm_);

    QPushButton* ok = ButtonOf(acOk(), this);
    ok->setDefault(true);
    QPushButton* cancel = ButtonOf(acCancel(), this);
    // Cancel gets its result here, while the result for OK is set in acOkExecute after the checks.
    connect(acCancel(), &QAction::triggered, this, [this] { SetModalResult(mrCancel); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(back, 1);
    layout->addLayout(buttons);
    resize(360, 170);
    RegisterThemeClient();
}

// Enter picks the window title and nothing else. Whether the current password is asked for depends
// on CurrentPassword alone: an empty one greys out the box and its label.
void TfrmKibDlgRequestPassword::Prepare(bool Enter, const QString& CurrentPassword) {
    currentPassword_ = CurrentPassword;
    const bool asksCurrent = !CurrentPassword.isEmpty();
    current_->setEnabled(asksCurrent);
    currentLabel_->setEnabled(asksCurrent);
    setWindowTitle(Enter ? QStringLiteral("Enter Password") : QStringLiteral("Change Password"));
}

int TfrmKibDlgRequestPassword::Execute(bool Enter, const QString& CurrentPassword) {
    Prepare(Enter, CurrentPassword);
    return ShowModal();
}

void TfrmKibDlgRequestPassword::GetNewPassword(QString& Password) const {
    Password = password_->text();
}

// The result is false on every call, so a check can report and fail in one return statement. The
// focus moves after the message, to the box that needs correcting.
bool TfrmKibDlgRequestPassword::Refuse(const QString& message, QLineEdit* box) {
    ShowInfoMessage(message, this);
    box->setFocus();
    return false;
}

// The checks run from the top box down and stop at the first failure, so one click on OK gives at
// most one message.
void TfrmKibDlgRequestPassword::acOkExecute() {
    // Every password is compared as typed: blanks belong to the password.
    const bool passes = [this] {
        // The box's enabled state, set by Prepare, serves as the flag for whether a current
        // password is required.
        if (current_->isEnabled()) {
            // Trimming is only for the blank test: three spaces are refused here, while " a" goes
            // on to be compared with its space.
            if (current_->text().trimmed().isEmpty())
                return Refuse(QStringLiteral("Please enter a password."), current_);
            if (current_->text() != currentPassword_)
                return Refuse(QStringLiteral("You've entered a wrong current password."), current_);
        }
        if (password_->text().trimmed().isEmpty())
            return Refuse(QStringLiteral("Please enter a password."), password_);
        if (confirm_->text().trimmed().isEmpty())
            return Refuse(QStringLiteral("Please confirm your password."), confirm_);
        if (password_->text() != confirm_->text())
            return Refuse(QStringLiteral("Your password does not match."), confirm_);
        return true;
    }();
    // mrNone is no final result, so after a refusal the dialog stays open for another try.
    SetModalResult(passes ? mrOk : mrNone);
}
