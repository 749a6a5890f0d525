#pragma once

#include "JebImageGridViewType.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

class TJebImageGridView;

enum class TJebSymbolHorzType { forWidth, forHorzImageCount };
using TJebSymbolArray = QList<QString>;
using TJebSymbolRectArray = QList<QRect>;
using TJebSymbolOnClickEvent = std::function<void(const QString& symbol)>;

// Text symbols in a grid of framed cells; the cell under the mouse gets a
// second frame of its own colour.
class TJebSymbolGridView : public QWidget {
public:
    explicit TJebSymbolGridView(QWidget* parent = nullptr);

    void SetSymbols(const TJebSymbolArray& symbols);
    [[nodiscard]] const TJebSymbolArray& Symbols() const { return symbols_; }
    [[nodiscard]] const TJebSymbolRectArray& CellRects() const { return rects_; }
    [[nodiscard]] int HoveredIndex() const { return hovered_; }
    [[nodiscard]] int RowCount() const { return rows_; }
    [[nodiscard]] int CellAt(const QPoint& point) const;

    int CellWidth = 40;
    int CellHeight = 40;
    int CellDistance = 5;
    TJebSymbolHorzType HorzSymbolType = TJebSymbolHorzType::forWidth;
    int HorzSymbolCount = 0;
    bool AutoSize = false;
    int CellBorder = 1;
    int CellBorderDistance = 1;
    QColor CellBorderColor = QColor(0, 0x80, 0);
    int SelectedBorder = 1;
    int SelectorBorderDistance = 1;
    QColor SelectedBorderColor = QColor(0xFF, 0, 0);
    TJebSymbolOnClickEvent OnCellClick;
    TJebSymbolOnClickEvent OnCellDblClick;

    void LayoutCells();
    void HoverAt(const QPoint& point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TJebSymbolArray symbols_;
    TJebSymbolRectArray rects_;
    int hovered_ = -1;
    int rows_ = 0;
};

// The thirty symbols of the Symbols menu.
class TframSymbols : public QWidget {
public:
    explicit TframSymbols(QWidget* parent = nullptr);
    [[nodiscard]] TJebSymbolGridView* Grid() const { return grid_; }
    std::function<void(const QString& symbol)> OnSymbolClick;

private:
    TJebSymbolGridView* grid_ = nullptr;
};

// One list of emoticons (0 built-in, 1 the user's) in the image grid.
class TframEmoticonGrid : public QWidget {
public:
    explicit TframEmoticonGrid(QWidget* parent = nullptr);
    void SetEmoticons(uint8_t listKind, const TJebIGVImagesArray& images);
    void LoadEmoticonPicture(int32_t id, QByteArray& stream) const;
    [[nodiscard]] TJebImageGridView* Grid() const { return grid_; }
    [[nodiscard]] uint8_t ListKind() const { return listKind_; }
    std::function<void(TframEmoticonGrid* frame, uint8_t listKind, int32_t id)> OnEmoticonClick;

private:
    TJebImageGridView* grid_ = nullptr;
    uint8_t listKind_ = 0;
};
