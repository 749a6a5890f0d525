#include "KibMainRecentEntries.h"

#include "IKibMainWindowModules.h"
#include "KibDataArticle.h"
#include "KibDataArticleManagerUtils.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TKibRecentEntriesPane::TKibRecentEntriesPane(IKibMainWindowModules& modules, QWidget* parent)
    : QWidget(parent), modules_(modules), list_(new QListWidget(this)) {
    setObjectName(QStringLiteral("dxbappmMenuExtraPane"));
    auto* layout = new QVBoxLayout(this);
    auto* head = new QLabel(tr("My Recent Entries"), this);
    QFont bold = head->font();
    bold.setBold(true);
    head->setFont(bold);
    layout->addWidget(head);
    list_->setObjectName(QStringLiteral("lbRecentEntries"));
    list_->setFrameShape(QFrame::NoFrame);
    layout->addWidget(list_, 1);
    OpenEntry = [this](int32_t articleId) {
        if (TdmArticleManagerUtils* utils = modules_.ArticleManagerUtils())
            utils->OpenArticle(articleId);
    };
    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { Open(list_->row(item)); });
}

void TKibRecentEntriesPane::Refill() {
    list_->clear();
    if (TdmArticle* articles = modules_.Article()) {
        articles->RefreshRecentList();
        list_->addItems(articles->RecentTitles());
    }
}

void TKibRecentEntriesPane::showEvent(QShowEvent* event) {
    Refill();
    QWidget::showEvent(event);
}

void TKibRecentEntriesPane::Open(int row) {
    TdmArticle* articles = modules_.Article();
    if (!articles || row < 0 || row >= int(articles->RecentTitles().size()))
        return;
    const int32_t id = articles->GetRecentArticleId(row);
    if (OpenEntry)
        OpenEntry(id);
    if (OnOpened)
        OnOpened();
}
