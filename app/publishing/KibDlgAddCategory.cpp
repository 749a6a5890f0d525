/*
 * Builds a small fixed-size dialog around one line edit, keeps it open until the name has more
 * than blanks in it, and hands the text to the caller on OK.
 */
#include "KibDlgAddCategory.h"

#include "KibLibDlg.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmKibDlgAddCategory::TfrmKibDlgAddCategory(QWidget* parent) : TfrmJovDialog(parent) {
    setObjectName(QStringLiteral("frmKibDlgAddCategory"));
    setWindowTitle(QCoreApplication::translate("Tarnwick", "Add Category"));
    setFont(QApplication::font());
    label_ = new QLabel(QCoreApplication::translate("Tarnwick", "Category Name:"), this);
    label_->setObjectName(QStringLiteral("lblCategoryName"));
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("cxedCategoryName"));
    edit_->setMaxLength(50);
    label_->setBuddy(edit_);
    ok_ = new QPushButton(QStringLiteral("&OK"), this);
    ok_->setObjectName(QStringLiteral("btnOk"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel_->setObjectName(QStringLiteral("btnCancel"));
    label_->setGeometry(12, 14, 296, 18);
    edit_->setGeometry(12, 34, 296, 24);
    ok_->setGeometry(152, 70, 75, 25);
    cancel_->setGeometry(233, 70, 75, 25);
    setFixedSize(320, 106);
    connect(ok_, &QPushButton::clicked, this, [this] { acOkExecute(); });
    connect(edit_, &QLineEdit::returnPressed, this, [this] { acOkExecute(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(acCancel(), &QAction::triggered, this, [this] { SetModalResult(mrCancel); });
}

// The edit still holds its text after the modal loop ends, so the name is read then; any result
// but mrOk leaves the caller's string alone.
bool TfrmKibDlgAddCategory::Execute(QString& name) {
    if (ShowModal() != mrOk)
        return false;
    name = edit_->text();
    return true;
}

void TfrmKibDlgAddCategory::acOkExecute() {
    // Trimming serves the test alone: three blanks are refused, while " News " passes and is
    // returned with its blanks.
    if (edit_->text().trimmed().isEmpty()) {
        ShowInfoMessage(QStringLiteral("Please enter your %1.")
                            .arg(QCoreApplication::translate("Tarnwick", "Category Name")),
                        this);
        // No modal result is set on this path, so the dialog stays open with the cursor back in
        // the edit.
        edit_->setFocus();
        return;
    }
    SetModalResult(mrOk);
}
