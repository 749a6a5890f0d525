#pragma once

#include <QAbstractItemView>

class TKibPhotoCardModel;
class QTableView;

// The photo cards as the photo frames show them: one row a photo, its
// 100-pixel thumbnail and its text, no headers, rows selected whole and
// nothing edited in place.
[[nodiscard]] QTableView* NewPhotoCardTable(QWidget* parent, const QString& name,
                                            QAbstractItemView::SelectionMode selection,
                                            TKibPhotoCardModel*& model);
