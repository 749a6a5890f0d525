#include "KibSplash.h"

#include "CoreLog.h"
#include "Exception.h"
#include "HarrowinIntf.h"
#include "KibLibraryGetters.h"
#include "KibLibraryPictures.h"
#include "KibProgram.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QWindow>

namespace {

QPointer<TfrmKibSplash> gSplash;
bool gMinimumTimePassed = true;
int gMinimumDisplayMs = TfrmKibSplash::DefaultMinimumDisplayMs;

constexpr QSize kFrameSize(399, 314);

// Our own picture while the image library has none to give.
QPixmap DrawPlainSplash() {
    QPixmap pixmap(kFrameSize);
    QPainter painter(&pixmap);
    QLinearGradient gradient(0, 0, 0, kFrameSize.height());
    gradient.setColorAt(0, QColor(0xF4, 0xF7, 0xFC));
    gradient.setColorAt(1, QColor(0xC9, 0xD6, 0xEC));
    painter.fillRect(pixmap.rect(), gradient);
    painter.setPen(QColor(0x1C, 0x35, 0x7A));
    QFont font = QApplication::font();
    font.setPointSize(22);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 90, kFrameSize.width(), 60), Qt::AlignCenter,
                     QStringLiteral("Tesmar Pennolo"));
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return pixmap;
}

// The picture of the image library; empty while the library is not loaded.
// Taken as an image where the library gives one: no PNG on each start.
QPixmap LibrarySplash() {
    try {
        IPtr<IHarrowinIntf> images;
        GetImageRes(images);
        QImage picture;
        if (images && images->GetSplashPicture(picture))
            return QPixmap::fromImage(picture);
    } catch (const std::exception& e) {
        qCDebug(lcCore) << "no splash picture from the image library:" << e.what();
        return {};
    }
    return LibraryPicture(
        [](IHarrowinIntf& images, QIODevice* stream) { images.GetSplashImage(stream); });
}

// "(98%) Loading application..." becomes "(100%) Loading application...".
QString CompletedText(const QString& text) {
    static const QRegularExpression percent(QStringLiteral("^\\(\\d+%\\)"));
    QString done = text;
    return done.replace(percent, QStringLiteral("(100%)"));
}

}  // namespace

TframSplashImageForVey::TframSplashImageForVey(QWidget* owner) : QWidget(owner) {
    setFixedSize(kFrameSize);
    setFont(QApplication::font());
    picture_ = LibrarySplash();
    if (picture_.isNull())
        picture_ = DrawPlainSplash();
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("lblStatus"));
    status_->setAttribute(Qt::WA_TranslucentBackground);
    // 0x7A351C as a Windows colour: red in the low byte.
    status_->setStyleSheet(QStringLiteral("color: #1C357A; background: transparent;"));
    status_->move(20, 290);
    status_->resize(kFrameSize.width() - 40, status_->sizeHint().height());
}

void TframSplashImageForVey::SetText(const QString& text) {
    status_->setText(text);
    status_->repaint();
}

QString TframSplashImageForVey::Text() const {
    return status_->text();
}

void TframSplashImageForVey::paintEvent(QPaintEvent*) {
    QPainter(this).drawPixmap(0, 0, picture_);
}

TfrmKibSplash::TfrmKibSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmKibSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    timer1_ = new QTimer(this);
    timer1_->setSingleShot(true);
    timer1_->setTimerType(Qt::PreciseTimer);  // "at least", not "about"
    connect(timer1_, &QTimer::timeout, this, [] { gMinimumTimePassed = true; });
    frame_ = new TframSplashImageForVey(this);
    setFixedSize(frame_->size());
}

TfrmKibSplash::~TfrmKibSplash() = default;

void TfrmKibSplash::SetMinimumDisplayMs(int ms) {
    gMinimumDisplayMs = ms;
}

TfrmKibSplash* TfrmKibSplash::Instance() {
    return gSplash.data();
}

void TfrmKibSplash::ShowSplash() {
    if (!gSplash)
        gSplash = new TfrmKibSplash();
    gMinimumTimePassed = gMinimumDisplayMs <= 0;
    if (!gMinimumTimePassed)
        gSplash->timer1_->start(gMinimumDisplayMs);
    gSplash->show();
    gSplash->WaitUntilExposed();
    gSplash->repaint();
}

void TfrmKibSplash::WaitUntilExposed() {
    // Start-up runs on the UI thread without the event loop: until the window
    // system has mapped the splash, each step's repaint draws nothing, and
    // only the last text would ever be seen.
    QElapsedTimer waited;
    waited.start();
    while (!IsExposed() && waited.elapsed() < kExposeWaitMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
}

bool TfrmKibSplash::IsExposed() const {
    const QWindow* window = windowHandle();
    return window && window->isExposed();
}

void TfrmKibSplash::HideSplash() {
    if (!gSplash)
        return;
    // Loading is over: what is left of the minimum time shows it complete.
    if (!gMinimumTimePassed)
        gSplash->SetProgressText(CompletedText(gSplash->ProgressText()));
    while (!gMinimumTimePassed && gSplash)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (gSplash)
        gSplash->close();
    gSplash = nullptr;
}

void TfrmKibSplash::SetProgressText(const QString& text) {
    frame_->SetText(text);
}

QString TfrmKibSplash::ProgressText() const {
    return frame_->Text();
}

void TfrmKibSplash::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        RequestApplicationTerminate();
        return;
    }
    QWidget::keyPressEvent(event);
}
