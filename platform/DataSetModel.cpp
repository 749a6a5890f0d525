/*
 * Shows a data set as a flat Qt table. The model keeps the bookmarks of the shown rows and the
 * field index behind each column, and fetches cell values from the data set on demand. Notices
 * from the data set arrive in Synchronize, which tells the views as narrowly as it can: one
 * changed row, one row placed anew, or a full comparison that may end in a reset. Edits travel the
 * other way, through setData and the data set's cursor. Once the model is built, rows_ changes
 * only between Qt's begin and end calls.
 */
#include "DataSetModel.h"

#include "PlatformLog.h"

#include <algorithm>

TDataSetModel::TDataSetModel(TClientDataSet& dataSet, QStringList fieldNames, QObject* parent)
    : QAbstractTableModel(parent), dataSet_(dataSet), fieldNames_(std::move(fieldNames)) {
    columns_ = ResolveColumns();
    for (int row = 0, n = dataSet_.RecordCount(); row < n; ++row) {
        rows_.push_back(dataSet_.BookmarkAt(row));
    }
    observer_ = dataSet_.AddObserver([this](const TDataSetNotice& notice) { Synchronize(notice); });
}

TDataSetModel::~TDataSetModel() {
    // The observer captures this, so it must go before the model does; the data set, held by
    // reference, has to outlive the model.
    dataSet_.RemoveObserver(observer_);
}

std::vector<int> TDataSetModel::ResolveColumns() const {
    std::vector<int> columns;
    // A closed data set without fields gives no columns, even when names were asked for. ReadAgain
    // resolves them anew and resets the model once they differ.
    if (!dataSet_.Active() && dataSet_.FieldCount() == 0) {
        return columns;
    }
    if (fieldNames_.isEmpty()) {
        for (int f = 0; f < dataSet_.FieldCount(); ++f) {
            columns.push_back(f);
        }
        return columns;
    }
    for (const QString& name : fieldNames_) {
        columns.push_back(dataSet_.FieldIndex(name));  // -1 shows an empty column
    }
    return columns;
}

int TDataSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int TDataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

int TDataSetModel::FieldOfColumn(int column) const {
    return column >= 0 && column < int(columns_.size()) ? columns_[size_t(column)] : -1;
}

TBookmark TDataSetModel::BookmarkOfRow(int row) const {
    return row >= 0 && row < int(rows_.size()) ? rows_[size_t(row)] : 0;
}

int TDataSetModel::RowOfBookmark(TBookmark bookmark) const {
    // The data set's own row number is tried first; the linear search serves when the data set and
    // rows_ have drifted apart.
    if (const int row = bookmark ? ShownRow(bookmark) : -1; row >= 0) {
        return row;
    }
    const auto it = std::find(rows_.begin(), rows_.end(), bookmark);
    return it == rows_.end() || bookmark == 0 ? -1 : int(it - rows_.begin());
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const {
    const int field = FieldOfColumn(index.column());
    if (!index.isValid() || field < 0 || index.row() >= int(rows_.size())) {
        return QVariant();
    }
    const TFieldDef& def = dataSet_.FieldDef(field);
    const QVariant value = dataSet_.ValueByBookmark(rows_[size_t(index.row())], field);
    if (role == Qt::CheckStateRole) {
        // Empty for other types, so that a view draws a check box in Boolean columns alone. A null
        // Boolean shows as unchecked.
        if (def.DataType != TFieldType::Boolean) {
            return QVariant();
        }
        return value.toBool() ? Qt::Checked : Qt::Unchecked;
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole) {
        return QVariant();
    }
    if (def.DataType == TFieldType::DateTime && !value.isNull()) {
        return QDateTimeFromDateTime(value.toDouble());
    }
    return value;
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return QVariant();
    }
    if (orientation == Qt::Vertical) {
        return section + 1;
    }
    if (section >= 0 && section < captions_.size()) {
        return captions_[section];
    }
    const int field = FieldOfColumn(section);
    if (field >= 0) {
        return dataSet_.FieldDef(field).Name;
    }
    // Reached for a column whose name did not resolve; the requested name still heads the empty
    // column.
    return section < fieldNames_.size() ? QVariant(fieldNames_[section]) : QVariant();
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex& index) const {
    const int field = FieldOfColumn(index.column());
    if (!index.isValid() || field < 0) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const TFieldDef& def = dataSet_.FieldDef(field);
    if (def.Kind == TFieldKind::Data || def.Kind == TFieldKind::InternalCalc) {
        // A Boolean is toggled and not typed, so it gets the check flag in place of the edit flag.
        // Other field kinds stay read-only, and setData relies on these flags to refuse them.
        result |=
            def.DataType == TFieldType::Boolean ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    }
    return result;
}

bool TDataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int field = FieldOfColumn(index.column());
    if (!(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) {
        return false;
    }
    QVariant stored = value;
    if (role == Qt::CheckStateRole) {
        stored = value.toInt() == Qt::Checked;
    } else if (role != Qt::EditRole) {
        return false;
    }
    // Editing goes through the cursor, as a grid moves to the row it edits.
    try {
        // Edit acts on the cursor's row, hence the move first. dataChanged is not emitted here; it
        // comes from the helpers of Synchronize.
        dataSet_.GotoBookmark(rows_[size_t(index.row())]);
        dataSet_.Edit();
        dataSet_.SetFieldValue(field, stored);
        dataSet_.Post();
    } catch (const Exception& e) {
        // A value the field refuses: the view keeps the old one.
        qCDebug(lcPlatform) << "Edit of" << dataSet_.Name() << "refused:" << e.Message();
        dataSet_.Cancel();
        return false;
    }
    return true;
}

void TDataSetModel::Synchronize(const TDataSetNotice& notice) {
    if (notice.Event == TDataSetEvent::Scrolled || notice.Event == TDataSetEvent::StateChanged) {
        return;
    }
    // A helper that returns false has changed nothing and emitted nothing, so the next one may
    // still handle the notice.
    if (notice.Event == TDataSetEvent::RecordChanged && AnnounceChanged(notice.Row)) {
        return;
    }
    if (notice.Placed && AnnouncePlaced(notice)) {
        return;
    }
    ReadAgain(notice);
}

int TDataSetModel::ShownRow(TBookmark bookmark) const {
    const int row = dataSet_.RowOfBookmark(bookmark);
    // The data set may already have a new order that rows_ lacks, so its row number counts only
    // when the same bookmark stands there.
    return row >= 0 && row < int(rows_.size()) && rows_[size_t(row)] == bookmark ? row : -1;
}

bool TDataSetModel::AnnounceChanged(TBookmark bookmark) {
    const int lastColumn = int(columns_.size()) - 1;
    if (!bookmark || lastColumn < 0 || int(rows_.size()) != dataSet_.RecordCount()) {
        return false;
    }
    const int row = dataSet_.RowOfBookmark(bookmark);
    if (row < 0) {
        return true;  // a row this cursor does not show
    }
    if (rows_[size_t(row)] != bookmark) {
        return false;
    }
    emit dataChanged(index(row, 0), index(row, lastColumn));
    return true;
}

// One row came, went, moved or stayed. Anything that does not fit the rows
// as last announced (a notice missed, a change the cursor could not place)
// reads them again instead.
bool TDataSetModel::AnnouncePlaced(const TDataSetNotice& notice) {
    const int from = notice.From;
    const int to = notice.To;
    // The comparisons add as 0 or 1: with 5 rows, an insert (from -1, to 3) expects 6, a removal 4
    // and a move 5.
    const qsizetype count = qsizetype(rows_.size()) + (to >= 0) - (from >= 0);
    if (count != dataSet_.RecordCount() || from >= int(rows_.size()) ||
        (from >= 0 && rows_[size_t(from)] != notice.Row) ||
        (to >= 0 && dataSet_.BookmarkAt(to) != notice.Row)) {
        return false;
    }
    if (from < 0 && to < 0) {
        return true;  // not shown before or after
    }
    if (from < 0) {
        beginInsertRows(QModelIndex(), to, to);
        rows_.insert(rows_.begin() + to, notice.Row);
        endInsertRows();
        return true;
    }
    if (to < 0) {
        beginRemoveRows(QModelIndex(), from, from);
        rows_.erase(rows_.begin() + from);
        endRemoveRows();
        return true;
    }
    if (from != to) {
        // Qt counts the destination before the row leaves its place.
        beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
        // For rows A B C D moved from 0 to 2, Qt is given 3; erasing leaves B C D, and inserting
        // at 2 gives B C A D. The list itself therefore uses to without the correction.
        rows_.erase(rows_.begin() + from);
        rows_.insert(rows_.begin() + to, notice.Row);
        endMoveRows();
    }
    const int lastColumn = int(columns_.size()) - 1;
    if (lastColumn >= 0) {
        emit dataChanged(index(to, 0), index(to, lastColumn));
    }
    return true;
}

void TDataSetModel::ReadAgain(const TDataSetNotice& notice) {
    const std::vector<int> columns = ResolveColumns();
    std::vector<TBookmark> now;
    const int count = dataSet_.RecordCount();
    now.reserve(size_t(count));
    for (int row = 0; row < count; ++row) {
        now.push_back(dataSet_.BookmarkAt(row));
    }
    // A changed column set cannot be told as row changes, so the model resets, and rows_ is
    // replaced within the same reset.
    if (columns != columns_) {
        beginResetModel();
        columns_ = columns;
        rows_ = std::move(now);
        endResetModel();
        return;
    }
    const int lastColumn = int(columns_.size()) - 1;
    // Same rows in the same order, so at most values changed. A single row is announced when the
    // notice names it; otherwise the whole table is refreshed.
    if (now == rows_) {
        if (rows_.empty() || lastColumn < 0) {
            return;
        }
        const int row = notice.Row ? RowOfBookmark(notice.Row) : -1;
        if (notice.Event == TDataSetEvent::RecordChanged && row >= 0) {
            emit dataChanged(index(row, 0), index(row, lastColumn));
        } else {
            emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, lastColumn));
        }
        return;
    }
    // One row more or one row fewer is announced as such; anything else
    // resets the model.
    const size_t common = size_t(
        std::mismatch(rows_.begin(), rows_.end(), now.begin(), now.end()).first - rows_.begin());
    // common is the length of the shared start. With rows_ 7 8 9 and now 7 5 8 9 it is 1; 8 9
    // equals the rest of now past the new entry, so row 1 is announced as inserted.
    if (now.size() == rows_.size() + 1 && std::equal(rows_.begin() + qsizetype(common), rows_.end(),
                                                     now.begin() + qsizetype(common) + 1)) {
        beginInsertRows(QModelIndex(), int(common), int(common));
        rows_ = std::move(now);
        endInsertRows();
        return;
    }
    // The mirror case: 7 8 9 against 7 9 also gives 1, and skipping row 1 of rows_ makes the rest
    // equal.
    if (now.size() + 1 == rows_.size() && std::equal(now.begin() + qsizetype(common), now.end(),
                                                     rows_.begin() + qsizetype(common) + 1)) {
        beginRemoveRows(QModelIndex(), int(common), int(common));
        rows_ = std::move(now);
        endRemoveRows();
        return;
    }
    beginResetModel();
    rows_ = std::move(now);
    endResetModel();
}
