#include "JebImageGridViewClass.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

TJebImageGridView::TJebImageGridView(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAutoFillBackground(false);
    previewTimer_ = new QTimer(this);
    previewTimer_->setSingleShot(false);
    QObject::connect(previewTimer_, &QTimer::timeout, this, [this] { PreviewTick(); });

    previewPanel_ = new QFrame(this);
    previewPanel_->setObjectName(QStringLiteral("pnlPreview"));
    auto* outer = new QVBoxLayout(previewPanel_);
    outer->setContentsMargins(cellBorder_, cellBorder_, cellBorder_, cellBorder_);
    previewInner_ = new QFrame(previewPanel_);
    outer->addWidget(previewInner_);
    auto* inner = new QVBoxLayout(previewInner_);
    inner->setContentsMargins(0, 0, 0, 0);
    previewImage_ = new QLabel(previewInner_);
    previewImage_->setAlignment(Qt::AlignCenter);
    inner->addWidget(previewImage_);
    previewPanel_->setAutoFillBackground(true);
    previewInner_->setAutoFillBackground(true);
    SetCellBorderColor(cellBorderColor_);
    SetColor(color_);
    previewPanel_->hide();
}

TJebImageGridView::~TJebImageGridView() = default;

void TJebImageGridView::SetColor(const QColor& value) {
    color_ = value;
    QPalette palette = previewInner_->palette();
    palette.setColor(QPalette::Window, value);
    previewInner_->setPalette(palette);
    update();
}

void TJebImageGridView::SetCellBorderColor(const QColor& value) {
    cellBorderColor_ = value;
    QPalette palette = previewPanel_->palette();
    palette.setColor(QPalette::Window, value);
    previewPanel_->setPalette(palette);
}

void TJebImageGridView::SetImageList(const TJebImageList* list) {
    imageList_ = list;
    if (addType_ == addImageList && list)
        Layout(static_cast<int>(list->size()));
}

void TJebImageGridView::SetImages(const TJebIGVImagesArray& images) {
    if (addType_ != addStreamArray)
        return;
    streams_ = images;
    if (!ownImages_)
        ownImages_ = std::make_unique<TJebImageList>();
    ownImages_->clear();
    imageList_ = ownImages_.get();
    Layout(static_cast<int>(images.size()));
    infos_.clear();
    for (const TJebIGVImagesRec& image : images)
        infos_.append(image.Info);
    for (const TJebIGVImagesRec& image : images) {
        QImage picture = QImage::fromData(image.Picture).convertToFormat(QImage::Format_RGB888);
        if (!picture.isNull())
            picture = picture.scaled(cellWidth_, cellHeight_);
        ownImages_->append(picture);
    }
    update();
}

void TJebImageGridView::Layout(int count) {
    rects_.clear();
    hovered_ = -1;
    int x = cellDistance_;
    int y = cellDistance_;
    int inRow = 0;
    for (int i = 0; i < count; ++i) {
        const QRect cell(x, y, cellWidth_, cellHeight_);
        rects_.append(cell);
        x = cell.x() + cell.width() + cellDistance_;
        ++inRow;
        const bool wrap =
            horzImageType_ == forWidth ? x + cellWidth_ > width() : inRow >= horzImageCount_;
        if (wrap) {
            horzImageCount_ = inRow;
            inRow = 0;
            y = cell.y() + cell.height() + cellDistance_;
            x = cellDistance_;
            if (autoSize_)
                resize(cell.x() + cell.width() + cellDistance_ + 1, height());
        }
        if (autoSize_)
            resize(width(), cell.y() + cell.height() + cellDistance_ + 1);
    }
}

QRect TJebImageGridView::FrameRect(const QRect& cell, int distance) const {
    // The closed line of the frame, as the corners of a rectangle whose
    // right and bottom edges are moved in by the pen width.
    const int p = cellBorder_;
    const int right = cell.x() + cell.width();
    const int bottom = cell.y() + cell.height();
    return QRect(QPoint(cell.x() - distance, cell.y() - distance),
                 QPoint(right + distance - p, bottom + distance - p));
}

static void DrawFrame(QPainter& painter, const QRect& frame, int penWidth, const QColor& color) {
    QPen pen(color);
    pen.setWidth(penWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    const QPoint points[] = {frame.topLeft(), QPoint(frame.right(), frame.top()),
                             frame.bottomRight(), QPoint(frame.left(), frame.bottom()),
                             frame.topLeft()};
    painter.drawPolyline(points, 5);
}

void TJebImageGridView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.fillRect(rect(), color_);
    if (!imageList_)
        return;
    for (int i = 0; i < rects_.size(); ++i) {
        DrawFrame(painter, FrameRect(rects_[i], cellBorderDistance_), cellBorder_,
                  cellBorderColor_);
        if (i < imageList_->size() && !imageList_->at(i).isNull())
            painter.drawImage(rects_[i], imageList_->at(i));
    }
    if (hovered_ >= 0 && hovered_ < rects_.size())
        DrawFrame(painter, FrameRect(rects_[hovered_], selectorBorderDistance_), selectedBorder_,
                  selectedBorderColor_);
}

void TJebImageGridView::UpdateFrame(int index) {
    if (index < 0 || index >= rects_.size())
        return;
    const int reach =
        std::max(selectorBorderDistance_ + selectedBorder_, cellBorderDistance_ + cellBorder_) + 1;
    update(rects_[index].adjusted(-reach, -reach, reach, reach));
}

int TJebImageGridView::CellAt(const QPoint& point) const {
    for (int i = 0; i < rects_.size(); ++i) {
        if (rects_[i].contains(point))
            return i;
    }
    return -1;
}

int32_t TJebImageGridView::CellId(int index) const {
    // Cells of an owner's image list carry no records: their index is the id.
    return index < infos_.size() ? infos_[index].Id : index;
}

QString TJebImageGridView::Hint() const {
    return toolTip();
}

void TJebImageGridView::HoverAt(const QPoint& point) {
    const int index = CellAt(point);
    if (index == hovered_)
        return;
    if (hovered_ >= 0) {
        HidePreview();
        QToolTip::hideText();
        setToolTip(QString());
        UpdateFrame(hovered_);
        hovered_ = -1;
    }
    if (index < 0)
        return;
    hovered_ = index;
    const QImage picture =
        imageList_ && index < imageList_->size() ? imageList_->at(index) : QImage();
    if (OnPreviewImageRequest) {
        QByteArray stream;
        OnPreviewImageRequest(CellId(index), stream);
    } else {
        previewImage_->setPixmap(QPixmap::fromImage(picture));
    }
    PlacePreview(index);
    if (showPreview_)
        previewTimer_->start(previewDelayInterval_);
    if (index < infos_.size()) {
        TJebIGVImageInfoRec& info = infos_[index];
        info.Description.replace(QLatin1Char('|'), QStringLiteral("{JEBPIPE}"));
        setToolTip(info.Caption + QLatin1Char(' ') + info.Description);
        if (isVisible())
            QToolTip::showText(mapToGlobal(point), toolTip(), this);
    }
    UpdateFrame(index);
}

void TJebImageGridView::PlacePreview(int index) {
    const int n = static_cast<int>(rects_.size());
    if (n == 0)
        return;
    // A grid that never wrapped has no count yet: its one row is the count.
    const int c = horzImageCount_ > 0 ? horzImageCount_ : n;
    const auto at = [&](int i) { return rects_[std::clamp(i, 0, n - 1)]; };
    const QRect first = rects_[0];
    const QRect widthEnd = at(previewWidth_ - 1);
    const QRect heightEnd = at((previewHeight_ - 1) * c);
    const int w = widthEnd.x() + widthEnd.width() - first.x();
    const int h = heightEnd.y() + heightEnd.height() - first.y();
    const int left = index % c > c / 2 ? first.x() : at(c - previewWidth_).x();
    QRect panel(left, first.y(), w, h);
    panel.adjust(-cellBorder_, -cellBorder_, 2 * cellBorder_, 2 * cellBorder_);
    previewPanel_->setGeometry(panel);
    const QPixmap pixmap = previewImage_->pixmap();
    previewImage_->setScaledContents(!pixmap.isNull() && pixmap.width() >= panel.width() &&
                                     pixmap.height() >= panel.height());
}

void TJebImageGridView::PreviewTick() {
    if (hovered_ >= 0 && previewPanel_->isHidden()) {
        previewPanel_->show();
        previewPanel_->raise();
    }
    previewTimer_->stop();
}

void TJebImageGridView::HidePreview() {
    previewPanel_->hide();
}

void TJebImageGridView::LoadImageFromID(int32_t id, QByteArray* stream) const {
    if (!stream)
        return;
    for (const TJebIGVImagesRec& image : streams_) {
        if (image.Info.Id == id) {
            *stream = image.Picture;
            return;
        }
    }
}

void TJebImageGridView::mouseMoveEvent(QMouseEvent* event) {
    HoverAt(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

void TJebImageGridView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && OnCellClick && hovered_ >= 0)
        OnCellClick(CellId(hovered_));
    QWidget::mouseReleaseEvent(event);
}

void TJebImageGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (OnCellDblClick && hovered_ >= 0)
        OnCellDblClick(CellId(hovered_));
    QWidget::mouseDoubleClickEvent(event);
}
