#pragma once

#include "JovForms.h"

#include <cstdint>

class QCheckBox;
class QPushButton;
class QRadioButton;

// Asked when the user closes the main window: to the tray or exit, and
// whether to ask again.
class TfrmKibDlgCloseMainFormQuery : public TfrmJovDialog {
public:
    // Without a system tray only Exit is offered.
    enum class TTray : uint8_t { Detect, Available, Missing };
    explicit TfrmKibDlgCloseMainFormQuery(QWidget* parent = nullptr, TTray tray = TTray::Detect);

    // Action 1 presets the tray, 2 exit. On OK: 1 for the tray, else 2.
    bool Execute(uint8_t& action, bool& dontAskAgain);

    [[nodiscard]] QRadioButton* rbMinimizeToTray() const { return tray_; }
    [[nodiscard]] QRadioButton* rbExit() const { return exit_; }
    [[nodiscard]] QCheckBox* chkDontAskAgain() const { return dontAsk_; }
    [[nodiscard]] QPushButton* btnOK() const { return ok_; }
    [[nodiscard]] QPushButton* btnCancel() const { return cancel_; }

protected:
    void ThemeChanged(const TJovThemeInfoRec& theme) override;

private:
    QWidget* back_;
    QRadioButton* tray_;
    bool trayShown_ = true;
    QRadioButton* exit_;
    QCheckBox* dontAsk_;
    QPushButton* ok_;
    QPushButton* cancel_;
};
