#pragma once

#include "JovForms.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks for the name of a new category, of a blog or of the articles.
class TfrmKibDlgAddCategory : public TfrmJovDialog {
public:
    explicit TfrmKibDlgAddCategory(QWidget* parent = nullptr);

    // True on OK, with the name as typed (blanks around it kept); the name
    // stays untouched otherwise.
    bool Execute(QString& name);

    [[nodiscard]] QLineEdit* cxedCategoryName() const { return edit_; }
    [[nodiscard]] QPushButton* btnOk() const { return ok_; }
    [[nodiscard]] QPushButton* btnCancel() const { return cancel_; }

protected:
    void acOkExecute() override;

private:
    QLabel* label_ = nullptr;
    QLineEdit* edit_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
