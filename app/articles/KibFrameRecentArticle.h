#pragma once

#include "DataSet.h"

#include <QWidget>
#include <memory>

class QTableView;
class TDataSetModel;

// The articles most recently worked on, for reopening one from the
// editor's application menu.
class TframRecentArticle : public QWidget {
public:
    explicit TframRecentArticle(QWidget* parent = nullptr);
    ~TframRecentArticle() override;

    [[nodiscard]] QTableView* cxgArticleList() const { return grid_; }
    [[nodiscard]] TClientDataSet& RecentArticles() { return cdsRecentArticleDisplay; }
    // Opens the article of the row under the point; a point on no row
    // opens nothing.
    void cxgdbbtblArticleListDblClick(const QPoint& viewportPoint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TClientDataSet cdsRecentArticleDisplay{QStringLiteral("cdsRecentArticleDisplay")};
    std::unique_ptr<TDataSetModel> model_;
    QTableView* grid_ = nullptr;
};
