#pragma once

// One list of micro-blog messages as a stack of cards: picture and buttons on
// the left, sender, text, time and client on the right. The cards are drawn
// by one delegate over the data set's model, so a long list costs no widgets.
// Every text comes from a service or another user and is drawn as plain
// text; only web addresses open.

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>

class QListView;
class TCardDelegate;
class TClientDataSet;
class TDataSetModel;

class TframNoteCardView : public QWidget {
public:
    enum class TButtonSet { None, Friend, Own, OwnNoRetweet, System };
    // The parts of a card a point can fall on.
    enum class TPart { None, Picture, Button, Receiver, Sender, Text, Time, Via };
    struct THit {
        int Row = -1;
        TPart Part = TPart::None;
        int Button = -1;  // index in the card's set
    };
    // Where the parts of a card lie inside its rectangle.
    struct TCardLayout {
        QRect Picture;
        QList<QRect> Buttons;  // the shown buttons, in set order
        QRect Receiver;
        QRect Sender;
        QRect Text;
        QRect Time;
        QRect Via;
    };

    explicit TframNoteCardView(QWidget* parent = nullptr);
    ~TframNoteCardView() override;

    // The data set must outlive the view or be replaced first.
    void SetDataSource(TClientDataSet* dataSet);
    void SetNoDataText(const QString& text);
    // 0: text at least one line, spacer and client shown; 1: at least three
    // lines, spacer and client hidden; others change nothing.
    void SetViewMode(uint8_t mode);
    [[nodiscard]] uint8_t ViewMode() const { return viewMode_; }
    void BeginUpdate();
    void EndUpdate();
    // 0 first, 1 previous, 2 next, 3 last, 4 select the focused card.
    void MoveFocus(uint8_t kind);
    void FocusFirst();
    // Focuses and selects the card of the message; false when none shows it.
    bool FocusMessage(int32_t messageId);
    void ClearSelection();
    void FocusGrid();
    [[nodiscard]] bool HasSelection() const;
    [[nodiscard]] bool HasMore() const { return ShownCount < TotalCount; }
    [[nodiscard]] int GetFocusedPosition() const;
    [[nodiscard]] int32_t GetFocusedMessageId() const;
    [[nodiscard]] int32_t GetFocusedNoteId() const;
    [[nodiscard]] bool IsFocusedOwnMessage() const;
    // Both append, in selection order.
    void GetSelectedMessageIds(QList<int32_t>& ids) const;
    void GetSelectedNoteIds(QList<int32_t>& ids) const;

    [[nodiscard]] static TButtonSet ButtonSetOf(int postType, bool ownMessage,
                                                bool retweetOwnMessage);
    // The hints of the buttons a card of the set shows, in set order.
    [[nodiscard]] static QStringList ShownButtons(TButtonSet set);
    [[nodiscard]] TButtonSet ButtonSetOfRow(int row) const;
    [[nodiscard]] THit HitTest(const QPoint& viewportPoint) const;
    [[nodiscard]] TCardLayout LayoutOfRow(int row) const;
    // The address a link part of the card leads to; empty for plain parts.
    [[nodiscard]] QString LinkOf(int row, TPart part) const;
    [[nodiscard]] QString TextOf(int row, const char* field) const;
    [[nodiscard]] int RowCount() const;
    [[nodiscard]] QListView* cxgdbcvNotes() const { return view_; }

    bool Loaded = false;
    int32_t TotalCount = 0;
    int32_t ShownCount = 0;
    int32_t SelectedPosition = 0;
    // The active account's retweet flags: 64 lets the user retweet own
    // messages.
    uint8_t RetweetRuleFlags = 0;

    std::function<void(int32_t noteId)> OnOpenNote;
    std::function<void(int& key, Qt::KeyboardModifiers shift)> OnKeyDown;
    std::function<void(int& key, Qt::KeyboardModifiers shift)> OnKeyUp;
    std::function<void(Qt::MouseButton button)> OnMouseDown;
    std::function<void(Qt::MouseButton button)> OnRightClick;
    std::function<void(int32_t messageId)> OnRetweet;
    std::function<void(int32_t messageId)> OnReply;
    std::function<void(int32_t messageId)> OnDirectMessage;
    std::function<void(int32_t messageId)> OnFocusSender;
    std::function<void(int32_t messageId)> OnSystemButton;
    std::function<void(int32_t messageId, int position)> OnSelectionChanged;
    std::function<void(int32_t messageId)> OnReachedEnd;
    // Replaces the desktop for the links the user clicks (tests).
    static void SetLinkOpener(std::function<void(const QString& address)> opener);
    // Opens an http or https address; false for any other (left shut).
    static bool OpenWebLink(const QString& address);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TCardDelegate;
    void Relayout();
    void ButtonClicked(int row, int button);
    void LeftReleased(const QPoint& at);
    void SelectionChanged();
    void FocusRow(int row);
    [[nodiscard]] QVariant Value(int row, const char* field) const;
    [[nodiscard]] int FocusedRow() const;
    [[nodiscard]] QList<int> SelectedRows() const;

    QListView* view_ = nullptr;
    TCardDelegate* delegate_ = nullptr;
    TDataSetModel* model_ = nullptr;
    TClientDataSet* dataSet_ = nullptr;
    QString noDataText_;
    uint8_t viewMode_ = 0;
    int updates_ = 0;
};
