/*
 * Turns the mouse position over a fixed grid of cells into a table size. Moves and releases both
 * go through Hover, which stores the cell and lets SetOutside repaint and report the new header
 * text. A left release inside the grid then hands the size to OnPick.
 */
#include "KibTableGrid.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kMargin = 2;
}  // namespace

TKibTableGrid::TKibTableGrid(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TableGrid"));
    // Without tracking, Qt sends move events only while a button is held.
    setMouseTracking(true);
    setFixedSize(kColumns * kCell + 2 * kMargin, kRows * kCell + 2 * kMargin);
}

void TKibTableGrid::Reset() {
    row_ = column_ = 0;
    SetOutside(true);
}

QString TKibTableGrid::HeaderText() const {
    if (outside_)
        return QStringLiteral("Insert Table");
    // Columns come first here but rows first in OnPick: row_ 2 and column_ 3 read "4 x 3 Table".
    return QStringLiteral("%1 x %2 Table").arg(column_ + 1).arg(row_ + 1);
}

QRect TKibTableGrid::CellRect(int row, int column) const {
    return {kMargin + column * kCell, kMargin + row * kCell, kCell, kCell};
}

void TKibTableGrid::SetOutside(bool outside) {
    outside_ = outside;
    update();
    if (OnHeaderChange)
        OnHeaderChange(HeaderText());
}

void TKibTableGrid::Hover(const QPoint& at) {
    const int column = (at.x() - kMargin) / kCell;
    const int row = (at.y() - kMargin) / kCell;
    // The margin is tested on raw coordinates because integer division truncates toward zero: x =
    // 1 gives (1 - 2) / 18 = 0, which would pass for column 0.
    if (at.x() < kMargin || at.y() < kMargin || column >= kColumns || row >= kRows) {
        if (!outside_)
            SetOutside(true);
        return;
    }
    if (!outside_ && row == row_ && column == column_)
        return;
    // Stored before SetOutside, which builds the header text from them.
    row_ = row;
    column_ = column;
    SetOutside(false);
}

void TKibTableGrid::mouseMoveEvent(QMouseEvent* event) {
    Hover(event->position().toPoint());
}

void TKibTableGrid::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    SetOutside(true);
}

void TKibTableGrid::mouseReleaseEvent(QMouseEvent* event) {
    Hover(event->position().toPoint());
    if (event->button() != Qt::LeftButton || outside_ || !OnPick)
        return;
    OnPick(row_ + 1, column_ + 1);
}

void TKibTableGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const QRect cell = CellRect(row, column);
            painter.fillRect(cell, palette().color(QPalette::Base));
            painter.setBrush(Qt::NoBrush);
            if (!outside_ && row <= row_ && column <= column_) {
                painter.setPen(QColor(0xEF, 0x48, 0x10));
                // drawRect paints one pixel beyond the rectangle's width and height, so this frame
                // runs from pixel 1 to 16 of the 18-pixel cell.
                painter.drawRect(cell.adjusted(1, 1, -2, -2));
                painter.setPen(QColor(0xFF, 0xE2, 0x94));
                painter.drawRect(cell.adjusted(2, 2, -3, -3));
            } else {
                painter.setPen(QColor(0x64, 0x64, 0x64));
                painter.drawRect(cell.adjusted(2, 2, -3, -3));
            }
        }
}
