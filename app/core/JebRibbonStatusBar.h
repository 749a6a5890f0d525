#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QProgressBar;
class QToolButton;

// A status bar of three panels: items in the first (shown or hidden one by
// one), a text in the second and a hidden third panel that hosts a busy bar.
class TJebRibbonStatusBar : public QWidget {
public:
    explicit TJebRibbonStatusBar(QWidget* parent);

    QLabel* AddItem(const QString& objectName, const QString& caption);
    // A flat button among the items (counts that open a list).
    QToolButton* AddButton(const QString& objectName, const QString& caption);
    [[nodiscard]] QLabel* Item(const QString& objectName) const;
    [[nodiscard]] QToolButton* Button(const QString& objectName) const;
    void SetItemVisible(const QString& objectName, bool visible);
    [[nodiscard]] bool IsItemVisible(const QString& objectName) const;

    void SetText(const QString& text);
    [[nodiscard]] QString Text() const;

    // The busy bar runs while the third panel is shown.
    [[nodiscard]] QProgressBar* BusyBar() const { return busy_; }
    void SetBusy(bool busy);
    [[nodiscard]] bool IsBusy() const;

private:
    QHBoxLayout* items_ = nullptr;
    QLabel* text_ = nullptr;
    QWidget* third_ = nullptr;
    QProgressBar* busy_ = nullptr;
};
