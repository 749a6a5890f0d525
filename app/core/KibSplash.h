#pragma once

#include <QWidget>

class QLabel;
class QTimer;

// The product picture with one status line.
class TframSplashImageForVey : public QWidget {
public:
    explicit TframSplashImageForVey(QWidget* owner);
    void SetText(const QString& text);
    [[nodiscard]] QString Text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
    QLabel* status_ = nullptr;
};

// The start-up window. It stays at least MinimumDisplayMs on screen, so that a
// quick start does not just flash it.
class TfrmKibSplash : public QWidget {
public:
    static constexpr int DefaultMinimumDisplayMs = 2000;

    explicit TfrmKibSplash(QWidget* parent = nullptr);
    ~TfrmKibSplash() override;

    // Creates the program-wide splash and shows it at once.
    static void ShowSplash();
    // Waits, keeping the message loop running, until the minimum time has
    // passed, then closes and frees the splash.
    static void HideSplash();
    [[nodiscard]] static TfrmKibSplash* Instance();
    // The minimum time of the next ShowSplash (tests and timings set 0).
    static void SetMinimumDisplayMs(int ms);

    void SetProgressText(const QString& text);
    [[nodiscard]] QString ProgressText() const;
    // Mapped by the window system, so that a repaint reaches the screen.
    [[nodiscard]] bool IsExposed() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    static constexpr int kExposeWaitMs = 1000;
    void WaitUntilExposed();

    TframSplashImageForVey* frame_ = nullptr;
    QTimer* timer1_ = nullptr;
};
