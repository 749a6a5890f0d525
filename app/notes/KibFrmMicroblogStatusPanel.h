#pragma once

// An account's messages in up to five columns of cards: updates, the
// conversation, private messages, the user's own and the timeline. The panel
// lays the columns out, keeps their counts and passes the cards' events on
// with the column's kind.

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

class QLabel;
class QProgressBar;
class QToolButton;
class TClientDataSet;
class TframNoteCardView;

class TfrmMicroblogStatusPanel : public QWidget {
public:
    static constexpr int kColumns = 5;

    explicit TfrmMicroblogStatusPanel(QWidget* parent = nullptr);

    // Mode 0 several columns (by layout: 0 kinds 1-4, 1 kinds 2-4, 2 kinds
    // 1-3), mode 1 the one column of the kind.
    void SetViewMode(uint8_t mode, uint8_t layout, int kind);
    [[nodiscard]] uint8_t ViewMode() const { return viewMode_; }
    [[nodiscard]] uint8_t VisibleSet() const { return visible_; }
    [[nodiscard]] static uint8_t VisibleSetOf(uint8_t mode, uint8_t layout, int kind);
    void SetDataSource(int kind, TClientDataSet* dataSet);
    void SetCounts(int kind, int32_t shown, int32_t total);
    void ResetLoaded();
    void SelectColumn(int kind);
    // The active kind; before any: 5 in mode 1, else 1.
    [[nodiscard]] int GetActiveColumn() const;
    [[nodiscard]] TframNoteCardView* CardView(int kind) const;
    [[nodiscard]] QString FooterText(int kind) const;
    [[nodiscard]] static QString FooterTextOf(int32_t position, int32_t shown, int32_t total);
    // Card views to load in a state: 3 every visible column, 2 the visible
    // ones not yet loaded.
    [[nodiscard]] QList<int> ColumnsToLoad(int state) const;
    void SetRetweetRuleFlags(uint8_t flags);
    // The column's strip "Click to read %d new message(s).", shown above 0.
    void SetNewMessageCount(int kind, int32_t count);
    [[nodiscard]] int32_t NewMessageCount(int kind) const;
    [[nodiscard]] QLabel* HintStrip(int kind) const;
    [[nodiscard]] QToolButton* GoToTopButton(int kind) const;
    // The visible columns' card views in a state: 4 busy (the progress
    // overlay instead of the cards, header and footer off), any other shown;
    // then 3 asks every visible column for its messages, 2 those not loaded.
    void ApplyState(int state);
    [[nodiscard]] bool Busy() const { return busy_; }
    // A column's show-more request: new messages its strip holds are read
    // first.
    void ShowMore(int kind);

    std::function<void(int kind, int32_t messageId)> OnSelectionChanged;
    std::function<void(int kind)> OnShowMore;
    std::function<void(int kind, int32_t messageId)> OnRetweet;
    std::function<void(int kind, int32_t messageId)> OnReply;
    // A card's Focus button: its sender goes to the focus list.
    std::function<void(int kind, int32_t messageId)> OnFocusSender;
    std::function<void(int kind, int32_t messageId)> OnDirectMessage;
    std::function<void(int kind, int32_t noteId)> OnOpenNote;
    // The user asks for the column's new messages: from the strip (true) or
    // before showing more (false).
    std::function<void(int kind, int32_t count, bool fromStrip)> OnReadNewMessages;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TColumn {
        QWidget* Box = nullptr;
        QLabel* Header = nullptr;
        QLabel* Footer = nullptr;
        TframNoteCardView* Cards = nullptr;
        QLabel* Hint = nullptr;
        QToolButton* Top = nullptr;
        int32_t NewMessages = 0;
    };
    void BuildColumn(int kind, const char* caption, const char* name);
    void RefreshFooter(int kind);
    void ApplyVisibleSet();

    TColumn columns_[kColumns];
    uint8_t viewMode_ = 0;
    uint8_t layout_ = 0;
    uint8_t visible_ = 0;
    int active_ = 0;
    QProgressBar* overlay_ = nullptr;
    bool busy_ = false;
};
