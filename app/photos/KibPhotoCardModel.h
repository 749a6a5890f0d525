#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QCache>
#include <QList>
#include <QPixmap>
#include <QString>

class TClientDataSet;

// One card: the photo's key, its text and its stored thumbnail, undecoded.
struct TKibPhotoCard {
    int32_t Id = 0;
    QString Text;
    QByteArray Thumbnail;
    QString Extension;
};

// The cards of a photo grid. Rows cost what reading them costs: a thumbnail
// is decoded when the view first asks for it, and a bounded number of
// decoded ones is kept, so a grid of many thousand photos decodes only the
// cards it shows.
class TKibPhotoCardModel final : public QAbstractListModel {
public:
    static constexpr int IdRole = Qt::UserRole + 1;

    explicit TKibPhotoCardModel(QObject* parent = nullptr, int keptPictures = 512);

    // The cards of a photo data set: text from the first non-empty of the
    // two text fields, nothing where a field is missing.
    [[nodiscard]] static QList<TKibPhotoCard> CardsOf(TClientDataSet& rows, const QString& idField,
                                                      const QString& textField,
                                                      const QString& fallbackTextField,
                                                      const QString& thumbnailField,
                                                      const QString& extensionField);

    void SetCards(QList<TKibPhotoCard> cards);
    void Clear() { SetCards({}); }
    [[nodiscard]] int32_t Id(int row) const;
    [[nodiscard]] int RowOf(int32_t id) const;
    void SetText(int row, const QString& text);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<TKibPhotoCard> cards_;
    // Null pixmaps stand for thumbnails that do not decode, so they are
    // tried once.
    mutable QCache<int, QPixmap> pictures_;
};
