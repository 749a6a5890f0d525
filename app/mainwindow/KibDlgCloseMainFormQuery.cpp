/*
 * Asks whether closing the main window should minimize to the tray or exit, and whether to ask
 * again. The constructor settles once whether a tray is on offer, and that flag then governs the
 * visible choices, the preset and the result. Execute takes the caller's preset, runs the dialog
 * and writes the answers back on OK.
 */
#include "KibDlgCloseMainFormQuery.h"

#include "JebSkinManager.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

// Detect asks Qt about the tray, while the other two values fix the answer: Missing hides the tray
// choice even on a desktop that has one.
TfrmKibDlgCloseMainFormQuery::TfrmKibDlgCloseMainFormQuery(QWidget* parent, TTray tray)
    : TfrmJovDialog(parent),
      trayShown_(tray == TTray::Detect ? QSystemTrayIcon::isSystemTrayAvailable()
                                       : tray == TTray::Available) {
    setObjectName(QStringLiteral("frmKibDlgCloseMainFormQuery"));
    setWindowTitle(QStringLiteral("Tesmar Pennolo"));
    back_ = new QWidget(this);
    back_->setObjectName(QStringLiteral("pnBack"));
    back_->setAutoFillBackground(true);
    auto* icon = new QLabel(back_);
    icon->setObjectName(QStringLiteral("imgQuestion"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    auto* message =
        new QLabel(QStringLiteral("You are about to close the main form. Do you want to:"), back_);
    message->setObjectName(QStringLiteral("lblMessage"));
    message->setWordWrap(true);
    tray_ = new QRadioButton(QStringLiteral("Minimize to tray"), back_);
    tray_->setObjectName(QStringLiteral("rbMinimizeToTray"));
    exit_ = new QRadioButton(QStringLiteral("Exit Tesmar Pennolo"), back_);
    exit_->setObjectName(QStringLiteral("rbExit"));
    // Without a tray the hidden button must not be the checked one, so Exit is preset instead.
    tray_->setChecked(trayShown_);
    exit_->setChecked(!trayShown_);
    tray_->setVisible(trayShown_);
    dontAsk_ = new QCheckBox(QStringLiteral("&Don't ask me again"), back_);
    dontAsk_->setObjectName(QStringLiteral("chkDontAskAgain"));
    auto* texts = new QVBoxLayout;
    texts->addWidget(message);
    texts->addSpacing(6);
    texts->addWidget(tray_);
    texts->addWidget(exit_);
    texts->addSpacing(6);
    texts->addWidget(dontAsk_);
    auto* top = new QHBoxLayout(back_);
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(texts, 1);

    ok_ = new QPushButton(QStringLiteral("&OK"), this);
    ok_->setObjectName(QStringLiteral("btnOK"));
    cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel_->setObjectName(QStringLiteral("btnCancel"));
    // Enter cancels: closing for good needs a deliberate OK.
    ok_->setAutoDefault(false);
    cancel_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(cancel_, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(back_, 1);
    layout->addLayout(buttons);
    resize(380, 190);
    // Registered last because ThemeChanged paints back_, which must exist by then.
    RegisterThemeClient();
}

void TfrmKibDlgCloseMainFormQuery::ThemeChanged(const TJovThemeInfoRec& theme) {
    TfrmJovDialog::ThemeChanged(theme);
    QPalette palette = back_->palette();
    palette.setColor(QPalette::Window, ColorToQColor(theme.LightBackground));
    back_->setPalette(palette);
}

// A preset other than 1 or 2 keeps the button that is already checked: with a tray, 0 on the first
// call leaves "Minimize to tray" chosen.
bool TfrmKibDlgCloseMainFormQuery::Execute(uint8_t& action, bool& dontAskAgain) {
    if (!trayShown_)
        exit_->setChecked(true);
    else if (action == 1)
        tray_->setChecked(true);
    else if (action == 2)
        exit_->setChecked(true);
    // With the focus here too, the space bar presses Cancel just as Enter does.
    cancel_->setFocus();
    // After a cancel both of the caller's variables keep their values, even if the check box was
    // ticked.
    if (ShowModal() != mrOk)
        return false;
    // The condition covers both tests before the choice is made, so without a tray the result is 2
    // whatever the hidden button says.
    action = trayShown_ && tray_->isChecked() ? 1 : 2;
    dontAskAgain = dontAsk_->isChecked();
    return true;
}
