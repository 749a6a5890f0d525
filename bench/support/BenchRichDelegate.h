/*
 * Measures and paints each row from the same HTML, building and discarding a document on every
 * call, so the layout cost returns with each repaint; a separate helper gives the median of a
 * series.
 */
#pragma once

// The list peer of the card views' benchmarks: Qt's own way to show rich
// list items, a QTextDocument drawn per item beside its 50 x 50 icon.

#include <QIcon>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextDocument>

#include <algorithm>
#include <vector>

class TBenchRichDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        const QRect r = option.rect;
        painter->fillRect(r, option.palette.base());
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        icon.paint(painter, QRect(r.left() + 4, r.top() + 4, 50, 50));
        QTextDocument doc;
        doc.setHtml(index.data(Qt::DisplayRole).toString());
        // 58 pixels left for the icon and 4 right: a 300-pixel row wraps its text at 238.
        doc.setTextWidth(r.width() - 62);
        painter->translate(r.left() + 58, r.top() + 2);
        doc.drawContents(painter);
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QTextDocument doc;
        doc.setHtml(index.data(Qt::DisplayRole).toString());
        // The floor of 100 keeps the width positive before the view has a real rect; a negative
        // one would turn wrapping off.
        doc.setTextWidth(std::max(100, option.rect.width() - 62));
        return QSize(option.rect.width(), std::max(58, int(doc.size().height()) + 4));
    }
};

// Needs at least one value.
inline double BenchMedian(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
