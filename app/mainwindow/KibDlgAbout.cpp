/*
 * Builds a modal box as a vertical stack: the pictures, a sunken line, a text panel that takes the
 * spare height, and a Close button. The constructor makes the widgets first, then FillTexts writes
 * the title and version into them. Theme registration comes last, because ThemeChanged recolours
 * the text panel and needs it to exist.
 */
#include "KibDlgAbout.h"

#include "JebSkinManager.h"
#include "KibFrames.h"
#include "KibLibSys.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kProductTitle = QStringLiteral("Tesmar Pennolo");

}  // namespace

TfrmKibDlgAbout::TfrmKibDlgAbout(QWidget* parent) : TfrmJovDialog(parent) {
    setObjectName(QStringLiteral("frmKibDlgAbout"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);

    lmdpnfAboutImage = new QWidget(this);
    lmdpnfAboutImage->setObjectName(QStringLiteral("lmdpnfAboutImage"));
    auto* imageLayout = new QHBoxLayout(lmdpnfAboutImage);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    auto* images = new TframAboutImageForVey(lmdpnfAboutImage);
    images->setFocusPolicy(Qt::NoFocus);
    imageLayout->addWidget(images);
    layout->addWidget(lmdpnfAboutImage);

    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    layout->addWidget(bevel);

    lmdpnfAboutContentBack = new QWidget(this);
    lmdpnfAboutContentBack->setObjectName(QStringLiteral("lmdpnfAboutContentBack"));
    lmdpnfAboutContentBack->setAutoFillBackground(true);
    auto* content = new QVBoxLayout(lmdpnfAboutContentBack);
    lblTitle = new QLabel(lmdpnfAboutContentBack);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    lblProduct = new QLabel(lmdpnfAboutContentBack);
    lblProduct->setObjectName(QStringLiteral("lblProduct"));
    lblCopyRight = new QLabel(QStringLiteral("Copyright (C) Tesmar. All rights reserved."),
                              lmdpnfAboutContentBack);
    lblCopyRight->setObjectName(QStringLiteral("lblCopyRight"));
    content->addWidget(lblTitle);
    content->addWidget(lblProduct);
    content->addWidget(lblCopyRight);
    layout->addWidget(lmdpnfAboutContentBack, 1);

    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    // The click goes through the form's acOk action instead of closing the window directly, so the
    // button ends the dialog the same way as that action.
    connect(btnClose, &QPushButton::clicked, acOk(), &QAction::trigger);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    buttons->setContentsMargins(8, 0, 8, 0);
    layout->addLayout(buttons);

    FillTexts();
    RegisterThemeClient();
}

// Both places are filled in one arg call, so a percent sign in the version text is not expanded
// again. A version text of "5.2" gives "Tesmar Pennolo 5.2".
QString TfrmKibDlgAbout::TitleText(const QString& programFile) {
    return QStringLiteral("%1 %2").arg(kProductTitle,
                                       TKibLibSys::GetFileVersionText(programFile, 1));
}

// ProgramFile is still empty when the constructor calls this, so the first title shows the running
// program. Code that sets ProgramFile afterwards must call this again to see its version.
void TfrmKibDlgAbout::FillTexts() {
    setWindowTitle(QStringLiteral("About ") + kProductTitle);
    lblTitle->setText(
        TitleText(ProgramFile.isEmpty() ? QCoreApplication::applicationFilePath() : ProgramFile));
    lblProduct->hide();
}

void TfrmKibDlgAbout::ThemeChanged(const TJovThemeInfoRec& theme) {
    TfrmJovDialog::ThemeChanged(theme);
    // Only the Window colour is changed in a copy of the palette. It becomes visible because the
    // panel was set to fill its own background.
    QPalette palette = lmdpnfAboutContentBack->palette();
    palette.setColor(QPalette::Window, ColorToQColor(theme.LightBackground));
    lmdpnfAboutContentBack->setPalette(palette);
}

void ShowKibAbout() {
    TfrmKibDlgAbout dialog(QApplication::activeWindow());
    // The dialog lives on the stack, so it must not free itself on closing; leaving this scope
    // destroys it.
    dialog.SetFreeOnClose(false);
    (void)dialog.ShowModal();
}
