#include "KibPhotoCardModel.h"

#include "DataSet.h"
#include "KibLibGraphics.h"

#include <QIcon>

TKibPhotoCardModel::TKibPhotoCardModel(QObject* parent, int keptPictures)
    : QAbstractListModel(parent), pictures_(keptPictures) {}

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
    cards_ = std::move(cards);
    pictures_.clear();
    endResetModel();
}

int32_t TKibPhotoCardModel::Id(int row) const {
    return row >= 0 && row < cards_.size() ? cards_[row].Id : 0;
}

int TKibPhotoCardModel::RowOf(int32_t id) const {
    for (int row = 0; row < cards_.size(); ++row)
        if (cards_[row].Id == id)
            return row;
    return -1;
}

void TKibPhotoCardModel::SetText(int row, const QString& text) {
    if (row < 0 || row >= cards_.size() || cards_[row].Text == text)
        return;
    cards_[row].Text = text;
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {Qt::DisplayRole});
}

int TKibPhotoCardModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(cards_.size());
}

QVariant TKibPhotoCardModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= cards_.size())
        return {};
    const TKibPhotoCard& card = cards_[index.row()];
    switch (role) {
        case Qt::DisplayRole:
            return card.Text;
        case IdRole:
            return card.Id;
        case Qt::DecorationRole: {
            QPixmap* picture = pictures_.object(index.row());
            if (!picture) {
                const QImage image = TKibLibGraphics::DecodeThumbnail(card.Thumbnail, card.Extension);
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
