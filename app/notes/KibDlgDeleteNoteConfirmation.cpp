/*
 * Asks a Yes/No question before a deletion and keeps the choice between two options. The
 * constructor builds the widgets once with placeholder text; Execute then fills them from the
 * question record, puts the hint below the option it explains and runs modally. The radio buttons
 * hold the answer, so GetChosenOption can still read it after the dialog has closed.
 */
#include "KibDlgDeleteNoteConfirmation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmKibDlgDeleteNoteConfirmation::TfrmKibDlgDeleteNoteConfirmation(QWidget* parent)
    : TfrmJovDialog(parent) {
    setObjectName(QStringLiteral("frmKibDlgDeleteNoteConfirmation"));
    setWindowTitle(QStringLiteral("Delete Title..."));
    resize(434, 166);
    auto* layout = new QVBoxLayout(this);
    auto* back = new QWidget(this);
    back->setObjectName(QStringLiteral("pnBack"));
    auto* backLayout = new QHBoxLayout(back);
    auto* question = new QLabel(back);
    question->setObjectName(QStringLiteral("imgQuestion"));
    question->setPixmap(style()->standardPixmap(QStyle::SP_MessageBoxQuestion));
    question->setAlignment(Qt::AlignTop);
    backLayout->addWidget(question);
    auto* options = new QVBoxLayout;
    message_ = new QLabel(QStringLiteral("Delete query message..."), back);
    message_->setObjectName(QStringLiteral("lblMessage"));
    message_->setWordWrap(true);
    // Both radio buttons have the same parent, which makes them exclusive: checking one unchecks
    // the other.
    option1_ = new QRadioButton(back);
    option1_->setObjectName(QStringLiteral("rbOption1"));
    option1_->setChecked(true);
    option2_ = new QRadioButton(back);
    option2_->setObjectName(QStringLiteral("rbOption2"));
    hint_ = new QLabel(back);
    hint_->setObjectName(QStringLiteral("lblExtraOptionHint"));
    hint_->setWordWrap(true);
    hint_->setContentsMargins(18, 0, 0, 0);
    options->addWidget(message_);
    options->addWidget(option1_);
    options->addWidget(hint_);
    options->addWidget(option2_);
    options->addStretch();
    backLayout->addLayout(options, 1);
    layout->addWidget(back, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* yes = new QPushButton(QStringLiteral("&Yes"), this);
    yes->setObjectName(QStringLiteral("btnYes"));
    auto* no = new QPushButton(QStringLiteral("&No"), this);
    no->setObjectName(QStringLiteral("btnNo"));
    // Enter answers No unless another button has the focus, so a stray key press does not confirm.
    no->setDefault(true);
    buttons->addWidget(yes);
    buttons->addWidget(no);
    layout->addLayout(buttons);
    connect(yes, &QPushButton::clicked, this, [this] { SetModalResult(mrYes); });
    connect(no, &QPushButton::clicked, this, [this] { SetModalResult(mrNo); });
}

// The checked state is left alone here: option 1 is preselected on the first run, and a second run
// of the same object starts from the last choice.
bool TfrmKibDlgDeleteNoteConfirmation::Execute(const TKibDeleteNoteQuestionRec& question) {
    setWindowTitle(question.Caption);
    message_->setText(question.Message);
    option1_->setText(question.Option1);
    option1_->setVisible(!question.Option1.isEmpty());
    option2_->setText(question.Option2);
    option2_->setVisible(!question.Option2.isEmpty());
    hint_->setText(question.Hint);
    hint_->setVisible(!question.Hint.isEmpty());
    // The hint sits under the option it explains.
    auto* options =
        static_cast<QBoxLayout*>(option1_->parentWidget()->layout()->itemAt(1)->layout());
    // Without the hint the layout holds message 0, option 1 at 1, option 2 at 2 and the stretch at
    // 3. Inserting at 2 therefore lands between the options, inserting at 3 below option 2 but
    // above the stretch.
    options->removeWidget(hint_);
    options->insertWidget(question.HintExplainsOption1 ? 2 : 3, hint_);
    return ShowModal() == mrYes;
}

// isHidden tells whether the option itself was hidden by Execute. isVisible would be false for
// both once the dialog has closed, and the answer would be lost.
int TfrmKibDlgDeleteNoteConfirmation::GetChosenOption() const {
    if (!option1_->isHidden() && option1_->isChecked())
        return 1;
    if (!option2_->isHidden() && option2_->isChecked())
        return 2;
    return 0;
}
