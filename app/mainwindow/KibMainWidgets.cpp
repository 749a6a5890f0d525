#include "KibMainWidgets.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QRegion>

void PaintKibFrameBackground(QPainter& painter, const QRect& client) {
    painter.save();
    painter.fillRect(client, QColor(255, 255, 255, 200));
    // Only the border ring is left to fill once the inner rectangle is cut out.
    painter.setClipRegion(QRegion(client).subtracted(QRegion(client.adjusted(1, 1, -1, -1))));
    painter.fillRect(client, QColor(255, 255, 255, 255));
    painter.restore();
}

TKibFrameBackground::TKibFrameBackground(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pbFrameBackground"));
    setAttribute(Qt::WA_TranslucentBackground);
    hide();
}

void TKibFrameBackground::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintKibFrameBackground(painter, rect());
}

namespace {

class TGridPopupFilter final : public QObject {
public:
    TGridPopupFilter(QAbstractItemView* view, std::function<void(const QPoint&)> open)
        : QObject(view), open_(std::move(open)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ContextMenu || !open_)
            return QObject::eventFilter(watched, event);
        auto* menu = static_cast<QContextMenuEvent*>(event);
        open_(menu->globalPos());
        menu->accept();
        return true;
    }

private:
    std::function<void(const QPoint&)> open_;
};

class TArrowKeyPick final : public QObject {
public:
    explicit TArrowKeyPick(QComboBox* combo) : QObject(combo), combo_(combo) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up && combo_->count() > 0)
                combo_->setCurrentIndex(0);
            else if (key == Qt::Key_Down && combo_->count() > 1)
                combo_->setCurrentIndex(1);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox* combo_;
};

}  // namespace

void InstallKibGridPopup(QAbstractItemView* view, std::function<void(const QPoint& at)> open) {
    // The header is a sibling of the viewport, so its clicks never get here.
    view->viewport()->installEventFilter(new TGridPopupFilter(view, std::move(open)));
}

void InstallKibArrowKeyPick(QComboBox* combo) {
    combo->installEventFilter(new TArrowKeyPick(combo));
}
