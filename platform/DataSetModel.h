#pragma once

#include "DataSet.h"

#include <QAbstractTableModel>
#include <vector>

// Shows a cursor to item views: rows are the rows the cursor shows (its
// filter, its order), columns are fields. The model follows the cursor's
// change notices, so it stays still while the cursor's controls are
// disabled. The data set must outlive the model.
class TDataSetModel : public QAbstractTableModel {
public:
    // No field names: every field, in field order.
    explicit TDataSetModel(TClientDataSet& dataSet, QStringList fieldNames = {},
                           QObject* parent = nullptr);
    ~TDataSetModel() override;

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    [[nodiscard]] TClientDataSet& DataSet() const { return dataSet_; }
    [[nodiscard]] TBookmark BookmarkOfRow(int row) const;
    [[nodiscard]] int RowOfBookmark(TBookmark bookmark) const;  // -1 when not shown
    [[nodiscard]] int FieldOfColumn(int column) const;
    // The grid's column captions, in column order; columns without one show
    // their field's name.
    void SetCaptions(QStringList captions) { captions_ = std::move(captions); }

    // Follows a change notice: one row that the notice places is announced
    // as such; anything else reads the cursor's rows again.
    void Synchronize(const TDataSetNotice& notice = {});

private:
    // The row of a bookmark when the cursor shows it where this model does.
    [[nodiscard]] int ShownRow(TBookmark bookmark) const;
    bool AnnounceChanged(TBookmark bookmark);
    bool AnnouncePlaced(const TDataSetNotice& notice);
    void ReadAgain(const TDataSetNotice& notice);
    [[nodiscard]] std::vector<int> ResolveColumns() const;

    TClientDataSet& dataSet_;
    QStringList fieldNames_;
    QStringList captions_;
    std::vector<int> columns_;     // field index per column
    std::vector<TBookmark> rows_;  // the rows as last announced
    int observer_ = 0;
};
