#pragma once

// The Di Zira module's message area: the note list, the tweet browser beside
// it, the display and browser modes and the focus-friend filter. The list and
// the browser are the notes part's; the panel speaks to them through the two
// small interfaces below.

#include <QPoint>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

class QLineEdit;
class QAction;
class QMenu;
class QSplitter;
class QToolButton;

// The focused friend: -1 is every friend.
struct TKibFocusFriendFilterRec {
    int32_t FriendId = -1;
    QString FriendName = QStringLiteral("All");
    int32_t Account = 0;
    bool Flag = false;
};

// The list the user picked in the micro-blog view (id 0: none).
struct TKibMicroBlogListRec {
    int32_t ListId = 0;
    uint8_t ListType = 0;
    int32_t Account = 0;
};

class IKibNoteListFrame {
public:
    virtual ~IKibNoteListFrame() = default;

    // What the list asks of the panel; the panel sets them.
    // A right click on an item of a kind; Enabled turns the friend or
    // follower commands on or off.
    std::function<void(int kind, bool enabled, const QPoint& at)> OnItemContextMenu;
    std::function<void(const QPoint& at)> OnBrowserModeMenu;
    // The "more" menu of a list kind: whether more can be loaded, whether
    // the archive may be purged.
    std::function<void(int listKind, bool more, bool purge, const QPoint& at)> OnMoreMenu;
    // The friends' (1) or followers' (2) "more" menu.
    std::function<void(int kind, const QPoint& at)> OnMoreFriendsMenu;
    std::function<void(bool hide)> OnHidePrivateMessage;
    std::function<void(int count)> OnScheduledTaskCount;
    std::function<void(bool empty, int count)> OnNavigationState;

    [[nodiscard]] virtual QWidget* Widget() = 0;
    virtual void SwitchView(uint8_t displayMode, uint8_t browserMode, bool reload) = 0;
    virtual void ApplyFriendFilter(const TKibFocusFriendFilterRec& filter) = 0;
    virtual void MoveStatusFocus(int direction) = 0;  // 0 first, 1 previous, 2 next, 3 last
    virtual void LoadMoreStatuses(int listKind, int count) = 0;
    virtual void PurgeArchive(int listKind) = 0;
    // Friends (1) or followers (2): a count more, -1 for all.
    virtual void ShowFriends(int kind, int count) = 0;
    [[nodiscard]] virtual bool IsPurging() const = 0;
};

class IKibTweetBrowser {
public:
    virtual ~IKibTweetBrowser() = default;
    [[nodiscard]] virtual QWidget* Widget() = 0;
    [[nodiscard]] virtual bool CanCopy() = 0;
    virtual void Copy() = 0;
    virtual void SelectAll() = 0;
    virtual void Clear() = 0;

    // The browser's events; the panel sets them.
    std::function<void(const QPoint& at)> OnContextMenu;
    std::function<void(bool canCopy)> OnCopyStateChanged;
};

class TKibMicroBlogPanel : public QWidget {
public:
    TKibMicroBlogPanel(std::unique_ptr<IKibNoteListFrame> list,
                       std::unique_ptr<IKibTweetBrowser> browser, QWidget* parent = nullptr);
    ~TKibMicroBlogPanel() override;

    void SetMicroblogDisplayMode(uint8_t displayMode, uint8_t browserMode, bool reload);
    void SetBrowserMode(uint8_t mode);
    void ApplyFocusFriendFilter(const TKibFocusFriendFilterRec& filter);
    // Asks first; a purge already running is not started again.
    void PurgeArchive(int listKind);
    void CopyBrowserContent();
    void SelectAllBrowserContent();
    // A list was picked: the browser and toolbar follow its type, and the
    // window shows the status commands for it. The display mode is kept.
    void ApplyMicroblogContext(const TKibMicroBlogListRec& list,
                               const TKibFocusFriendFilterRec& filter, uint8_t& displayMode);

    // The window's part: the micro-blog bar's commands for a scheduled list
    // (type 1) or another, and the cancel commands by the scheduled count.
    std::function<void(bool scheduledList)> OnStatusCommands;
    std::function<void(bool anyScheduled)> OnScheduledTasks;

    [[nodiscard]] QMenu* Menu(const char* name) const;
    [[nodiscard]] QAction* Item(const char* name) const;
    [[nodiscard]] bool ToolbarShown() const;

    [[nodiscard]] uint8_t DisplayMode() const { return displayMode_; }
    [[nodiscard]] uint8_t BrowserMode() const;
    [[nodiscard]] int NoteContainerWidth() const { return noteWidth_; }
    [[nodiscard]] bool BrowserShown() const;
    [[nodiscard]] IKibNoteListFrame* NoteList() const { return list_.get(); }

    [[nodiscard]] static uint8_t NextMode(uint8_t mode) { return mode < 5 ? mode + 1 : 1; }
    [[nodiscard]] static uint8_t PreviousMode(uint8_t mode) { return mode > 1 ? mode - 1 : 5; }
    [[nodiscard]] static QString ModeName(uint8_t mode);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ApplyNoteWidth();
    void BuildMenus();
    void HookList();
    void NavigationState(bool empty, int count);
    QMenu* NewMenu(const char* name,
                   std::initializer_list<std::pair<const char*, const char*>> items);

    std::unique_ptr<IKibNoteListFrame> list_;
    std::unique_ptr<IKibTweetBrowser> browser_;
    QWidget* noteContainer_;
    QWidget* browserBack_;
    QSplitter* splitter_;
    QToolButton* excerpt_;
    QToolButton* mode_;
    QToolButton* next_;
    QToolButton* previous_;
    QMenu* modeMenu_;
    QLineEdit* focus_;
    QWidget* toolbar_;
    QToolButton* status_[4];
    uint8_t displayMode_ = 1;
    int noteWidth_ = 280;
};
