#pragma once

#include "DateTime.h"
#include "JovModuleViews.h"
#include "KibFrameBlogListView.h"
#include "MessageWindow.h"

#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QWidget;
class TframArticleCategory;
class TframArticleStatus;
class TframArticleTagView;
class TframCalendar;
class IKibPublishing;
class TMessageWindow;
class TVeyBlogObserver;
struct TJovArticleInfoRec;

// What the article views ask of the one article list of the My Article
// module: which rows to show, the row count, and single-row changes.
struct TJovArticleShowViewRec {
    uint8_t Kind = 0;
    QString Name;
    int32_t Id = 0;
    int32_t SubKind = 0;
    TDateTime Date = NoDateTime;
};

class TJovArticleDataPane {
public:
    virtual ~TJovArticleDataPane() = default;
    [[nodiscard]] virtual QWidget* Frame() = 0;
    virtual void ShowView(const TJovArticleShowViewRec& view) = 0;
    [[nodiscard]] virtual int GetCount() = 0;
    // Adds or updates the article's row; whether the row is kept.
    virtual bool AddArticleRow(const TJovArticleInfoRec& info) = 0;
    virtual void RemoveArticleRow(int32_t articleId) = 0;
    // Selects the rows of the date; their count.
    virtual int FocusDate(TDateTime date) = 0;
    virtual void SetCheckedIds(const TJovIntArray& blogIds) = 0;
    // Selects every comment while the comments are shown; whether it did.
    virtual bool SelectAllComments() { return false; }
    // The pop-up the pane asks the window for (the post grid's, the job
    // list's) at a screen point; empty to stop asking.
    using TMenuRequest = std::function<void(const QString& menu, const QPoint& at)>;
    virtual void SetOnMenuRequest(TMenuRequest request) { (void)request; }
};

// The main window makes the article list through this factory; without one it
// shows an empty named frame.
using TJovArticlePaneFactory = std::function<std::unique_ptr<TJovArticleDataPane>(QWidget* parent)>;
void SetJovArticlePaneFactory(TJovArticlePaneFactory factory);
[[nodiscard]] std::unique_ptr<TJovArticleDataPane> NewJovArticlePane(QWidget* parent);

// What an article change does to the shown list.
enum class TJovArticleChange { Keep, Drop, Ignore };

enum : uint8_t {
    kArticleViewCategory = 0,
    kArticleViewStatus = 1,
    kArticleViewTag = 2,
    kArticleViewDate = 3,
    kArticleViewBlogList = 4,
};

class TJovCustomArticleViewController : public TJovModuleViewController {
public:
    explicit TJovCustomArticleViewController(uint8_t kind) : TJovModuleViewController(kind) {}

    void SetDataPane(TJovArticleDataPane* pane) { pane_ = pane; }
    [[nodiscard]] TJovArticleDataPane* DataPane() const { return pane_; }
    [[nodiscard]] bool SettingsLoaded() const { return settingsLoaded_; }

    [[nodiscard]] int GetItemCount() override;
    // Keeps, drops or ignores the article by the navigation focus; whether
    // the row is kept.
    virtual bool ApplyArticleChange(const TJovArticleInfoRec& info);

protected:
    // Adds or updates the row (the base behaviour).
    bool KeepArticle(const TJovArticleInfoRec& info);
    bool Apply(TJovArticleChange change, const TJovArticleInfoRec& info);
    void ShowView(const TJovArticleShowViewRec& view);
    void SetSettingsLoaded() { settingsLoaded_ = true; }

private:
    TJovArticleDataPane* pane_ = nullptr;
    bool settingsLoaded_ = false;
};

class TJovArticleCategoryViewController : public TJovCustomArticleViewController {
public:
    TJovArticleCategoryViewController();
    ~TJovArticleCategoryViewController() override;

    // By the focused node's type: 1 uncategorised, 3 a category.
    [[nodiscard]] static TJovArticleChange Decide(int nodeType, int32_t focusedId,
                                                  const TJovArticleInfoRec& info);
    bool ApplyArticleChange(const TJovArticleInfoRec& info) override;
    void ApplySelection() override;
    void ReloadNavigation() override;
    void ReloadData() override;
    void RefreshNavigation() override;
    void PrepareNavigation() override;

    void SelectCategory(int32_t id);
    [[nodiscard]] TframArticleCategory* Frame() const { return frame_; }
    [[nodiscard]] QAction* acNewCategory() const { return actions_[0]; }
    [[nodiscard]] QAction* acDeleteCategory() const { return actions_[1]; }
    std::function<void(std::optional<int> type, int x, int y)> OnContextMenu;

private:
    void FocusChanged();
    TframArticleCategory* frame_ = nullptr;
    QAction* actions_[2] = {};
};

class TJovArticleStatusViewController : public TJovCustomArticleViewController {
public:
    TJovArticleStatusViewController();
    ~TJovArticleStatusViewController() override;

    [[nodiscard]] static TJovArticleChange Decide(int statusType, const TJovArticleInfoRec& info);
    bool ApplyArticleChange(const TJovArticleInfoRec& info) override;
    void ApplySelection() override;
    void ReloadNavigation() override;
    void RefreshNavigation() override;
    void PrepareNavigation() override;

private:
    TframArticleStatus* frame_ = nullptr;
};

class TJovArticleTagViewController : public TJovCustomArticleViewController {
public:
    TJovArticleTagViewController();
    ~TJovArticleTagViewController() override;

    // By the focused tag's type (low 7 bits) and name.
    [[nodiscard]] static TJovArticleChange Decide(int tagType, const QString& tagName,
                                                  const TJovArticleInfoRec& info);
    bool ApplyArticleChange(const TJovArticleInfoRec& info) override;
    void ApplySelection() override;
    void ReloadNavigation() override;
    void RefreshNavigation() override;
    void PrepareNavigation() override;

    void SelectTag(int type, const QString& name);
    [[nodiscard]] TframArticleTagView* Frame() const { return frame_; }
    [[nodiscard]] QAction* acNewTag() const { return actions_[0]; }
    [[nodiscard]] QAction* acDeleteTag() const { return actions_[1]; }

private:
    void FocusChanged();
    TframArticleTagView* frame_ = nullptr;
    QAction* actions_[2] = {};
};

class TJovArticleDateViewController : public TJovCustomArticleViewController {
public:
    TJovArticleDateViewController();
    ~TJovArticleDateViewController() override;

    // Day mode by the focused date, month mode by the active year and month.
    [[nodiscard]] static TJovArticleChange Decide(uint8_t mode, TDateTime focusedDate, int year,
                                                  int month, const TJovArticleInfoRec& info);
    bool ApplyArticleChange(const TJovArticleInfoRec& info) override;
    void ApplySelection() override;
    void ReloadNavigation() override;

    void SetViewMode(uint8_t mode);
    [[nodiscard]] uint8_t GetViewMode() const;
    void OpenMonth(int month);
    void RefreshCalendar();
    void SetHighlightDates(bool on);
    [[nodiscard]] TframCalendar* Frame() const { return frame_; }

private:
    void WriteSettings();
    TframCalendar* frame_ = nullptr;
    bool hooked_ = true;
};

class TJovBlogListViewController : public TJovCustomArticleViewController {
public:
    TJovBlogListViewController();
    ~TJovBlogListViewController() override;

    [[nodiscard]] static bool IsAccountNode(uint8_t type);
    [[nodiscard]] static bool IsBlogNode(uint8_t type);
    // The list a node shows: kind 3 with the node type as subkind, or for 22
    // to 24 the tag-type lists (kind 7); the comment kind to mark read, -1
    // for none.
    struct TNodeView {
        TJovArticleShowViewRec View;
        int CommentKind = -1;
    };
    [[nodiscard]] static TNodeView NodeView(const TVeyBlogListViewItemInfoRec& node);

    bool ApplyArticleChange(const TJovArticleInfoRec& info) override;
    void ApplySelection() override;
    void ReloadNavigation() override;
    void ReloadData() override;
    void RefreshNavigation() override;
    void PrepareNavigation() override;

    void ApplyNode(const TVeyBlogListViewItemInfoRec& node);
    void FocusBlogList(int32_t id);
    // Focuses the task list node and shows its list.
    void FocusOutbox();
    void ClearFocus() { FocusBlogList(-1); }
    void ResetTreeFocus();
    void SelectItem(const TVeyBlogListViewItemInfoRec& item, uint8_t flag);
    void GetFocusedItem(TVeyBlogListViewItemInfoRec& item) const;
    [[nodiscard]] TframBlogListView* Frame() const { return frame_; }
    [[nodiscard]] QAction* Action(int tag) const { return actions_[tag]; }
    [[nodiscard]] HWND Handle() const;

    std::function<void(uint8_t nodeType, int x, int y)> OnContextMenu;
    // The blog's comments of a kind are marked read (the store's part).
    static void SetMarkCommentsRead(std::function<void(int32_t blogId, uint8_t kind)> mark);

private:
    void UpdateActions(const TVeyBlogListViewItemInfoRec& node);
    TframBlogListView* frame_ = nullptr;
    QAction* actions_[6] = {};
    void BlogsChanged();

    std::unique_ptr<TMessageWindow> window_;
    std::unique_ptr<TVeyBlogObserver> observer_;
    bool hooked_ = true;
};

// The My Article module object: its view list and the views it offers.
class TJovMyArticles {
public:
    TJovMyArticles();
    ~TJovMyArticles();
    TJovMyArticles(const TJovMyArticles&) = delete;
    TJovMyArticles& operator=(const TJovMyArticles&) = delete;

    [[nodiscard]] TJovSupportedViewArray GetSupportedViews() const { return supported_; }
    [[nodiscard]] TJovModuleViewList& ViewList() { return list_; }
    void RefreshNavigations();
    void ReloadNavigations();
    void ApplyActiveSelection();
    [[nodiscard]] TJovCustomArticleViewController* GetActiveView() const;
    // Opens a new article in an editor window (the article manager's part).
    void NewArticle();
    void SetNewArticleHandler(std::function<void()> handler) { newArticle_ = std::move(handler); }
    // The account wizard that the blog list view's Setup runs; set before
    // the views are made.
    void SetPublishing(const IKibPublishing* Publishing) { publishing_ = Publishing; }

private:
    TJovSupportedViewArray supported_;
    TJovModuleViewList list_;
    const IKibPublishing* publishing_ = nullptr;
    std::function<void()> newArticle_;
};

[[nodiscard]] TJovMyArticles* JovMyArticles();
void SetJovMyArticles(std::unique_ptr<TJovMyArticles> module);
