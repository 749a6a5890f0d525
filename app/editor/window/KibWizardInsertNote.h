#pragma once

#include "JovForms.h"
#include "JovNoteRecords.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QMenu;
class QRadioButton;
class QToolButton;

using TJovNoteInfoArray = QList<TJovNoteInfoRec>;

// One tree of the notes module (the note tags or the micro-blog lists) with
// the notes of its focused node. The wizard hosts the tree in its drop-down
// and hands it back before the controller goes.
class IKibNoteViewController {
public:
    virtual ~IKibNoteViewController() = default;
    [[nodiscard]] virtual QWidget* Tree() = 0;
    [[nodiscard]] virtual QString FocusedText() = 0;
    [[nodiscard]] virtual uint8_t FocusedKind() = 0;
    // Focuses the first node of the kind; false when the tree has none.
    virtual bool FocusKind(uint8_t kind) = 0;
    virtual void SetViewKind(uint8_t kind) = 0;
    virtual void SetActive(bool active) = 0;
    virtual void Load() = 0;
    virtual void Refresh() = 0;
    // Shows the nodes below the focused group node.
    virtual void OpenFocusedNode() = 0;
    [[nodiscard]] virtual TJovNoteInfoArray SelectedNotes() = 0;
    virtual void NewNote() {}
    virtual void EditNote() {}
    virtual void DeleteNote() {}

    std::function<void()> OnNodeChosen;
    std::function<void()> OnTreeClosed;
    std::function<void(const QString& text, uint8_t kind)> OnNodeFocused;
    std::function<void(const QPoint& globalAt)> OnRightClick;
};

// The notes module's note list in its insert mode.
class IKibInsertNoteList {
public:
    virtual ~IKibInsertNoteList() = default;
    [[nodiscard]] virtual QWidget* Widget() = 0;
    [[nodiscard]] virtual bool IsEmpty() = 0;
    std::function<void()> OnOpenNote;
    std::function<void()> OnChange;  // notes came or went
};

// Fresh views of the notes module, living as long as one wizard. Lists may
// be missing: the micro-blog lists are then no source.
struct TKibNoteViews {
    std::unique_ptr<IKibInsertNoteList> List;
    std::unique_ptr<IKibNoteViewController> Tags;
    std::unique_ptr<IKibNoteViewController> Lists;
};

// Picks notes to insert into the article, through the note tags or through
// the micro-blog lists the notes were published to.
class TfrmKibWizardInsertNote : public TfrmJovWizard {
public:
    enum TSource : uint8_t { FromTag = 0, FromMicroBlog = 1 };
    enum TPage : int { MainPage = 0, EmptyPage = 1, SourcePage = 2 };

    // List and Tags must be there.
    explicit TfrmKibWizardInsertNote(TKibNoteViews views, QWidget* parent = nullptr);
    ~TfrmKibWizardInsertNote() override;

    bool Execute(TJovNoteInfoArray& notes);
    void SelectSource(TSource source);
    void ShowTagNode(const QString& text, uint8_t kind);
    void ShowListNode(const QString& text, uint8_t kind);

    [[nodiscard]] TSource Source() const { return source_; }
    [[nodiscard]] const TJovNoteInfoArray& ChosenNotes() const { return notes_; }
    [[nodiscard]] QToolButton* DropDown() const { return dropDown_; }
    [[nodiscard]] QToolButton* NewNoteButton() const { return btnNewNote_; }
    [[nodiscard]] QRadioButton* TagButton() const { return rbTag_; }
    [[nodiscard]] QRadioButton* MicroBlogButton() const { return rbMicroBlog_; }
    [[nodiscard]] QMenu* NotePopup() const { return popup_; }

protected:
    void NextPage(int currentIndex, TJovPageInfoRec& info) override;
    void PreviousPage(int currentIndex, TJovPageInfoRec& info) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PrepareController(IKibNoteViewController& controller, bool tags);
    void ShowTree(IKibNoteViewController& controller);
    void UpdateNextOnMain();
    [[nodiscard]] bool FocusedNodeHoldsNotes();
    [[nodiscard]] IKibNoteViewController& Active() const;
    [[nodiscard]] QList<IKibNoteViewController*> Controllers() const;

    TKibNoteViews views_;
    TSource source_ = FromTag;
    TJovNoteInfoArray notes_;
    QToolButton* dropDown_ = nullptr;
    QMenu* dropDownMenu_ = nullptr;
    QWidget* treeHolder_ = nullptr;
    QToolButton* btnNewNote_ = nullptr;
    QRadioButton* rbTag_ = nullptr;
    QRadioButton* rbMicroBlog_ = nullptr;
    QMenu* popup_ = nullptr;
};
