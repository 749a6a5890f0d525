#pragma once

#include <QList>
#include <QMimeData>
#include <cstdint>

// What a grid of articles hands on when its rows are dragged: their ids.
class TJovDragRecordControlObject final : public QMimeData {
public:
    QList<int32_t> Ids;
};
