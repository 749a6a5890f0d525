#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The side pane of a window: groups with a header each, one active group
// open at a time, a close button, and collapsing to a narrow strip. Width,
// collapsed state and group layout persist through the caller.
class TJebNavBar : public QWidget {
public:
    explicit TJebNavBar(QWidget* parent);

    int AddGroup(const QString& objectName, const QString& caption, int tag, QWidget* content);
    [[nodiscard]] int GroupIndexByTag(int tag) const;
    [[nodiscard]] QString GroupCaption(int index) const;
    void SetGroupCaption(int index, const QString& caption);
    [[nodiscard]] int GroupTag(int index) const;
    void SetGroupVisible(int index, bool visible);
    [[nodiscard]] bool IsGroupVisible(int index) const;
    // Group order: the indexes in the new order.
    void SetGroupOrder(const std::vector<int>& order);
    [[nodiscard]] std::vector<int> GroupOrder() const { return order_; }

    void SetActiveGroup(int index);
    [[nodiscard]] int ActiveGroup() const { return active_; }

    void SetPaneWidth(int width);
    [[nodiscard]] int PaneWidth() const { return width_; }
    void SetCollapsed(bool collapsed);
    [[nodiscard]] bool IsCollapsed() const { return collapsed_; }

    // The active group and the group order by object name; false for a
    // file it cannot read or that does not fit the groups (the layout stays).
    bool SaveToIniFile(const QString& fileName) const;
    bool LoadFromIniFile(const QString& fileName);
    // The pane's width and collapsed state in a settings file of the storage.
    void SaveStateToFile(const QString& fileName) const;
    void LoadStateFromFile(const QString& fileName, int defaultWidth = 230);

    std::function<void()> OnCloseClick;
    std::function<void(bool collapsed)> OnCollapsedChanged;
    // Before and after another group becomes the active one.
    std::function<void(int from, int to)> OnActiveGroupChanging;
    std::function<void(int index)> OnActiveGroupChanged;

private:
    struct TGroup {
        QString ObjectName;
        int Tag = 0;
        bool Visible = true;
        QToolButton* Header = nullptr;
        QWidget* Content = nullptr;
    };
    void Arrange();

    QWidget* expanded_ = nullptr;
    QWidget* strip_ = nullptr;
    QLabel* title_ = nullptr;
    QVBoxLayout* groupsLayout_ = nullptr;
    std::vector<TGroup> groups_;
    std::vector<int> order_;
    int active_ = -1;
    int width_ = 230;
    bool collapsed_ = false;
};
