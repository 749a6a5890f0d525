/*
 * Asks whether an entry is to be deleted and, through two radio buttons, whether its shared posts
 * go as well. Execute puts in the message, gives No the focus and returns the modal result that a
 * button has set. The choice stays in the radio buttons, so the caller reads it with
 * GetDeletePostArchives after a Yes. Nothing is deleted here.
 */
#include "KibDlgDeleteArticleConfirmation.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

TfrmKibDlgDeleteArticleConfirmation::TfrmKibDlgDeleteArticleConfirmation(QWidget* parent)
    : TfrmJovDialog(parent) {
    setObjectName(QStringLiteral("frmKibDlgDeleteArticleConfirmation"));
    setWindowTitle(tr("Delete Entry"));
    // Made for one question and freed by its caller.
    SetFreeOnClose(false);
    auto* back = new QWidget(this);
    back->setObjectName(QStringLiteral("pnBack"));
    back->setAutoFillBackground(true);
    auto* icon = new QLabel(back);
    icon->setObjectName(QStringLiteral("imgQuestion"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    message_ = new QLabel(back);
    message_->setObjectName(QStringLiteral("lblMessage"));
    message_->setWordWrap(true);
    // Plain text: an ampersand of a title shows as it is.
    message_->setTextFormat(Qt::PlainText);
    // Both radio buttons have the same parent, which is what makes them exclude each other. The
    // doubled ampersand shows as a single one, as Qt takes a lone one for a mnemonic.
    localOnly_ = new QRadioButton(tr("Delete entry && associated web diary archives"), back);
    localOnly_->setObjectName(QStringLiteral("rbLocalOnly"));
    localWeb_ =
        new QRadioButton(tr("Delete entry, associated web diary archives && shared posts"), back);
    localWeb_->setObjectName(QStringLiteral("rbLocalWeb"));
    localOnly_->setChecked(true);

    auto* texts = new QVBoxLayout;
    texts->addWidget(message_);
    texts->addWidget(localOnly_);
    texts->addWidget(localWeb_);
    auto* top = new QHBoxLayout(back);
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(texts, 1);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("bvBottomLine"));
    line->setFrameShape(QFrame::HLine);
    yes_ = new QPushButton(tr("&Yes"), this);
    yes_->setObjectName(QStringLiteral("btnYes"));
    // Without auto-default, moving the focus to Yes does not make it the button that Enter
    // presses; No stays the default.
    yes_->setAutoDefault(false);
    no_ = new QPushButton(tr("&No"), this);
    no_->setObjectName(QStringLiteral("btnNo"));
    no_->setDefault(true);
    connect(yes_, &QPushButton::clicked, this, [this] { SetModalResult(mrYes); });
    connect(no_, &QPushButton::clicked, this, [this] { SetModalResult(mrNo); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(yes_);
    buttons->addWidget(no_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(back, 1);
    layout->addWidget(line);
    layout->addLayout(buttons);
    resize(440, 180);
    RegisterThemeClient();
}

void TfrmKibDlgDeleteArticleConfirmation::SetMessage(const QString& Message) {
    message_->setText(Message);
}

// Does not reset the radio buttons: a second call on the same object opens with the last choice.
int TfrmKibDlgDeleteArticleConfirmation::Execute(const QString& Message) {
    SetMessage(Message);
    no_->setFocus();
    return ShowModal();
}

// Tells the choice even after No, so check the result of Execute first.
bool TfrmKibDlgDeleteArticleConfirmation::GetDeletePostArchives() const {
    return localOnly_->isChecked();
}
