/*
 * Runs a bar with a date range box and comment status buttons, above a clickable hint strip. A
 * change of range calls the host and then updates the hint; a click on the hint returns to the
 * full range unless the host handles it. The host says which statuses exist as a bit mask, and the
 * arrows step through the set bits. Controls are placed by hand, so code that changes a size, a
 * text or a visibility ends in PlaceControls.
 */
#include "KibFrameDataFilterPanel.h"

#include "JebSkinManager.h"
#include "KibFrames.h"
#include "KibTreeNodes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QToolButton>
#include <cmath>

namespace {

QString ResourceText(const char* text) {
    return QCoreApplication::translate("Tarnwick", text);
}

struct TKibDataFilterInfoRec {
    const char* Text;
    int Code;
};

// The position in this table is the layout index used everywhere else; Code is only stored as item
// data. The two differ: "Today" is index 0 with code 1, and "All" is index 7 with code 0.
const TKibDataFilterInfoRec kRanges[] = {
    {"Today", 1},      {"Yesterday", 2}, {"Last 7 Days", 3}, {"This Month", 4},
    {"Last Month", 5}, {"This Year", 6}, {"Last Year", 7},   {"All", 0},
};

int StatusImage(int status) {
    switch (status) {
        case 1:
            return 79;
        case 2:
            return 88;
        case 3:
            return 82;
        default:
            return -1;
    }
}

}  // namespace

TframDataFilterPanel::TframDataFilterPanel(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("framDataFilterPanel"));
    background_ = new TJovGradientPanel(this);
    background_->setObjectName(QStringLiteral("lmdpnfFilterBackground"));
    label_ = new QLabel(ResourceText("Filter:"), background_);
    label_->setObjectName(QStringLiteral("lblFilter"));
    line_ = new TJovGradientPanel(this);
    line_->setObjectName(QStringLiteral("lmdpnfLine"));
    layout_ = new QComboBox(background_);
    layout_->setObjectName(QStringLiteral("cxcbLayout"));
    layout_->setFixedWidth(120);
    hintLine_ = new TJovGradientPanel(this);
    hintLine_->setObjectName(QStringLiteral("lmdpnfHintLine"));
    status_button_ = new QToolButton(background_);
    status_button_->setObjectName(QStringLiteral("cxbtnPostCommentStatus"));
    status_button_->setAutoRaise(true);
    status_button_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    dropDown_ = new QToolButton(background_);
    dropDown_->setObjectName(QStringLiteral("cxbtnPostCommentStatusDropDown"));
    dropDown_->setAutoRaise(true);
    dropDown_->setArrowType(Qt::DownArrow);
    prev_ = new QToolButton(background_);
    prev_->setObjectName(QStringLiteral("cxbtnPrevStatus"));
    prev_->setArrowType(Qt::LeftArrow);
    prev_->setAutoRaise(true);
    next_ = new QToolButton(background_);
    next_->setObjectName(QStringLiteral("cxbtnNextStatus"));
    next_->setArrowType(Qt::RightArrow);
    next_->setAutoRaise(true);
    // Hidden until SetAvailableCommentStatuses finds a status to offer.
    for (QWidget* w : {static_cast<QWidget*>(status_button_), static_cast<QWidget*>(dropDown_),
                       static_cast<QWidget*>(prev_), static_cast<QWidget*>(next_)})
        w->hide();
    connect(prev_, &QToolButton::clicked, this, [this] { cxbtnPrevStatusClick(); });
    connect(next_, &QToolButton::clicked, this, [this] { cxbtnNextStatusClick(); });
    connect(dropDown_, &QToolButton::clicked, this,
            [this] { (void)cxbtnPostCommentStatusDropDownMenuPopup(); });

    hint_ = new TframSpecialHint(this);
    hint_->setObjectName(QStringLiteral("SpecialHint"));
    hint_->SetClickable(true);
    hint_->OnClick = [this](TframSpecialHint*) { HintClicked(); };
    hint_->hide();

    for (const TKibDataFilterInfoRec& range : kRanges)
        layout_->addItem(ResourceText(range.Text), range.Code);
    layout_->setCurrentIndex(kRangeAll);
    // Hooked only now, so that creating the panel fires no change.
    connect(layout_, &QComboBox::currentIndexChanged, this,
            [this](int) { cxcbLayoutPropertiesChange(); });
    UpdateHintArea(true);
    PlaceControls();
}

TframDataFilterPanel::~TframDataFilterPanel() = default;

int TframDataFilterPanel::GetLayoutIndex() const {
    return layout_->currentIndex();
}

void TframDataFilterPanel::SetLayoutIndex(int index) {
    layout_->setCurrentIndex(index);
}

void TframDataFilterPanel::cxcbLayoutPropertiesChange() {
    // The host is called first, so a hint text it sets in the callback is the one shown by the
    // update below.
    if (OnLayoutChanged)
        OnLayoutChanged(GetLayoutIndex());
    UpdateHintArea(false);
}

void TframDataFilterPanel::SetFilterBarVisible(bool visible) {
    filterBarVisible_ = visible;
    background_->setVisible(visible);
    line_->setVisible(visible);
    setFixedHeight(visible ? kBackgroundHeight + kHintHeight : kHintHeight);
    PlaceControls();
}

void TframDataFilterPanel::SetFilterCaption(const QString& text) {
    label_->setText(text);
    label_->adjustSize();
    // The label stands against the left side of the box, so a new text width moves it.
    PlaceControls();
}

void TframDataFilterPanel::SetHintText(const QString& text) {
    hint_->SetText(text);
    // A text of blanks only hides the hint, like an empty one.
    UpdateHintArea(text.trimmed().isEmpty());
}

void TframDataFilterPanel::SetHintKind(bool kind2) {
    hintKind2_ = kind2;
    hint_->SetHintKind(kind2 ? 2 : 1);
}

void TframDataFilterPanel::UpdateHintArea(bool hideHint) {
    if (!hideHint && !hint_->GetText().isEmpty()) {
        hint_->show();
        // The 2 extra pixels are the lines: one between bar and hint, and one at the bottom edge.
        setFixedHeight((filterBarVisible_ ? kBackgroundHeight + kHintHeight : kHintHeight) + 2);
        show();
        PlaceControls();
        return;
    }
    hint_->hide();
    if (filterBarVisible_) {
        setFixedHeight(kBackgroundHeight + 2);
        show();
    } else {
        // With neither a bar nor a hint to show, the whole panel goes away.
        hide();
    }
    PlaceControls();
}

void TframDataFilterPanel::HintClicked() {
    // The host sets this to true to keep the current range. Otherwise the range goes back to
    // "All", which calls OnLayoutChanged if another one was chosen.
    bool handled = false;
    if (OnHintClosing)
        OnHintClosing(handled);
    if (!handled)
        SetLayoutIndex(kRangeAll);
}

bool TframDataFilterPanel::AnyStatusAvailable() const {
    // Only bits 0 to 7 count; a mask with nothing but higher bits offers no status.
    return (available_ & 0x00FF) != 0;
}

bool TframDataFilterPanel::HasStatusDropDown() const {
    // Asks for visibility within the panel, so the answer holds even while the panel itself is not
    // on screen.
    return dropDown_->isVisibleTo(this);
}

void TframDataFilterPanel::SetAvailableCommentStatuses(uint16_t statuses) {
    available_ = statuses;
    if (!AnyStatusAvailable()) {
        dropDown_->hide();
        HideStatusButtons();
        return;
    }
    int low = 0;
    // Counts statuses 0 to 4, the range the arrows step through. 0x0E has bits 1, 2 and 3, so low
    // is 3 and the arrows appear. 0x04 gives 1, so status 2 is selected and shown alone.
    for (int s = 0; s <= 4; ++s)
        low += (available_ >> s) & 1;
    if (low > 1) {
        dropDown_->show();
        ShowStatusButtons(true, true);
        PlaceControls();
        return;
    }
    dropDown_->hide();
    for (int s = 0; s <= 7; ++s) {
        if (available_ & (1u << s)) {
            SelectCommentStatus(s);
            break;
        }
    }
    ShowStatusButtons(true, false);
    PlaceControls();
}

void TframDataFilterPanel::ShowStatusButtons(bool button, bool arrows) {
    status_button_->setVisible(button);
    prev_->setVisible(arrows);
    next_->setVisible(arrows);
}

QString TframDataFilterPanel::CommentStatusCaption(int status) {
    switch (status) {
        case 1:
            return ResourceText("Approved");
        case 2:
            return ResourceText("Pending");
        case 3:
            return ResourceText("Spam");
        default:
            return QString();
    }
}

void TframDataFilterPanel::SelectCommentStatus(int status) {
    // Only 1 to 3 have a caption and a picture. Any other number leaves the button and status_
    // unchanged.
    if (status < 1 || status > 3)
        return;
    status_ = status;
    status_button_->setText(CommentStatusCaption(status));
    status_button_->setIcon(TreeNodeIcon(StatusImage(status)).value<QIcon>());
    status_button_->setProperty("Tag", status);
    // The tips belong to the arrows and are written only while these are shown, so the arrows have
    // to be visible before a status is selected.
    if (!next_->isVisibleTo(this))
        return;
    const QString hint = ResourceText("Switch to \"%1\"");
    next_->setToolTip(hint.arg(CommentStatusCaption(NextCommentStatus(status))));
    prev_->setToolTip(hint.arg(CommentStatusCaption(PrevCommentStatus(status))));
}

int TframDataFilterPanel::NextCommentStatus(int status) const {
    int at = status;
    // Goes round 0 to 4, and five steps end at the starting status itself. With bits 1 and 3 set,
    // 1 leads past 2 to 3, and 3 leads past 4 and 0 back to 1. If none of the five bits is set,
    // the status comes back unchanged.
    for (int step = 0; step < 5; ++step) {
        at = at > 3 ? 0 : at + 1;
        if (available_ & (1u << at))
            return at;
    }
    return status;
}

int TframDataFilterPanel::PrevCommentStatus(int status) const {
    int at = status;
    for (int step = 0; step < 5; ++step) {
        // The same round backwards, from 0 to 4: with bits 1 and 3 set, 1 leads past 0 and 4 to 3.
        at = at <= 0 ? 4 : at - 1;
        if (available_ & (1u << at))
            return at;
    }
    return status;
}

void TframDataFilterPanel::cxbtnNextStatusClick() {
    if (!AnyStatusAvailable())
        return;
    const int status = NextCommentStatus(status_);
    SelectCommentStatus(status);
    if (OnCommentStatusChanged)
        OnCommentStatusChanged(status);
}

void TframDataFilterPanel::cxbtnPrevStatusClick() {
    if (!AnyStatusAvailable())
        return;
    const int status = PrevCommentStatus(status_);
    SelectCommentStatus(status);
    if (OnCommentStatusChanged)
        OnCommentStatusChanged(status);
}

bool TframDataFilterPanel::cxbtnPostCommentStatusDropDownMenuPopup() {
    if (!statusMenuArmed_)
        return true;
    // Cleared before the callback, so one arming opens the menu once; further clicks do nothing
    // until the flag is set again.
    statusMenuArmed_ = false;
    if (OnCommentStatusMenu) {
        // The button's position is relative to background_, which is why that widget does the
        // mapping to screen coordinates.
        const QPoint below(status_button_->x(), status_button_->y() + status_button_->height());
        OnCommentStatusMenu(background_->mapToGlobal(below), available_);
    }
    return true;
}

bool TframDataFilterPanel::IsDateInLayout(TDateTime date) const {
    const QDate today = Today();
    const QDate day = QDateTimeFromDateTime(date).date();
    // Days after today belong to "All" only. Without this test they would pass the seven-day
    // check, and often the month and year checks too.
    if (day > today)
        return GetLayoutIndex() == kRangeAll;
    // Qt shortens the day when the month is shorter, so 31 March still gives a day in February,
    // and January gives December of the year before.
    const QDate lastMonth = today.addMonths(-1);
    switch (GetLayoutIndex()) {
        case 0:
            return day == today;
        case 1:
            return day == today.addDays(-1);
        case 2:
            // Today counts as one of the seven: on the 10th the range begins on the 4th.
            return day >= today.addDays(-6);
        case 3:
            return day.year() == today.year() && day.month() == today.month();
        case 4:
            return day.year() == lastMonth.year() && day.month() == lastMonth.month();
        case 5:
            return day.year() == today.year();
        case 6:
            return day.year() == today.year() - 1;
        case kRangeAll:
            return true;
        // Also reached when no range is selected, where the index is -1.
        default:
            return false;
    }
}

void TframDataFilterPanel::ApplyTheme(const TJovThemeInfoRec& theme) {
    line_->SetBevelColor(ColorToQColor(theme.ThemeBorder));
    hintLine_->SetBevelColor(ColorToQColor(theme.ThemeBorder));
    background_->SetGradient(ColorToQColor(theme.ThemeGradientStart),
                             ColorToQColor(theme.ThemeGradientEnd));
    // Starts from the label's own palette, so that only the text colour changes.
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, ColorToQColor(theme.FontColor));
    label_->setPalette(palette);
    hint_->ApplyTheme(theme);
}

void TframDataFilterPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceControls();
}

void TframDataFilterPanel::PlaceControls() {
    int top = 0;
    if (filterBarVisible_) {
        background_->setGeometry(0, 0, width(), kBackgroundHeight);
        line_->setGeometry(0, kBackgroundHeight, width(), 1);
        top = kBackgroundHeight;
    }
    const int comboTop = (kBackgroundHeight - layout_->sizeHint().height()) / 2;
    // Kept 8 pixels from the right edge. A box taller than the bar starts at 0 and not above it.
    layout_->move(width() - layout_->width() - 8, std::max(0, comboTop));
    label_->adjustSize();
    label_->move(layout_->x() - label_->width() - 8, (kBackgroundHeight - label_->height()) / 2);
    int x = 6;
    // Hidden buttons take no room. The status button and its drop-down touch, and the others are
    // followed by 2 pixels: with widths of 60 and 16 they stand at 6 and 66, and the left arrow at
    // 84.
    for (QToolButton* b : {status_button_, dropDown_, prev_, next_}) {
        if (!b->isVisibleTo(this))
            continue;
        b->adjustSize();
        b->move(x, (kBackgroundHeight - b->height()) / 2);
        x += b->width() + (b == status_button_ ? 0 : 2);
    }
    // Starts one pixel down to leave room for line_, and ends just above hintLine_ when the height
    // is the one set by UpdateHintArea.
    hint_->setGeometry(0, top + 1, width(), kHintHeight);
    hintLine_->setGeometry(0, height() - 1, width(), 1);
}
