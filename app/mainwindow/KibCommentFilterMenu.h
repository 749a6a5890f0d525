#pragma once

#include <QMenu>
#include <cstdint>
#include <functional>

// The comment filter's pop-up: "Approved", "Pending" and "Spam", each shown
// when its flag bit (1, 2, 3) is set.
class TKibCommentFilterMenu : public QMenu {
public:
    explicit TKibCommentFilterMenu(QWidget* parent = nullptr);

    void Popup(const QPoint& screenPoint, uint16_t flags);
    // The item of comment status 1, 2 or 3.
    [[nodiscard]] QAction* Item(int status) const;

    std::function<void(int status)> OnStatus;
    std::function<void()> OnClosed;
};
