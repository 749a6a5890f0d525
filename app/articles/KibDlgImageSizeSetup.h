#pragma once

#include "JovForms.h"

class QComboBox;
class QRadioButton;
class QSpinBox;

// "Picture Preset Sizes": the longest edges of Small, Medium and Large and
// the size new pictures get.
class TfrmKibDlgImageSizeSetup : public TfrmJovDialog {
public:
    explicit TfrmKibDlgImageSizeSetup(QWidget* parent = nullptr);

    int Execute();
    // Reads the options into the boxes; Store writes them back.
    void Load();
    void Store();

    QSpinBox* cxseSmallWidth = nullptr;
    QSpinBox* cxseMediumWidth = nullptr;
    QSpinBox* cxseLargeWidth = nullptr;
    QSpinBox* cxseSmallHeight = nullptr;
    QSpinBox* cxseMediumHeight = nullptr;
    QSpinBox* cxseLargeHeight = nullptr;
    QComboBox* cxcbDefaultSize = nullptr;
    QRadioButton* cxrbAlways = nullptr;
    QRadioButton* cxrbOnlyLonger = nullptr;

protected:
    void acOkExecute() override;

private:
    void UpdateChoices();
};
