/*
 * Runs one authorization in a modal window around an embedded browser frame. Execute prepares the
 * frame, starts the page and blocks in ShowModal; the frame's OnResult callback stores the text
 * and closes the window, after which Execute hands the text out.
 */
#include "KibOAuthWebLogin.h"

#include "JebSkinManager.h"
#include "KibFrameHTMLBrowser.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

TfrmKibOAuthWebLogin::TfrmKibOAuthWebLogin(QWidget* parent) : TfrmJovDialog(parent) {
    setObjectName(QStringLiteral("frmKibOAuthWebLogin"));
    // The caller frees the window after Execute.
    SetFreeOnClose(false);
    setFont(QApplication::font());
    setWindowTitle(QStringLiteral("Account Authorization"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(800, 600);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    frame_ = new TframHTMLBrowser(this);
    layout->addWidget(frame_);
    frame_->OnResult = [this](bool Success, const QString& Text) {
        HandleAuthorizationResult(Success, Text);
    };
    RegisterThemeClient();
}

TfrmKibOAuthWebLogin::~TfrmKibOAuthWebLogin() = default;

bool TfrmKibOAuthWebLogin::Execute(int32_t HostId, uint8_t Mode, QString& Verifier,
                                   const QString& URL) {
    Verifier.clear();
    resultText_.clear();
    // The old state is dropped first, then host and mode are set, so that they are in place when
    // the page starts to load.
    frame_->Reset();
    frame_->SetHostId(HostId);
    frame_->SetMode(Mode);
    frame_->Navigate(URL);
    const bool confirmed = ShowModal() == mrOk;
    if (confirmed)
        Verifier = resultText_;
    return confirmed;
}

void TfrmKibOAuthWebLogin::ApplyTheme(const TJovThemeInfoRec& Theme) {
    // Starting from the panel's own palette keeps the colour roles that the theme does not set
    // here.
    QWidget* panel = frame_->lmdpnfProgressStatus();
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, ColorToQColor(Theme.ThemeGradientEnd));
    palette.setColor(QPalette::WindowText, ColorToQColor(Theme.FontColor));
    panel->setPalette(palette);
    frame_->lblStatus()->setPalette(palette);
    QFont font = panel->font();
    font.setFamily(this->font().family());
    panel->setFont(font);
}

void TfrmKibOAuthWebLogin::ThemeChanged(const TJovThemeInfoRec& theme) {
    TfrmJovDialog::ThemeChanged(theme);
    if (frame_)
        ApplyTheme(theme);
}

void TfrmKibOAuthWebLogin::HandleAuthorizationResult(bool Success, const QString& Text) {
    // A failure closes the window with mrOk too, so only the empty text tells it from a success.
    resultText_ = Success ? Text : QString();
    SetModalResult(mrOk);
}
