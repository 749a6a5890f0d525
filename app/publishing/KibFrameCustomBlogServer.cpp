#include "KibFrameCustomBlogServer.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

TframCustomBlogServer::TframCustomBlogServer(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("framCustomBlogServer"));
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("cxgEngine"));
    list_->setHeaderLabels({QStringLiteral("Blog Server"), QStringLiteral("Homepage")});
    list_->setRootIsDecorated(false);
    list_->header()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int column) {
        if (column == 1) {
            TVeySupportedBlogEngineRec engine;
            if (OnLink && GetFocusedEngine(engine) && !engine.HomePage.isEmpty())
                OnLink(engine.HomePage);
            return;
        }
        if (OnDblClick)
            OnDblClick();
    });
}

void TframCustomBlogServer::Load(const TVeySupportedBlogEngineArray& engines) {
    list_->clear();
    engines_.clear();
    for (const TVeySupportedBlogEngineRec& engine : engines) {
        if (engine.Usable == 0)
            continue;
        auto* item = new QTreeWidgetItem(list_, {engine.DisplayName, engine.HomePage});
        item->setData(0, Qt::UserRole, static_cast<int>(engines_.size()));
        engines_.append(engine);
    }
    if (list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(0));
}

bool TframCustomBlogServer::GetFocusedEngine(TVeySupportedBlogEngineRec& engine) const {
    const QTreeWidgetItem* item = list_->currentItem();
    if (!item)
        return false;
    engine = engines_.value(item->data(0, Qt::UserRole).toInt());
    return true;
}

bool TframCustomBlogServer::FocusEngine(const QString& name) {
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        if (list_->topLevelItem(i)->text(0).contains(name, Qt::CaseInsensitive)) {
            list_->setCurrentItem(list_->topLevelItem(i));
            return true;
        }
    return false;
}

void TframCustomBlogServer::FocusList() {
    list_->setFocus();
}
