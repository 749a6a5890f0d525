#pragma once

#include "JovForms.h"

#include <QString>
#include <cstdint>

class QLabel;
class QPlainTextEdit;
class QPushButton;
struct TJovAlertInfoRec;

struct TKibAlertErrorInfoRec {
    int32_t Code = 0;
    QString ErrorText;
    QString DetailsText;
};

// The details of a failed alert, with a chance to retry.
class TfrmKibWizardAlertDetails : public TfrmJovWizard {
public:
    explicit TfrmKibWizardAlertDetails(QWidget* parent = nullptr);

    // Modal; true when the user chose Retry.
    bool LoadAlert(const TJovAlertInfoRec& info);
    bool ShowErrorInfo(const TKibAlertErrorInfoRec& error);
    [[nodiscard]] QLabel* GetPicture() const { return imgNewPost(); }

    void btnRetryClick();
    void btnCloseClick();

    [[nodiscard]] QPlainTextEdit* memDetails() const { return memo_; }
    [[nodiscard]] QPushButton* btnRetry() const { return retry_; }
    [[nodiscard]] QPushButton* btnClose() const { return close_; }

private:
    QLabel* label_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QPushButton* retry_ = nullptr;
    QPushButton* close_ = nullptr;
    bool retryChosen_ = false;
};

// The desktop alerts' details window, as their LoadAlert action.
[[nodiscard]] bool ShowAlertDetails(const TJovAlertInfoRec& info);
