#pragma once

#include "LannixPhotoIntf.h"

#include <QWidget>
#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QMimeData;
class QPushButton;
class TdmArticleTag;
class TJebDBTreeList;
class TJovThemeClient;
class TVeyTagDataController;

// The tree list of one article tag controller, with an empty-state panel.
class TframArticleTagView : public QWidget {
public:
    // Columns of the tree list.
    enum { colName, colSelection, colDelete, colDeleteHidden, colType };

    TframArticleTagView(QWidget* owner, bool bound, TdmArticleTag* module = nullptr);
    ~TframArticleTagView() override;

    void BindFields();
    int AddTag(const QString& name);
    void AskAndAddTag();
    void DeleteFocusedTag();
    void DeleteButtonClick();
    void FocusTag(int type, const QString& name);
    void FocusTagId(int id);
    [[nodiscard]] QString GetFocusedName();
    [[nodiscard]] int GetFocusedType();
    [[nodiscard]] bool IsFocusedFixedNode();
    void GetSelectedTags(TVeyTagInfoArray& tags);
    void SetSelectedTags(const TVeyTagInfoArray& tags);
    void ShowUserTagsOnly();
    void HideUserTags();
    void SetNameFilter(const QString& text);
    [[nodiscard]] QModelIndex GetFocusedNode() const;
    [[nodiscard]] int GetFocusedIndex() const;
    void FullExpand();
    void Refresh();
    void SetShowRoot(bool value);
    void SetShowHeaders(bool value);
    void SetBorder(bool value);
    void SetShowSelection(bool value);
    void SetShowDeleteColumn(bool value);
    void UpdateEmptyPanel();

    // Drag of records over and onto the tree list, at a point of its viewport.
    bool cxdbtlTagViewDragOver(QObject* source, const QMimeData* data, const QPoint& at);
    void cxdbtlTagViewDragDrop(QObject* source, const QMimeData* data, const QPoint& at);

    [[nodiscard]] TVeyTagDataController* Controller() const { return controller_; }
    [[nodiscard]] TJebDBTreeList* cxdbtlTagView() const { return tree_; }
    [[nodiscard]] QFrame* lmdpnfNoTag() const { return panel_; }
    [[nodiscard]] QLabel* lblNoTag() const { return label_; }
    [[nodiscard]] QPushButton* btnAddTagNow() const { return addNow_; }

    bool ShowEmptyPanel = false;
    std::function<void(bool selection)> OnSelectionChanged;
    std::function<void(const QString& name, int type)> OnFocusedChanged;
    std::function<void(int32_t recordId, const QString& tagName, bool specialDrop)>
        OnRecordsDropped;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplySwitches();
    void NodeClicked(const QModelIndex& index);
    [[nodiscard]] bool AskRemove();

    TdmArticleTag* module_;
    TVeyTagDataController* controller_ = nullptr;
    TJebDBTreeList* tree_ = nullptr;
    QFrame* panel_ = nullptr;
    QLabel* label_ = nullptr;
    QPushButton* addNow_ = nullptr;
    std::unique_ptr<TJovThemeClient> theme_;
    bool showRoot_ = true;
    bool showHeaders_ = false;
    bool border_ = false;
    bool showSelection_ = false;
    bool showDelete_ = false;
};
