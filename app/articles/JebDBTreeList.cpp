/*
 * Shows a data set as a tree in which the current node and the data set's cursor follow each
 * other, with delegates for check and button columns. Bind builds the model; cursor moves then
 * come in through FollowCursor, and the user's moves go out through currentChanged. Both share the
 * following_ flag, so that one does not set off the other. A model reset goes through AfterReset,
 * which expands the tree and picks up the cursor's row again. Events reach the host through
 * std::function members that may be left unset.
 */
#include "JebDBTreeList.h"

#include "CoreLog.h"
#include "DataSetTreeModel.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

// TJebCheckColumnDelegate

void TJebCheckColumnDelegate::initStyleOption(QStyleOptionViewItem* option,
                                              const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    option->displayAlignment = Qt::AlignCenter;
}

// The base class does the toggling through the model. It can also report a mouse event as handled
// without changing the box, so the state before and after is compared and OnValueChanged runs only
// on a real change.
bool TJebCheckColumnDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                          const QStyleOptionViewItem& option,
                                          const QModelIndex& index) {
    const QVariant before = index.data(Qt::CheckStateRole);
    const bool handled = QStyledItemDelegate::editorEvent(event, model, option, index);
    if (handled && OnValueChanged && index.data(Qt::CheckStateRole) != before)
        OnValueChanged(index);
    return handled;
}

// TJebGlyphButtonDelegate

TJebGlyphButtonDelegate::TJebGlyphButtonDelegate(QIcon glyph, QString hint, QObject* parent)
    : QStyledItemDelegate(parent), glyph_(std::move(glyph)), hint_(std::move(hint)) {}

void TJebGlyphButtonDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    // The style draws the cell's background and selection from a copy stripped of text, icon and
    // check box; the glyph goes on top.
    QStyleOptionViewItem base = option;
    initStyleOption(&base, index);
    base.text.clear();
    base.icon = QIcon();
    base.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &base, painter);
    const QSize size(16, 16);
    // Centres the 16 by 16 glyph. In a 40 by 18 cell at (0, 0) the centre is (19, 8), so the glyph
    // starts at (11, 0).
    const QRect target(option.rect.center() - QPoint(size.width() / 2, size.height() / 2), size);
    glyph_.paint(painter, target);
}

QSize TJebGlyphButtonDelegate::sizeHint(const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    // The minimum leaves room around the 16 by 16 glyph: a base hint of 12 by 22 becomes 20 by 22.
    return QStyledItemDelegate::sizeHint(option, index).expandedTo(QSize(20, 18));
}

bool TJebGlyphButtonDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                        const QStyleOptionViewItem& option,
                                        const QModelIndex& index) {
    if (event->type() == QEvent::ToolTip && !hint_.isEmpty()) {
        QToolTip::showText(event->globalPos(), hint_, view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

bool TJebGlyphButtonDelegate::editorEvent(QEvent* event, QAbstractItemModel*,
                                          const QStyleOptionViewItem&, const QModelIndex& index) {
    // A double click counts as handled, so the view does nothing more with it. A press is left to
    // the view, which selects the row.
    if (event->type() != QEvent::MouseButtonRelease)
        return event->type() == QEvent::MouseButtonDblClick;
    if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && OnClick)
        OnClick(index);
    return true;
}

// TJebDBTreeList

TJebDBTreeList::TJebDBTreeList(QWidget* parent) : QTreeView(parent) {
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // This stops cell editors only. Delegates still get mouse events through editorEvent, so check
    // and button columns keep working.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    header()->setStretchLastSection(false);
}

TJebDBTreeList::~TJebDBTreeList() {
    // The members are destroyed before the QTreeView base, so the view must let go of the model
    // first.
    setModel(nullptr);
}

void TJebDBTreeList::Bind(TClientDataSet* dataSet, const QString& keyField,
                          const QString& parentField, const QStringList& fieldNames) {
    // The view is detached before the old model is freed. With a null data set model_ then stays
    // empty, which the other methods test for.
    setModel(nullptr);
    model_.reset();
    if (!dataSet)
        return;
    model_ = std::make_unique<TDataSetTreeModel>(*dataSet, keyField, parentField, fieldNames);
    model_->SetOnCursorMoved([this](TBookmark row) { FollowCursor(row); });
    setModel(model_.get());
    // Connected after setModel, so the view's own reset handling runs first. AfterReset would
    // otherwise expand nodes that the view then forgets.
    connect(model_.get(), &QAbstractItemModel::modelReset, this, [this] { AfterReset(); });
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Column 0 takes the remaining width; it exists only if there is a field name.
    if (!fieldNames.isEmpty())
        header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Binding raises no reset, so the first expansion and cursor lookup are started by hand.
    AfterReset();
}

// Captions live in the model: call this after Bind, and again after each new Bind.
void TJebDBTreeList::SetColumnCaption(int column, const QString& caption) {
    if (model_)
        model_->SetHeaderCaption(column, caption);
}

void TJebDBTreeList::SetImages(std::function<QVariant(const QVariant&)> image,
                               const QString& imageField) {
    if (model_)
        model_->SetImageIndexField(imageField, std::move(image));
}

TJebCheckColumnDelegate* TJebDBTreeList::MakeCheckColumn(int column) {
    // The view does not take ownership of a column delegate, so it is made the parent here.
    auto* delegate = new TJebCheckColumnDelegate(this);
    setItemDelegateForColumn(column, delegate);
    return delegate;
}

TJebGlyphButtonDelegate* TJebDBTreeList::MakeButtonColumn(int column, const QIcon& glyph,
                                                          const QString& hint) {
    auto* delegate = new TJebGlyphButtonDelegate(glyph, hint, this);
    setItemDelegateForColumn(column, delegate);
    return delegate;
}

void TJebDBTreeList::SetShowRoot(bool show) {
    setRootIsDecorated(show);
}

void TJebDBTreeList::SetShowHeaders(bool show) {
    header()->setVisible(show);
}

TBookmark TJebDBTreeList::FocusedRow() const {
    return model_ ? model_->BookmarkOf(currentIndex()) : 0;
}

bool TJebDBTreeList::IsOverNode(const QPoint& viewportPoint) const {
    return indexAt(viewportPoint).isValid();
}

void TJebDBTreeList::BeginUpdate() {
    // Calls nest: after two BeginUpdate calls and one EndUpdate the counter is 1 and painting
    // stays off until the second EndUpdate.
    if (updates_++ == 0)
        setUpdatesEnabled(false);
}

void TJebDBTreeList::EndUpdate() {
    // A surplus EndUpdate is ignored, so the counter never drops below zero.
    if (updates_ > 0 && --updates_ == 0)
        setUpdatesEnabled(true);
}

void TJebDBTreeList::FollowCursor(TBookmark row) {
    if (following_ || !model_)
        return;
    const QModelIndex at = model_->IndexOf(row);
    if (at == currentIndex())
        return;
    // setCurrentIndex calls currentChanged at once. The flag keeps that call from moving the
    // cursor and from raising OnFocusedNodeChanged a second time.
    following_ = true;
    setCurrentIndex(at);
    following_ = false;
    if (OnFocusedNodeChanged)
        OnFocusedNodeChanged();
}

void TJebDBTreeList::AfterReset() {
    if (autoExpand_)
        expandAll();
    if (model_)
        FollowCursor(model_->DataSet().GetBookmark());
}

void TJebDBTreeList::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    if (following_ || !model_)
        return;
    const TBookmark row = model_->BookmarkOf(current);
    TClientDataSet& dataSet = model_->DataSet();
    // Bookmark 0 means no row, so the cursor stays where it is; it also stays if it is already on
    // the row.
    if (row != 0 && row != dataSet.GetBookmark()) {
        following_ = true;
        try {
            // An Exception is logged and ends here, so the flag is cleared and the callback below
            // still runs.
            dataSet.GotoBookmark(row);
        } catch (const Exception& e) {
            qCDebug(lcCore) << "the focused node is not in the cursor:" << e.Message();
        }
        following_ = false;
    }
    if (OnFocusedNodeChanged)
        OnFocusedNodeChanged();
}

void TJebDBTreeList::dragEnterEvent(QDragEnterEvent* event) {
    // Qt sends move events only after the enter event was accepted. The decision for each position
    // falls in dragMoveEvent, which refuses when OnDragOver is unset.
    event->setAccepted(true);
}

void TJebDBTreeList::dragMoveEvent(QDragMoveEvent* event) {
    const QPoint at = event->position().toPoint();
    const bool accept = OnDragOver ? OnDragOver(event->source(), event->mimeData(), at) : false;
    event->setAccepted(accept);
}

void TJebDBTreeList::dropEvent(QDropEvent* event) {
    if (OnDragDrop)
        OnDragDrop(event->source(), event->mimeData(), event->position().toPoint());
    event->acceptProposedAction();
}

void TJebDBTreeList::keyReleaseEvent(QKeyEvent* event) {
    QTreeView::keyReleaseEvent(event);
    if (OnKeyUp)
        OnKeyUp(event);
}

void TJebDBTreeList::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Despite its name this is the node under the pointer at release, not where the button went
    // down.
    const QModelIndex pressed = indexAt(at);
    QTreeView::mouseReleaseEvent(event);
    // The expand buttons and indentation are the tree's own parts.
    if (event->button() == Qt::LeftButton && pressed.isValid() &&
        visualRect(pressed).contains(at) && OnNodeClick)
        OnNodeClick(pressed);
    if (OnMouseUp)
        OnMouseUp(event);
}
