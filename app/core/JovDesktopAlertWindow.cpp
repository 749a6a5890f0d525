#include "JovDesktopAlertWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

TJovDesktopAlertWindow::TJovDesktopAlertWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("JvDesktopAlert"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    resize(330, 80);
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("imgPicture"));
    header_ = new QLabel(this);
    header_->setObjectName(QStringLiteral("lblHeader"));
    header_->setTextFormat(Qt::PlainText);
    QFont bold = header_->font();
    bold.setBold(true);
    header_->setFont(bold);
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("lblMessage"));
    // Texts come from servers and users: never read as rich text.
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);
    message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    message_->setCursor(Qt::PointingHandCursor);
    message_->installEventFilter(this);
    close_ = new QToolButton(this);
    close_->setObjectName(QStringLiteral("btnClose"));
    close_->setText(QStringLiteral("\u00D7"));
    close_->setAutoRaise(true);
    close_->setFocusPolicy(Qt::NoFocus);
    QObject::connect(close_, &QToolButton::clicked, this, [this] { CloseAlert(); });
    timer_ = new QTimer(this);
    QObject::connect(timer_, &QTimer::timeout, this, [this] { FadeStep(); });
}

TJovDesktopAlertWindow::~TJovDesktopAlertWindow() = default;

void TJovDesktopAlertWindow::SetColors(const QColor& from, const QColor& to) {
    from_ = from;
    to_ = to;
    update();
}

void TJovDesktopAlertWindow::SetHeader(const QString& text) {
    header_->setText(text);
}

void TJovDesktopAlertWindow::SetMessage(const QString& text) {
    message_->setText(text);
}

void TJovDesktopAlertWindow::SetPicture(const QPixmap& picture) {
    picture_->setPixmap(picture);
    picture_->resize(picture.isNull() ? QSize(32, 32) : picture.size());
}

void TJovDesktopAlertWindow::LayOut() {
    constexpr int kLeft = 8;
    picture_->move(kLeft, 13);
    close_->resize(18, 18);
    close_->move(width() - close_->width() - 4, 4);
    header_->adjustSize();
    header_->move(picture_->geometry().right() + 1 + 5, 13);
    const int messageLeft = header_->x() + 8;
    const int messageWidth = std::max(40, close_->x() - messageLeft);
    message_->move(messageLeft, header_->geometry().bottom() + 1 + 6);
    message_->resize(messageWidth, message_->heightForWidth(messageWidth));
    const int messageBottom = message_->geometry().bottom() + 1;
    const int pictureBottom = picture_->geometry().bottom() + 1;
    resize(width(), std::max(messageBottom + 12, pictureBottom + 6));
}

void TJovDesktopAlertWindow::Execute() {
    phase_ = TPhase::FadeIn;
    step_ = 0;
    setWindowOpacity(0.0);
    show();
    timer_->start(kStartInterval);
}

void TJovDesktopAlertWindow::FadeStep() {
    switch (phase_) {
        case TPhase::FadeIn:
            ++step_;
            setWindowOpacity(static_cast<double>(step_) / kStartSteps);
            if (step_ >= kStartSteps) {
                phase_ = TPhase::Shown;
                timer_->start(displayMs_);
            }
            return;
        case TPhase::Shown:
            phase_ = TPhase::FadeOut;
            step_ = 0;
            timer_->start(kEndInterval);
            return;
        case TPhase::FadeOut:
            ++step_;
            setWindowOpacity(1.0 - static_cast<double>(step_) / kEndSteps);
            if (step_ >= kEndSteps)
                CloseAlert();
            return;
        case TPhase::Idle:
            timer_->stop();
            return;
    }
}

void TJovDesktopAlertWindow::CloseAlert() {
    timer_->stop();
    phase_ = TPhase::Idle;
    close();
}

void TJovDesktopAlertWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The message sits below the header again once the window is shown.
    message_->move(message_->x(), header_->geometry().bottom() + 1 + 6);
}

void TJovDesktopAlertWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (closed_ || !event->isAccepted())
        return;
    closed_ = true;
    timer_->stop();
    if (OnClose)
        OnClose();
}

bool TJovDesktopAlertWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == message_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && OnMessageClick) {
        // The click may close this alert, which drops its handler: run a copy.
        const std::function<void()> click = OnMessageClick;
        click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TJovDesktopAlertWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, from_);
    gradient.setColorAt(1, to_);
    painter.fillRect(rect(), gradient);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
