#pragma once

#include "LannixPhotoIntf.h"

#include <QWidget>
#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QMimeData;
class QPushButton;
class TJebDBTreeList;
class TJovTagDragRecordControlObject;
class TJovThemeClient;
class TKibTagDataController;

// What sets one tag tree's frame apart from another's.
struct TKibTagFrameLook {
    QString ObjectName;
    const char* NameDialogTitle = "";
    int NameDialogKind = 0;            // the rename dialog's check of a new name
    const char* DeleteHint = nullptr;  // the delete button's hint; none when null
    QVariant (*NodeImage)(const QVariant& type) = nullptr;
    bool SkinFollowsTheme = false;
};

// The tree list of one tag controller, with an empty-state panel. The
// controller belongs to the tree module; the frame's owner hands it back to
// the module after ReleaseTree.
class TKibFrameTagView : public QWidget {
public:
    // Columns of the tree list.
    enum { colName, colSelection, colDelete, colDeleteHidden, colType };

    ~TKibFrameTagView() override;
    TKibFrameTagView(const TKibFrameTagView&) = delete;
    TKibFrameTagView& operator=(const TKibFrameTagView&) = delete;

    virtual void BindFields();
    int AddTag(const QString& name);
    void AskAndAddTag();
    virtual void DeleteFocusedTag() = 0;
    virtual void DeleteButtonClick() = 0;
    void FocusTag(int type, const QString& name);
    [[nodiscard]] QString GetFocusedName();
    [[nodiscard]] int GetFocusedType();
    [[nodiscard]] bool IsFocusedFixedNode();
    void GetSelectedTags(TVeyTagInfoArray& tags);
    void SetSelectedTags(const TVeyTagInfoArray& tags);
    void ShowUserTagsOnly();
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
    TKibFrameTagView(QWidget* owner, TKibTagDataController* controller,
                     const TKibTagFrameLook& look);

    void resizeEvent(QResizeEvent* event) override;
    // Asks the user, then deletes the focused tag.
    void AskAndDeleteFocused();
    // Unbinds the tree from the controller's rows before the controller goes.
    void ReleaseTree();
    // A check mark was set or cleared in the check column.
    virtual void SelectionEdited() {}
    // A node was clicked anywhere but on its delete button.
    virtual void NodeClickedOutsideDelete() {}
    // The drag object this tree takes, null for another tree's.
    [[nodiscard]] virtual const TJovTagDragRecordControlObject* OwnDrag(
        const QMimeData* data) const = 0;

private:
    void ApplySwitches();
    void NodeClicked(const QModelIndex& index);
    [[nodiscard]] bool AskRemove();

    TKibTagDataController* controller_;
    TKibTagFrameLook look_;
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
