#include "KibFrameCustomBSP.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

TframCustomBSP::TframCustomBSP(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("framCustomBSP"));
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("cxgProvider"));
    list_->setHeaderLabels({QStringLiteral("Blog Service Provider"), QStringLiteral("Sign Up")});
    list_->setRootIsDecorated(false);
    list_->header()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int column) {
        if (column == 1) {
            TVeyCustomBSPRec provider;
            if (OnLink && GetFocusedProvider(provider) && !provider.SignUpURL.isEmpty())
                OnLink(provider.SignUpURL);
            return;
        }
        if (OnDblClick)
            OnDblClick();
    });
}

void TframCustomBSP::Load(const TVeyCustomBSPArray& providers) {
    list_->clear();
    providers_.clear();
    for (const TVeyCustomBSPRec& provider : providers) {
        auto* item = new QTreeWidgetItem(list_, {provider.ProviderName, provider.SignUpURL});
        item->setData(0, Qt::UserRole, static_cast<int>(providers_.size()));
        providers_.append(provider);
    }
    if (list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(0));
}

bool TframCustomBSP::GetFocusedProvider(TVeyCustomBSPRec& provider) const {
    const QTreeWidgetItem* item = list_->currentItem();
    if (!item)
        return false;
    provider = providers_.value(item->data(0, Qt::UserRole).toInt());
    return true;
}

bool TframCustomBSP::FocusProvider(const QString& name) {
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        if (list_->topLevelItem(i)->text(0).contains(name, Qt::CaseInsensitive)) {
            list_->setCurrentItem(list_->topLevelItem(i));
            return true;
        }
    return false;
}

void TframCustomBSP::FocusList() {
    list_->setFocus();
}
