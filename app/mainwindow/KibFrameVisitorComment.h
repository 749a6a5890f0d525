#pragma once

#include <QWidget>
#include <functional>

class QButtonGroup;
class QGroupBox;

// Whether visitors may comment on an article and send TrackBack pings; -1
// leaves the blog's own setting.
class TframVisitorComment : public QWidget {
public:
    explicit TframVisitorComment(QWidget* parent = nullptr);

    void SetAllowComment(int16_t Code);
    [[nodiscard]] int16_t GetAllowComment() const;
    void SetAllowPing(int16_t Code);
    [[nodiscard]] int16_t GetAllowPing() const;

    [[nodiscard]] QButtonGroup* cxrbgAllowComment() const { return comment_; }
    [[nodiscard]] QButtonGroup* cxrbgAllowPing() const { return ping_; }

    std::function<void()> OnChange;

private:
    QButtonGroup* comment_ = nullptr;
    QButtonGroup* ping_ = nullptr;
};
