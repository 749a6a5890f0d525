#pragma once

#include "JovForms.h"

#include <QString>
#include <cstdint>

class QLabel;
class QPlainTextEdit;
class QPushButton;
struct TJovAlertInfoRec;

// A task's error as the user sees it: the library's code, the user message
// and whether it explains the error by itself, and the technical details.
struct TKibErrorInfoRec {
    uint8_t ErrorType = 0;
    bool IsKnown = false;
    QString Message;
    QString Details;
};

// The details of a failed alert, with a chance to retry.
class TfrmKibWizardAlertDetails : public TfrmJovWizard {
public:
    explicit TfrmKibWizardAlertDetails(QWidget* parent = nullptr);

    // Modal; true when the user chose Retry.
    bool LoadAlert(const TJovAlertInfoRec& info);
    bool ShowErrorInfo(const TKibErrorInfoRec& error);
    [[nodiscard]] QLabel* GetPicture() const { return imgNewPost(); }

    void btnRetryClick();
    void btnCloseClick();

    [[nodiscard]] QPlainTextEdit* memDetails() const { return memo_; }
    [[nodiscard]] QPushButton* btnRetry() const { return retry_; }
    [[nodiscard]] QPushButton* btnClose() const { return close_; }
    [[nodiscard]] QLabel* lblTime() const { return time_; }

private:
    QLabel* label_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QLabel* time_ = nullptr;
    QPushButton* retry_ = nullptr;
    QPushButton* close_ = nullptr;
    bool retryChosen_ = false;
};

// The desktop alerts' details window, as their LoadAlert action.
[[nodiscard]] bool ShowAlertDetails(const TJovAlertInfoRec& info);
