#pragma once

#include "JovForms.h"

class QLabel;
class QPushButton;
class QRadioButton;

// "Delete Post": whether a published post goes on the blog as well or only
// from the local archive.
class TfrmKibDlgDeleteBlogConfirmation : public TfrmJovDialog {
public:
    explicit TfrmKibDlgDeleteBlogConfirmation(QWidget* parent = nullptr);

    // 6 Yes, 7 No.
    int Execute(const QString& Message);
    // Sets the message as Execute shows it, without showing the dialog.
    void SetMessage(const QString& Message);
    [[nodiscard]] bool IsArchiveOnly() const;

    [[nodiscard]] QLabel* lblMessage() const { return message_; }
    [[nodiscard]] QRadioButton* rbLocalWeb() const { return localWeb_; }
    [[nodiscard]] QRadioButton* rbLocalOnly() const { return localOnly_; }
    [[nodiscard]] QPushButton* btnYes() const { return yes_; }
    [[nodiscard]] QPushButton* btnNo() const { return no_; }

private:
    QLabel* message_ = nullptr;
    QRadioButton* localWeb_ = nullptr;
    QRadioButton* localOnly_ = nullptr;
    QPushButton* yes_ = nullptr;
    QPushButton* no_ = nullptr;
};
