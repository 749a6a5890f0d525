/*
 * Chooses the icon a grid cell shows by turning the cell's service id into a picture of the images
 * module before the base delegate paints. initStyleOption lets the base class fill the style
 * option, gets the id through ServiceId and then adds the picture as decoration. When no id,
 * number or picture is found, it stops early and the cell has no service icon.
 */
#include "KibMicroBlogServiceIcon.h"

#include "DataSetModel.h"
#include "KibDataImages.h"

#include <QIcon>
#include <QPixmap>

namespace {

QVariant ServiceId(const QModelIndex& index, const QString& field) {
    if (field.isEmpty())
        return index.data(Qt::DisplayRole);
    // The cast works only when the view sits directly on a TDataSetModel; with any other model, a
    // proxy included, the id is invalid and no icon is added.
    const auto* model = dynamic_cast<const TDataSetModel*>(index.model());
    if (!model)
        return {};
    TClientDataSet& data = model->DataSet();
    const int column = data.FieldIndex(field);
    return column < 0 ? QVariant()
                      : data.ValueByBookmark(model->BookmarkOfRow(index.row()), column);
}

}  // namespace

TKibMicroBlogServiceIconDelegate::TKibMicroBlogServiceIconDelegate(QString idField, QObject* parent)
    : QStyledItemDelegate(parent), idField_(std::move(idField)) {}

void TKibMicroBlogServiceIconDelegate::initStyleOption(QStyleOptionViewItem* option,
                                                       const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (idField_.isEmpty()) {
        // The id is no text for the user.
        option->text.clear();
        option->features &= ~QStyleOptionViewItem::HasDisplay;
    }
    const QVariant id = ServiceId(index, idField_);
    TdmImages* images = dmImages();
    // A null id is turned away before toInt, which could otherwise give 0 as if it were an id.
    if (!images || id.isNull() || !id.isValid())
        return;
    bool number = false;
    const int providerId = id.toInt(&number);
    if (!number)
        return;
    const QImage picture = images->cximgl16x16.Image(images->MicroBlogProviderImage(providerId));
    if (picture.isNull())
        return;
    // The picture stays as drawn on a selected row, where the style would tint it.
    const QPixmap pixmap = QPixmap::fromImage(picture);
    option->icon = QIcon();
    option->icon.addPixmap(pixmap, QIcon::Normal);
    option->icon.addPixmap(pixmap, QIcon::Selected);
    // The style draws the icon only when this feature flag is set.
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->decorationSize = images->cximgl16x16.Size();
    if (idField_.isEmpty())
        option->decorationAlignment = Qt::AlignCenter;
}
