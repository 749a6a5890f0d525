#pragma once

#include <QWidget>
#include <functional>
#include <memory>

class QTreeView;
class TClientDataSet;
class TDataSetTreeModel;
class TdmArticleList;
struct TKibArticleTitleInfoRec;

// A list of articles, as a tree under its folder row (view mode 0) or flat
// without it (view mode 1). The host fills the table and moves the focus.
class TframArticleList : public QWidget {
public:
    // (article id, kind): 0 the folder row or nothing, 1 an article, 2 an
    // article of the second kind.
    using TArticleEvent = std::function<void(int32_t ArticleId, uint8_t Kind)>;

    explicit TframArticleList(QWidget* parent = nullptr);
    ~TframArticleList() override;

    void SetViewMode(uint8_t Mode);
    [[nodiscard]] uint8_t ViewMode() const { return viewMode_; }
    void LoadFrom(TClientDataSet& DataSet);
    [[nodiscard]] bool IsFocusedFolder() const;
    void GetFocusedArticle(TKibArticleTitleInfoRec& Info) const;
    // 0 first child of the first node, 1 previous, 2 next, 3 last.
    void MoveFocus(uint8_t Direction);
    void FocusArticleById(int32_t ArticleId);
    // 0 the first visible node, 1 its first child, 3 the last visible node,
    // 2 any other.
    [[nodiscard]] uint8_t FocusPosition() const { return focusPosition_; }
    [[nodiscard]] QTreeView* cxdbtlArticleList() const { return tree_; }
    [[nodiscard]] TdmArticleList& DataModule() const { return *module_; }

    TArticleEvent OnArticleFocused;
    TArticleEvent OnArticleOpen;
    TArticleEvent OnArticleContextMenu;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void NotifyFocusChanged();
    void OpenFocused();
    void Report(const TArticleEvent& event);
    void FocusIndex(const QModelIndex& index);
    void Reattach();
    [[nodiscard]] QList<QModelIndex> VisibleNodes() const;

    std::unique_ptr<TdmArticleList> module_;
    std::unique_ptr<TDataSetTreeModel> model_;
    QTreeView* tree_ = nullptr;
    uint8_t viewMode_ = 0;
    uint8_t focusPosition_ = 0;
    bool muted_ = false;
};
