#include "KibDlgCaptchaAuthentication.h"
#include "CoreLog.h"
#include "KibWaitCursor.h"

#include "Exception.h"
#include "JebSkinManager.h"
#include "KibLibDlg.h"
#include "Library.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <deque>
#include <mutex>

namespace {

constexpr UINT WM_KIB_CAPTCHA_TOKEN_EVENT = WM_USER + 1926;

std::recursive_mutex& ListLock() {
    static std::recursive_mutex lock;
    return lock;
}

std::function<void(TKibTokenCaptchaEvent)>& Registrar() {
    static std::function<void(TKibTokenCaptchaEvent)> registrar;
    return registrar;
}

// The handle of the dialog that holds the blog manager's event now.
HWND& RegisteredDialog() {
    static HWND handle = 0;
    return handle;
}

// A combo box whose list never opens: it only shows the stage.
class TStageBox final : public QComboBox {
public:
    using QComboBox::QComboBox;
    void showPopup() override {}
};

using TConvertPicture = bool (*)(QString* fileName);

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

// TKibVerificationCodeList

void TKibVerificationCodeList::Add(std::unique_ptr<TKibVerificationCodeItem> item) {
    std::lock_guard guard(ListLock());
    items_.push_back(std::move(item));
    if (OnVerificationCodeListAdded)
        OnVerificationCodeListAdded(current_, Count());
}

void TKibVerificationCodeList::Select(int index) {
    std::lock_guard guard(ListLock());
    if (index < 0 || index >= Count())
        return;
    current_ = index;
    if (OnVerificationCodeListSelected)
        OnVerificationCodeListSelected(index, Count(), items_[index]->Info);
}

void TKibVerificationCodeList::SelectFirst() {
    Select(0);
}

void TKibVerificationCodeList::SelectLast() {
    std::lock_guard guard(ListLock());
    Select(Count() - 1);
}

void TKibVerificationCodeList::SelectNext() {
    std::lock_guard guard(ListLock());
    Select(current_ + 1 >= Count() ? 0 : current_ + 1);
}

void TKibVerificationCodeList::SelectPrevious() {
    std::lock_guard guard(ListLock());
    Select(current_ - 1 < 0 ? Count() - 1 : current_ - 1);
}

void TKibVerificationCodeList::RemoveCurrent() {
    std::lock_guard guard(ListLock());
    if (current_ < 0 || current_ >= Count())
        return;
    items_.erase(items_.begin() + current_);
    if (items_.empty())
        current_ = -1;
    else
        Select(std::min(current_, Count() - 1));
    if (OnVerificationCodeListRemoved)
        OnVerificationCodeListRemoved(current_, Count());
}

int TKibVerificationCodeList::Count() const {
    std::lock_guard guard(ListLock());
    return static_cast<int>(items_.size());
}

int TKibVerificationCodeList::CurrentIndex() const {
    std::lock_guard guard(ListLock());
    return current_;
}

void TKibVerificationCodeList::CancelAll() {
    std::lock_guard guard(ListLock());
    const TKibWaitCursor cursor;
    while (!items_.empty()) {
        TKibRoTaskVerificationCodeInfoRec info = items_.front()->Info;
        info.AnswerKind = 0;
        if (!OnVerificationCodeListCancelVerification)
            throw Exception(
                QStringLiteral("OnVerificationCodeListCancelVerification not assigned!"));
        OnVerificationCodeListCancelVerification(info);
        items_.erase(items_.begin());
    }
    current_ = -1;
}

QString CaptchaStageText(uint8_t stage) {
    switch (stage) {
        case 1:
        case 5:
            return QStringLiteral("Signing In");
        case 2:
            return QStringLiteral("Publishing Post");
        case 3:
            return QStringLiteral("Deleting Post");
        case 6:
            return QStringLiteral("Sharing Photo");
        case 7:
            return QStringLiteral("Deleting Photo");
        default:
            return QStringLiteral("Others");
    }
}

bool LoadCaptchaPicture(const QString& fileName, QImage& image) {
    QString converted = fileName;
    const HMODULE eskrow = GetModuleHandleW(QStringLiteral("Eskrow.dll"));
    auto convert = eskrow
                       ? reinterpret_cast<TConvertPicture>(GetProcAddress(eskrow, "ConvertPicture"))
                       : nullptr;
    if (convert && convert(&converted) && converted != fileName) {
        image = QImage(converted);
        QFile::remove(converted);
    } else {
        QImageReader reader(fileName);
        reader.setDecideFormatFromContent(true);
        image = reader.read();
    }
    return !image.isNull();
}

void SetKibTokenCaptchaRegistrar(std::function<void(TKibTokenCaptchaEvent)> registrar) {
    Registrar() = std::move(registrar);
    RegisteredDialog() = 0;
}

// Token events wait here until the dialog's thread takes them.
struct TfrmKibDlgCaptchaAuthentication::TTokenInbox {
    std::mutex Lock;
    std::deque<std::pair<bool, QString>> Events;
};

TfrmKibDlgCaptchaAuthentication::TfrmKibDlgCaptchaAuthentication(QWidget* parent)
    : TfrmJovDialog(parent), inbox_(std::make_shared<TTokenInbox>()) {
    setObjectName(QStringLiteral("frmKibDlgCaptchaAuthentication"));
    setWindowTitle(QStringLiteral("Verification Code"));
    // An own task-bar button, on the desktop.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetFreeOnClose(false);
    BuildControls();

    list_.OnVerificationCodeListAdded = [this](int index, int count) {
        UpdateCounters(index, count);
    };
    list_.OnVerificationCodeListRemoved = [this](int index, int count) {
        UpdateCounters(index, count);
        if (count == 0)
            hide();
    };
    list_.OnVerificationCodeListSelected = [this](int index, int count,
                                                  const TKibRoTaskVerificationCodeInfoRec& info) {
        ShowItem(index, count, info);
    };
    list_.OnVerificationCodeListCancelVerification =
        [this](const TKibRoTaskVerificationCodeInfoRec& info) { Fire(info); };

    if (Registrar()) {
        // The last dialog created receives the event.
        Registrar()(TokenCaptchaHandler());
        RegisteredDialog() = Handle();
        registered_ = true;
    }
    RegisterThemeClient();
}

TfrmKibDlgCaptchaAuthentication::~TfrmKibDlgCaptchaAuthentication() {
    if (registered_ && RegisteredDialog() == Handle() && Registrar()) {
        Registrar()(nullptr);
        RegisteredDialog() = 0;
    }
}

void TfrmKibDlgCaptchaAuthentication::BuildControls() {
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("Panel1"));
    header->setAutoFillBackground(true);
    QPalette white = header->palette();
    white.setColor(QPalette::Window, Qt::white);
    header->setPalette(white);
    title_ = new QLabel(header);
    title_->setObjectName(QStringLiteral("lblPageMainTitle"));
    SetHeadingFont(title_);
    description_ = new QLabel(header);
    description_->setObjectName(QStringLiteral("lblPageDescription"));
    image_ = new QLabel(header);
    image_->setObjectName(QStringLiteral("imgNewPost"));
    image_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    auto* texts = new QVBoxLayout;
    texts->addWidget(title_);
    texts->addWidget(description_);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->addLayout(texts, 1);
    headerLayout->addWidget(image_);

    pnBack_ = new QWidget(this);
    pnBack_->setObjectName(QStringLiteral("pnBack"));
    pnBack_->setAutoFillBackground(true);
    queueRows_ = new QWidget(pnBack_);
    auto* rows = new QFormLayout(queueRows_);
    rows->setContentsMargins(0, 0, 0, 0);
    stage_ = new TStageBox(queueRows_);
    stage_->setObjectName(QStringLiteral("cximgcbStage"));
    stage_->addItem(style()->standardIcon(QStyle::SP_FileIcon), QString());
    stage_->addItem(style()->standardIcon(QStyle::SP_DirIcon), QString());
    stage_->setStyleSheet(QStringLiteral("QComboBox::drop-down { width: 0px; border: none; }"));
    target_ = new QLineEdit(queueRows_);
    target_->setObjectName(QStringLiteral("cxtedBlogListName"));
    target_->setReadOnly(true);
    count_ = new QLineEdit(queueRows_);
    count_->setObjectName(QStringLiteral("cxtedCount"));
    count_->setReadOnly(true);
    next_ = Button(queueRows_, "cxbtnSkipThis", QStringLiteral("&Next"));
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(count_, 1);
    countRow->addWidget(next_);
    rows->addRow(QStringLiteral("Stage:"), stage_);
    rows->addRow(QStringLiteral("Target:"), target_);
    rows->addRow(QStringLiteral("Captcha Count:"), countRow);

    group_ = new QGroupBox(QStringLiteral("Verification Code"), pnBack_);
    group_->setObjectName(QStringLiteral("cxgbVerificationCode"));
    frame_ = new QFrame(group_);
    frame_->setObjectName(QStringLiteral("lmdpnfCodeBack"));
    frame_->setFrameShape(QFrame::Box);
    frame_->setMinimumSize(200, 70);
    picture_ = new QLabel(frame_);
    picture_->setObjectName(QStringLiteral("imgCaptcha"));
    answer_ = new QLineEdit(group_);
    answer_->setObjectName(QStringLiteral("cxedPictureCharacters"));
    answer_->setMaxLength(30);
    answer_->setAlignment(Qt::AlignCenter);
    QFont big = answer_->font();
    big.setBold(true);
    big.setPixelSize(16);
    answer_->setFont(big);
    confirmed_ = Button(group_, "cxbtnConfirmed", QStringLiteral("&OK"));
    ignore_ = Button(group_, "cxbtnIgnore", QStringLiteral("&Refresh Image"));
    ignore_->setToolTip(QStringLiteral("Ignore"));
    refresh_ = Button(group_, "cxbtnRefreshImage", QStringLiteral("Refresh Image"));
    refresh_->hide();
    auto* answerRow = new QHBoxLayout;
    answerRow->addWidget(answer_, 1);
    answerRow->addSpacing(7);
    answerRow->addWidget(confirmed_);
    answerRow->addWidget(ignore_);
    answerRow->addWidget(refresh_);
    auto* groupLayout = new QVBoxLayout(group_);
    groupLayout->addWidget(frame_, 1, Qt::AlignHCenter);
    groupLayout->addSpacing(7);
    groupLayout->addLayout(answerRow);

    auto* backLayout = new QVBoxLayout(pnBack_);
    backLayout->addWidget(queueRows_);
    backLayout->addWidget(group_, 1);

    stayOnTop_ = new QCheckBox(QStringLiteral("Stay on top"), this);
    stayOnTop_->setObjectName(QStringLiteral("cxchkStayOnTop"));
    btnOk_ = Button(this, "btnOk", QStringLiteral("&OK"));
    btnOk_->hide();
    btnCancel_ = Button(this, "btnCancel", QStringLiteral("&Close"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(stayOnTop_);
    bottom->addStretch(1);
    bottom->addWidget(btnOk_);
    bottom->addWidget(btnCancel_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(header);
    layout->addWidget(pnBack_, 1);
    auto* bottomBox = new QWidget(this);
    bottomBox->setLayout(bottom);
    layout->addWidget(bottomBox);
    resize(420, 330);

    connect(confirmed_, &QPushButton::clicked, this,
            [this] { Guarded([this] { cxbtnConfirmedClick(); }); });
    connect(ignore_, &QPushButton::clicked, this,
            [this] { Guarded([this] { cxbtnIgnoreClick(); }); });
    connect(refresh_, &QPushButton::clicked, this,
            [this] { Guarded([this] { cxbtnRefreshImageClick(); }); });
    connect(next_, &QPushButton::clicked, this, [this] { cxbtnSkipThisClick(); });
    connect(answer_, &QLineEdit::returnPressed, this,
            [this] { Guarded([this] { cxbtnConfirmedClick(); }); });
    connect(btnOk_, &QPushButton::clicked, this, [this] { Guarded([this] { acOkExecute(); }); });
    connect(btnCancel_, &QPushButton::clicked, this, [this] { acCancelExecute(); });
    connect(acCancel(), &QAction::triggered, this, [this] { acCancelExecute(); });
    connect(stayOnTop_, &QCheckBox::toggled, this, [this](bool on) {
        const bool shown = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (shown)
            show();
    });
}

void TfrmKibDlgCaptchaAuthentication::Guarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        ShowErrorMessage(ExceptionMessage(e), this);
    }
}

void TfrmKibDlgCaptchaAuthentication::SetHeader(const QString& title, const QString& description) {
    title_->setText(title);
    description_->setText(description);
}

void TfrmKibDlgCaptchaAuthentication::ThemeChanged(const TJovThemeInfoRec& theme) {
    TfrmJovDialog::ThemeChanged(theme);
    frame_->setStyleSheet(QStringLiteral("QFrame#lmdpnfCodeBack { border: 1px solid %1; }")
                              .arg(ColorToQColor(theme.ThemeBorder).name()));
    QPalette back = pnBack_->palette();
    back.setColor(QPalette::Window, ColorToQColor(theme.LightBackground));
    pnBack_->setPalette(back);
}

void TfrmKibDlgCaptchaAuthentication::AddVerificationCode(
    const TKibRoTaskVerificationCodeInfoRec& info) {
    mode_ = TMode::Queue;
    btnCancel_->setText(QStringLiteral("&Close"));
    list_.Add(std::make_unique<TKibVerificationCodeItem>(info));
    if (list_.Count() == 1)
        list_.Select(0);
    show();
}

void TfrmKibDlgCaptchaAuthentication::ShowItem(int index, int count,
                                               const TKibRoTaskVerificationCodeInfoRec& info) {
    current_ = info;
    UpdateCounters(index, count);
    const bool photo = info.Stage == 5 || info.Stage == 6 || info.Stage == 7;
    stage_->setItemText(photo ? 1 : 0, CaptchaStageText(info.Stage));
    stage_->setCurrentIndex(photo ? 1 : 0);
    SetHeader(QStringLiteral("Captcha Validation Required"),
              QStringLiteral("Please type in the characters or numbers in the picture"));
    target_->setText(info.TargetName);
    answer_->clear();
    Guarded([&] { ShowPicture(info.ImageFile, info.StretchImage != 0); });
    if (isVisible())
        answer_->setFocus();
}

void TfrmKibDlgCaptchaAuthentication::UpdateCounters(int index, int count) {
    setWindowTitle(QStringLiteral("%1 Captcha Validation").arg(count));
    count_->setText(QStringLiteral("%1/%2").arg(index + 1).arg(count));
    next_->setEnabled(count > 1);
}

void TfrmKibDlgCaptchaAuthentication::ShowPicture(const QString& fileName, bool stretch) {
    QImage image;
    if (!LoadCaptchaPicture(fileName, image)) {
        picture_->clear();
        throw Exception(QStringLiteral("The picture \"%1\" cannot be shown.").arg(fileName));
    }
    picture_->setPixmap(QPixmap::fromImage(image));
    picture_->setScaledContents(stretch);
    if (stretch) {
        picture_->setGeometry(frame_->contentsRect());
        return;
    }
    picture_->resize(image.size());
    if (frame_->width() < image.width() || frame_->height() < image.height())
        frame_->setMinimumSize(image.width() + 4, image.height() + 4);
    picture_->move(qRound((frame_->width() - image.width()) / 2.0),
                   qRound((frame_->height() - image.height()) / 2.0));
}

void TfrmKibDlgCaptchaAuthentication::showEvent(QShowEvent* event) {
    TfrmJovDialog::showEvent(event);
    if (!picture_->hasScaledContents() && !picture_->pixmap().isNull())
        picture_->move(qRound((frame_->width() - picture_->width()) / 2.0),
                       qRound((frame_->height() - picture_->height()) / 2.0));
    answer_->setFocus();
}

void TfrmKibDlgCaptchaAuthentication::Fire(const TKibRoTaskVerificationCodeInfoRec& info) {
    if (!OnCaptchaAuthenticationAction)
        throw Exception(QStringLiteral("OnCaptchaAuthenticationAction not assigned!"));
    OnCaptchaAuthenticationAction(info);
}

QString TfrmKibDlgCaptchaAuthentication::GetAnswerText() const {
    return answer_->text();
}

void TfrmKibDlgCaptchaAuthentication::cxbtnConfirmedClick() {
    if (answer_->text().trimmed().isEmpty()) {
        ShowInfoMessage(QStringLiteral("Please type the characters you see in the picture"), this);
        return;
    }
    if (mode_ != TMode::Queue) {
        // The modal uses end with OK; the caller reads the answer.
        SetModalResult(mrOk);
        return;
    }
    current_.Answer = answer_->text();
    current_.AnswerKind = 1;
    Fire(current_);
    list_.RemoveCurrent();
}

void TfrmKibDlgCaptchaAuthentication::acOkExecute() {
    cxbtnConfirmedClick();
}

void TfrmKibDlgCaptchaAuthentication::cxbtnIgnoreClick() {
    if (mode_ != TMode::Queue) {
        SetModalResult(mrCancel);
        return;
    }
    current_.Answer.clear();
    current_.AnswerKind = 0;
    Fire(current_);
    list_.RemoveCurrent();
}

void TfrmKibDlgCaptchaAuthentication::cxbtnRefreshImageClick() {
    current_.Answer.clear();
    current_.AnswerKind = 2;
    Fire(current_);
}

void TfrmKibDlgCaptchaAuthentication::cxbtnSkipThisClick() {
    list_.SelectNext();
    answer_->setFocus();
}

void TfrmKibDlgCaptchaAuthentication::cxbtnPreviousClick() {
    list_.SelectPrevious();
    answer_->setFocus();
}

void TfrmKibDlgCaptchaAuthentication::acCancelExecute() {
    if (mode_ != TMode::Queue) {
        SetModalResult(mrCancel);
        return;
    }
    close();
}

void TfrmKibDlgCaptchaAuthentication::closeEvent(QCloseEvent* event) {
    if (mode_ == TMode::Queue && list_.Count() > 0) {
        const QString question =
            QStringLiteral(
                "%1 Captcha not validated yet. Closing this window will terminate the "
                "corresponding tasks.\r\n\r\nDo you want to close it now?")
                .arg(list_.Count());
        if (AskYesNo(question, this) != IDYES) {
            event->ignore();
            return;
        }
        try {
            list_.CancelAll();
        } catch (const std::exception& e) {
            ShowErrorMessage(ExceptionMessage(e), this);
        }
    }
    TfrmJovDialog::closeEvent(event);
}

void TfrmKibDlgCaptchaAuthentication::mouseReleaseEvent(QMouseEvent* event) {
    // A click on the window's own background counts as Cancel.
    if (event->button() == Qt::LeftButton && childAt(event->position().toPoint()) == nullptr) {
        acCancelExecute();
        return;
    }
    TfrmJovDialog::mouseReleaseEvent(event);
}

uint8_t TfrmKibDlgCaptchaAuthentication::ExecuteSimple(const QString& imageFile, int32_t stretch,
                                                       int32_t, QString& answer) {
    mode_ = TMode::Simple;
    queueRows_->hide();
    stayOnTop_->hide();
    confirmed_->hide();
    ignore_->hide();
    refresh_->hide();
    answer_->setMinimumWidth(frame_->minimumWidth());
    setWindowTitle(QStringLiteral("Captcha Validation"));
    SetHeader(QStringLiteral("Captcha Validation Required"),
              QStringLiteral("Please type in the characters or numbers in the picture"));
    btnOk_->setText(QStringLiteral("&OK"));
    btnOk_->show();
    btnCancel_->setText(QStringLiteral("&Cancel"));
    try {
        ShowPicture(imageFile, stretch != 0);
    } catch (const std::exception& e) {
        qCWarning(lcCore) << "captcha picture not shown:" << e.what();
        return 3;
    }
    if (ShowModal() != mrOk)
        return 0;
    answer = answer_->text();
    return 1;
}

int TfrmKibDlgCaptchaAuthentication::ShowTokenCaptcha() {
    mode_ = TMode::Token;
    queueRows_->hide();
    refresh_->hide();
    SetHeader(QStringLiteral("Captcha Validation Required"),
              QStringLiteral("Please type in the characters or numbers in the picture"));
    Guarded([this] { ShowPicture(tokenRequest_.ImageFile, false); });
    return ShowModal();
}

TKibTokenCaptchaEvent TfrmKibDlgCaptchaAuthentication::TokenCaptchaHandler() const {
    // Runs on the blog service's worker: only the inbox and a posted
    // message, never the window itself.
    return [inbox = inbox_, handle = Handle()](bool success, const QString& pictureFile) {
        {
            std::lock_guard guard(inbox->Lock);
            inbox->Events.emplace_back(success, pictureFile);
        }
        PostMessage(handle, WM_KIB_CAPTCHA_TOKEN_EVENT);
    };
}

void TfrmKibDlgCaptchaAuthentication::TokenEventArrived() {
    std::deque<std::pair<bool, QString>> events;
    {
        std::lock_guard guard(inbox_->Lock);
        events.swap(inbox_->Events);
    }
    for (const auto& [success, picture] : events) {
        btnOk_->setEnabled(true);
        confirmed_->setEnabled(true);
        if (!success)
            continue;
        if (!picture.isEmpty()) {
            tokenRequest_.ImageFile = picture;
            Guarded([&, &shown = picture] { ShowPicture(shown, false); });
            continue;
        }
        tokenRequest_.Answered = true;
        SendMessage(Handle(), WM_KIB_CAPTCHA_CLOSE_OK);
    }
}

LRESULT TfrmKibDlgCaptchaAuthentication::FormMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_KIB_CAPTCHA_CLOSE_OK) {
        SetModalResult(mrOk);
        return 0;
    }
    if (msg == WM_KIB_CAPTCHA_TOKEN_EVENT) {
        TokenEventArrived();
        return 0;
    }
    return TfrmJovDialog::FormMessage(msg, wParam, lParam);
}
