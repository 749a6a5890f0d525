#include "DataSetTreeModel.h"

#include "PlatformLog.h"

TDataSetTreeModel::TDataSetTreeModel(TClientDataSet& dataSet, QString keyField, QString parentField,
                                     QStringList fieldNames, QObject* parent)
    : QAbstractItemModel(parent),
      dataSet_(dataSet),
      keyField_(std::move(keyField)),
      parentField_(std::move(parentField)),
      fieldNames_(std::move(fieldNames)) {
    columns_ = ResolveColumns();
    nodes_ = Build();
    for (int i = 0; i < int(nodes_.size()); ++i) {
        if (nodes_[size_t(i)].Parent < 0)
            top_.push_back(i);
    }
    observer_ = dataSet_.AddObserver([this](const TDataSetNotice& notice) { Synchronize(notice); });
}

TDataSetTreeModel::~TDataSetTreeModel() {
    dataSet_.RemoveObserver(observer_);
}

std::vector<int> TDataSetTreeModel::ResolveColumns() const {
    std::vector<int> columns;
    for (const QString& name : fieldNames_)
        columns.push_back(dataSet_.FieldIndex(name));  // -1 shows an empty column
    return columns;
}

std::vector<TDataSetTreeModel::TNode> TDataSetTreeModel::Build() const {
    std::vector<TNode> nodes;
    if (!dataSet_.Active())
        return nodes;
    const int keyField = dataSet_.FieldIndex(keyField_);
    const int parentField = dataSet_.FieldIndex(parentField_);
    const int count = dataSet_.RecordCount();
    nodes.resize(size_t(count));
    std::vector<QVariant> parents(static_cast<size_t>(count));
    QHash<QString, int> byKey;  // the key's text: integer and text keys alike
    for (int row = 0; row < count; ++row) {
        TNode& node = nodes[size_t(row)];
        node.Row = dataSet_.BookmarkAt(row);
        if (keyField >= 0) {
            const QString key = dataSet_.ValueAt(row, keyField).toString();
            if (!byKey.contains(key))
                byKey.insert(key, row);
        }
        if (parentField >= 0)
            parents[size_t(row)] = dataSet_.ValueAt(row, parentField);
    }
    for (int row = 0; row < count; ++row) {
        const QVariant& p = parents[size_t(row)];
        // A row that carries the root value as its key is still a parent.
        if (p.isNull())
            continue;
        const auto it = byKey.constFind(p.toString());
        if (it != byKey.constEnd() && *it != row)
            nodes[size_t(row)].Parent = *it;
    }
    // Rows in a loop of parents would never be reached: they go to the top.
    for (int row = 0; row < count; ++row) {
        int steps = 0;
        int at = nodes[size_t(row)].Parent;
        while (at >= 0 && steps <= count) {
            at = nodes[size_t(at)].Parent;
            ++steps;
        }
        if (steps > count)
            nodes[size_t(row)].Parent = -1;
    }
    int top = 0;
    for (int row = 0; row < count; ++row) {
        TNode& node = nodes[size_t(row)];
        if (node.Parent < 0) {
            node.Position = top++;
            continue;
        }
        std::vector<int>& siblings = nodes[size_t(node.Parent)].Children;
        node.Position = int(siblings.size());
        siblings.push_back(row);
    }
    return nodes;
}

bool TDataSetTreeModel::SameShape(const std::vector<TNode>& a, const std::vector<TNode>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].Row != b[i].Row || a[i].Parent != b[i].Parent)
            return false;
    }
    return true;
}

const std::vector<int>& TDataSetTreeModel::ChildrenOf(const QModelIndex& parent) const {
    if (!parent.isValid())
        return top_;
    return nodes_[size_t(parent.internalId())].Children;
}

QModelIndex TDataSetTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column < 0 || column >= int(columns_.size()) || row < 0)
        return {};
    if (parent.isValid() && parent.column() != 0)
        return {};
    const std::vector<int>& children = ChildrenOf(parent);
    if (row >= int(children.size()))
        return {};
    return createIndex(row, column, quintptr(children[size_t(row)]));
}

QModelIndex TDataSetTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid())
        return {};
    const int p = nodes_[size_t(child.internalId())].Parent;
    if (p < 0)
        return {};
    return createIndex(nodes_[size_t(p)].Position, 0, quintptr(p));
}

int TDataSetTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return int(ChildrenOf(parent).size());
}

int TDataSetTreeModel::columnCount(const QModelIndex&) const {
    return int(columns_.size());
}

int TDataSetTreeModel::FieldOfColumn(int column) const {
    return column >= 0 && column < int(columns_.size()) ? columns_[size_t(column)] : -1;
}

int TDataSetTreeModel::ColumnOfField(const QString& fieldName) const {
    for (int c = 0; c < fieldNames_.size(); ++c) {
        if (fieldNames_[c].compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

TBookmark TDataSetTreeModel::BookmarkOf(const QModelIndex& index) const {
    if (!index.isValid() || index.internalId() >= nodes_.size())
        return 0;
    return nodes_[size_t(index.internalId())].Row;
}

QModelIndex TDataSetTreeModel::IndexOf(TBookmark bookmark, int column) const {
    if (bookmark == 0)
        return {};
    for (size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i].Row == bookmark)
            return createIndex(nodes_[i].Position, column, quintptr(i));
    }
    return {};
}

QVariant TDataSetTreeModel::data(const QModelIndex& index, int role) const {
    const int field = FieldOfColumn(index.column());
    const TBookmark row = BookmarkOf(index);
    if (row == 0)
        return {};
    if (role == Qt::DecorationRole && index.column() == 0 && onNodeImage_) {
        const int imageField = dataSet_.FieldIndex(imageField_);
        return imageField < 0 ? QVariant()
                              : onNodeImage_(dataSet_.ValueByBookmark(row, imageField));
    }
    if (field < 0)
        return {};
    const bool check = dataSet_.FieldDef(field).DataType == TFieldType::Boolean;
    QVariant value = dataSet_.ValueByBookmark(row, field);
    if (dataSet_.FieldDef(field).DataType == TFieldType::DateTime && !value.isNull())
        value = QDateTimeFromDateTime(value.toDouble());
    if (role == Qt::CheckStateRole)
        return check ? QVariant(value.toBool() ? Qt::Checked : Qt::Unchecked) : QVariant();
    if (role == Qt::ToolTipRole && !check)
        return value;
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    // A check column shows its box, not the words.
    return check && role == Qt::DisplayRole ? QVariant() : value;
}

QVariant TDataSetTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    if (const auto caption = captions_.constFind(section); caption != captions_.constEnd())
        return *caption;
    return section < fieldNames_.size() ? QVariant(fieldNames_[section]) : QVariant();
}

Qt::ItemFlags TDataSetTreeModel::flags(const QModelIndex& index) const {
    const int field = FieldOfColumn(index.column());
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDropEnabled;
    if (field >= 0 && dataSet_.FieldDef(field).DataType == TFieldType::Boolean &&
        dataSet_.FieldDef(field).Kind == TFieldKind::Data)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

bool TDataSetTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int field = FieldOfColumn(index.column());
    if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable))
        return false;
    try {
        dataSet_.GotoBookmark(BookmarkOf(index));
        dataSet_.Edit();
        dataSet_.SetFieldValue(field, value.toInt() == Qt::Checked);
        dataSet_.Post();
    } catch (const Exception& e) {
        qCDebug(lcPlatform) << "Edit of" << dataSet_.Name() << "refused:" << e.Message();
        dataSet_.Cancel();
        return false;
    }
    return true;
}

void TDataSetTreeModel::SetRootValue(const QVariant& value) {
    rootValue_ = value;
    Synchronize();
}

void TDataSetTreeModel::SetImageIndexField(const QString& fieldName, TNodeImageEvent event) {
    imageField_ = fieldName;
    onNodeImage_ = std::move(event);
    if (!nodes_.empty())
        emit dataChanged(index(0, 0), index(int(top_.size()) - 1, 0));
}

void TDataSetTreeModel::SetHeaderCaption(int column, const QString& caption) {
    captions_.insert(column, caption);
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void TDataSetTreeModel::Synchronize(const TDataSetNotice& notice) {
    if (notice.Event == TDataSetEvent::StateChanged)
        return;
    if (notice.Event == TDataSetEvent::Scrolled) {
        if (onCursorMoved_)
            onCursorMoved_(dataSet_.GetBookmark());
        return;
    }
    std::vector<int> columns = ResolveColumns();
    std::vector<TNode> nodes = Build();
    if (columns == columns_ && SameShape(nodes, nodes_)) {
        nodes_ = std::move(nodes);
        if (notice.Event == TDataSetEvent::RecordChanged && notice.Row != 0) {
            const QModelIndex at = IndexOf(notice.Row);
            if (at.isValid())
                emit dataChanged(at, at.siblingAtColumn(int(columns_.size()) - 1));
            return;
        }
        // Values may have changed anywhere: every level is announced.
        for (size_t i = 0; i < nodes_.size(); ++i) {
            const QModelIndex at = createIndex(nodes_[i].Position, 0, quintptr(i));
            emit dataChanged(at, at.siblingAtColumn(std::max(0, int(columns_.size()) - 1)));
        }
        if (onCursorMoved_)
            onCursorMoved_(dataSet_.GetBookmark());
        return;
    }
    beginResetModel();
    columns_ = std::move(columns);
    nodes_ = std::move(nodes);
    top_.clear();
    for (int i = 0; i < int(nodes_.size()); ++i) {
        if (nodes_[size_t(i)].Parent < 0)
            top_.push_back(i);
    }
    endResetModel();
    if (onCursorMoved_)
        onCursorMoved_(dataSet_.GetBookmark());
}
