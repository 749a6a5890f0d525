#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class QHBoxLayout;
class QGridLayout;
class QLabel;
class QPixmap;

// One labelled box of commands on a ribbon tab.
class TJebRibbonGroup : public QWidget {
public:
    TJebRibbonGroup(const QString& objectName, const QString& caption, QWidget* parent);

    // Large buttons take a column of their own; small ones stack three high.
    QToolButton* AddButton(QAction* action, bool large = false);
    void AddWidget(QWidget* widget);
    void SetCaption(const QString& caption);
    [[nodiscard]] QString Caption() const;

private:
    QGridLayout* grid_ = nullptr;
    QLabel* caption_ = nullptr;
    int column_ = 0;
    int row_ = 0;
};

// The full-window page behind the application button: a column of commands
// and a set of pages beside it.
class TJebRibbonBackstage : public QWidget {
public:
    explicit TJebRibbonBackstage(QWidget* parent);

    QToolButton* AddCommand(QAction* action);
    void AddSeparator();
    // A page: a checkable entry in the column that shows the widget.
    int AddPage(const QString& objectName, const QString& caption, QWidget* page);
    void SetPageVisible(int index, bool visible);
    [[nodiscard]] bool IsPageVisible(int index) const;
    void RemoveCommand(QAction* action);
    void SetActivePage(int index);
    [[nodiscard]] int ActivePage() const;
    [[nodiscard]] int PageCount() const { return int(pages_.size()); }

    void Open();
    void Close();
    [[nodiscard]] bool IsOpen() const { return isVisible(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TPage {
        QToolButton* Entry = nullptr;
        QWidget* Page = nullptr;
    };
    void FitParent();

    QVBoxLayout* commands_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    std::vector<TPage> pages_;
    std::vector<std::pair<QAction*, QWidget*>> commandButtons_;
    int active_ = -1;
};

// The ribbon: application button, quick-access bar, tabs with groups,
// contextual tabs grouped under a context caption, and minimising. Actions
// keep their object names, so the bars find them by name.
class TJebRibbon : public QWidget {
public:
    explicit TJebRibbon(QWidget* parent);

    [[nodiscard]] QToolButton* ApplicationButton() const { return appButton_; }
    [[nodiscard]] QToolBar* QuickAccessBar() const { return quickAccess_; }
    [[nodiscard]] TJebRibbonBackstage* Backstage() const { return backstage_; }
    [[nodiscard]] QTabBar* TabBar() const { return tabs_; }

    // A contextual tab names its context; it stays hidden until the context
    // is shown.
    int AddTab(const QString& objectName, const QString& caption,
               const QString& context = QString());
    TJebRibbonGroup* AddGroup(int tab, const QString& objectName, const QString& caption);
    [[nodiscard]] int TabIndex(const QString& objectName) const;
    [[nodiscard]] int TabCount() const { return int(tabPages_.size()); }
    [[nodiscard]] QString TabCaption(int tab) const;
    [[nodiscard]] TJebRibbonGroup* FindGroup(const QString& objectName) const;

    void SetTabVisible(int tab, bool visible);
    [[nodiscard]] bool IsTabVisible(int tab) const;
    void SetActiveTab(int tab);
    [[nodiscard]] int ActiveTab() const;

    // Shows the context's tabs; activate switches to the first of them.
    void SetContextVisible(const QString& context, bool visible, bool activate = false);
    [[nodiscard]] bool IsContextVisible(const QString& context) const;
    void HideContextualTabs();

    void SetMinimized(bool minimized);
    [[nodiscard]] bool IsMinimized() const { return minimized_; }
    std::function<void(bool minimized)> OnMinimizedChanged;
    // The user's or the program's change of the active tab.
    std::function<void(int tab)> OnActiveTabChanged;

    // Command changes in between redraw once.
    void BeginUpdate();
    void EndUpdate();

    // The layout: minimised state, active tab and the quick-access entries.
    // Loading returns false for a file it cannot read; the layout stays.
    bool SaveToIniFile(const QString& fileName) const;
    bool LoadFromIniFile(const QString& fileName);

private:
    struct TTab {
        QString ObjectName;
        QString Context;
        bool Hidden = false;  // hidden by program, whatever the context
        bool ContextShown = false;
        QWidget* Page = nullptr;
        QHBoxLayout* Groups = nullptr;
    };
    void RefreshTabs();

    QToolButton* appButton_ = nullptr;
    QToolBar* quickAccess_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    TJebRibbonBackstage* backstage_ = nullptr;
    std::vector<TTab> tabPages_;
    bool minimized_ = false;
    int updates_ = 0;
};

// One gallery of a ribbon drop-down: groups of small picture items, a
// header each, so many columns wide.
class TJebRibbonGallery : public QWidget {
public:
    explicit TJebRibbonGallery(QWidget* parent = nullptr);

    void SetColumnCount(int columns) { columns_ = columns; }
    int AddGroup(const QString& header, bool headerVisible);
    void SetGroupHeaderVisible(int group, bool visible);
    [[nodiscard]] bool IsGroupHeaderVisible(int group) const;
    // Returns the item index inside its group.
    int AddItem(int group, const QString& caption, int tag, const QPixmap& glyph);
    [[nodiscard]] int ItemCount(int group) const;
    [[nodiscard]] int ItemTag(int group, int item) const;
    [[nodiscard]] QString ItemCaption(int group, int item) const;
    // -1, -1 when nothing is selected.
    void SelectItem(int group, int item);
    void ClearSelection() { SelectItem(-1, -1); }
    [[nodiscard]] std::pair<int, int> SelectedItem() const { return selected_; }
    std::function<void(int group, int item)> OnItemClick;

    // Clicks an item as the user would.
    void ClickItem(int group, int item);

private:
    struct TGroup {
        QLabel* Header = nullptr;
        QWidget* Cells = nullptr;
        QGridLayout* Grid = nullptr;
        std::vector<QToolButton*> Items;
    };
    QVBoxLayout* layout_ = nullptr;
    std::vector<TGroup> groups_;
    std::pair<int, int> selected_{-1, -1};
    int columns_ = 8;
};
