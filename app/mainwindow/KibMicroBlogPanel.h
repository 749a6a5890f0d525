#pragma once

// The Di Zira module's message area: the note list, the tweet browser beside
// it, the display and browser modes and the focus-friend filter. The list and
// the browser are the notes part's; the panel speaks to them through the two
// small interfaces below.

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

class QLineEdit;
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

class IKibNoteListFrame {
public:
    virtual ~IKibNoteListFrame() = default;
    [[nodiscard]] virtual QWidget* Widget() = 0;
    virtual void SwitchView(uint8_t displayMode, uint8_t browserMode, bool reload) = 0;
    virtual void ApplyFriendFilter(const TKibFocusFriendFilterRec& filter) = 0;
    virtual void MoveStatusFocus(int direction) = 0;  // 0 first, 1 previous, 2 next, 3 last
    virtual void LoadMoreStatuses(int listKind, int count) = 0;
    virtual void PurgeArchive(int listKind) = 0;
    [[nodiscard]] virtual bool IsPurging() const = 0;
};

class IKibTweetBrowser {
public:
    virtual ~IKibTweetBrowser() = default;
    [[nodiscard]] virtual QWidget* Widget() = 0;
    [[nodiscard]] virtual bool CanCopy() = 0;
    virtual void Copy() = 0;
    virtual void SelectAll() = 0;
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
    uint8_t displayMode_ = 1;
    int noteWidth_ = 280;
};
