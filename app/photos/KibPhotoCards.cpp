#include "KibPhotoCards.h"

#include "KibPhotoCardModel.h"

#include <QHeaderView>
#include <QTableView>

QTableView* NewPhotoCardTable(QWidget* parent, const QString& name,
                              QAbstractItemView::SelectionMode selection,
                              TKibPhotoCardModel*& model) {
    auto* cards = new QTableView(parent);
    cards->setObjectName(name);
    model = new TKibPhotoCardModel(cards);
    cards->setModel(model);
    cards->horizontalHeader()->hide();
    cards->horizontalHeader()->setStretchLastSection(true);
    cards->verticalHeader()->hide();
    cards->verticalHeader()->setDefaultSectionSize(110);
    cards->setIconSize(QSize(100, 100));
    cards->setSelectionBehavior(QAbstractItemView::SelectRows);
    cards->setSelectionMode(selection);
    cards->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return cards;
}
