#pragma once

#include <QWidget>
#include <functional>
#include <memory>

class TJebDBTreeList;
class TJovThemeClient;
class TdmArticleStatusView;

// The tree of article states under the root row; reports the chosen state.
class TframArticleStatus : public QWidget {
public:
    explicit TframArticleStatus(QWidget* owner, TdmArticleStatusView* module = nullptr);
    ~TframArticleStatus() override;

    void BindToDataModule();
    void BeginTreeUpdate();
    void EndTreeUpdate();
    void ExpandAll();
    void CollapseAll();
    void SelectStatus(int type);
    [[nodiscard]] int GetFocusedStatusType();
    // The picture of a state type; none for a type outside 0 to 7.
    [[nodiscard]] static int NodeImageIndex(int statusType);

    [[nodiscard]] TJebDBTreeList* cxdbtlStatusView() const { return tree_; }

    std::function<void(int statusType)> OnStatusChanged;

private:
    TdmArticleStatusView* module_;
    TJebDBTreeList* tree_ = nullptr;
    std::unique_ptr<TJovThemeClient> theme_;
};
