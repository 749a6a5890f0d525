/*
 * Offers three ways on when no target album is assigned. Each button triggers an action, the
 * action passes its number to Choose, and Choose stores it and ends the modal run. Execute then
 * returns the stored number, or kCancel if the dialog ended without mrOk.
 */
#include "KibDlgTargetNotAssigned.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmKibDlgTargetNotAssigned::TfrmKibDlgTargetNotAssigned(QWidget* parent) : TfrmJovDialog(parent) {
    setObjectName(QStringLiteral("frmKibDlgTargetNotAssigned"));
    setWindowTitle(QStringLiteral("Target Not Assigned"));
    // Execute reads choice_ after the dialog has closed, so the form must survive its own closing.
    SetFreeOnClose(false);
    message_ = new QLabel(
        QStringLiteral("The target album is not assigned.\r\n\r\nClick Assign to assign a target "
                       "album, Custom to select from list of target album to continue upload, or "
                       "click Cancel to quit this action."),
        this);
    message_->setObjectName(QStringLiteral("lblConfirmMessage"));
    message_->setWordWrap(true);
    assign_ = new QAction(QStringLiteral("&Assign"), this);
    assign_->setObjectName(QStringLiteral("acGoAssign"));
    custom_ = new QAction(QStringLiteral("C&ustom"), this);
    custom_->setObjectName(QStringLiteral("acSelectCustom"));
    connect(assign_, &QAction::triggered, this, [this] { Choose(kAssign); });
    connect(custom_, &QAction::triggered, this, [this] { Choose(kCustom); });
    connect(acCancel(), &QAction::triggered, this, [this] { Choose(kCancel); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QAction* action : {assign_, acCancel(), custom_}) {
        auto* button = new QPushButton(action->text(), this);
        // The button's name comes from its action by dropping the leading "ac": acGoAssign gives
        // btnGoAssign.
        button->setObjectName(QStringLiteral("btn") + action->objectName().mid(2));
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        // Custom is the one button for Enter. Auto-default is switched off on the other two so
        // that they do not take over that role when they get the focus.
        button->setDefault(action == custom_);
        button->setAutoDefault(action == custom_);
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message_, 1);
    layout->addLayout(buttons);
    resize(420, 160);
    RegisterThemeClient();
}

// mrOk here only means that a button was used, Cancel included; which one is told by choice_
// alone.
void TfrmKibDlgTargetNotAssigned::Choose(int choice) {
    choice_ = choice;
    SetModalResult(mrOk);
}

int TfrmKibDlgTargetNotAssigned::Execute() {
    // Reset before each run, so that closing the window cannot return the answer of an earlier
    // call.
    choice_ = kCancel;
    return ShowModal() == mrOk ? choice_ : kCancel;
}
