/*
 * Builds a three-item pop-up whose items report their status number through OnStatus, while hiding
 * the menu calls OnClosed; either callback may be unset.
 */
#include "KibCommentFilterMenu.h"

namespace {

constexpr const char* kItems[] = {"dxbbApprovedComment", "dxbbPendingComment", "dxbbSpamComment"};

}  // namespace

TKibCommentFilterMenu::TKibCommentFilterMenu(QWidget* parent) : QMenu(parent) {
    setObjectName(QStringLiteral("dxpmenuPostCommentCategory"));
    const QString captions[] = {tr("Approved"), tr("Pending"), tr("Spam")};
    for (int status = 1; status <= 3; ++status) {
        QAction* item = addAction(captions[status - 1]);
        item->setObjectName(QString::fromLatin1(kItems[status - 1]));
        connect(item, &QAction::triggered, this, [this, status] {
            if (OnStatus)
                OnStatus(status);
        });
    }
    connect(this, &QMenu::aboutToHide, this, [this] {
        if (OnClosed)
            OnClosed();
    });
}

QAction* TKibCommentFilterMenu::Item(int status) const {
    // Relies on the constructor adding the items in status order, so status 1 is action 0.
    return status >= 1 && status <= 3 ? actions().at(status - 1) : nullptr;
}

void TKibCommentFilterMenu::Popup(const QPoint& screenPoint, uint16_t flags) {
    // Bit 0 is unused: flags 10 (binary 1010) shows Approved and Spam and hides Pending.
    for (int status = 1; status <= 3; ++status)
        Item(status)->setVisible((flags >> status) & 1);
    popup(screenPoint);
}
