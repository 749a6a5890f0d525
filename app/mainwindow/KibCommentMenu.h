#pragma once

#include <QMenu>
#include <cstdint>

class TframPostComment;

// The pop-up over a comment card: approve (flag bit 1), spam (bit 3), delete,
// browse, and the author's web site (bit 9, enabled when the comment names
// one). Its name follows the comment kind: approved, pending or spam.
class TKibCommentMenu : public QMenu {
public:
    TKibCommentMenu(TframPostComment* comments, QWidget* parent);

    // Kinds other than 1, 2 and 3 open nothing.
    void Popup(const QPoint& screenPoint, uint8_t kind, uint16_t flags, bool authorSite);
    [[nodiscard]] QAction* Item(const char* name) const;
};
