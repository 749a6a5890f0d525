#include "KibPhotoCardModel.h"

#include "DataSet.h"
#include "KibLibGraphics.h"

#include <QIcon>

TKibPhotoCardModel::TKibPhotoCardModel(QObject* parent, int keptPictures)
    : QAbstractListModel(parent), pictures_(keptPictures) {}

TKibPhotoCardModel::~TKibPhotoCardModel() {
    Detach();
}

void TKibPhotoCardModel::Detach() {
    if (source_ && observer_ >= 0)
        source_->RemoveObserver(observer_);
    observer_ = -1;
    source_ = nullptr;
    sourceRows_ = 0;
}

void TKibPhotoCardModel::SourceChanged(const TDataSetNotice& notice) {
    if (!source_)
        return;
    if (notice.Event == TDataSetEvent::RecordChanged) {
        RowChanged(source_->RowOfBookmark(notice.Row));
        return;
    }
    if (notice.Event != TDataSetEvent::DataSetChanged)
        return;
    const int rows = source_->Active() ? source_->RecordCount() : 0;
    if (notice.Placed && notice.From == notice.To && rows == sourceRows_) {
        RowChanged(notice.To);
        return;
    }
    beginResetModel();
    sourceRows_ = rows;
    renamed_.clear();
    pictures_.clear();
    endResetModel();
}

void TKibPhotoCardModel::RowChanged(int row) {
    if (row < 0 || row >= sourceRows_)
        return;
    renamed_.remove(row);
    pictures_.remove(row);
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {Qt::DisplayRole, Qt::DecorationRole, IdRole});
}

QList<TKibPhotoCard> TKibPhotoCardModel::CardsOf(TClientDataSet& rows, const QString& idField,
                                                 const QString& textField,
                                                 const QString& fallbackTextField,
                                                 const QString& thumbnailField,
                                                 const QString& extensionField) {
    QList<TKibPhotoCard> cards;
    if (!rows.Active())
        return cards;
    const int id = idField.isEmpty() ? -1 : rows.FieldIndex(idField);
    const int text = rows.FieldIndex(textField);
    const int fallback = fallbackTextField.isEmpty() ? -1 : rows.FieldIndex(fallbackTextField);
    const int thumb = rows.FieldIndex(thumbnailField);
    const int ext = extensionField.isEmpty() ? -1 : rows.FieldIndex(extensionField);
    const int count = rows.RecordCount();
    cards.reserve(count);
    for (int row = 0; row < count; ++row) {
        TKibPhotoCard card;
        if (id >= 0)
            card.Id = rows.ValueAt(row, id).toInt();
        if (text >= 0)
            card.Text = rows.ValueAt(row, text).toString();
        if (card.Text.isEmpty() && fallback >= 0)
            card.Text = rows.ValueAt(row, fallback).toString();
        if (thumb >= 0)
            card.Thumbnail = rows.ValueAt(row, thumb).toByteArray();
        if (ext >= 0)
            card.Extension = rows.ValueAt(row, ext).toString();
        cards.append(std::move(card));
    }
    return cards;
}

void TKibPhotoCardModel::SetCards(QList<TKibPhotoCard> cards) {
    beginResetModel();
    Detach();
    renamed_.clear();
    cards_ = std::move(cards);
    pictures_.clear();
    endResetModel();
}

void TKibPhotoCardModel::SetSource(TClientDataSet& rows, const TKibPhotoCardFields& fields) {
    beginResetModel();
    cards_.clear();
    renamed_.clear();
    pictures_.clear();
    Detach();
    if (rows.Active()) {
        const auto field = [&rows](const QString& name) {
            return name.isEmpty() ? -1 : rows.FieldIndex(name);
        };
        source_ = &rows;
        sourceRows_ = rows.RecordCount();
        id_ = field(fields.Id);
        text_ = field(fields.Text);
        fallback_ = field(fields.FallbackText);
        thumb_ = field(fields.Thumbnail);
        ext_ = field(fields.Extension);
        observer_ = rows.AddObserver([this](const TDataSetNotice& notice) { SourceChanged(notice); });
    }
    endResetModel();
}

int32_t TKibPhotoCardModel::Id(int row) const {
    if (row < 0 || row >= rowCount())
        return 0;
    if (!source_)
        return cards_[row].Id;
    return id_ >= 0 && row < source_->RecordCount() ? source_->ValueAt(row, id_).toInt() : 0;
}

int TKibPhotoCardModel::RowOf(int32_t id) const {
    for (int row = 0; row < rowCount(); ++row)
        if (Id(row) == id)
            return row;
    return -1;
}

void TKibPhotoCardModel::SetText(int row, const QString& text) {
    if (row < 0 || row >= rowCount() || TextAt(row) == text)
        return;
    if (source_)
        renamed_.insert(row, text);
    else
        cards_[row].Text = text;
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {Qt::DisplayRole});
}

int TKibPhotoCardModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return source_ ? sourceRows_ : int(cards_.size());
}

QString TKibPhotoCardModel::TextAt(int row) const {
    if (!source_)
        return cards_[row].Text;
    if (const auto renamed = renamed_.constFind(row); renamed != renamed_.constEnd())
        return renamed.value();
    // Rows that went without a new source show nothing.
    if (row >= source_->RecordCount())
        return {};
    QString text = text_ >= 0 ? source_->ValueAt(row, text_).toString() : QString();
    if (text.isEmpty() && fallback_ >= 0)
        text = source_->ValueAt(row, fallback_).toString();
    return text;
}

QImage TKibPhotoCardModel::DecodeAt(int row) const {
    if (!source_)
        return TKibLibGraphics::DecodeThumbnail(cards_[row].Thumbnail, cards_[row].Extension);
    if (thumb_ < 0 || row >= source_->RecordCount())
        return {};
    return TKibLibGraphics::DecodeThumbnail(
        source_->ValueAt(row, thumb_).toByteArray(),
        ext_ >= 0 ? source_->ValueAt(row, ext_).toString() : QString());
}

QVariant TKibPhotoCardModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
        case Qt::DisplayRole:
            return TextAt(index.row());
        case IdRole:
            return Id(index.row());
        case Qt::DecorationRole: {
            QPixmap* picture = pictures_.object(index.row());
            if (!picture) {
                const QImage image = DecodeAt(index.row());
                picture = new QPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
                pictures_.insert(index.row(), picture);
            }
            if (picture->isNull())
                return {};
            return QIcon(*picture);
        }
        default:
            return {};
    }
}
