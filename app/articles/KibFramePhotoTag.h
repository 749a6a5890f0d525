#pragma once

#include "LannixPhotoIntf.h"

#include <QWidget>
#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QMimeData;
class QPushButton;
class TdmPhotoTag;
class TJebDBTreeList;
class TJovThemeClient;
class TVeyPhotoTagDataController;

// The tree list of one photo tag controller, with an empty-state panel.
class TframPhotoTag : public QWidget {
public:
    // Columns of the tree list.
    enum { colName, colSelection, colDelete, colDeleteHidden, colType };

    TframPhotoTag(QWidget* owner, bool bound, TdmPhotoTag* module = nullptr);
    ~TframPhotoTag() override;

    void BindFields();
    int AddTag(const QString& name);
    void AskAndAddTag();
    void DeleteFocusedTag();
    void DeleteButtonClick();
    void FocusTag(int type, const QString& name);
    [[nodiscard]] QString GetFocusedName();
    [[nodiscard]] int GetFocusedType();
    [[nodiscard]] bool IsFocusedFixedNode();
    void GetSelectedTags(TVeyTagInfoArray& tags);
    void SetSelectedTags(const TVeyTagInfoArray& tags);
    void FocusRoot();
    void ShowUserTagsOnly();
    void SetTypeMask(uint16_t mask);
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

    [[nodiscard]] TVeyPhotoTagDataController* Controller() const { return controller_; }
    [[nodiscard]] TJebDBTreeList* cxdbtlTagView() const { return tree_; }
    [[nodiscard]] QFrame* lmdpnfNoTag() const { return panel_; }
    [[nodiscard]] QLabel* lblNoTag() const { return label_; }
    [[nodiscard]] QPushButton* btnAddTagNow() const { return addNow_; }

    bool ShowEmptyPanel = false;
    std::function<void()> OnNodeClick;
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

    TdmPhotoTag* module_;
    TVeyPhotoTagDataController* controller_ = nullptr;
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
