#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QCache>
#include <QHash>
#include <QImage>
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

// The fields of a photo data set that make its cards; an empty name is a
// field the set does not have.
struct TKibPhotoCardFields {
    QString Id;
    QString Text;
    QString FallbackText;
    QString Thumbnail;
    QString Extension;
};

// The cards of a photo grid. Rows cost what reading them costs: over a data
// set a card is read when the view asks for it, a thumbnail is decoded when
// the view first shows it, and a bounded number of decoded ones is kept, so
// a grid of many thousand photos decodes only the cards it shows.
class TKibPhotoCardModel final : public QAbstractListModel {
public:
    static constexpr int IdRole = Qt::UserRole + 1;

    explicit TKibPhotoCardModel(QObject* parent = nullptr, int keptPictures = 512);
    ~TKibPhotoCardModel() override;

    // The cards of a photo data set: text from the first non-empty of the
    // two text fields, nothing where a field is missing.
    [[nodiscard]] static QList<TKibPhotoCard> CardsOf(TClientDataSet& rows, const QString& idField,
                                                      const QString& textField,
                                                      const QString& fallbackTextField,
                                                      const QString& thumbnailField,
                                                      const QString& extensionField);

    void SetCards(QList<TKibPhotoCard> cards);
    // The cards of the set's rows, following its changes: a changed row is
    // shown again, rows that come or go show the set anew.
    void SetSource(TClientDataSet& rows, const TKibPhotoCardFields& fields);
    void Clear() { SetCards({}); }
    [[nodiscard]] int32_t Id(int row) const;
    [[nodiscard]] int RowOf(int32_t id) const;
    void SetText(int row, const QString& text);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

private:
    void Detach();
    void SourceChanged(const struct TDataSetNotice& notice);
    void RowChanged(int row);
    [[nodiscard]] QString TextAt(int row) const;
    [[nodiscard]] QImage DecodeAt(int row) const;

    QList<TKibPhotoCard> cards_;
    // The data set shown, or null for the cards above.
    TClientDataSet* source_ = nullptr;
    int observer_ = -1;
    int sourceRows_ = 0;
    int id_ = -1, text_ = -1, fallback_ = -1, thumb_ = -1, ext_ = -1;
    QHash<int, QString> renamed_;
    // Null pixmaps stand for thumbnails that do not decode, so they are
    // tried once.
    mutable QCache<int, QPixmap> pictures_;
};
