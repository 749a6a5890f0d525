#pragma once

#include "JovForms.h"

class QLabel;
class QLineEdit;

// Asks for a new password twice and, when the caller gives one, for the
// current password.
class TfrmKibDlgRequestPassword : public TfrmJovDialog {
public:
    explicit TfrmKibDlgRequestPassword(QWidget* parent = nullptr);

    // 1 OK, 2 Cancel.
    int Execute(bool Enter, const QString& CurrentPassword);
    // What Execute sets up before it shows the dialog.
    void Prepare(bool Enter, const QString& CurrentPassword);
    // As typed, blanks included.
    void GetNewPassword(QString& Password) const;

    [[nodiscard]] QLineEdit* cxtedCurrentPassword() const { return current_; }
    [[nodiscard]] QLineEdit* cxtedPassword() const { return password_; }
    [[nodiscard]] QLineEdit* cxtedConfirmPassword() const { return confirm_; }

    void acOkExecute() override;

private:
    bool Refuse(const QString& message, QLineEdit* box);

    QLabel* currentLabel_ = nullptr;
    QLineEdit* current_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLineEdit* confirm_ = nullptr;
    QString currentPassword_;
};
