#pragma once

#include "JovForms.h"

class QLabel;
class QPushButton;
class QRadioButton;

// "Delete Entry": Yes or No, and whether the published posts go as well.
class TfrmKibDlgDeleteArticleConfirmation : public TfrmJovDialog {
public:
    explicit TfrmKibDlgDeleteArticleConfirmation(QWidget* parent = nullptr);

    // 6 Yes, 7 No, 2 closed.
    int Execute(const QString& Message);
    // Sets the message as Execute shows it, without showing the dialog.
    void SetMessage(const QString& Message);
    // True: only the local entries and their archives.
    [[nodiscard]] bool GetDeletePostArchives() const;

    [[nodiscard]] QLabel* lblMessage() const { return message_; }
    [[nodiscard]] QRadioButton* rbLocalOnly() const { return localOnly_; }
    [[nodiscard]] QRadioButton* rbLocalWeb() const { return localWeb_; }
    [[nodiscard]] QPushButton* btnYes() const { return yes_; }
    [[nodiscard]] QPushButton* btnNo() const { return no_; }

private:
    QLabel* message_ = nullptr;
    QRadioButton* localOnly_ = nullptr;
    QRadioButton* localWeb_ = nullptr;
    QPushButton* yes_ = nullptr;
    QPushButton* no_ = nullptr;
};
