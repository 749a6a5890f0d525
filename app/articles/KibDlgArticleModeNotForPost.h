#pragma once

#include "DataSet.h"
#include "JovForms.h"
#include "KibPublishRecords.h"

#include <functional>
#include <memory>

class QTableView;
class TDataSetModel;

inline constexpr UINT WM_KIB_MAIN_ARTICLE_UPDATED = 2247;

// Where the dialog tells the main window that articles changed; the main
// window sets it. Without it nothing is sent.
void SetKibMainMessageWindowSource(std::function<HWND()> Source);

// Lists the locked articles of a publish run; OK clears their locks and the
// run goes on with every article.
class TfrmKibDlgArticleModeNotForPost : public TfrmJovDialog {
public:
    explicit TfrmKibDlgArticleModeNotForPost(QWidget* parent = nullptr);
    ~TfrmKibDlgArticleModeNotForPost() override;

    // 1 OK, 2 Cancel.
    int Execute(const TVeyArticleToPostArray& Posts);
    // Fills the rows as Execute does, without showing the dialog.
    void Fill(const TVeyArticleToPostArray& Posts);
    // What OK does once the dialog is closed with it.
    void UnlockListed();
    // Appends every listed article, as it was handed in, unlocked.
    void GetArticlesToPost(TVeyArticleToPostArray& Posts);

    void acCancelExecute();

    [[nodiscard]] QTableView* cxgArticleMode() const { return grid_; }

    TClientDataSet cdsArticleMode{QStringLiteral("cdsArticleMode")};

private:
    std::unique_ptr<TDataSetModel> model_;
    QTableView* grid_ = nullptr;
    TVeyArticleToPostArray posts_;
    bool unlocked_ = false;
};
