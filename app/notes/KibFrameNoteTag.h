#pragma once

// The note tag tree: the navigation pane of the tag view, and in selection
// mode (check boxes) the tag picker of the note editor. It turns clicks and
// keys into events for its owner and does nothing with notes itself.

#include "LannixPhotoIntf.h"

#include <QList>
#include <QMimeData>
#include <QWidget>
#include <functional>

class QDropEvent;
class QTreeView;
class TDataSetTreeModel;
class TVeyNoteTagDataController;

// What the note list hands to the tag tree when its notes are dragged onto a
// tag: the notes, the tag the list shows them under, and whether the drop is
// a special one (the list's own choice, handed on as the tag's mode).
class TJovNoteTagDragRecordControlObject final : public QMimeData {
public:
    QList<int32_t> Ids;
    QString TagName;
    bool SpecialDrop = false;
};

class TframNoteTag : public QWidget {
public:
    TframNoteTag(QWidget* owner, bool sharesMaster);
    ~TframNoteTag() override;

    void Bind();
    int32_t AddTag(const QString& name);
    void AskAndDeleteFocusedTag();
    void SetShowRoot(bool show);
    void SetShowHeaders(bool show);
    void SetSelectionMode(bool on);
    [[nodiscard]] bool SelectionMode() const { return selectionMode_; }
    void BeginUpdate();
    void EndUpdate();
    void CollapseAll();
    void ExpandAll();
    bool LocateTag(int type, const QString& name);
    [[nodiscard]] QString GetFocusedTagName();
    [[nodiscard]] int GetFocusedTagType();
    void GetSelectedTags(TVeyTagInfoArray& tags);
    void SetSelectedTags(const TVeyTagInfoArray& tags);
    void SetSearchText(const QString& text);
    void SetHiddenTypes(uint16_t mask);
    [[nodiscard]] bool HasMicroBlogTags();
    void ShowUserTagsOnly();
    [[nodiscard]] bool IsNotUserTag();

    [[nodiscard]] QTreeView* cxdbtlTagView() const { return tree_; }
    [[nodiscard]] TVeyNoteTagDataController* Controller() const { return controller_; }

    std::function<void(bool selected)> OnSelectionChanged;
    std::function<void(const QString& name, int type)> OnTagChanged;
    std::function<void()> OnClick;
    // Once per dropped note, in order.
    std::function<void(int32_t noteId, const QString& tagName, bool specialDrop)> OnNotesDropped;

private:
    // Notes may be dropped on a user tag; the tag under the pointer takes
    // the focus while they are dragged.
    [[nodiscard]] bool DragOver(const QMimeData* data, const QPoint& at);
    void DragDrop(const QMimeData* data, const QPoint& at);
    void FocusFromTree();
    void FocusToTree();
    void Clicked();
    bool eventFilter(QObject* watched, QEvent* event) override;

    TVeyNoteTagDataController* controller_ = nullptr;
    TDataSetTreeModel* model_ = nullptr;
    QTreeView* tree_ = nullptr;
    bool showRoot_ = true;
    bool selectionMode_ = false;
    bool syncing_ = false;
};
