#include "JebSymbolGridView.h"

#include "JebImageGridViewClass.h"

#include <QMouseEvent>
#include <QPainter>
#include <string_view>

namespace {

// A frame at distance d around the cell, w pixels wide, as the pen steps it.
void DrawFrame(QPainter& painter, const QRect& cell, int distance, int width, const QColor& color) {
    if (width <= 0)
        return;
    const int left = cell.left() - distance;
    const int top = cell.top() - distance;
    const int right = cell.left() + cell.width() + distance - width;
    const int bottom = cell.top() + cell.height() + distance - width;
    painter.fillRect(QRect(QPoint(left, top), QPoint(right + width - 1, top + width - 1)), color);
    painter.fillRect(QRect(QPoint(left, bottom), QPoint(right + width - 1, bottom + width - 1)),
                     color);
    painter.fillRect(QRect(QPoint(left, top), QPoint(left + width - 1, bottom + width - 1)), color);
    painter.fillRect(QRect(QPoint(right, top), QPoint(right + width - 1, bottom + width - 1)),
                     color);
}

}  // namespace

TJebSymbolGridView::TJebSymbolGridView(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

void TJebSymbolGridView::SetSymbols(const TJebSymbolArray& symbols) {
    symbols_ = symbols;
    LayoutCells();
    update();
}

void TJebSymbolGridView::LayoutCells() {
    rows_ = 0;
    rects_.clear();
    int x = CellDistance;
    int y = CellDistance;
    int inRow = 0;
    for (int i = 0; i < symbols_.size(); ++i) {
        const QRect cell(x, y, CellWidth, CellHeight);
        rects_.append(cell);
        ++inRow;
        if (AutoSize)
            resize(width(), cell.top() + cell.height() + CellDistance + 1);
        const int nextRight = x + CellWidth + CellDistance + CellWidth;
        const bool breakRow = HorzSymbolType == TJebSymbolHorzType::forWidth
                                  ? nextRight > width()
                                  : inRow >= HorzSymbolCount;
        if (!breakRow) {
            x += CellWidth + CellDistance;
            continue;
        }
        ++rows_;
        HorzSymbolCount = inRow;
        if (AutoSize)
            resize(CellDistance + cell.left() + cell.width() + 1, height());
        inRow = 0;
        x = CellDistance;
        y += CellHeight + CellDistance;
    }
}

int TJebSymbolGridView::CellAt(const QPoint& point) const {
    for (int i = 0; i < rects_.size(); ++i)
        if (rects_[i].contains(point))
            return i;
    return -1;
}

void TJebSymbolGridView::HoverAt(const QPoint& point) {
    const int cell = CellAt(point);
    if (cell == hovered_)
        return;
    hovered_ = cell;
    update();
}

void TJebSymbolGridView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    for (int i = 0; i < rects_.size(); ++i) {
        const QRect& cell = rects_[i];
        DrawFrame(painter, cell, CellBorderDistance, CellBorder, CellBorderColor);
        if (i == hovered_)
            DrawFrame(painter, cell, SelectorBorderDistance, SelectedBorder, SelectedBorderColor);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, symbols_[i]);
    }
}

void TJebSymbolGridView::mouseMoveEvent(QMouseEvent* event) {
    HoverAt(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

void TJebSymbolGridView::leaveEvent(QEvent* event) {
    HoverAt(QPoint(-1000, -1000));
    QWidget::leaveEvent(event);
}

void TJebSymbolGridView::mouseReleaseEvent(QMouseEvent* event) {
    HoverAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && hovered_ >= 0 && OnCellClick)
        OnCellClick(symbols_[hovered_]);
    QWidget::mouseReleaseEvent(event);
}

void TJebSymbolGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (hovered_ >= 0 && OnCellDblClick)
        OnCellDblClick(symbols_[hovered_]);
    QWidget::mouseDoubleClickEvent(event);
}

// ---- frames ----

TframSymbols::TframSymbols(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("framSymbols"));
    grid_ = new TJebSymbolGridView(this);
    grid_->CellBorderColor = QColor(0xDE, 0xE7, 0xEF);      // 0xEFE7DE
    grid_->SelectedBorderColor = QColor(0x3E, 0x61, 0xC8);  // 0xC8613E
    grid_->AutoSize = true;
    grid_->HorzSymbolType = TJebSymbolHorzType::forHorzImageCount;
    grid_->HorzSymbolCount = 6;
    grid_->CellWidth = 28;
    grid_->CellHeight = 28;
    grid_->CellDistance = 4;
    static const char16_t kSymbols[] = u"¥£€¢©®™¶§—±≠≤≥÷×∞µαβπΩ∑ƒ¼½¾…»«";
    TJebSymbolArray symbols;
    for (const char16_t symbol : std::u16string_view(kSymbols))
        symbols.append(QString(QChar(symbol)));
    grid_->move(0, 0);
    grid_->SetSymbols(symbols);
    resize(grid_->size());
    grid_->OnCellClick = [this](const QString& symbol) {
        if (OnSymbolClick)
            OnSymbolClick(symbol);
    };
}

TframEmoticonGrid::TframEmoticonGrid(QWidget* parent) : QWidget(parent) {
    grid_ = new TJebImageGridView(this);
    // The emoticons come as picture files, never as an image list.
    grid_->SetAddType(addStreamArray);
    grid_->SetCellBorderColor(QColor(0xDE, 0xE7, 0xEF));
    grid_->SetSelectedBorderColor(QColor(0x3E, 0x61, 0xC8));
    grid_->OnCellClick = [this](int32_t id) {
        grid_->HidePreview();
        if (OnEmoticonClick)
            OnEmoticonClick(this, listKind_, id);
    };
}

void TframEmoticonGrid::SetEmoticons(uint8_t listKind, const TJebIGVImagesArray& images) {
    listKind_ = listKind;
    grid_->SetImages(images);
    grid_->move(0, 0);
    resize(grid_->size());
}

void TframEmoticonGrid::LoadEmoticonPicture(int32_t id, QByteArray& stream) const {
    grid_->LoadImageFromID(id, &stream);
}
