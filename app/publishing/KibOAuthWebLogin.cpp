#include "KibOAuthWebLogin.h"

TfrmKibOAuthWebLogin::TfrmKibOAuthWebLogin(QWidget* parent) : TfrmJovDialog(parent) {
    setObjectName(QStringLiteral("frmKibOAuthWebLogin"));
    setWindowTitle(QStringLiteral("Account Authorization"));
}

TfrmKibOAuthWebLogin::~TfrmKibOAuthWebLogin() = default;

bool TfrmKibOAuthWebLogin::Execute(int32_t, uint8_t, QString& Verifier, const QString&) {
    Verifier.clear();
    resultText_.clear();
    return false;
}

void TfrmKibOAuthWebLogin::ApplyTheme(const TJovThemeInfoRec&) {}

void TfrmKibOAuthWebLogin::ThemeChanged(const TJovThemeInfoRec& theme) {
    TfrmJovDialog::ThemeChanged(theme);
    ApplyTheme(theme);
}

void TfrmKibOAuthWebLogin::HandleAuthorizationResult(bool Success, const QString& Text) {
    resultText_ = Success ? Text : QString();
    SetModalResult(mrOk);
}
