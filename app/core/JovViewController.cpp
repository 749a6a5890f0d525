#include "JovViewController.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace {

const char* const kAlignProperty = "jovAlign";

// Places the frame in its parent as the alignment asks; the parent keeps it
// there on later resizes through the filter below.
void ApplyAlign(QWidget* frame) {
    QWidget* parent = frame->parentWidget();
    if (!parent)
        return;
    const auto align = static_cast<TAlign>(frame->property(kAlignProperty).toInt());
    const QRect area = parent->contentsRect();
    switch (align) {
        case TAlign::alTop:
            frame->setGeometry(area.left(), area.top(), area.width(), frame->height());
            break;
        case TAlign::alBottom:
            frame->setGeometry(area.left(), area.bottom() + 1 - frame->height(), area.width(),
                               frame->height());
            break;
        case TAlign::alLeft:
            frame->setGeometry(area.left(), area.top(), frame->width(), area.height());
            break;
        case TAlign::alRight:
            frame->setGeometry(area.right() + 1 - frame->width(), area.top(), frame->width(),
                               area.height());
            break;
        case TAlign::alClient:
            frame->setGeometry(area);
            break;
        case TAlign::alNone:
        case TAlign::alCustom:
            break;
    }
}

class TAlignFilter : public QObject {
public:
    explicit TAlignFilter(QWidget* frame) : QObject(frame), frame_(frame) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && watched == frame_->parentWidget())
            ApplyAlign(frame_);
        return false;
    }

private:
    QWidget* frame_;
};

TAlignFilter* FilterOf(QWidget* frame) {
    return frame->findChild<TAlignFilter*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

void TJovCustomDisplay::SetControl(QWidget* control) {
    control_ = control;
}

QWidget* TJovCustomDisplay::GetControl() const {
    return control_.data();
}

TJovCustomViewController::TJovCustomViewController()
    : navigation_(std::make_unique<TJovNavigationDisplay>()),
      data_(std::make_unique<TJovDataDisplay>()) {}

TJovCustomViewController::~TJovCustomViewController() = default;

void TJovCustomViewController::DoFocusChanged() {
    if (onFocusChanged_)
        onFocusChanged_(GetCurrentId());
}

void TJovCustomViewController::DoNotify(int32_t a, int32_t b) {
    if (onNotify_)
        onNotify_(a, b);
}

void TJovCustomViewController::DoMessage(int32_t msg, int32_t param) {
    if (onMessage_)
        onMessage_(msg, param);
}

int TJovViewListController::Add(TJovCustomViewController* controller) {
    items_.push_back(controller);
    return static_cast<int>(items_.size()) - 1;
}

int TJovViewListController::RemoveAndFree(TJovCustomViewController* controller) {
    if (!controller)
        return -1;
    const int index = IndexOf(controller);
    if (index >= 0)
        items_.erase(items_.begin() + index);
    delete controller;
    return index;
}

TJovCustomViewController* TJovViewListController::Item(int index) const {
    if (index < 0 || index >= Count())
        return nullptr;
    return items_[index];
}

int TJovViewListController::IndexOf(const TJovCustomViewController* controller) const {
    const auto it = std::find(items_.begin(), items_.end(), controller);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

TJovFrameControl::TJovFrameControl(QWidget* frame) : frame_(frame) {}

QWidget* TJovFrameControl::GetFrame() const {
    return frame_.data();
}

void TJovFrameControl::SetParent(QWidget* parent) {
    if (!frame_)
        return;
    QWidget* old = frame_->parentWidget();
    if (TAlignFilter* filter = FilterOf(frame_); filter && old)
        old->removeEventFilter(filter);
    frame_->setParent(parent);
    if (TAlignFilter* filter = FilterOf(frame_); filter && parent)
        parent->installEventFilter(filter);
    ApplyAlign(frame_);
}

void TJovFrameControl::SetAlign(TAlign align) {
    if (!frame_)
        return;
    frame_->setProperty(kAlignProperty, static_cast<int>(align));
    if (!FilterOf(frame_)) {
        auto* filter = new TAlignFilter(frame_);
        if (QWidget* parent = frame_->parentWidget())
            parent->installEventFilter(filter);
    }
    ApplyAlign(frame_);
}

int TJovFrameControl::GetHeight() {
    return frame_ ? frame_->height() : 0;
}

void TJovFrameControl::SetHeight(int value) {
    if (frame_)
        frame_->resize(frame_->width(), value);
}

int TJovFrameControl::GetWidth() {
    return frame_ ? frame_->width() : 0;
}

void TJovFrameControl::SetWidth(int value) {
    if (frame_)
        frame_->resize(value, frame_->height());
}
