/*
 * Lays out five message columns, numbered by kind from 1, and shows one alone or several side by
 * side. A bit set, where bit n stands for kind n, decides which are visible and therefore which
 * ApplyState loads or locks. User actions come in from the card views and through an event filter
 * on the labels, and leave through callbacks that carry the kind. Loading is a round trip:
 * ShowMore asks the owner, who reports back with SetCounts, which marks the column loaded and
 * renews its footer.
 */
#include "KibFrmMicroblogStatusPanel.h"

#include "KibFrameNoteCardView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The widest a column gets when several are shown; half of it, 140, is the narrowest.
constexpr int kColumnWidth = 280;

struct TColumnInfo {
    const char* Caption;
    const char* Name;
};

// Row order fixes the kinds: row 0 is kind 1, row 4 is kind 5. The masks in VisibleSetOf count on
// the same order, so moving a row changes which columns a layout shows.
const TColumnInfo kColumnInfo[TfrmMicroblogStatusPanel::kColumns] = {
    {"Updates", "framAllFriendsNotes"},
    {"Conversation", "framReplyNotes"},
    {"Private Message", "framPrivateNotes"},
    {"My Message", "framMyNotes"},
    {"Timeline", "framTimeline"},
};

bool ValidKind(int kind) {
    return kind >= 1 && kind <= TfrmMicroblogStatusPanel::kColumns;
}

}  // namespace

TfrmMicroblogStatusPanel::TfrmMicroblogStatusPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmMicroblogStatusPanel"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    for (int kind = 1; kind <= kColumns; ++kind)
        BuildColumn(kind, kColumnInfo[kind - 1].Caption, kColumnInfo[kind - 1].Name);
    for (int kind = 1; kind <= kColumns; ++kind)
        RefreshFooter(kind);
    // Busy while a column's messages are worked on (state 4).
    overlay_ = new QProgressBar(this);
    overlay_->setObjectName(QStringLiteral("pnProgressOverlay"));
    // An empty range makes the bar a moving busy sign without a percentage.
    overlay_->setRange(0, 0);
    overlay_->setTextVisible(false);
    overlay_->hide();
    // Starts with kind 1 alone. It has to come last, because it goes through the cards and headers
    // of all columns.
    SetViewMode(1, 0, 1);
}

void TfrmMicroblogStatusPanel::BuildColumn(int kind, const char* caption, const char* name) {
    TColumn& column = columns_[kind - 1];
    column.Box = new QWidget(this);
    auto* box = new QVBoxLayout(column.Box);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    column.Header =
        new QLabel(QStringLiteral("        %1").arg(QString::fromLatin1(caption)), column.Box);
    column.Header->setTextFormat(Qt::PlainText);
    QFont bold = column.Header->font();
    bold.setBold(true);
    column.Header->setFont(bold);
    // A QLabel has no clicked signal, so header, hint and footer report their clicks through this
    // panel's event filter.
    column.Header->installEventFilter(this);
    column.Top = new QToolButton(column.Box);
    column.Top->setObjectName(QStringLiteral("btnNext%1").arg(kind));
    column.Top->setArrowType(Qt::UpArrow);
    column.Top->setAutoRaise(true);
    column.Top->setToolTip(QStringLiteral("Go to Top"));
    connect(column.Top, &QToolButton::clicked, this, [this, kind] {
        // Selecting comes first, so the column is already the active one when its focus moves to
        // the top card.
        SelectColumn(kind);
        CardView(kind)->MoveFocus(0);
    });
    column.Hint = new QLabel(column.Box);
    column.Hint->setObjectName(QStringLiteral("hintNewMessages%1").arg(kind));
    column.Hint->setTextFormat(Qt::PlainText);
    column.Hint->setAlignment(Qt::AlignCenter);
    column.Hint->setCursor(Qt::PointingHandCursor);
    column.Hint->setAutoFillBackground(true);
    column.Hint->setBackgroundRole(QPalette::ToolTipBase);
    column.Hint->hide();
    column.Hint->installEventFilter(this);
    column.Cards = new TframNoteCardView(column.Box);
    column.Cards->setObjectName(QString::fromLatin1(name));
    column.Cards->SetNoDataText(QStringLiteral("No message"));
    column.Footer = new QLabel(column.Box);
    column.Footer->setTextFormat(Qt::PlainText);
    column.Footer->setObjectName(QStringLiteral("Footer%1").arg(kind));
    column.Footer->installEventFilter(this);
    auto* head = new QHBoxLayout();
    head->setContentsMargins(0, 0, 0, 0);
    head->addWidget(column.Header, 1);
    head->addWidget(column.Top);
    box->addLayout(head);
    box->addWidget(column.Hint);
    box->addWidget(column.Cards, 1);
    box->addWidget(column.Footer);
    layout()->addWidget(column.Box);

    TframNoteCardView* cards = column.Cards;
    // The owner hears of the selection first and the footer is redrawn after, so it also shows
    // what the owner changed in response.
    cards->OnSelectionChanged = [this, kind](int32_t id, int) {
        if (OnSelectionChanged)
            OnSelectionChanged(kind, id);
        RefreshFooter(kind);
    };
    cards->OnReachedEnd = [this, kind](int32_t) {
        // Reaching the end asks for more only while there is more to load; otherwise each arrival
        // at the last card would send a request.
        if (CardView(kind)->HasMore())
            ShowMore(kind);
    };
    cards->OnMouseDown = [this, kind](Qt::MouseButton) { SelectColumn(kind); };
    cards->OnRetweet = [this, kind](int32_t id) {
        if (OnRetweet)
            OnRetweet(kind, id);
    };
    cards->OnReply = [this, kind](int32_t id) {
        if (OnReply)
            OnReply(kind, id);
    };
    cards->OnFocusSender = [this, kind](int32_t id) {
        if (OnFocusSender)
            OnFocusSender(kind, id);
    };
    cards->OnDirectMessage = [this, kind](int32_t id) {
        if (OnDirectMessage)
            OnDirectMessage(kind, id);
    };
    cards->OnOpenNote = [this, kind](int32_t noteId) {
        if (OnOpenNote)
            OnOpenNote(kind, noteId);
    };
}

// Bit n stands for kind n and bit 0 is unused. Layout 1 gives 28 = 4 + 8 + 16, kinds 2, 3 and 4;
// layout 2 gives 14, kinds 1 to 3; any other gives 30, kinds 1 to 4. Kind 5 thus appears only in
// mode 1, where it also stands in for an invalid kind.
uint8_t TfrmMicroblogStatusPanel::VisibleSetOf(uint8_t mode, uint8_t layout, int kind) {
    if (mode == 1)
        return ValidKind(kind) ? uint8_t(1u << kind) : uint8_t(1u << 5);
    switch (layout) {
        case 1:
            return 28;
        case 2:
            return 14;
        default:
            return 30;
    }
}

// Mode 0 shows a layout's columns side by side, mode 1 the single column of the given kind; higher
// modes are ignored. The mode is stored before SelectColumn runs, since the header underline
// depends on it.
void TfrmMicroblogStatusPanel::SetViewMode(uint8_t mode, uint8_t layout, int kind) {
    if (mode > 1)
        return;
    viewMode_ = mode;
    layout_ = layout;
    visible_ = VisibleSetOf(mode, layout, kind);
    for (const TColumn& column : columns_)
        column.Cards->SetViewMode(mode);
    ApplyVisibleSet();
    const int first = [this] {
        for (int k = 1; k <= kColumns; ++k)
            if (visible_ & (1u << k))
                return k;
        return 1;
    }();
    // Keeps the active column if it is still visible, else takes the lowest visible kind. An
    // active_ of 0 also leads to the lowest, as no set contains bit 0.
    SelectColumn(visible_ & (1u << active_) ? active_ : first);
}

void TfrmMicroblogStatusPanel::ApplyVisibleSet() {
    // Counted in a pass of its own, because the width limits of the first column already depend on
    // how many are shown.
    int shown = 0;
    for (int kind = 1; kind <= kColumns; ++kind)
        shown += (visible_ >> kind) & 1;
    for (int kind = 1; kind <= kColumns; ++kind) {
        QWidget* box = columns_[kind - 1].Box;
        box->setVisible((visible_ >> kind) & 1);
        // Side by side the columns keep their width but give way to a
        // narrow window; alone one fills the panel.
        box->setMinimumWidth(shown == 1 ? 0 : kColumnWidth / 2);
        box->setMaximumWidth(shown == 1 ? QWIDGETSIZE_MAX : kColumnWidth);
    }
}

void TfrmMicroblogStatusPanel::SetDataSource(int kind, TClientDataSet* dataSet) {
    if (ValidKind(kind))
        columns_[kind - 1].Cards->SetDataSource(dataSet);
}

void TfrmMicroblogStatusPanel::SetCounts(int kind, int32_t shown, int32_t total) {
    if (!ValidKind(kind))
        return;
    TframNoteCardView* cards = columns_[kind - 1].Cards;
    cards->ShownCount = shown;
    cards->TotalCount = total;
    // Marks the column as filled even when the counts are 0, so an empty column is not requested
    // again in state 2.
    cards->Loaded = true;
    RefreshFooter(kind);
}

// Counts and cards stay as they are; only the next state 2 will request the visible columns again.
void TfrmMicroblogStatusPanel::ResetLoaded() {
    for (const TColumn& column : columns_)
        column.Cards->Loaded = false;
}

void TfrmMicroblogStatusPanel::SetRetweetRuleFlags(uint8_t flags) {
    for (const TColumn& column : columns_)
        column.Cards->RetweetRuleFlags = flags;
}

void TfrmMicroblogStatusPanel::SelectColumn(int kind) {
    if (!ValidKind(kind))
        return;
    active_ = kind;
    // Goes through all columns so that the previous one loses its underline. In mode 1 none is
    // underlined, as there is nothing to tell apart.
    for (int k = 1; k <= kColumns; ++k) {
        QFont font = columns_[k - 1].Header->font();
        font.setUnderline(k == kind && viewMode_ == 0);
        columns_[k - 1].Header->setFont(font);
    }
    RefreshFooter(kind);
}

int TfrmMicroblogStatusPanel::GetActiveColumn() const {
    if (active_ != 0)
        return active_;
    // With no column chosen yet, the answer depends on the mode: 5 for a single column, 1 side by
    // side.
    return viewMode_ == 1 ? 5 : 1;
}

TframNoteCardView* TfrmMicroblogStatusPanel::CardView(int kind) const {
    return ValidKind(kind) ? columns_[kind - 1].Cards : nullptr;
}

// Position 3 with 20 of 57 shown gives "3/20 (57) Show More"; without a position it is "20 (57)
// Show More", and 20 of 20 gives "20 (20)". A total of 0 or less leaves the footer empty.
QString TfrmMicroblogStatusPanel::FooterTextOf(int32_t position, int32_t shown, int32_t total) {
    if (total <= 0)
        return {};
    const QString counts = position > 0
                               ? QStringLiteral("%1/%2 (%3)").arg(position).arg(shown).arg(total)
                               : QStringLiteral("%1 (%2)").arg(shown).arg(total);
    return shown < total ? counts + QStringLiteral(" Show More") : counts;
}

QString TfrmMicroblogStatusPanel::FooterText(int kind) const {
    return ValidKind(kind) ? columns_[kind - 1].Footer->text() : QString();
}

// Indexes the array without a check, so callers must pass a kind from 1 to 5.
void TfrmMicroblogStatusPanel::RefreshFooter(int kind) {
    const TColumn& column = columns_[kind - 1];
    const TframNoteCardView* cards = column.Cards;
    column.Footer->setText(
        FooterTextOf(cards->SelectedPosition, cards->ShownCount, cards->TotalCount));
    column.Footer->setCursor(cards->HasMore() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QList<int> TfrmMicroblogStatusPanel::ColumnsToLoad(int state) const {
    QList<int> kinds;
    for (int kind = 1; kind <= kColumns; ++kind) {
        if (!((visible_ >> kind) & 1))
            continue;
        // State 3 reloads every visible column, state 2 only those not yet loaded, and any other
        // state none. Hidden columns are left out in each case.
        if (state == 3 || (state == 2 && !columns_[kind - 1].Cards->Loaded))
            kinds.append(kind);
    }
    return kinds;
}

// Acts on the release of a mouse button over one of the labels and returns true to end the event
// there. Everything else goes to the base class.
bool TfrmMicroblogStatusPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    for (int kind = 1; kind <= kColumns; ++kind) {
        const TColumn& column = columns_[kind - 1];
        if (watched == column.Header) {
            SelectColumn(kind);
            return true;
        }
        if (watched == column.Footer) {
            // A filter runs before the label's own event handling, where Qt ignores the mouse for
            // disabled widgets, so the busy state has to be tested here as well.
            if (busy_)
                return true;
            SelectColumn(kind);
            if (column.Cards->HasMore())
                ShowMore(kind);
            return true;
        }
        if (watched == column.Hint) {
            // The hint passes true and ShowMore passes false, which lets the owner tell a click on
            // the strip from a read that comes along with loading.
            if (OnReadNewMessages && column.NewMessages > 0)
                OnReadNewMessages(kind, column.NewMessages, true);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmMicroblogStatusPanel::SetNewMessageCount(int kind, int32_t count) {
    if (!ValidKind(kind))
        return;
    TColumn& column = columns_[kind - 1];
    // A negative count is stored as 0 and hides the strip, so the text set below is seen only for
    // counts above 0.
    column.NewMessages = std::max(0, count);
    column.Hint->setText(QStringLiteral("Click to read %1 new message(s).").arg(count));
    column.Hint->setVisible(column.NewMessages > 0);
}

int32_t TfrmMicroblogStatusPanel::NewMessageCount(int kind) const {
    return ValidKind(kind) ? columns_[kind - 1].NewMessages : 0;
}

QLabel* TfrmMicroblogStatusPanel::HintStrip(int kind) const {
    return ValidKind(kind) ? columns_[kind - 1].Hint : nullptr;
}

QToolButton* TfrmMicroblogStatusPanel::GoToTopButton(int kind) const {
    return ValidKind(kind) ? columns_[kind - 1].Top : nullptr;
}

// New messages are reported before older ones are requested. The count is not lowered here; that
// is left to the owner, through SetNewMessageCount. Without an OnShowMore handler neither callback
// fires.
void TfrmMicroblogStatusPanel::ShowMore(int kind) {
    if (!ValidKind(kind) || !OnShowMore)
        return;
    if (const int32_t count = columns_[kind - 1].NewMessages; count > 0 && OnReadNewMessages)
        OnReadNewMessages(kind, count, false);
    OnShowMore(kind);
}

// State 4 hides the cards and disables the controls of the visible columns; any other state brings
// them back. Loading comes at the end, when the columns are usable again, and state 4 itself loads
// nothing.
void TfrmMicroblogStatusPanel::ApplyState(int state) {
    busy_ = state == 4;
    QWidget* last = nullptr;
    for (int kind = 1; kind <= kColumns; ++kind) {
        if (!((visible_ >> kind) & 1))
            continue;
        TColumn& column = columns_[kind - 1];
        column.Cards->setVisible(!busy_);
        for (QWidget* w : {static_cast<QWidget*>(column.Header),
                           static_cast<QWidget*>(column.Footer), static_cast<QWidget*>(column.Top)})
            w->setEnabled(!busy_);
        last = column.Box;
    }
    // The overlay lies in the set's column of the highest kind.
    if (busy_ && last) {
        overlay_->setParent(last);
        last->layout()->addWidget(overlay_);
        // Changing a widget's parent hides it, so show() must follow the move.
        overlay_->show();
    } else {
        overlay_->hide();
    }
    // The list is complete before the first request, so an owner that answers at once with
    // SetCounts does not disturb the loop. In state 2 with kinds 1 to 3 visible and 1 and 2
    // loaded, only kind 3 is requested.
    for (int kind : ColumnsToLoad(state))
        ShowMore(kind);
}
