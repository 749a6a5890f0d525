#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

class QLabel;
class QTimer;
class QToolButton;

// A frameless alert window that fades in, stays for its display time and
// fades out; it never takes the focus.
class TJovDesktopAlertWindow : public QWidget {
public:
    explicit TJovDesktopAlertWindow(QWidget* parent = nullptr);
    ~TJovDesktopAlertWindow() override;

    std::function<void()> OnMessageClick;
    std::function<void()> OnClose;  // once, when the window goes

    void SetColors(const QColor& from, const QColor& to);
    void SetHeader(const QString& text);
    void SetMessage(const QString& text);
    void SetPicture(const QPixmap& picture);
    void SetDisplayTime(int ms) { displayMs_ = ms; }
    [[nodiscard]] int DisplayTime() const { return displayMs_; }
    // Places picture, header and message and sets the height.
    void LayOut();
    // Fades in, waits, fades out, closes.
    void Execute();
    // Closes at once, without fading.
    void CloseAlert();

    [[nodiscard]] QLabel* HeaderLabel() const { return header_; }
    [[nodiscard]] QLabel* MessageLabel() const { return message_; }
    [[nodiscard]] QLabel* PictureLabel() const { return picture_; }
    [[nodiscard]] QToolButton* CloseButton() const { return close_; }
    [[nodiscard]] QColor ColorFrom() const { return from_; }
    [[nodiscard]] QColor ColorTo() const { return to_; }

    // The fade of the alert component: start and end intervals and steps.
    static constexpr int kStartInterval = 25;
    static constexpr int kStartSteps = 15;
    static constexpr int kEndInterval = 50;
    static constexpr int kEndSteps = 15;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FadeStep();

    QLabel* picture_ = nullptr;
    QLabel* header_ = nullptr;
    QLabel* message_ = nullptr;
    QToolButton* close_ = nullptr;
    QTimer* timer_ = nullptr;
    QColor from_ = Qt::white;
    QColor to_ = Qt::white;
    int displayMs_ = 3000;
    enum class TPhase { Idle, FadeIn, Shown, FadeOut } phase_ = TPhase::Idle;
    int step_ = 0;
    bool closed_ = false;
};
