#pragma once

#include <QWidget>
#include <functional>

class QAbstractItemView;
class QComboBox;
class QPainter;
class QPoint;
class QRect;

// The backstage page's frame: the client area veiled in white at alpha 200,
// its one-pixel border opaque white.
void PaintKibFrameBackground(QPainter& painter, const QRect& client);

class TKibFrameBackground : public QWidget {
public:
    explicit TKibFrameBackground(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A right click on the view's rows or on the empty area below them opens the
// pop-up at the screen point; its column header opens none.
void InstallKibGridPopup(QAbstractItemView* view, std::function<void(const QPoint& at)> open);

// Releasing Up picks the combo's first item, Down its second.
void InstallKibArrowKeyPick(QComboBox* combo);
