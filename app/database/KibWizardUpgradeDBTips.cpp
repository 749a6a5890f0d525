#include "KibWizardUpgradeDBTips.h"

#include "CoreLog.h"
#include "Exception.h"
#include "HarrowinIntf.h"
#include "KibLibraryGetters.h"
#include "KibLibraryPictures.h"
#include "dmApplicationMain.h"

#include <QAction>
#include <QBuffer>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QPixmap HeaderPicture() {
    return LibraryPicture([](IHarrowinIntf& images, QIODevice* stream) {
        (void)images.GetResourceStream(kHarrowinUpgradeHeader, stream);
    });
}

}  // namespace

TfrmKibWizardUpgradeDBTips::TfrmKibWizardUpgradeDBTips(QWidget* parent) : TfrmJovWizard(parent) {
    setObjectName(QStringLiteral("frmKibWizardUpgradeDBTips"));
    setWindowTitle(QStringLiteral("Upgrade Journal"));
    imgNewPost()->setPixmap(HeaderPicture());
    acBack()->setVisible(false);

    QWidget* page = cxtsMain();
    auto* tip = new QLabel(
        QStringLiteral(
            "Current journal needs to be upgraded now, please back up your journal now!"),
        page);
    tip->setObjectName(QStringLiteral("lblTip"));
    tip->setWordWrap(true);
    SetHeadingFont(tip);
    auto* group = new QGroupBox(QStringLiteral("Journal To Be Upgraded"), page);
    group->setObjectName(QStringLiteral("cxgbJournal"));
    name_ = new QLineEdit(group);
    name_->setObjectName(QStringLiteral("cxteName"));
    name_->setReadOnly(true);
    location_ = new QLineEdit(group);
    location_->setObjectName(QStringLiteral("cxteLocation"));
    location_->setReadOnly(true);
    auto* browse = new QPushButton(QStringLiteral("&Browse..."), group);
    browse->setObjectName(QStringLiteral("cxbtnBrowseFolder"));
    connect(browse, &QPushButton::clicked, this, [this] { cxbtnBrowseFolderClick(); });
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Name:"), group), 0, 0);
    grid->addWidget(name_, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Location:"), group), 1, 0);
    grid->addWidget(location_, 1, 1);
    grid->addWidget(browse, 1, 2);

    auto* question =
        new QLabel(QStringLiteral("Do you want to proceed with the upgrade now?"), page);
    backupNow_ = new QRadioButton(QStringLiteral("Let's start the backup and then upgrade."), page);
    backupNow_->setObjectName(QStringLiteral("cxrbBackupNow"));
    upgradeNow_ = new QRadioButton(
        QStringLiteral("I have backed up the journal, let's perform the upgrade now!"), page);
    upgradeNow_->setObjectName(QStringLiteral("cxrbUpgradeNow"));
    backupNow_->setChecked(true);
    connect(backupNow_, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            cxrbBackupNowEnter();
    });
    connect(upgradeNow_, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            cxrbUpgradeNowEnter();
    });

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(tip);
    layout->addWidget(group);
    layout->addSpacing(8);
    layout->addWidget(question);
    layout->addWidget(backupNow_);
    layout->addWidget(upgradeNow_);
    layout->addStretch(1);

    SetPageTitle(QStringLiteral("Upgrading Journal"),
                 QStringLiteral("Important note before upgrading your journal"));
    SetNextCaption(1, QString());
    SetCancelCaption(2, QString());
    connect(acCancel(), &QAction::triggered, this, [this] { SetModalResult(mrCancel); });
    RegisterThemeClient();
    resize(520, 400);
}

uint8_t TfrmKibWizardUpgradeDBTips::Execute(const QString& path) {
    path_ = path;
    const QFileInfo info(path);
    name_->setText(info.fileName());
    location_->setText(info.absolutePath() + u'/');
    if (ShowModal() != mrOk)
        return 0;
    if (backupNow_->isChecked())
        return 1;
    return upgradeNow_->isChecked() ? 2 : 0;
}

void TfrmKibWizardUpgradeDBTips::ThemeChanged(const TJovThemeInfoRec& theme) {
    TfrmJovWizard::ThemeChanged(theme);
    ApplyPageColors(theme);
}

void TfrmKibWizardUpgradeDBTips::NextPage(int currentIndex, TJovPageInfoRec&) {
    if (currentIndex == 0)
        SetModalResult(mrOk);
}

void TfrmKibWizardUpgradeDBTips::cxbtnBrowseFolderClick() {
    if (TdmApplicationMain* module = dmApplicationMain())
        module->ShowInExplorer(path_);
}

void TfrmKibWizardUpgradeDBTips::cxrbBackupNowEnter() {
    acNext()->setEnabled(true);
    SetNextCaption(1, QString());
}

void TfrmKibWizardUpgradeDBTips::cxrbUpgradeNowEnter() {
    acNext()->setEnabled(true);
    SetNextCaption(0, QStringLiteral("&Upgrade"));
}
