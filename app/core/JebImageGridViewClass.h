#pragma once

#include "JebImageGridViewType.h"

#include <QColor>
#include <QImage>
#include <QWidget>
#include <memory>

class QFrame;
class QLabel;
class QTimer;

// The pictures of the grid in cell order; the owner keeps a list it hands
// over, the control keeps its own one filled by SetImages.
using TJebImageList = QList<QImage>;

// A grid of equal picture cells with frames, a hover frame, hints and a
// delayed larger preview of the hovered picture.
class TJebImageGridView : public QWidget {
public:
    explicit TJebImageGridView(QWidget* parent = nullptr);
    ~TJebImageGridView() override;

    [[nodiscard]] QColor Color() const { return color_; }
    void SetColor(const QColor& value);
    [[nodiscard]] bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value) { autoSize_ = value; }
    [[nodiscard]] int CellHeight() const { return cellHeight_; }
    void SetCellHeight(int value) { cellHeight_ = value; }
    [[nodiscard]] int CellWidth() const { return cellWidth_; }
    void SetCellWidth(int value) { cellWidth_ = value; }
    [[nodiscard]] int CellBorder() const { return cellBorder_; }
    void SetCellBorder(int value) { cellBorder_ = value; }
    [[nodiscard]] int CellBorderDistance() const { return cellBorderDistance_; }
    void SetCellBorderDistance(int value) { cellBorderDistance_ = value; }
    [[nodiscard]] QColor CellBorderColor() const { return cellBorderColor_; }
    void SetCellBorderColor(const QColor& value);
    [[nodiscard]] int CellDistance() const { return cellDistance_; }
    void SetCellDistance(int value) { cellDistance_ = value; }
    [[nodiscard]] int SelectedBorder() const { return selectedBorder_; }
    void SetSelectedBorder(int value) { selectedBorder_ = value; }
    [[nodiscard]] int SelectorBorderDistance() const { return selectorBorderDistance_; }
    void SetSelectorBorderDistance(int value) { selectorBorderDistance_ = value; }
    [[nodiscard]] QColor SelectedBorderColor() const { return selectedBorderColor_; }
    void SetSelectedBorderColor(const QColor& value) { selectedBorderColor_ = value; }
    [[nodiscard]] int HorzImageCount() const { return horzImageCount_; }
    void SetHorzImageCount(int value) { horzImageCount_ = value < 1 ? 1 : value; }
    [[nodiscard]] bool ShowPreview() const { return showPreview_; }
    void SetShowPreview(bool value) { showPreview_ = value; }
    [[nodiscard]] int PreviewDelayInterval() const { return previewDelayInterval_; }
    void SetPreviewDelayInterval(int value) { previewDelayInterval_ = value; }
    [[nodiscard]] TJebImageGridViewHorzImageType HorzImageType() const { return horzImageType_; }
    void SetHorzImageType(TJebImageGridViewHorzImageType value) { horzImageType_ = value; }
    [[nodiscard]] TJebImageGridViewAddType AddType() const { return addType_; }
    void SetAddType(TJebImageGridViewAddType value) { addType_ = value; }
    [[nodiscard]] int PreviewWidth() const { return previewWidth_; }
    void SetPreviewWidth(int value) { previewWidth_ = value; }
    [[nodiscard]] int PreviewHeight() const { return previewHeight_; }
    void SetPreviewHeight(int value) { previewHeight_ = value; }
    // The list stays the owner's; in addImageList mode one cell per picture.
    [[nodiscard]] const TJebImageList* ImageList() const { return imageList_; }
    void SetImageList(const TJebImageList* list);

    TJebImageGridViewOnClickEvent OnCellClick;
    TJebImageGridViewOnClickEvent OnCellDblClick;
    TJebImagePreviewImageRequestEvent OnPreviewImageRequest;

    void SetImages(const TJebIGVImagesArray& images);
    // Leaves the stream as it was when no cell has the id.
    void LoadImageFromID(int32_t id, QByteArray* stream) const;
    void HidePreview();

    [[nodiscard]] const TJebImageRectArray& CellRects() const { return rects_; }
    [[nodiscard]] const QList<TJebIGVImageInfoRec>& Infos() const { return infos_; }
    [[nodiscard]] int HoveredIndex() const { return hovered_; }
    [[nodiscard]] QFrame* PreviewPanel() const { return previewPanel_; }
    [[nodiscard]] QLabel* PreviewImage() const { return previewImage_; }
    [[nodiscard]] QTimer* PreviewTimer() const { return previewTimer_; }
    [[nodiscard]] QString Hint() const;
    // The cell under a point of the control, -1 for none.
    [[nodiscard]] int CellAt(const QPoint& point) const;
    // Hover handling of a mouse position (what a move does).
    void HoverAt(const QPoint& point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Layout(int count);
    void PlacePreview(int index);
    void PreviewTick();
    [[nodiscard]] QRect FrameRect(const QRect& cell, int distance) const;
    void UpdateFrame(int index);
    [[nodiscard]] int32_t CellId(int index) const;

    QColor color_ = Qt::white;
    bool autoSize_ = false;
    int cellHeight_ = 40;
    int cellWidth_ = 40;
    int cellBorder_ = 1;
    int cellBorderDistance_ = 1;
    QColor cellBorderColor_ = QColor(0, 0x80, 0);
    int cellDistance_ = 5;
    int selectedBorder_ = 1;
    int selectorBorderDistance_ = 1;
    QColor selectedBorderColor_ = QColor(255, 0, 0);
    int horzImageCount_ = 0;
    bool showPreview_ = false;
    int previewDelayInterval_ = 1000;
    TJebImageGridViewHorzImageType horzImageType_ = forWidth;
    TJebImageGridViewAddType addType_ = addImageList;
    int previewWidth_ = 2;
    int previewHeight_ = 2;

    const TJebImageList* imageList_ = nullptr;
    std::unique_ptr<TJebImageList> ownImages_;
    TJebIGVImagesArray streams_;
    TJebImageRectArray rects_;
    QList<TJebIGVImageInfoRec> infos_;
    int hovered_ = -1;
    QTimer* previewTimer_ = nullptr;
    QFrame* previewPanel_ = nullptr;
    QFrame* previewInner_ = nullptr;
    QLabel* previewImage_ = nullptr;
};
