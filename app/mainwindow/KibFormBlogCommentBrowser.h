#pragma once

#include "Interfaces.h"
#include "JovForms.h"

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QProgressBar;
class QSplitter;
class QStatusBar;
class QTableView;
class TDataSetModel;
class TJebDBTreeList;
class TdmBlogCommentBrowser;
struct IVeyHTMLBrowser;

// "Post Comment Browser": the comments of the user's posts, all on one page
// (Expanded) or one at a time beside a list (List).
class TfrmBlogCommentBrowser : public TfrmTask {
public:
    using TPaneFactory = std::function<IPtr<IVeyHTMLBrowser>()>;
    // The browser pane's maker; Fenwyr's pane unless a test sets one.
    static TPaneFactory SetPaneFactory(TPaneFactory factory);

    // Module: the data module to use (tests); the window makes its own when
    // it is null.
    explicit TfrmBlogCommentBrowser(QWidget* owner = nullptr,
                                    std::unique_ptr<TdmBlogCommentBrowser> module = nullptr);
    ~TfrmBlogCommentBrowser() override;

    void SetViewMode(int Mode);
    [[nodiscard]] int ViewMode() const { return viewMode_; }
    void FilterChanged(int Index);
    void PreviousPost();
    void NextPost();
    void PreviousComment();
    void NextComment();
    // Runs a script in the shown page; false while the pane cannot.
    bool RunPageScript(const QString& Script, QString& Result) { return Run(Script, Result); }

    [[nodiscard]] TdmBlogCommentBrowser& Module() const { return *module_; }
    [[nodiscard]] QLabel* StatusTotal() const { return total_; }
    [[nodiscard]] QTableView* cxgdbbtvBlogComment() const { return grid_; }
    [[nodiscard]] QLabel* lblViewerPaneHeader() const { return header_; }
    QAction* dxblbExpandedView = nullptr;
    QAction* dxblbListView = nullptr;
    QComboBox* cxcbCommentFilter = nullptr;

protected:
    void GetStorageName(QString& name) const override;

private:
    void LoadTree();
    void LoadPosts();
    void LoadComments();
    void TreeFocusChanged();
    void PostFocusChanged();
    void CommentFocusChanged();
    void LoadPage(const QString& Path);
    bool Run(const QString& Script, QString& Result);
    void FollowCommentCursor();

    std::unique_ptr<TdmBlogCommentBrowser> module_;
    IPtr<IVeyHTMLBrowser> browser_;
    std::unique_ptr<TDataSetModel> postModel_;
    std::unique_ptr<TDataSetModel> commentModel_;
    TJebDBTreeList* tree_ = nullptr;
    QTableView* posts_ = nullptr;
    QTableView* grid_ = nullptr;
    QWidget* gridPane_ = nullptr;
    QSplitter* rightSplitter_ = nullptr;
    QLabel* header_ = nullptr;
    QWidget* pnWebBrowser = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* total_ = nullptr;
    QLabel* browserStatus_ = nullptr;
    int viewMode_ = 0;
    bool loading_ = false;
};
