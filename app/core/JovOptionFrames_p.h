#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

#if __has_include("JebLibUIControls.h")
#include "JebLibUIControls.h"
#else
#include <QToolButton>
// Until the shared colour button lands: the part of it these pages use.
class TJebJvOfficeColorButton : public QToolButton {
public:
    explicit TJebJvOfficeColorButton(QWidget* parent = nullptr) : QToolButton(parent) {}
    [[nodiscard]] QColor SelectedColor() const { return color_; }
    void SetSelectedColor(const QColor& color) {
        color_ = color;
        QPixmap swatch(16, 16);
        swatch.fill(color.isValid() ? color : palette().color(QPalette::Window));
        setIcon(QIcon(swatch));
    }

private:
    QColor color_;
};
#endif
