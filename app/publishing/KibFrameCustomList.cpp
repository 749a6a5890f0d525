/*
 * Shows rows of a name and a link-styled text in a tree widget used as a flat list, and turns
 * mouse input into two callbacks. LoadRows stores each row's id in the item's user data, from
 * where FocusedId and the link click read it back. A double click outside the link column fires
 * OnOpen; a left press on a link cell fires OnLinkClicked.
 */
#include "KibFrameCustomList.h"

#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int kLinkColumn = 1;
}

TframCustomList::TframCustomList(QWidget* owner, const char* name, const QString& nameColumn,
                                 const QString& linkColumn)
    : QWidget(owner) {
    setObjectName(QString::fromLatin1(name));
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("cxGrid"));
    list_->setHeaderLabels({nameColumn, linkColumn});
    list_->setRootIsDecorated(false);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without tracking, move events come only while a button is held, and the cursor would not
    // change on hovering over a link.
    list_->setMouseTracking(true);
    list_->header()->setStretchLastSection(true);
    // An item view gets its mouse events through its viewport, so a filter on the list itself
    // would miss them.
    list_->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int column) {
        if (column != kLinkColumn && OnOpen)
            OnOpen();
    });
}

void TframCustomList::LoadRows(const QList<TRow>& rows) {
    list_->setUpdatesEnabled(false);
    list_->clear();
    for (const TRow& row : rows) {
        auto* item = new QTreeWidgetItem(list_, {row.Name, row.LinkText});
        item->setData(0, Qt::UserRole, row.Id);
        QFont font = item->font(kLinkColumn);
        font.setUnderline(true);
        item->setFont(kLinkColumn, font);
        item->setForeground(kLinkColumn, QColor(Qt::blue));
    }
    // The first row takes the focus, so after a load FocusedId fails only when there were no rows.
    if (list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(0));
    list_->setUpdatesEnabled(true);
}

bool TframCustomList::FocusedId(int32_t& id) const {
    const QTreeWidgetItem* item = list_->currentItem();
    if (!item)
        return false;
    id = item->data(0, Qt::UserRole).toInt();
    return true;
}

bool TframCustomList::FocusRow(const QString& name) {
    // Part of a name is enough and case is ignored: "blog" finds "MyBlog". An empty name matches
    // the first row.
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        if (list_->topLevelItem(i)->text(0).contains(name, Qt::CaseInsensitive)) {
            list_->setCurrentItem(list_->topLevelItem(i));
            return true;
        }
    return false;
}

QString TframCustomList::FocusedLinkText() const {
    const QTreeWidgetItem* item = list_->currentItem();
    return item ? item->text(kLinkColumn) : QString();
}

void TframCustomList::FocusList() {
    list_->setFocus();
    list_->doItemsLayout();
}

bool TframCustomList::eventFilter(QObject* watched, QEvent* event) {
    if (watched != list_->viewport())
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = list_->indexAt(mouse->position().toPoint());
        const bool onLink = index.isValid() && index.column() == kLinkColumn;
        list_->viewport()->setCursor(onLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
        if (event->type() == QEvent::MouseButtonPress && onLink &&
            mouse->button() == Qt::LeftButton && OnLinkClicked) {
            // The focus moves first, since a handler may read the address from the focused row, as
            // TframCustomBlogServer does.
            list_->setCurrentIndex(index);
            OnLinkClicked(list_->currentItem()->data(0, Qt::UserRole).toInt());
            return true;
        }
    } else if (event->type() == QEvent::Leave) {
        list_->viewport()->unsetCursor();
    }
    return QWidget::eventFilter(watched, event);
}
