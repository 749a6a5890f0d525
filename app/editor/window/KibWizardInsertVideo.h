#pragma once

#include "HolvaneIntf.h"
#include "JovForms.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

// Asks for a video: the address of a video page or source with the player's
// size, or (in the HTML editor) a piece of embed HTML. The system service's
// recogniser checks every change and proposes the size.
class TfrmKibWizardInsertVideo : public TfrmJovWizard {
public:
    explicit TfrmKibWizardInsertVideo(QWidget* parent = nullptr);

    // Lays the page out for the mode and shows it; on OK the result holds
    // the last check with the size as the user left it.
    bool Execute(TKibValidateVideoResultRec& result, bool htmlSource);
    void SetHtmlSourceOffered(bool offered);
    void ValidateText(const QString& text);
    void UseAddressMode();
    void UseHTMLMode();
    // What OK would hand back, as Execute does.
    void TakeResult(TKibValidateVideoResultRec& result) const;

    [[nodiscard]] QLineEdit* AddressBox() const { return edtAddress_; }
    [[nodiscard]] QPlainTextEdit* EmbedBox() const { return memEmbed_; }
    [[nodiscard]] QSpinBox* HeightBox() const { return seHeight_; }
    [[nodiscard]] QSpinBox* WidthBox() const { return seWidth_; }
    [[nodiscard]] bool IsHTMLMode() const { return htmlMode_; }
    [[nodiscard]] const TKibValidateVideoResultRec& LastResult() const { return last_; }

protected:
    void NextPage(int currentIndex, TJovPageInfoRec& info) override;

private:
    bool htmlOffered_ = false;
    bool htmlMode_ = false;
    TKibValidateVideoResultRec last_;
    QLabel* lblAddress_ = nullptr;
    QRadioButton* rbAddress_ = nullptr;
    QRadioButton* rbHTML_ = nullptr;
    QLineEdit* edtAddress_ = nullptr;
    QPlainTextEdit* memEmbed_ = nullptr;
    QSpinBox* seHeight_ = nullptr;
    QSpinBox* seWidth_ = nullptr;
};
