#pragma once

// The data pane of the note views: the notes of the chosen tag or state in
// a grid (page 0), an account's latest messages (page 1) or its archive
// (page 2) in a status panel each, the scheduled micro-blog jobs (page 3).

#include "JovNoteRecords.h"
#include "KibRoTaskNoteRecords.h"

#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class IKibNoteStatusPublisher;
class QTableView;
class QStackedWidget;
class TDataSetModel;
class TfrmMicroblogStatusPanel;
class TframWebBrowser;
class TJovNoteTagDragRecordControlObject;
class TVeyNoteMicroBlogListDataController;
struct TVeyNoteMicroBlogListInfoRec;
struct TVeyMicroBlogFocusFriendFilterInfoRec;

// The scheduled micro-blog jobs of the outbox page; the program gives the
// job list's frame.
class IKibNoteTaskList {
public:
    virtual ~IKibNoteTaskList() = default;
    [[nodiscard]] virtual QWidget* Widget() = 0;
    virtual void Refresh() = 0;
    virtual void CancelSelected() = 0;
    virtual void CancelAll() = 0;
    // A failed job goes again, or leaves the list.
    virtual void ResumeSelected() = 0;
    virtual void DeleteSelected() = 0;
    [[nodiscard]] virtual bool IsEmpty() const = 0;
    [[nodiscard]] virtual int SelectedCount() const = 0;
    // The number of jobs listed changed.
    std::function<void(int count)> OnCountChanged;
};
// One record per note and target, note by note and target by target inside
// each; a note longer than a target's service takes (limitOf: its limit, 0
// none, its name and count rule) is left out for it and named in tooLong.
[[nodiscard]] TVeyRoTaskPublisMicroBlogStatusArray KibRecordsForNotes(
    const TJovNoteInfoArray& notes, const TVeyRoTaskPublisMicroBlogStatusArray& targets,
    const std::function<int(int32_t accountId, QString& name, uint8_t& countType)>& limitOf,
    QStringList& tooLong);

using TKibNoteTaskListFactory = std::function<std::unique_ptr<IKibNoteTaskList>(QWidget* parent)>;

class TframNoteList : public QWidget {
public:
    // A light frame (not full) leaves the notes module's new-message counts
    // and the scheduled jobs to the full one.
    // A full list makes its task list page with tasks; without it, none.
    explicit TframNoteList(QWidget* parent = nullptr, bool full = true,
                           const TKibNoteTaskListFactory& tasks = {});
    ~TframNoteList() override;

    // A fixed tag shows a note state (type 10 every note, 1 important, 5 not
    // yet published, 7 published), any other the notes of that tag.
    void LoadNotesOfTag(const QString& name, int type);
    [[nodiscard]] static int NoteStateOfTag(int type);
    [[nodiscard]] int32_t GetCurrentId() const;
    [[nodiscard]] bool IsPageEmpty() const;
    [[nodiscard]] int RowCount() const;
    // The selected notes, read whole from the store.
    void GetSelectedNotes(bool notes, TJovNoteInfoArray& out) const;
    void FocusNote(int32_t noteId);
    void CopyFocusedNote();
    // The selected notes of page 0 as a drag onto a tag, with the tag they
    // are shown under; none when no note is selected.
    [[nodiscard]] TJovNoteTagDragRecordControlObject* NewNoteDrag(bool specialDrop) const;

    // The root (0) lists the top level and an account (3) its own lists in
    // the list root, a list without id none; an account's Latest (4) or
    // Archive (5) shows its messages.
    void ShowList(const TVeyNoteMicroBlogListInfoRec& list);
    // The list root's focused row; raises when the list root is not shown.
    [[nodiscard]] TVeyNoteMicroBlogListInfoRec GetFocusedList() const;
    // The list root hides the kinds whose bits are set.
    void ExcludeListKinds(uint16_t mask);
    [[nodiscard]] QTableView* cxgdbtvNotesRootMicroBlogList() const { return roots_; }
    // Display mode 0 shows the columns and loads the five kinds, 1 the one
    // column of the kind (1 to 5) and loads it alone.
    void SetDisplayMode(uint8_t mode, uint8_t kind, bool reload = true);
    [[nodiscard]] uint8_t DisplayMode() const { return displayMode_; }
    void LoadMoreMessages(int kind, int count = 20);
    // The account's messages shown only of and to that store user (0: all);
    // the account's shown messages are read again.
    void SetFriendFilter(int32_t accountId, int32_t userId);
    [[nodiscard]] int ActivePage() const;
    // Pages of other views (the friends of an account); AddPage answers the
    // page's index for ShowPage.
    int AddPage(QWidget* page);
    void ShowPage(int index);
    [[nodiscard]] int32_t ShownAccount() const { return account_; }
    [[nodiscard]] bool ShowsArchive() const { return archive_; }
    static constexpr int kLatestPage = 1;
    static constexpr int kArchivePage = 2;
    static constexpr int kTaskListPage = 3;
    static constexpr int kListRootPage = 4;

    // Pages 1 and 2: the messages selected in the panel's active column,
    // read whole; their pages on their services (a reply's is the page of
    // the message it answers); those opened, web addresses only.
    void GetSelectedMessages(TVeyMicroBlogPostArray& out) const;
    void GetSelectedMessageLinks(QStringList& out) const;
    void OpenSelectedMessageLinks() const;
    // Page 0: no row; pages 1 and 2: no selected message; page 3: false.
    [[nodiscard]] bool IsEmpty() const;
    [[nodiscard]] bool CanMoveFocus() const;
    // The selected messages' notes published again to accounts the user
    // chooses; a note too long for an account's service is left out for it.
    void PublishSelectedNotes();
    void RefreshTaskList();
    // Messages left the shown lists: the counts and the focus follow.
    void MessagesRemoved();
    void CancelSelectedTasks();
    void CancelAllTasks();
    [[nodiscard]] IKibNoteTaskList* TaskList() const { return tasks_.get(); }
    // Where the selected notes are published; without one they stay.
    void SetPublisher(IKibNoteStatusPublisher* publisher) { publisher_ = publisher; }

    // The tweet browser that shows the focused message.
    void SetMessageViewer(TframWebBrowser* viewer);

    [[nodiscard]] QTableView* cxgdbtvNotes() const { return grid_; }
    // The panel of the shown list: the archive's or the latest messages'.
    [[nodiscard]] TfrmMicroblogStatusPanel* StatusPanel() const {
        return archive_ ? archivePanel_ : panel_;
    }
    [[nodiscard]] TfrmMicroblogStatusPanel* LatestPanel() const { return panel_; }
    [[nodiscard]] TfrmMicroblogStatusPanel* ArchivePanel() const { return archivePanel_; }

    std::function<void(const TJovNoteInfoRec& note)> OnOpenNote;
    std::function<void()> OnFocusChanged;
    // The message focused in the panel; NoteId 0 when none is.
    std::function<void(const TJovNoteInfoRec& note)> OnMessageSelected;
    // Retweet (1), Reply (2) or Direct Message (3) on a message.
    std::function<void(const TJovNoteInfoRec& note, uint8_t mode)> OnAnswerMessage;
    // The Focus button of a message: the handler adds the person to the focus
    // list; focused says the user chose to focus on them now, with filter.
    std::function<void(const TJovNoteInfoRec& note, bool& focused,
                       TVeyMicroBlogFocusFriendFilterInfoRec& filter)>
        OnFocusSender;
    // A row of the list root was opened: its list id.
    std::function<void(int32_t listId)> OnListChosen;
    // New messages of an account that arrived while it was shown or not.
    std::function<void(int32_t accountId, int32_t count)> OnPostCounts;
    // A list that is not of messages; true when another view showed it.
    std::function<bool(const TVeyNoteMicroBlogListInfoRec& list)> OnShowOtherList;
    // No micro-blog account yet: the account wizard runs.
    std::function<void()> OnSetupAccount;
    // The outbox's count of scheduled jobs changed.
    std::function<void(int count)> OnTaskCount;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] int32_t IdAt(int row) const;
    void BuildListRoot();
    void ShowListRoot(const TVeyNoteMicroBlogListInfoRec& list);
    [[nodiscard]] TVeyNoteMicroBlogListInfoRec ListOfRootRow(int row) const;
    void LoadKind(int kind, bool reset, int count);
    void LoadMessages();
    void MessageFocused(int kind, int32_t messageId);
    [[nodiscard]] TJovNoteInfoRec MessageNote(int kind, int32_t messageId) const;
    void BindPanel(TfrmMicroblogStatusPanel* panel);
    void BindTaskMenu();
    void ReadNewMessages(TfrmMicroblogStatusPanel* panel, int kind, bool fromStrip);
    [[nodiscard]] QList<int32_t> SelectedMessageIds() const;

    QStackedWidget* pages_ = nullptr;
    QTableView* grid_ = nullptr;
    TDataSetModel* model_ = nullptr;
    QTableView* roots_ = nullptr;
    TDataSetModel* rootModel_ = nullptr;
    TVeyNoteMicroBlogListDataController* rootLists_ = nullptr;
    TfrmMicroblogStatusPanel* panel_ = nullptr;
    TfrmMicroblogStatusPanel* archivePanel_ = nullptr;
    std::unique_ptr<IKibNoteTaskList> tasks_;
    QPointer<TframWebBrowser> viewer_;
    int32_t account_ = 0;
    int32_t friendAccount_ = 0;
    int32_t friendId_ = 0;
    bool archive_ = false;
    QString tagName_;  // the tag page 0 shows
    QPoint pressAt_;
    bool pressed_ = false;
    uint8_t displayMode_ = 1;
    uint8_t kind_ = 1;
    bool full_ = true;
    IKibNoteStatusPublisher* publisher_ = nullptr;
};
