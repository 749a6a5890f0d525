#pragma once

#include <QList>
#include <QMimeData>
#include <cstdint>

// What a grid hands to a tag tree when its rows are dragged onto a tag: the
// ids of the rows, the tag the grid shows them under, and whether the drop
// is a special one (the grid's own choice).
class TJovTagDragRecordControlObject : public QMimeData {
public:
    QList<int32_t> Ids;
    QString TagName;
    bool SpecialDrop = false;
};

class TJovArticleTagDragRecordControlObject final : public TJovTagDragRecordControlObject {};
class TJovPhotoTagDragRecordControlObject final : public TJovTagDragRecordControlObject {};
