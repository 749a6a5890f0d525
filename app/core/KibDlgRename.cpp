#include "KibDlgRename.h"

#include "KibLibDlg.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

TKibRenameNameExists& NameExists() {
    static TKibRenameNameExists lookup;
    return lookup;
}

}  // namespace

void SetKibRenameNameExists(TKibRenameNameExists lookup) {
    NameExists() = std::move(lookup);
}

TfrmKibDlgRename::TfrmKibDlgRename(QWidget* parent) : TfrmJovDialog(parent) {
    setObjectName(QStringLiteral("frmKibDlgRename"));
    label_ = new QLabel(QStringLiteral("New Name:"), this);
    label_->setObjectName(QStringLiteral("lblNewName"));
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("cxedNewName"));
    edit_->setMaxLength(50);
    label_->setBuddy(edit_);
    setAsDefault_ = new QCheckBox(QStringLiteral("Set as default blog profile"), this);
    setAsDefault_->setObjectName(QStringLiteral("cxchkSetAsDefault"));
    setAsDefault_->setChecked(true);
    setAsDefault_->hide();
    ok_ = new QPushButton(QStringLiteral("&OK"), this);
    ok_->setObjectName(QStringLiteral("btnOk"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel_->setObjectName(QStringLiteral("btnCancel"));
    label_->setGeometry(12, 14, 296, 18);
    edit_->setGeometry(12, 34, 296, 24);
    setAsDefault_->setGeometry(12, 64, 296, 20);
    ok_->setGeometry(152, 70, 75, 25);
    cancel_->setGeometry(233, 70, 75, 25);
    setFixedSize(320, 106);
    connect(ok_, &QPushButton::clicked, this, [this] { acOkExecute(); });
    connect(edit_, &QLineEdit::returnPressed, this, [this] { acOkExecute(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(acCancel(), &QAction::triggered, this, [this] { SetModalResult(mrCancel); });
}

int TfrmKibDlgRename::Execute(const QString& caption, const QString& labelText,
                              const QString& initialName, const QString& fieldName, uint8_t kind,
                              int32_t parentId) {
    setWindowTitle(caption);
    label_->setText(labelText);
    edit_->setText(initialName);
    fieldName_ = fieldName;
    kind_ = kind;
    parentId_ = parentId;
    if (kind == KibRenameBlogProfile) {
        setAsDefault_->show();
        ok_->move(ok_->x(), ok_->y() + 20);
        cancel_->move(cancel_->x(), cancel_->y() + 20);
        setFixedSize(width(), height() + 15);
        setTabOrder(edit_, setAsDefault_);
        setTabOrder(setAsDefault_, ok_);
    }
    return ShowModal();
}

QString TfrmKibDlgRename::RefusalMessage(uint8_t kind) {
    switch (kind) {
        case KibRenameCollection:
        case KibRenameCategory:
            return QStringLiteral("The collection name already exist. Please use another name.");
        case KibRenameTag:
            return QStringLiteral("The tag name already exist. Please use another name.");
        case KibRenameAlbum:
            return QStringLiteral("The album name already exist. Please use another name");
        case KibRenameMediaGroup:
            return QStringLiteral("Media group name existed. Please try another name.");
        case KibRenameBlogProfile:
            return QStringLiteral("Blog group name existed. Please try another name.");
        default:
            return QString();
    }
}

void TfrmKibDlgRename::acOkExecute() {
    if (edit_->text().trimmed().isEmpty()) {
        ShowInfoMessage(QStringLiteral("Please enter your %1.").arg(fieldName_), this);
        edit_->setFocus();
        return;
    }
    newName_ = edit_->text();
    const QString refusal = RefusalMessage(kind_);
    if (!refusal.isEmpty() && NameExists() && NameExists()(kind_, parentId_, newName_)) {
        ShowInfoMessage(refusal, this);
        edit_->setFocus();
        return;
    }
    SetModalResult(mrOk);
}
