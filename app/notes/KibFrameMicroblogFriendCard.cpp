#include "KibFrameMicroblogFriendCard.h"

#include "CoreLog.h"
#include "KibDataTavrickDB.h"
#include "LannixMicroBlogAccountIntf.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TframMicroblogFriendCard::TframMicroblogFriendCard(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("framMicroblogFriendCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("cxgdbcvFriendCard"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    empty_ = new QLabel(this);
    empty_->setWordWrap(true);
    empty_->setAlignment(Qt::AlignCenter);
    layout->addWidget(list_, 1);
    layout->addWidget(empty_);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
        if (OnChoose)
            OnChoose();
    });
    Reset(QString());
}

void TframMicroblogFriendCard::Reset(const QString& emptyText) {
    SetUsers({});
    SetEmptyText(emptyText);
}

void TframMicroblogFriendCard::SetEmptyText(const QString& text) {
    empty_->setText(text);
    empty_->setVisible(users_.isEmpty());
}

QString TframMicroblogFriendCard::EmptyText() const {
    return empty_->text();
}

int TframMicroblogFriendCard::Search(int32_t accountId, const QString& text) {
    IPtr<ILannixMicroBlogAccount> store;
    if (IPtr<ILannix>& root = LannixRoot())
        root->GetMicroBlogAccount(store.put());
    TVeyMicroBlogFriendInfoArray found;
    TJovExecResultRec result;
    if (store)
        store->SearchFriends(accountId, text, found, result);
    if (result.Result != 0)
        qCWarning(lcCore) << "user search failed:" << result.Error.ErrorMessage;
    SetUsers(found);
    return int(found.size());
}

void TframMicroblogFriendCard::SetUsers(const TVeyMicroBlogFriendInfoArray& users) {
    users_ = users;
    list_->clear();
    for (const TVeyMicroBlogFriendInfoRec& user : users_) {
        QPixmap picture;
        (void)picture.loadFromData(user.Picture);
        auto* item = new QListWidgetItem(
            QStringLiteral("%1 (%2)").arg(user.UserName, user.DisplayName), list_);
        if (!picture.isNull())
            item->setIcon(QIcon(picture));
    }
    if (!users_.isEmpty())
        list_->setCurrentRow(0);
    empty_->setVisible(users_.isEmpty());
}

TVeyMicroBlogFriendInfoArray TframMicroblogFriendCard::GetSelectedUsers() const {
    TVeyMicroBlogFriendInfoArray chosen;
    const int row = list_->currentRow();
    if (row >= 0 && row < users_.size())
        chosen.append(users_[row]);
    return chosen;
}
