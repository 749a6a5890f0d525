/*
 * Builds one dialog page that serves two uses: a failed alert that can be retried, and a plain
 * error report without Retry. Each entry method fills the page, runs it modally and returns the
 * user's choice. Both buttons close with the same modal result, so the choice travels in
 * retryChosen_.
 */
#include "KibWizardAlertDetails.h"

#include "JovDesktopAlert.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TfrmKibWizardAlertDetails::TfrmKibWizardAlertDetails(QWidget* parent) : TfrmJovWizard(parent) {
    setObjectName(QStringLiteral("frmKibWizardAlertDetails"));
    setWindowTitle(QStringLiteral("Error Details"));
    imgNewPost()->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    QWidget* page = cxtsMain();
    label_ = new QLabel(QStringLiteral("Details:"), page);
    label_->setObjectName(QStringLiteral("lblDetails"));
    memo_ = new QPlainTextEdit(page);
    memo_->setObjectName(QStringLiteral("memDetails"));
    memo_->setReadOnly(true);
    time_ = new QLabel(page);
    time_->setObjectName(QStringLiteral("lblTime"));
    time_->hide();
    retry_ = new QPushButton(QStringLiteral("&Retry"), page);
    retry_->setObjectName(QStringLiteral("btnRetry"));
    close_ = new QPushButton(QStringLiteral("&Close"), page);
    close_->setObjectName(QStringLiteral("btnClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(retry_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(label_);
    // The stretch factor gives the memo the spare height when the window grows.
    layout->addWidget(memo_, 1);
    layout->addWidget(time_);
    layout->addLayout(buttons);
    // The page's own buttons replace the wizard's.
    acBack()->setVisible(false);
    acNext()->setVisible(false);
    acCancel()->setVisible(false);
    // The handlers are public methods, so the same path can be run without a click.
    connect(retry_, &QPushButton::clicked, this, [this] { btnRetryClick(); });
    connect(close_, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    resize(460, 340);
}

void TfrmKibWizardAlertDetails::btnRetryClick() {
    retryChosen_ = true;
    SetModalResult(mrOk);
}

void TfrmKibWizardAlertDetails::btnCloseClick() {
    retryChosen_ = false;
    SetModalResult(mrOk);
}

bool TfrmKibWizardAlertDetails::LoadAlert(const TJovAlertInfoRec& info) {
    QString title;
    QString memo;
    AlertDetailsText(info, title, memo);
    SetPageTitle(title,
                 QStringLiteral("Below is the detailed information for the error encountered"));
    memo_->setPlainText(memo);
    // An alert without a valid time hides the label.
    time_->setVisible(info.At.isValid());
    time_->setText(QStringLiteral("Time: %1").arg(
        QLocale().toString(info.At.toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
    // ShowErrorInfo may have hidden the button on this same window.
    retry_->show();
    // Reset before showing, so closing the window without either button counts as no retry, even
    // after an earlier Retry.
    retryChosen_ = false;
    ShowModal();
    return retryChosen_;
}

bool TfrmKibWizardAlertDetails::ShowErrorInfo(const TKibErrorInfoRec& error) {
    SetPageTitle(QStringLiteral("Error Info"),
                 QStringLiteral("Below is the detailed information for the error encountered"));
    // Both texts go into one arg call, so a "%2" inside the message is not taken for a
    // placeholder. Empty details read "Unhandled Error".
    memo_->setPlainText(QStringLiteral("Error: %1\r\nDetails: %2")
                            .arg(error.Message, error.Details.isEmpty()
                                                    ? QStringLiteral("Unhandled Error")
                                                    : error.Details));
    retry_->hide();
    ShowModal();
    return false;
}

bool ShowAlertDetails(const TJovAlertInfoRec& info) {
    auto* details = new TfrmKibWizardAlertDetails;
    // The window must outlive its closing, since LoadAlert still reads retryChosen_ after the
    // modal loop; it is deleted here instead.
    details->SetFreeOnClose(false);
    const bool retry = details->LoadAlert(info);
    delete details;
    return retry;
}
