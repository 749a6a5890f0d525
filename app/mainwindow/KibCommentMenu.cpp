/*
 * Builds the pop-up for post comments and ties each item to a method of the comment frame. Popup()
 * then names the menu after the comment kind and uses the flag bits to choose which items show.
 */
#include "KibCommentMenu.h"

#include "KibFramePostComment.h"

TKibCommentMenu::TKibCommentMenu(TframPostComment* comments, QWidget* parent) : QMenu(parent) {
    const struct {
        const char* Name;
        QString Caption;
        void (TframPostComment::*Run)();
    } items[] = {
        {"dxbbApprovePostComment", tr("Approve"), &TframPostComment::ApproveSelected},
        {"dxbbSpamPostComment", tr("Mark as Spam"), &TframPostComment::MarkSelectedAsSpam},
        {"dxbbDeletePostComment", tr("Delete"), &TframPostComment::DeleteSelected},
        {"dxbbBrowsePostComment", tr("Browse"), &TframPostComment::BrowseSelected},
        {"dxbbBrowseAuthorWeb", tr("Visit Author's Web Site"),
         &TframPostComment::VisitAuthorSelected},
    };
    for (const auto& item : items) {
        QAction* action = addAction(item.Caption);
        action->setObjectName(QString::fromLatin1(item.Name));
        // Using comments as the context object ends the connection when that frame is destroyed.
        // The method pointer is copied because items lives only as long as the constructor.
        connect(action, &QAction::triggered, comments,
                [comments, run = item.Run] { (comments->*run)(); });
    }
}

QAction* TKibCommentMenu::Item(const char* name) const {
    for (QAction* action : actions())
        if (action->objectName() == QLatin1String(name))
            return action;
    return nullptr;
}

void TKibCommentMenu::Popup(const QPoint& screenPoint, uint8_t kind, uint16_t flags,
                            bool authorSite) {
    static const char* const names[] = {"dxribpmenuApprovedComment", "dxribpmenuPendingComments",
                                        "dxribpmenuSpammedComments"};
    // Kinds start at 1, so any other value would index outside names; the menu then stays closed.
    if (kind < 1 || kind > 3)
        return;
    setObjectName(QString::fromLatin1(names[kind - 1]));
    const auto bit = [flags](int n) { return bool((flags >> n) & 1); };
    // Flags 514 set bits 1 and 9: Approve and the author item show, Mark as Spam is hidden. Delete
    // and Browse are not touched here.
    Item("dxbbApprovePostComment")->setVisible(bit(1));
    Item("dxbbSpamPostComment")->setVisible(bit(3));
    QAction* author = Item("dxbbBrowseAuthorWeb");
    author->setVisible(bit(9));
    // Without an author site the item stays visible but greyed.
    author->setEnabled(bit(9) && authorSite);
    popup(screenPoint);
}
