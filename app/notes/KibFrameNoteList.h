#pragma once

// The data pane of the note views: the notes of the chosen tag or state in
// a grid (page 0), or an account's messages in the status panel (page 1).

#include "JovNoteRecords.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QTableView;
class QStackedWidget;
class TDataSetModel;
class TfrmMicroblogStatusPanel;
class TframWebBrowser;
struct TVeyNoteMicroBlogListInfoRec;

class TframNoteList : public QWidget {
public:
    explicit TframNoteList(QWidget* parent = nullptr);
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

    // An account (3), its Latest (4) or Archive (5) shows the account's
    // messages; any other list shows nothing of its own yet.
    void ShowList(const TVeyNoteMicroBlogListInfoRec& list);
    // Display mode 0 shows the columns and loads the five kinds, 1 the one
    // column of the kind (1 to 5) and loads it alone.
    void SetDisplayMode(uint8_t mode, uint8_t kind, bool reload = true);
    [[nodiscard]] uint8_t DisplayMode() const { return displayMode_; }
    void LoadMoreMessages(int kind, int count = 20);
    [[nodiscard]] int ActivePage() const;
    // Pages of other views (the friends of an account); AddPage answers the
    // page's index for ShowPage.
    int AddPage(QWidget* page);
    void ShowPage(int index);
    [[nodiscard]] int32_t ShownAccount() const { return account_; }
    [[nodiscard]] bool ShowsArchive() const { return archive_; }

    // The tweet browser that shows the focused message.
    void SetMessageViewer(TframWebBrowser* viewer);

    [[nodiscard]] QTableView* cxgdbtvNotes() const { return grid_; }
    [[nodiscard]] TfrmMicroblogStatusPanel* StatusPanel() const { return panel_; }

    std::function<void(const TJovNoteInfoRec& note)> OnOpenNote;
    std::function<void()> OnFocusChanged;
    // The message focused in the panel; NoteId 0 when none is.
    std::function<void(const TJovNoteInfoRec& note)> OnMessageSelected;
    // Retweet (1), Reply (2) or Direct Message (3) on a message.
    std::function<void(const TJovNoteInfoRec& note, uint8_t mode)> OnAnswerMessage;
    // New messages of an account that arrived while it was shown or not.
    std::function<void(int32_t accountId, int32_t count)> OnPostCounts;
    // A list that is not of messages; true when another view showed it.
    std::function<bool(const TVeyNoteMicroBlogListInfoRec& list)> OnShowOtherList;

private:
    [[nodiscard]] int32_t IdAt(int row) const;
    void LoadKind(int kind, bool reset, int count);
    void LoadMessages();
    void MessageFocused(int kind, int32_t messageId);
    [[nodiscard]] TJovNoteInfoRec MessageNote(int kind, int32_t messageId) const;

    QStackedWidget* pages_ = nullptr;
    QTableView* grid_ = nullptr;
    TDataSetModel* model_ = nullptr;
    TfrmMicroblogStatusPanel* panel_ = nullptr;
    QPointer<TframWebBrowser> viewer_;
    int32_t account_ = 0;
    bool archive_ = false;
    uint8_t displayMode_ = 1;
    uint8_t kind_ = 1;
};
