#pragma once

#include "JovForms.h"

class QLabel;
class QPushButton;

// The program's About box: the pictures, the title with the running
// program's version and the copyright line.
class TfrmKibDlgAbout : public TfrmJovDialog {
public:
    explicit TfrmKibDlgAbout(QWidget* parent = nullptr);

    void FillTexts();
    // The title line for a program file.
    [[nodiscard]] static QString TitleText(const QString& programFile);

    QWidget* lmdpnfAboutImage = nullptr;
    QWidget* lmdpnfAboutContentBack = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblProduct = nullptr;
    QLabel* lblCopyRight = nullptr;
    QPushButton* btnClose = nullptr;

    // The program file whose version the title shows; the running one unless set.
    QString ProgramFile;

protected:
    void ThemeChanged(const TJovThemeInfoRec& theme) override;
};

// Shows the About box modally over the active window.
void ShowKibAbout();
