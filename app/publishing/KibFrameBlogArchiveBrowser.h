#pragma once

#include "DataSet.h"

#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;
class TDataSetModel;
class TframSelectBlogListTree;
class IKibPublishing;
struct TVeyFocusedBlogList;

// The posts the store knows as shared to one web diary or blog, newest
// first, with a chooser of the blog; gives the chosen post's permanent
// address and title.
class TframBlogArchiveBrowser : public QWidget {
public:
    explicit TframBlogArchiveBrowser(QWidget* owner = nullptr);
    ~TframBlogArchiveBrowser() override;

    void Refresh();
    void GetPermalink(QString& text);  // empty when the list is empty
    void GetTitle(QString& text);
    void SetMargins(int top, int bottom, int right, int left);
    void SetNoAccountPanelVisible(bool visible);
    void SetChooserSkin(const QString& skinName);
    // Lists the archive of the node as the chooser would.
    void ChooseNode(const TVeyFocusedBlogList& node);
    // The account wizard that the Setup button and the blog tree run.
    void SetPublishing(const IKibPublishing* Publishing);

    std::function<void(const QString& permalink)> OnPostChosen;

    TClientDataSet cdsBlogArchive{QStringLiteral("cdsBlogArchive")};

    [[nodiscard]] QTableView* cxgArchive() const { return grid_; }
    [[nodiscard]] QToolButton* cxpceBlogList() const { return chooser_; }
    [[nodiscard]] TframSelectBlogListTree* BlogTree() const { return tree_; }
    [[nodiscard]] QWidget* lmdpnfNoBlogAccount() const { return noAccount_; }
    [[nodiscard]] QPushButton* btnSetup() const { return setup_; }
    [[nodiscard]] QMenu* pmArchive() const { return menu_; }
    [[nodiscard]] QLabel* lblBlog() const { return lblBlog_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SelectInitialBlog();
    void LoadArchive(int32_t id, int32_t pid, uint8_t nodeType);
    void SyncCursor();
    void CentreNoAccountPanel();
    void RunSetup();

    std::unique_ptr<TDataSetModel> model_;
    TframSelectBlogListTree* tree_ = nullptr;
    const IKibPublishing* publishing_ = nullptr;
    QMenu* popup_ = nullptr;
    QToolButton* chooser_ = nullptr;
    QLabel* lblBlog_ = nullptr;
    QWidget* top_ = nullptr;
    QWidget* bottom_ = nullptr;
    QWidget* left_ = nullptr;
    QWidget* right_ = nullptr;
    QWidget* gridPanel_ = nullptr;
    QTableView* grid_ = nullptr;
    QWidget* noAccount_ = nullptr;
    QLabel* noAccountText_ = nullptr;
    QPushButton* setup_ = nullptr;
    QMenu* menu_ = nullptr;
};
