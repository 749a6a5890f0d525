#pragma once

#include "LannixBlogListIntf.h"

#include <QWidget>
#include <functional>

class TframSelectBlogListTree;
class TKibBlogListProfileDataController;

// The focused node of the blog-list view.
struct TVeyBlogListViewItemInfoRec {
    int32_t Id = 0;
    int32_t Pid = 0;
    QString Name;
    QString Text2;
    uint8_t NodeType = 0;
    int32_t Extra = 0;
};

// The navigation pane of the blog view: the accounts and blogs of the
// visibility set with their post counts.
class TframBlogListView : public QWidget {
public:
    explicit TframBlogListView(QWidget* parent = nullptr);
    ~TframBlogListView() override;

    void ShowView();
    void Refresh();
    void Reload(bool RaiseFocus);
    void BeginUpdate();
    void EndUpdate();
    void FullExpand();
    void FullCollapse();
    [[nodiscard]] int GetBlogCount() const;
    void FocusBlogByKey(int32_t Key);
    [[nodiscard]] int32_t GetNextKey() const;
    [[nodiscard]] int32_t GetPreviousKey() const;
    [[nodiscard]] static int32_t GetDefaultKey() { return -5; }
    void ResetFocus();
    [[nodiscard]] const TVeyBlogListViewItemInfoRec& FocusedItem() const { return focused_; }
    [[nodiscard]] TframSelectBlogListTree* Tree() const { return tree_; }

    std::function<void(const TVeyBlogListViewItemInfoRec&)> OnFocusedItemChanged;
    std::function<void(const TVeyBlogListViewItemInfoRec&, const QString& NodeText)> OnNodeDblClick;
    std::function<void(const TVeyBlogListViewItemInfoRec&)> OnDeleteKey;
    std::function<void(uint8_t NodeType, int X, int Y)> OnContextMenu;
    std::function<void(const TJovIntArray& BlogIds)> OnVisibleBlogsLoaded;

private:
    void ReadFocused();
    void RaiseFocused();

    TframSelectBlogListTree* tree_ = nullptr;
    TKibBlogListProfileDataController* groups_ = nullptr;
    bool shown_ = false;  // ShowView ran: list changes are followed
    TVeyBlogListViewItemInfoRec focused_;
};
