#include "KibWizardProxySetup.h"

#include "Exception.h"
#include "KibLibDlg.h"
#include "LannixProxyServerIntf.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

TKibProxyServerProvider& Provider() {
    static TKibProxyServerProvider provider;
    return provider;
}

constexpr int kPageKind = 0;
constexpr int kPageSettings = 1;

QRadioButton* KindButton(QWidget* page, QGridLayout* grid, int row, const char* name,
                         const QString& caption, const char* descName, const QString& description,
                         QLabel** descLabel = nullptr) {
    auto* button = new QRadioButton(caption, page);
    button->setObjectName(QString::fromLatin1(name));
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    auto* label = new QLabel(description, page);
    label->setObjectName(QString::fromLatin1(descName));
    label->setWordWrap(true);
    label->setIndent(20);
    grid->addWidget(button, row * 2, 0);
    grid->addWidget(label, row * 2 + 1, 0);
    if (descLabel)
        *descLabel = label;
    return button;
}

// Double clicks on a kind act as Next.
class TDoubleClickFilter final : public QObject {
public:
    TDoubleClickFilter(QObject* parent, std::function<void()> action)
        : QObject(parent), action_(std::move(action)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick) {
            action_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

}  // namespace

void SetKibProxyServerProvider(TKibProxyServerProvider provider) {
    Provider() = std::move(provider);
}

TfrmKibWizardProxySetup::TfrmKibWizardProxySetup(IPtr<IVeyDBTaskProxyServer> server,
                                                 QWidget* parent)
    : TfrmJovWizard(parent), server_(std::move(server)) {
    setObjectName(QStringLiteral("frmKibWizardProxySetup"));
    setWindowTitle(QStringLiteral("Proxy Server Setup"));
    if (!server_ && Provider())
        server_ = Provider()();
    imgNewPost()->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32, 32));
    SetBackCaption(0, QStringLiteral("&Back"));
    BuildPages();
    connect(acCancel(), &QAction::triggered, this, [this] { acCancelExecute(); });
    RegisterThemeClient();
    resize(480, 400);
}

TfrmKibWizardProxySetup::~TfrmKibWizardProxySetup() = default;

void TfrmKibWizardProxySetup::BuildPages() {
    QWidget* kindPage = cxtsMain();
    auto* kinds = new QGridLayout(kindPage);
    rbHTTP_ = KindButton(kindPage, kinds, 0, "rbHTTPProxy", QStringLiteral("HTTP proxy"),
                         "lblHTTPProxyDesc",
                         QStringLiteral("Used for publishing posts or photo sharing via normal "
                                        "connection."));
    rbHTTPS_ = KindButton(kindPage, kinds, 1, "rbHTTPSProxy", QStringLiteral("HTTPS proxy"),
                          "lblHTTPSProxyDesc",
                          QStringLiteral("Used for publishing posts or photo sharing via secure "
                                         "connection (SSL)."));
    rbFTP_ =
        KindButton(kindPage, kinds, 2, "rbFTPProxy", QStringLiteral("FTP proxy"), "lblFTPProxyDesc",
                   QStringLiteral("Used for uploading image, video, mp3 or any other files "
                                  "to File Server Storage (FTP account)."),
                   &ftpDescription_);
    kinds->setRowStretch(6, 1);
    rbFTP_->hide();
    ftpDescription_->hide();
    auto* kindGroup = new QButtonGroup(kindPage);
    for (QRadioButton* button : {rbHTTP_, rbHTTPS_, rbFTP_}) {
        kindGroup->addButton(button);
        button->installEventFilter(new TDoubleClickFilter(button, [this] { GoNext(); }));
    }

    settingsPage_ = new QWidget;
    settingsPage_->setObjectName(QStringLiteral("cxtsProxySettings"));
    auto* page = new QVBoxLayout(settingsPage_);
    rbNone_ = new QRadioButton(QStringLiteral("Do not use proxy"), settingsPage_);
    rbNone_->setObjectName(QStringLiteral("rbDoNotUseProxy"));
    rbSystem_ = new QRadioButton(QStringLiteral("Use system proxy"), settingsPage_);
    rbSystem_->setObjectName(QStringLiteral("rbUseSystemProxy"));
    rbCustom_ = new QRadioButton(QStringLiteral("Use custom proxy"), settingsPage_);
    rbCustom_->setObjectName(QStringLiteral("rbUseCustomProxy"));
    auto* useGroup = new QButtonGroup(settingsPage_);
    int tag = 0;
    for (QRadioButton* button : {rbNone_, rbSystem_, rbCustom_}) {
        button->setProperty("Tag", tag++);
        useGroup->addButton(button);
        page->addWidget(button);
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                EnableDetails();
        });
    }
    details_ = new QGroupBox(QStringLiteral("Proxy Details"), settingsPage_);
    details_->setObjectName(QStringLiteral("gbProxyDetails"));
    auto* grid = new QGridLayout(details_);
    const auto row = [&](int r, QLabel*& label, const char* labelName, const QString& caption,
                         QWidget* field) {
        label = new QLabel(caption, details_);
        label->setObjectName(QString::fromLatin1(labelName));
        label->setBuddy(field);
        grid->addWidget(label, r, 0);
        grid->addWidget(field, r, 1);
    };
    address_ = new QLineEdit(details_);
    address_->setObjectName(QStringLiteral("cxtedProxyAddress"));
    port_ = new QLineEdit(details_);
    port_->setObjectName(QStringLiteral("cxtedPort"));
    port_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), port_));
    type_ = new QComboBox(details_);
    type_->setObjectName(QStringLiteral("cxcbProxyType"));
    anonymous_ = new QCheckBox(QStringLiteral("Anonymous login"), details_);
    anonymous_->setObjectName(QStringLiteral("cxchkUseAnonymous"));
    user_ = new QLineEdit(details_);
    user_->setObjectName(QStringLiteral("cxedUsername"));
    password_ = new QLineEdit(details_);
    password_->setObjectName(QStringLiteral("cxedPassword"));
    // The password is never shown in the clear.
    password_->setEchoMode(QLineEdit::Password);
    row(0, addressLabel_, "lblProxyAddress", QStringLiteral("Proxy Address:"), address_);
    row(1, portLabel_, "lblPort", QStringLiteral("Port:"), port_);
    row(2, typeLabel_, "lblProxyType", QStringLiteral("Protocol:"), type_);
    grid->addWidget(anonymous_, 3, 1);
    row(4, userLabel_, "lblUsername", QStringLiteral("Username:"), user_);
    row(5, passwordLabel_, "lblPassword", QStringLiteral("Password:"), password_);
    page->addWidget(details_);
    page->addStretch(1);
    connect(anonymous_, &QCheckBox::toggled, this, [this] { AnonymousChanged(); });
    AddPage(settingsPage_);
}

int TfrmKibWizardProxySetup::Execute(uint8_t kind) {
    if (kind == 0)
        rbHTTP_->setChecked(true);
    else if (kind == 1)
        rbHTTPS_->setChecked(true);
    else if (kind == 2)
        rbFTP_->setChecked(true);
    ShowPageOne();
    const int result = ShowModal();
    if (changed_ && OnSettingsChanged)
        OnSettingsChanged();
    return result;
}

void TfrmKibWizardProxySetup::ShowPageOne() {
    SetPageTitle(QStringLiteral("Proxy Type"), QStringLiteral("Configure HTTP or HTTPS proxy"));
    acBack()->setEnabled(false);
    SetNextCaption(0, QStringLiteral("&Next"));
    SetCancelCaption(0, QStringLiteral("&Close"));
    cxpcWizardPage()->setCurrentIndex(kPageKind);
}

uint8_t TfrmKibWizardProxySetup::CheckedKind() const {
    if (rbHTTP_->isChecked())
        return 0;
    if (rbHTTPS_->isChecked())
        return 1;
    return 2;
}

void TfrmKibWizardProxySetup::NextPage(int currentIndex, TJovPageInfoRec&) {
    if (currentIndex == kPageKind) {
        ShowPageTwo();
        return;
    }
    Finish();
}

void TfrmKibWizardProxySetup::PreviousPage(int currentIndex, TJovPageInfoRec&) {
    if (currentIndex == kPageSettings)
        ShowPageOne();
}

void TfrmKibWizardProxySetup::ShowPageTwo() {
    static const char* const kTitles[][2] = {{"HTTP Proxy", "Enter HTTP proxy details"},
                                             {"HTTPS Proxy", "Enter HTTPs proxy details"},
                                             {"FTP Proxy", "Enter FTP proxy details"}};
    const uint8_t kind = CheckedKind();
    SetPageTitle(QString::fromLatin1(kTitles[kind][0]), QString::fromLatin1(kTitles[kind][1]));
    acBack()->setEnabled(true);
    SetNextCaption(0, QStringLiteral("&Finish"));
    SetCancelCaption(0, QStringLiteral("&Cancel"));
    try {
        LoadSettings();
    } catch (const std::exception& e) {
        ShowErrorMessage(ExceptionMessage(e), this);
        return;
    }
    cxpcWizardPage()->setCurrentIndex(kPageSettings);
}

void TfrmKibWizardProxySetup::LoadSettings() {
    const uint8_t kind = CheckedKind();
    type_->clear();
    type_->addItems({kind == 2 ? QStringLiteral("FTP") : QStringLiteral("HTTP"),
                     QStringLiteral("SOCKS 4"), QStringLiteral("SOCKS 4a"),
                     QStringLiteral("SOCKS 5")});
    if (!server_)
        throw Exception(QStringLiteral("No database is open."));
    uint8_t useKind = 0;
    TVeyProxyInfoRec proxy;
    TJovExecResultRec result;
    if (kind == 0)
        server_->GetHTTPProxy(useKind, proxy, result);
    else if (kind == 1)
        server_->GetHTTPSProxy(useKind, proxy, result);
    else
        server_->GetFTPProxy(useKind, proxy, result);
    if (result.Result != 0)
        throw Exception(result.Error.ErrorMessage);
    address_->setText(proxy.Host);
    port_->setText(QString::number(proxy.Port));
    anonymous_->setChecked(proxy.UserName.isEmpty() && proxy.Password.isEmpty());
    user_->setText(proxy.UserName);
    password_->setText(proxy.Password);
    type_->setCurrentIndex(proxy.ProxyType <= 3 ? proxy.ProxyType : 0);
    QRadioButton* use = useKind == 1 ? rbSystem_ : useKind == 2 ? rbCustom_ : rbNone_;
    use->setChecked(true);
    EnableDetails();
}

void TfrmKibWizardProxySetup::EnableDetails() {
    const bool custom = rbCustom_->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{
             type_, typeLabel_, address_, addressLabel_, port_, portLabel_, anonymous_})
        control->setEnabled(custom);
    if (custom) {
        AnonymousChanged();
        return;
    }
    for (QWidget* control :
         {static_cast<QWidget*>(user_), static_cast<QWidget*>(userLabel_),
          static_cast<QWidget*>(password_), static_cast<QWidget*>(passwordLabel_)})
        control->setEnabled(false);
}

void TfrmKibWizardProxySetup::AnonymousChanged() {
    const bool named = !anonymous_->isChecked();
    for (QWidget* control :
         {static_cast<QWidget*>(user_), static_cast<QWidget*>(userLabel_),
          static_cast<QWidget*>(password_), static_cast<QWidget*>(passwordLabel_)})
        control->setEnabled(named);
    if (!named) {
        user_->clear();
        password_->clear();
    }
}

bool TfrmKibWizardProxySetup::Refuse(const QString& message, QWidget* field) {
    ShowInfoMessage(message, this);
    field->setFocus();
    return true;
}

void TfrmKibWizardProxySetup::Finish() {
    if (rbCustom_->isChecked()) {
        bool number = false;
        const long long port = port_->text().toLongLong(&number);
        if (address_->text().trimmed().isEmpty() &&
            Refuse(QStringLiteral("Please enter a proper proxy address."), address_))
            return;
        if ((!number || port <= 0) &&
            Refuse(QStringLiteral("Proxy port must be larger than 0."), port_))
            return;
        if (!anonymous_->isChecked()) {
            if (user_->text().trimmed().isEmpty() &&
                Refuse(QStringLiteral("Please enter a username."), user_))
                return;
            if (password_->text().trimmed().isEmpty() &&
                Refuse(QStringLiteral("Please enter a password."), password_))
                return;
        }
    }
    TVeyProxyInfoRec proxy;
    proxy.Host = address_->text();
    proxy.Port = port_->text().toInt();
    proxy.UserName = user_->text();
    proxy.Password = password_->text();
    proxy.NeedAuthentication = true;
    proxy.ProxyType = static_cast<uint8_t>(std::max(0, type_->currentIndex()));
    const uint8_t useKind = rbNone_->isChecked() ? 0 : rbSystem_->isChecked() ? 1 : 2;
    if (server_) {
        const uint8_t kind = CheckedKind();
        if (kind == 0)
            server_->SetHTTPProxy(useKind, proxy);
        else if (kind == 1)
            server_->SetHTTPSProxy(useKind, proxy);
        else
            server_->SetFTPProxy(useKind, proxy);
        changed_ = true;
    }
    SetModalResult(mrOk);
}

void TfrmKibWizardProxySetup::acCancelExecute() {
    SetModalResult(mrCancel);
}
