#pragma once

#include "IKibNoteModuleHost.h"
#include "IKibNoteViewHost.h"
#include "JovModuleViews.h"
#include "JovNoteRecords.h"
#include "KibDataMicroBlogList.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class IKibNoteEditorHost;
class QAction;
class TframMicroBlogList;
class TframNoteList;
class TframNoteTag;
class TfrmKibNoteEditor;
class TJovNoteTagViewController;

// A view of the Di Zira module: 1 note tag, 2 micro-blog list. The six note
// actions (New, Edit, Delete, Browse, Copy, Share, by Tag 0 to 5) run on the
// notes the view shows in the note list frame.
class TJovCustomNoteViewController : public TJovModuleViewController {
public:
    TJovCustomNoteViewController(uint16_t kind, IKibNoteViewHost& host);
    ~TJovCustomNoteViewController() override;

    [[nodiscard]] int GetItemCount() override;
    int32_t GetCurrentId() override;
    void DoFocusChanged() override;
    void ApplySelection() override { DoFocusChanged(); }

    [[nodiscard]] QAction* NoteAction(int tag) const;
    [[nodiscard]] virtual TJovNoteInfoRec GetNewNoteDefaults();
    [[nodiscard]] virtual bool IsNoteView() const { return false; }
    // A stored note joins the notes shown (one row per note id).
    virtual void AddNoteToView(const TJovNoteInfoRec& note);
    virtual void UpdateNoteInView(const TJovNoteInfoRec& note) { AddNoteToView(note); }
    virtual void RemoveNoteFromView(const TJovNoteInfoRec& note);
    virtual void NoteSaved(const TJovNoteInfoRec& note) { UpdateNoteInView(note); }
    virtual void GetSelectedNotes(bool notes, TJovNoteInfoArray& out);
    virtual void UpdateActions();

    void NewNote();
    void EditNotes();
    void DeleteNotes();
    void CopyToClipboard();

    std::function<void(const TJovNoteInfoRec& note)> OnNewNote;
    std::function<void(const TJovNoteInfoArray& notes, uint8_t mode)> OnOpenNotes;
    std::function<void(bool noteMode, const TJovNoteInfoArray& notes)> OnDeleteNotes;

    // The notes the view was told of since it last loaded.
    QList<TJovNoteInfoRec> Notes;
    // The micro-blog list a list view shows: its account and list type.
    int32_t ShownAccount = 0;
    uint8_t ShownListType = 0;

    // The data pane every note view shows its notes in; nil while there is
    // none.
    [[nodiscard]] TframNoteList* NoteList() const { return host_.NoteListFrame(); }
    // The program's notes module's data pane, for readers outside the module.
    [[nodiscard]] static TframNoteList* NoteListFrame();

protected:
    IKibNoteViewHost& host_;

private:
    QAction* actions_[6] = {};
};
using TJovNoteViewController = TJovCustomNoteViewController;

// The tag view: the tag tree, and in the list the notes of the focused tag.
class TJovNoteTagViewController : public TJovCustomNoteViewController {
public:
    explicit TJovNoteTagViewController(IKibNoteViewHost& host);
    ~TJovNoteTagViewController() override;

    [[nodiscard]] int GetItemCount() override;
    int32_t GetCurrentId() override;
    void RefreshNavigation() override;
    void PrepareNavigation() override;
    void ApplySelection() override;
    void ReloadNavigation() override;
    void HookDataPaneEvents() override;
    void HookDataPaneChange() override { HookDataPaneEvents(); }
    [[nodiscard]] TJovNoteInfoRec GetNewNoteDefaults() override;
    [[nodiscard]] bool IsNoteView() const override { return true; }
    void AddNoteToView(const TJovNoteInfoRec& note) override;
    void RemoveNoteFromView(const TJovNoteInfoRec& note) override;
    void GetSelectedNotes(bool notes, TJovNoteInfoArray& out) override;
    void UpdateActions() override;

    void SelectTag(int type, const QString& name);
    void GetSelectedTag(QString& name, int& type);
    [[nodiscard]] TframNoteTag* TagFrame() const { return tags_; }
    [[nodiscard]] QAction* TagAction(int tag) const { return tagActions_[tag]; }

    // Whether the note belongs in the view of the tag.
    [[nodiscard]] static bool NoteMatchesTag(const TJovNoteInfoRec& note, int type,
                                             const QString& name);

    std::function<void(const TJovNoteInfoRec& note)> OnOpenNote;
    std::function<void(const QString& name, int type)> OnTagChanged;

private:
    void LoadNotes();

    TframNoteTag* tags_ = nullptr;
    QAction* tagActions_[2] = {};
};

// The micro-blog list view: the account tree, and in the list the messages
// of the chosen account's Latest or Archive.
class TJovMicroBlogListViewController : public TJovCustomNoteViewController {
public:
    explicit TJovMicroBlogListViewController(IKibNoteViewHost& host);
    ~TJovMicroBlogListViewController() override;

    void ApplySelection() override { ShowCurrentList(); }
    void ReloadNavigation() override;
    void HookDataPaneEvents() override;
    void HookDataPaneChange() override { HookDataPaneEvents(); }
    void AddNoteToView(const TJovNoteInfoRec&) override {}
    void UpdateNoteInView(const TJovNoteInfoRec&) override {}
    void NoteSaved(const TJovNoteInfoRec&) override {}

    [[nodiscard]] TVeyNoteMicroBlogListInfoRec GetFocusedList() const;
    void LocateList(int32_t accountId, int kind);
    void LocateListId(int32_t id);
    // The list focused in the data pane's list root; raises while the data
    // pane shows no list root.
    [[nodiscard]] TVeyNoteMicroBlogListInfoRec GetDataPaneFocusedList() const;
    void SetCurrentList(const TVeyNoteMicroBlogListInfoRec& list);
    [[nodiscard]] const TVeyNoteMicroBlogListInfoRec& CurrentList() const { return current_; }
    void ShowCurrentList();
    void HideBackupKinds();
    [[nodiscard]] TframMicroBlogList* ListFrame() const { return lists_; }
    void GetSelectedNotes(bool notes, TJovNoteInfoArray& out) override;
    void UpdateActions() override;

    // The view's twenty commands by Tag, 0 to 20 without 6; nil for 6 and
    // beyond.
    [[nodiscard]] QAction* ListAction(int tag) const;
    void ExecuteAction(int tag);
    static constexpr int kListActions = 21;

    // The friends' and followers' commands (Tags 2, 7, 8, 10 to 16).
    [[nodiscard]] static bool IsFriendCommand(int tag);

    // A right click on a row of the tree: its list kind and where.
    std::function<void(int kind, int x, int y)> OnContextMenu;
    // The message focused in the list; NoteId 0 when none is.
    std::function<void(const TJovNoteInfoRec& note)> OnMessageSelected;
    // A list was shown in the data pane.
    std::function<void(const TVeyNoteMicroBlogListInfoRec& list)> OnListShown;
    // The user chose to focus the messages on a person just added.
    std::function<void(const TVeyMicroBlogFocusFriendFilterInfoRec& filter)> OnFocusFriend;

    // A message's Focus button: its sender (or, for the account's own
    // message, its receiver) joins the focus list; focused is the answer to
    // focusing on them now.
    void FocusSender(const TJovNoteInfoRec& note, bool& focused,
                     TVeyMicroBlogFocusFriendFilterInfoRec& filter);

private:
    // Counts reach the tree after the event that brought them, as posted
    // messages would.
    void PostNewCount(int32_t accountId, int32_t count);

    TframMicroBlogList* lists_ = nullptr;
    QAction* listActions_[kListActions] = {};
    TVeyNoteMicroBlogListInfoRec current_;
    uint16_t mask_ = 0;
    bool selectedOwn_ = false;
};

class TJovMyNotes {
public:
    // What the module asks of the parts above it goes to host, its note
    // editors are handed editors and its views views; all must outlive the
    // module.
    TJovMyNotes(IKibNoteModuleHost& host, IKibNoteEditorHost& editors, IKibNoteViewHost& views);
    ~TJovMyNotes();
    TJovMyNotes(const TJovMyNotes&) = delete;
    TJovMyNotes& operator=(const TJovMyNotes&) = delete;

    [[nodiscard]] TJovSupportedViewArray GetSupportedViews() const { return supported_; }
    [[nodiscard]] TJovModuleViewList& ViewList() { return list_; }
    // Re-applies every active micro-blog list view that shows a list of the
    // account of type 6, 7, 8, 10, 11 or 12.
    void ApplyMicroBlogAccount(int32_t account);
    void NewNote();
    // By message id when above 0, else by note id; nothing when the store
    // has neither.
    void OpenNote(int32_t noteId, int32_t mode = 0, int32_t messageId = 0);
    // Opens notes in place of the editors (a test's seam).
    void SetOpenNoteHandler(std::function<void(int32_t noteId)> handler) {
        openNote_ = std::move(handler);
    }
    // The data pane the views show their notes in; nil while there is none.
    [[nodiscard]] TframNoteList* NoteListFrame() { return views_.NoteListFrame(); }
    void OpenNoteRecord(const TJovNoteInfoRec& note, uint8_t mode);
    void OpenNotes(const TJovNoteInfoArray& notes, uint8_t mode);
    // Brings the editor of the note to the front; false when none shows it.
    bool FindOpenEditor(int32_t noteId);
    bool GetRecentNote(int index, TJovNoteInfoRec& note);
    // Stores a note: id 0 inserts it and writes the new id back, any other
    // id updates it; the note views are told. False with the text.
    bool SaveNote(TJovNoteInfoRec& note, QString& error);
    // Asks, then deletes each note or message as the checked option says.
    void DeleteNotes(bool noteMode, const TJovNoteInfoArray& notes);
    // What a confirmed delete does with the chosen option (1 or 2).
    void DeleteChosen(bool noteMode, int option, const TJovNoteInfoArray& notes);
    void DeleteNote(const TJovNoteInfoRec& note);
    void DeleteNoteById(int32_t noteId);
    void NotifyNotePublished(int32_t noteId);
    // A status deleted on its service leaves the shown message lists.
    void RemoveMicroBlogStatus(const QString& statusId, int32_t accountId);
    // A message that arrived counts for its account and sender.
    void NotifyNewMessage(const TJovNoteInfoRec& note);
    // The notes saved last, the newest first; at most kRecentNotes.
    [[nodiscard]] const QList<TJovNoteInfoRec>& RecentNotes() const { return recent_; }
    static constexpr int kRecentNotes = 10;
    // The open note editors, oldest first.
    [[nodiscard]] QList<TfrmKibNoteEditor*> Editors() const;

private:
    void AddRecentNote(const TJovNoteInfoRec& note);
    template <typename F>
    void ForActiveNoteViews(F&& f);

    IKibNoteModuleHost& host_;
    IKibNoteEditorHost& editors_;
    IKibNoteViewHost& views_;
    std::function<void(int32_t noteId)> openNote_;
    TJovSupportedViewArray supported_;
    QList<TJovNoteInfoRec> recent_;
    TJovModuleViewList list_;
};

[[nodiscard]] TJovMyNotes* JovMyNotes();
// The module's micro-blog list view (the main window's); nil before it is made.
[[nodiscard]] TJovMicroBlogListViewController* JovMicroBlogListView();
void SetJovMyNotes(std::unique_ptr<TJovMyNotes> module);
