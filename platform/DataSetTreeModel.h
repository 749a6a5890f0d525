#pragma once

#include "DataSet.h"

#include <QAbstractItemModel>
#include <QHash>
#include <functional>
#include <vector>

// Shows a cursor to tree views: a row is a child of the row whose key field
// equals its parent field. A row whose parent value (the root value, say)
// names no shown row is a top-level row, so a filter that hides a parent
// lifts its children up. Siblings keep the cursor's order. Columns are
// fields; Boolean fields are check columns that edit through the cursor.
// The model follows the cursor's change notices, so it stays still while the
// cursor's controls are disabled. The data set must outlive the model.
class TDataSetTreeModel : public QAbstractItemModel {
public:
    // Decoration of a row's first column from the value of the image field.
    using TNodeImageEvent = std::function<QVariant(const QVariant& imageFieldValue)>;
    using TCursorMovedEvent = std::function<void(TBookmark row)>;

    TDataSetTreeModel(TClientDataSet& dataSet, QString keyField, QString parentField,
                      QStringList fieldNames, QObject* parent = nullptr);
    ~TDataSetTreeModel() override;

    [[nodiscard]] QModelIndex index(int row, int column,
                                    const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QModelIndex parent(const QModelIndex& child) const override;
    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    void SetRootValue(const QVariant& value);
    void SetImageIndexField(const QString& fieldName, TNodeImageEvent event);
    void SetHeaderCaption(int column, const QString& caption);
    // Called when the cursor moves to another row, so that a view follows.
    void SetOnCursorMoved(TCursorMovedEvent event) { onCursorMoved_ = std::move(event); }

    [[nodiscard]] TClientDataSet& DataSet() const { return dataSet_; }
    [[nodiscard]] TBookmark BookmarkOf(const QModelIndex& index) const;
    [[nodiscard]] QModelIndex IndexOf(TBookmark bookmark, int column = 0) const;
    [[nodiscard]] int FieldOfColumn(int column) const;
    [[nodiscard]] int ColumnOfField(const QString& fieldName) const;  // -1 when not shown
    [[nodiscard]] int NodeCount() const { return int(nodes_.size()); }

    // Reads the cursor again; called on every change notice.
    void Synchronize(const TDataSetNotice& notice = {});

private:
    struct TNode {
        TBookmark Row = 0;
        int Parent = -1;  // node index; -1 at the top
        int Position = 0;
        std::vector<int> Children;
    };

    [[nodiscard]] std::vector<int> ResolveColumns() const;
    [[nodiscard]] std::vector<TNode> Build() const;
    [[nodiscard]] static bool SameShape(const std::vector<TNode>& a, const std::vector<TNode>& b);
    [[nodiscard]] const std::vector<int>& ChildrenOf(const QModelIndex& parent) const;

    TClientDataSet& dataSet_;
    QString keyField_;
    QString parentField_;
    QStringList fieldNames_;
    QVariant rootValue_ = -1;
    QString imageField_;
    TNodeImageEvent onNodeImage_;
    TCursorMovedEvent onCursorMoved_;
    QHash<int, QString> captions_;  // set captions, also empty ones
    std::vector<int> columns_;
    std::vector<TNode> nodes_;
    std::vector<int> top_;
    int observer_ = 0;
};
