#include "KibPhotoCards.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

QTableView* NewPhotoCardTable(QWidget* parent, const QString& name,
                              QAbstractItemView::SelectionMode selection,
                              QStandardItemModel*& model) {
    auto* cards = new QTableView(parent);
    cards->setObjectName(name);
    model = new QStandardItemModel(cards);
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
