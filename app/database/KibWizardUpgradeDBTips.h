#pragma once

#include "JovForms.h"

class QLineEdit;
class QRadioButton;

// The question before an upgrade: back up first or upgrade now.
class TfrmKibWizardUpgradeDBTips : public TfrmJovWizard {
public:
    explicit TfrmKibWizardUpgradeDBTips(QWidget* parent = nullptr);

    // 0 cancelled, 1 back up first, 2 upgrade now.
    [[nodiscard]] uint8_t Execute(const QString& path);

    void ThemeChanged(const TJovThemeInfoRec& theme) override;

    [[nodiscard]] QRadioButton* cxrbBackupNow() const { return backupNow_; }
    [[nodiscard]] QRadioButton* cxrbUpgradeNow() const { return upgradeNow_; }

protected:
    void NextPage(int currentIndex, TJovPageInfoRec& info) override;

private:
    void cxbtnBrowseFolderClick();
    void cxrbBackupNowEnter();
    void cxrbUpgradeNowEnter();

    QString path_;
    QLineEdit* name_ = nullptr;
    QLineEdit* location_ = nullptr;
    QRadioButton* backupNow_ = nullptr;
    QRadioButton* upgradeNow_ = nullptr;
};
