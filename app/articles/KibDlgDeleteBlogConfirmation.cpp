/*
 * Asks whether the selected published posts are to be deleted, and whether the shared post goes
 * too or just its archive. Execute sets the text, moves the focus to No and returns the result set
 * by the clicked button. The caller then reads IsArchiveOnly; the deletion itself is left to it.
 */
#include "KibDlgDeleteBlogConfirmation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

TfrmKibDlgDeleteBlogConfirmation::TfrmKibDlgDeleteBlogConfirmation(QWidget* parent)
    : TfrmJovDialog(parent) {
    setObjectName(QStringLiteral("frmKibDlgDeleteBlogConfirmation"));
    setWindowTitle(QStringLiteral("Delete Post"));
    auto* back = new QWidget(this);
    back->setObjectName(QStringLiteral("pnBack"));
    back->setAutoFillBackground(true);
    auto* icon = new QLabel(back);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    // This question stands until SetMessage replaces it, which Execute does on each call.
    message_ =
        new QLabel(QStringLiteral("Are you sure you want to delete the selected post(s)?"), back);
    message_->setObjectName(QStringLiteral("lblMessage"));
    message_->setWordWrap(true);
    message_->setTextFormat(Qt::PlainText);
    localWeb_ = new QRadioButton(
        QStringLiteral("Delete shared post && associated web diary archive"), back);
    localWeb_->setObjectName(QStringLiteral("rbLocalWeb"));
    localOnly_ = new QRadioButton(QStringLiteral("Delete associated web diary archive only"), back);
    localOnly_->setObjectName(QStringLiteral("rbLocalOnly"));
    // The wider choice is preset: unless the user changes it, Yes stands for the shared post and
    // its archive.
    localWeb_->setChecked(true);

    auto* texts = new QVBoxLayout;
    texts->addWidget(message_);
    texts->addWidget(localWeb_);
    texts->addWidget(localOnly_);
    auto* top = new QHBoxLayout(back);
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(texts, 1);

    yes_ = new QPushButton(QStringLiteral("&Yes"), this);
    yes_->setObjectName(QStringLiteral("btnYes"));
    no_ = new QPushButton(QStringLiteral("&No"), this);
    no_->setObjectName(QStringLiteral("btnNo"));
    // Enter answers No by default, so a hasty key press deletes nothing.
    no_->setDefault(true);
    connect(yes_, &QPushButton::clicked, this, [this] { SetModalResult(mrYes); });
    connect(no_, &QPushButton::clicked, this, [this] { SetModalResult(mrNo); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(yes_);
    buttons->addWidget(no_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(back, 1);
    layout->addLayout(buttons);
    resize(420, 170);
    RegisterThemeClient();
}

void TfrmKibDlgDeleteBlogConfirmation::SetMessage(const QString& Message) {
    // The label shows plain text, so an ampersand is never a mnemonic.
    message_->setText(Message);
}

// The message is set before the dialog is shown, and the focus goes back to No on each call. The
// radio buttons keep their last state.
int TfrmKibDlgDeleteBlogConfirmation::Execute(const QString& Message) {
    SetMessage(Message);
    no_->setFocus();
    return ShowModal();
}

// Has a meaning only when Execute returned Yes; the radio button stays checked after No as well.
bool TfrmKibDlgDeleteBlogConfirmation::IsArchiveOnly() const {
    return localOnly_->isChecked();
}
