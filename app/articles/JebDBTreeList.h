#pragma once

#include "DataSet.h"

#include <QIcon>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <functional>
#include <memory>

class TDataSetTreeModel;
class QMimeData;

// A check column: a click on the box edits the row through the cursor and
// then reports the change.
class TJebCheckColumnDelegate : public QStyledItemDelegate {
public:
    std::function<void(const QModelIndex&)> OnValueChanged;
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

// A buttons-only column: one glyph per row; a click raises OnClick.
class TJebGlyphButtonDelegate : public QStyledItemDelegate {
public:
    TJebGlyphButtonDelegate(QIcon glyph, QString hint, QObject* parent);
    std::function<void(const QModelIndex&)> OnClick;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    [[nodiscard]] const QString& Hint() const { return hint_; }

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    QIcon glyph_;
    QString hint_;
};

// A tree list bound to a cursor: the view follows the cursor's row and moves
// it when the user focuses another node.
class TJebDBTreeList : public QTreeView {
public:
    explicit TJebDBTreeList(QWidget* parent = nullptr);
    ~TJebDBTreeList() override;

    // Shows the cursor as a tree of key and parent fields with one column per
    // field name; a null data set unbinds.
    void Bind(TClientDataSet* dataSet, const QString& keyField, const QString& parentField,
              const QStringList& fieldNames);
    [[nodiscard]] TDataSetTreeModel* Model() const { return model_.get(); }
    void SetColumnCaption(int column, const QString& caption);
    void SetImages(std::function<QVariant(const QVariant&)> image, const QString& imageField);
    TJebCheckColumnDelegate* MakeCheckColumn(int column);
    TJebGlyphButtonDelegate* MakeButtonColumn(int column, const QIcon& glyph, const QString& hint);
    void SetShowRoot(bool show);
    void SetShowHeaders(bool show);
    void SetAutoExpand(bool on) { autoExpand_ = on; }

    [[nodiscard]] TBookmark FocusedRow() const;
    [[nodiscard]] bool IsOverNode(const QPoint& viewportPoint) const;
    void BeginUpdate();
    void EndUpdate();

    std::function<void()> OnFocusedNodeChanged;
    std::function<void(const QModelIndex&)> OnNodeClick;
    // Drag over (the source widget, may be null) and drop at a viewport point.
    std::function<bool(QObject* source, const QMimeData* data, const QPoint& at)> OnDragOver;
    std::function<void(QObject* source, const QMimeData* data, const QPoint& at)> OnDragDrop;
    std::function<void(QKeyEvent*)> OnKeyUp;
    std::function<void(QMouseEvent*)> OnMouseUp;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void FollowCursor(TBookmark row);
    void AfterReset();

    std::unique_ptr<TDataSetTreeModel> model_;
    bool following_ = false;
    bool autoExpand_ = true;
    int updates_ = 0;
};
