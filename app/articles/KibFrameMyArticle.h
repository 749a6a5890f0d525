#pragma once

#include "DateTime.h"
#include "KibDataArticle.h"
#include "MessageWindow.h"

#include <QPoint>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

class IKibEditorWindows;
class IKibPublishing;

class QAbstractItemView;
class QAction;
class QMimeData;
class QStackedWidget;
class QTableView;
class QTreeView;
class TDataSetTreeModel;
class TJebLibUIcxGrid;
class TdmBlogPost;
class TframDataFilterPanel;
class TframPostComment;
class TVeyBlogListDataController;
class TVeyCategoryDataController;
class TVeyTagDataController;
class TKibArticleMonthViewDataController;
struct TJovThemeInfoRec;

inline constexpr UINT WM_KIB_MAIN_CATEGORY_SELECT = 2334;
inline constexpr UINT WM_KIB_MAIN_TAG_SELECT = 2335;
inline constexpr UINT WM_KIB_MAIN_ACTIVE_VIEW_REFRESH = 3390;

// The parameters of the last ShowView, so that the view can be shown again.
struct TKibMyArticleActiveViewInfoRec {
    uint8_t ViewKind = 0;
    int32_t Id = 0;
    int32_t SubKind = 0;
    TDateTime Date = NoDateTime;
    QString Name;
};

// The data pane of the article module: the articles of a date, month,
// category, tag or status, the accounts and blogs, the posts, pages and
// comments of a blog and the outbox, with the commands over them.
class TframMyArticle : public QWidget {
public:
    // Publishing: where Share, Delete Post and the outbox count go; Windows:
    // where Change Collection asks. Null: not available.
    explicit TframMyArticle(QWidget* parent = nullptr, const IKibPublishing* Publishing = nullptr,
                            IKibEditorWindows* Windows = nullptr);
    ~TframMyArticle() override;

    // The job grid of the outbox page comes from the job list's owner, which
    // this pane does not link: made into the page (nil leaves it empty).
    class IOutboxJobs {
    public:
        virtual ~IOutboxJobs() = default;
        // The grid's frame, a child of the page.
        [[nodiscard]] virtual QWidget* Frame() const = 0;
        // The job grid inside the frame.
        [[nodiscard]] virtual QAbstractItemView* Grid() const = 0;
        [[nodiscard]] virtual int SelectedCount() const = 0;
        [[nodiscard]] virtual int32_t SelectedReferenceId(int n) const = 0;
        // The description of the n-th selected job (its title).
        [[nodiscard]] virtual QString SelectedDescription(int) const { return {}; }
        [[nodiscard]] virtual bool IsEmpty() const = 0;
        [[nodiscard]] virtual bool SelectionHasNoCommentTasks() const = 0;
        enum class TCancel : uint8_t { All, Running, Scheduled, Selected };
        virtual void Cancel(TCancel which) = 0;
        virtual void Resume(bool selectedOnly) = 0;
        // Whether every selected job has ended without success (failed,
        // cancelled, aborted), which alone may be deleted.
        [[nodiscard]] virtual bool SelectionDeletable() const { return false; }
        virtual void DeleteSelected() {}
        // A right click on the grid, at the grid's point.
        virtual void SetOnContextMenu(std::function<void(int X, int Y)> handler) = 0;
    };
    using TOutboxFrameFactory = std::function<std::unique_ptr<IOutboxJobs>(QWidget* Page)>;
    // Makes the outbox page's job grid at once when the factory can, else
    // when the page is next shown.
    void SetOutboxFrameFactory(TOutboxFrameFactory Factory);
    [[nodiscard]] QWidget* OutboxPage() const { return outbox_; }

    void ShowView(uint8_t ViewKind, const QString& Name, TDateTime Date, int32_t SubKind,
                  int32_t Id);
    [[nodiscard]] int GetCount() const;
    [[nodiscard]] int GetSelectedCount() const;
    [[nodiscard]] int32_t GetSelectedKey(int i) const;
    [[nodiscard]] int32_t GetSelectedArticleId(int i) const;
    [[nodiscard]] bool HasArticleRows() const;
    void GetSelectedTitleInfos(TKibArticleTitleInfoArray& Infos) const;
    void GetAllTitleInfos(TKibArticleTitleInfoArray& Infos) const;
    bool AddArticleRow(const TJovArticleInfoRec& Info);
    bool RemoveArticleRow(int32_t ArticleId);
    void ForwardArticleUpdate(int32_t ArticleId, const QString& TagName, TJovArticleInfoRec& Info,
                              uint8_t SpecialDrop);
    int FocusDate(TDateTime Date);
    void SetCheckedIds(const QList<int32_t>& Ids) { checkedIds_ = Ids; }
    void ShowCommentsWithStatus(int Status);
    void UpdateCountHint(int Status);
    void ApplyTheme(const TJovThemeInfoRec& Theme);

    [[nodiscard]] uint8_t DisplayKind() const { return displayKind_; }
    [[nodiscard]] const TKibMyArticleActiveViewInfoRec& ActiveView() const { return active_; }
    [[nodiscard]] int PageIndex() const;
    // The grid view shown on the grid page (null on the other pages).
    [[nodiscard]] QTableView* ShownGridView() const;
    [[nodiscard]] QTableView* GridView(const QString& name) const;
    [[nodiscard]] QTreeView* cxdbtlPages() const { return pages_; }
    [[nodiscard]] TframDataFilterPanel* FilterPanel() const { return filter_; }
    [[nodiscard]] TframPostComment* CommentsFrame() const { return comments_; }
    [[nodiscard]] TdmBlogPost& BlogPosts() const { return *blogPost_; }
    [[nodiscard]] const QString& HintText() const { return hintText_; }
    [[nodiscard]] int HintKind() const { return hintKind_; }
    [[nodiscard]] QAction* Action(const QString& name) const;
    // What dragging the selected rows of a grid view carries; none without
    // a selection.
    [[nodiscard]] std::unique_ptr<QMimeData> DragData(const QString& viewName) const;
    // Selects the rows of the shown grid view (page 0) or page tree (page 1).
    void SelectRows(const QList<int>& rows);
    void UpdateActions();

    // Commands.
    void NewArticle(uint8_t editorKind = 0);
    void EditArticles();
    void Browse(int Mode);
    void DeleteArticles();
    void Publish();
    // 0 lock, 1 unlock, 2 toggle lock, 3 draft, 4 undraft, 5 toggle draft.
    void LockOrDraft(int Kind);
    void ChangeCollection();
    void Print(bool All);
    void PrintPreview();
    void BrowsePosts();
    void CopyPostPermalinks();
    void DeleteTasks();
    void DeletePosts();
    void OpenCategory();
    void RemoveCategory();

    // Raised towards the main window.
    std::function<void(int Count)> OnRowsChanged;
    std::function<void(int Month)> OnMonthOpen;
    std::function<void(const QPoint& ScreenPoint, uint16_t Statuses)> OnFilterPanelNotify;
    std::function<void(uint8_t StatusKind, uint16_t Statuses, bool AuthorSite)> OnCommentNotify;
    std::function<void(int32_t NodeId)> OnOpenBlogNode;
    std::function<void(int X, int Y, bool OnNode)> OnPageContextMenu;
    std::function<void(int X, int Y)> OnTaskNotify;
    // Where the commands send their messages to the main window.
    std::function<HWND()> MainMessageWindow;
    // Whether the host of a blog deletes posts (the network task manager's
    // support information); Delete Post is offered only once it is set.
    std::function<bool(int32_t BlogId)> HostSupportsDeletePost;
    void SetPublishing(const IKibPublishing* Publishing) { publishing_ = Publishing; }

    [[nodiscard]] const TKibArticleTitleInfoArray& LastDeleteList() const { return lastDelete_; }
    [[nodiscard]] const TKibArticleTitleInfoArray& LastPostDeleteList() const {
        return lastPostDelete_;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TGridView;

    [[nodiscard]] const IKibPublishing& Publishing() const;
    const IKibPublishing* publishing_ = nullptr;
    IKibEditorWindows* editorWindows_ = nullptr;
    enum class TFilter { Hidden, MyArticle, Comment };

    void BuildGridViews();
    void MakeOutboxJobs();
    void BuildActions();
    void InstallGestures();
    TGridView& View(const QString& name) const;
    void Bind(TGridView& view, TClientDataSet* dataSet);
    void DetachAll();
    void ShowGridView(TGridView& view);
    void SetPage(int index);
    void SetFilter(TFilter kind, const QString& caption);
    void SetCommandsShown(bool cancel, bool post);
    void SetSummaryColumns(bool account);
    void SetCountHint(int kind, int total, TDateTime date);
    void LoadArticles(uint8_t loadKind, int32_t id, const QString& name);
    void ShowBlogView();
    void ShowStatusView();
    void ShowCategoryView();
    void ShowTagView();
    void ShowMonthView();
    void FocusFirstRow();
    [[nodiscard]] int16_t Range() const;
    [[nodiscard]] QList<int> SelectedRows() const;
    [[nodiscard]] QVariant ShownValue(int row, const QString& field) const;
    [[nodiscard]] TKibArticleTitleInfoRec TitleInfoOfRow(int row, int32_t articleId) const;
    [[nodiscard]] TClientDataSet* ShownDataSet() const;
    [[nodiscard]] bool IsArticleList() const;
    [[nodiscard]] bool EditorsAvailable() const;
    void SendToMain(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void RowsChanged(int page);
    void GridDoubleClicked(const QString& viewName, bool onRow);
    void RetryAll();
    void StopSelectedJobs();
    QAction* AddAction(const QString& name, const QString& caption, const QString& hint,
                       std::function<void()> run);

    TKibMyArticleActiveViewInfoRec active_;
    uint8_t displayKind_ = 0;
    int shownStatus_ = 0;  // the status of a status list (display kind 4)
    QStackedWidget* pageControl_ = nullptr;
    QStackedWidget* grid_ = nullptr;
    QTreeView* pages_ = nullptr;
    std::unique_ptr<TDataSetTreeModel> pagesModel_;
    TframDataFilterPanel* filter_ = nullptr;
    TframPostComment* comments_ = nullptr;
    std::unique_ptr<IOutboxJobs> outboxJobs_;
    TOutboxFrameFactory outboxFactory_;
    std::unique_ptr<TJebLibUIcxGrid> outboxLayout_;  // kept in "MyArticlesGrid.ini"
    QAbstractItemView* outboxGrid_ = nullptr;        // the job grid of the outbox page
    QWidget* outbox_ = nullptr;
    std::unique_ptr<TdmBlogPost> blogPost_;
    std::map<QString, std::unique_ptr<TGridView>> views_;
    std::map<QString, QAction*> actions_;
    TVeyBlogListDataController* blogList_ = nullptr;
    TVeyCategoryDataController* categories_ = nullptr;
    TVeyTagDataController* tags_ = nullptr;
    TKibArticleMonthViewDataController* months_ = nullptr;
    QList<int32_t> checkedIds_;
    TDateTime focusedDate_ = NoDateTime;
    TKibArticleTitleInfoArray lastDelete_;
    TKibArticleTitleInfoArray lastPostDelete_;
    QString hintText_;
    int hintKind_ = 0;
    uint16_t commentStatuses_ = 0;
    bool previewShown_ = false;
    bool destroying_ = false;
};
