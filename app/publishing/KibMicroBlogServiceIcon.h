#pragma once

#include <QString>
#include <QStyledItemDelegate>

// Paints a micro-blog service's icon (the images module's provider picture)
// in a grid column. With an id field the icon goes before the cell's text
// and the id is read from that field of the row's record (the view's model
// is a TDataSetModel); without one the cell's own value is the id and only
// the icon shows. UI thread only.
class TKibMicroBlogServiceIconDelegate final : public QStyledItemDelegate {
public:
    explicit TKibMicroBlogServiceIconDelegate(QString idField, QObject* parent = nullptr);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QString idField_;
};
