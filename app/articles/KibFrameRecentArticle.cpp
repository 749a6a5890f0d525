/*
 * Lists recent articles in a grid bound to a cursor cloned from the article module's data set, and
 * opens one on a double click. An event filter passes the click position on, which is turned into
 * a row, then a bookmark, then an article id. If no article module exists when the frame is built,
 * the grid has no model and clicks do nothing.
 */
#include "KibFrameRecentArticle.h"

#include "DataSetModel.h"
#include "KibDataArticle.h"
#include "KibDataArticleManagerUtils.h"
#include "KibWaitCursor.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>
#include <QVBoxLayout>

TframRecentArticle::TframRecentArticle(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("framRecentArticle"));
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("cxgArticleList"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid_->setDragEnabled(true);
    grid_->setShowGrid(false);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    // Mouse events of an item view arrive at its viewport, not at the view itself.
    grid_->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    if (TdmArticle* articles = dmArticle()) {
        cdsRecentArticleDisplay.CloneCursor(articles->cdsMostRecentArticleUI, true);
        model_ = std::make_unique<TDataSetModel>(
            cdsRecentArticleDisplay, QStringList{QStringLiteral("CVKDAR_ARTICLE_TITLE"),
                                                 QStringLiteral("LastModifiedDateTime")});
        model_->SetCaptions({tr("Title"), tr("Last Modified")});
        grid_->setModel(model_.get());
    }
}

TframRecentArticle::~TframRecentArticle() {
    // Members are destroyed before child widgets, so the grid would outlive its model and has to
    // let go of it here.
    grid_->setModel(nullptr);
}

bool TframRecentArticle::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        cxgdbbtblArticleListDblClick(static_cast<QMouseEvent*>(event)->position().toPoint());
        // Returning true keeps the view from handling the double click as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TframRecentArticle::cxgdbbtblArticleListDblClick(const QPoint& viewportPoint) {
    TKibWaitCursor cursor;
    const QModelIndex index = grid_->indexAt(viewportPoint);
    if (!index.isValid() || !model_)
        return;
    const QVariant id = cdsRecentArticleDisplay.ValueByBookmark(
        model_->BookmarkOfRow(index.row()),
        cdsRecentArticleDisplay.FieldIndex(QStringLiteral("CVKDAR_ID")));
    TdmArticleManagerUtils* utils = dmArticleManagerUtils();
    // A null id reads as 0 and is refused by the last test.
    if (utils && utils->CanOpenEditors() && id.toInt() > 0)
        utils->OpenArticle(id.toInt());
}
