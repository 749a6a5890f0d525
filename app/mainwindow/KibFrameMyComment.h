#pragma once

#include "LannixArticleIntf.h"

#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QPushButton;
class QTableView;
class TDataSetModel;
class TdmArticlePingServer;
class TfrmKibWizardMyCommentSetup;
struct IJovArticleTask;

// The posts an article comments on, as the editor shows them.
class TframMyComment : public QWidget {
public:
    explicit TframMyComment(QWidget* owner = nullptr);
    ~TframMyComment() override;

    void LoadFromArticle(IJovArticleTask* Article);
    void GetPingServers(TVeyArticlePingServerInfoArray& Servers);
    bool AddComment();
    void ConfigureComment();
    void RemoveComment();

    std::function<void()> OnChanged;
    // Runs the wizard (add when Edit is false) and gives its modal result;
    // the real wizard unless a test sets it.
    std::function<int(TfrmKibWizardMyCommentSetup& Wizard, bool Edit)> RunWizard;

    [[nodiscard]] TdmArticlePingServer& Module() const { return *module_; }
    [[nodiscard]] QWidget* lmdpnfNoMyComment() const { return emptyPanel_; }
    [[nodiscard]] QTableView* Grid() const { return grid_; }
    QAction* acAdd = nullptr;
    QAction* acEditComment = nullptr;
    QAction* acRemove = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refresh();
    int Run(bool Edit);

    std::unique_ptr<TdmArticlePingServer> module_;
    std::unique_ptr<TDataSetModel> model_;
    QTableView* grid_ = nullptr;
    QWidget* emptyPanel_ = nullptr;
    QPushButton* add_ = nullptr;
};
