/*
 * Shows a calendar with a day page and a month page, and reports the user's choices through
 * callbacks. On the month page the year box, the month list and the small calendar drive one
 * another. Signal blockers and the flags monthHandler_ and periodHandler_ keep a move made by code
 * from being handled as a new choice. Article days come from dmArticle() and month counts from
 * dmArticleMonthViewMode(); where either is missing, the calendar works without its marks or
 * counts. Day cells are drawn from options set by the caller or read from the option store.
 */
#include "KibFrameCalendar.h"

#include "CoreLog.h"
#include "FbDatabase.h"
#include "JebSkinManager.h"
#include "KibDataArticle.h"
#include "KibDataArticleMonthView.h"
#include "KibDataOptions.h"
#include "KibDataTavrickDB.h"
#include "KibObjThemeManager.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTextCharFormat>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Also the whole height of the month panel when its calendar is folded away.
constexpr int kStripHeight = 18;
// YearEdited replaces a year outside these two bounds with the current one.
constexpr int kFirstYear = 1800;
constexpr int kLastYear = 9999;

QDate DateOf(TDateTime value) {
    return QDateTimeFromDateTime(value).date();
}

TDateTime FromDate(const QDate& date) {
    return EncodeDateTime(date.year(), date.month(), date.day());
}

// Style 0 depends on the caller: bold for the selected day, plain for a highlighted one. The
// styles 1 to 3 mean the same for both.
void ApplyStyle(TJovDayCellLook& look, int32_t style, bool zeroIsBold) {
    switch (style) {
        case 0:
            look.Bold = zeroIsBold;
            break;
        case 1:
            look.Underline = true;
            break;
        case 2:
            look.Italic = true;
            break;
        case 3:
            look.Italic = true;
            look.Underline = true;
            break;
        default:
            // An unknown style tells paintCell to leave the painter's font alone, which differs
            // from asking for a plain one.
            look.StyleKept = true;
            break;
    }
}

// Watches the show/hide strip for the pointer and its clicks.
class TStripWatcher : public QObject {
public:
    // Both callbacks are called without a test, so neither may be empty. A QObject parent owns the
    // watcher.
    TStripWatcher(QObject* parent, std::function<void(bool)> hover, std::function<void()> click)
        : QObject(parent), hover_(std::move(hover)), click_(std::move(click)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Enter:
                hover_(true);
                break;
            case QEvent::Leave:
                hover_(false);
                break;
            case QEvent::MouseButtonRelease:
                click_();
                // The release is used up here, whichever button it was. Enter and Leave are passed
                // on, so the strip still sees them.
                return true;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(bool)> hover_;
    std::function<void()> click_;
};

}  // namespace

TJovCalendarDrawOptions TJovCalendarDrawOptions::Read() {
    TJovCalendarDrawOptions options;
    TdmOptions* store = dmOptions();
    // Before a store is open the defaults draw (a missing option cannot be written yet).
    if (!store || !dmTavrickDB() || !dmTavrickDB()->Connection().Connected())
        return options;
    const auto read = [store](const char* code, int32_t& value) {
        // The member's default is copied first, because value is also where the answer goes. An
        // option thus falls back to the default its own member starts with.
        const int32_t fallback = value;
        (void)store->GetIntOption(QString::fromLatin1(code), value, fallback);
    };
    read("HIDECALIMG", options.HideCalImage);
    read("CALBACKCOLOR", options.CalBackColor);
    read("CALHEADCOLOR", options.CalHeadColor);
    read("DAYSELECTEDCOLOR", options.DaySelectedColor);
    read("SELECTEDDATESTYLE", options.SelectedDateStyle);
    read("DAYSELECTEDBACKCOLOR", options.DaySelectedBackColor);
    read("DATECOLOR", options.DateColor);
    read("DATESTYLE", options.DateStyle);
    read("DATEBACKCOLOR", options.DateBackColor);
    return options;
}

TJovDayCellLook DayCellLook(const TJovCalendarDrawOptions& options, bool selected,
                            bool highlighted) {
    TJovDayCellLook look;
    // Selection wins: a selected day that also has events gets the selection colours. A day that
    // is neither keeps Changed false, which paintCell reads as an ordinary cell.
    if (selected) {
        look.Changed = true;
        look.Text = ColorToQColor(options.DaySelectedColor);
        look.Back = ColorToQColor(options.DaySelectedBackColor);
        ApplyStyle(look, options.SelectedDateStyle, true);
    } else if (highlighted) {
        look.Changed = true;
        look.Text = ColorToQColor(options.DateColor);
        look.Back = ColorToQColor(options.DateBackColor);
        ApplyStyle(look, options.DateStyle, false);
    }
    return look;
}

// TJebDateNavigator

TJebDateNavigator::TJebDateNavigator(QWidget* parent) : QCalendarWidget(parent) {
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    setGridVisible(false);
    ApplyHeaderColor();
}

// The widget keeps the header format, so it must be applied again when the options change. The
// cells take their options at each paint.
void TJebDateNavigator::ApplyHeaderColor() {
    const TJovCalendarDrawOptions options = options_ ? *options_ : TJovCalendarDrawOptions::Read();
    QTextCharFormat header;
    header.setBackground(ColorToQColor(options.CalHeadColor));
    setHeaderTextFormat(header);
}

// The new set replaces the old one, so an empty set clears the marks.
void TJebDateNavigator::SetEventDays(QSet<QDate> days) {
    events_ = std::move(days);
    updateCells();
}

// Only switches the marking: the days themselves are kept and show again when it is turned back
// on.
void TJebDateNavigator::SetBoldEventDays(bool bold) {
    boldEvents_ = bold;
    updateCells();
}

// An empty value drops the caller's options and goes back to reading the store.
void TJebDateNavigator::SetDrawOptions(std::optional<TJovCalendarDrawOptions> options) {
    options_ = std::move(options);
    ApplyHeaderColor();
    updateCells();
}

void TJebDateNavigator::LoadArticleDays() {
    QSet<QDate> days;
    // Without the article module the set stays empty, and marks from an earlier page are removed
    // below.
    if (TdmArticle* articles = dmArticle()) {
        // The page shows up to six weeks around its month.
        const QDate first(yearShown(), monthShown(), 1);
        // The margins cover the days of the neighbouring months on the page. For March 2024 this
        // asks from 23 February to 15 April.
        const QMap<QDate, int> counts =
            articles->ArticleDayCounts(first.addDays(-7), first.addMonths(1).addDays(14));
        // Only the presence of a day matters here; its count is dropped.
        for (auto it = counts.begin(); it != counts.end(); ++it)
            days.insert(it.key());
    }
    SetEventDays(std::move(days));
}

void TJebDateNavigator::paintCell(QPainter* painter, const QRect& rect, QDate date) const {
    // Without options of its own the navigator reads the store for each cell, so a changed option
    // shows at the next repaint.
    const TJovCalendarDrawOptions options = options_ ? *options_ : TJovCalendarDrawOptions::Read();
    const TJovDayCellLook look =
        DayCellLook(options, date == selectedDate(), boldEvents_ && events_.contains(date));
    // An ordinary cell is left to Qt unless HideCalImage is 1. In that case it is drawn below over
    // CalBackColor with the font it already has.
    if (!look.Changed && options.HideCalImage != 1) {
        QCalendarWidget::paintCell(painter, rect, date);
        return;
    }
    // Paired with restore() so that this cell's font and pen do not carry over to the next one.
    painter->save();
    painter->fillRect(rect, look.Changed ? look.Back : ColorToQColor(options.CalBackColor));
    QFont font = painter->font();
    if (look.Changed && !look.StyleKept) {
        font.setBold(look.Bold);
        font.setItalic(look.Italic);
        font.setUnderline(look.Underline);
    }
    painter->setFont(font);
    const QColor text = look.Changed ? look.Text : palette().color(QPalette::Text);
    // Days of the neighbouring months get a lighter text, also when they are selected or marked.
    painter->setPen(date.month() == monthShown() ? text : text.lighter(150));
    painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
    painter->restore();
}

// TframCalendar

TframCalendar::TframCalendar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("framCalendar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("cxpcViews"));
    layout->addWidget(pages_);

    auto* dayPage = new QWidget(pages_);
    dayPage->setObjectName(QStringLiteral("cxtsDayMode"));
    auto* dayLayout = new QVBoxLayout(dayPage);
    dayLayout->setContentsMargins(0, 0, 0, 0);
    dayNav_ = new TJebDateNavigator(dayPage);
    dayNav_->setObjectName(QStringLiteral("cxdnavArticle"));
    dayNav_->setFont(font());
    dayLayout->addWidget(dayNav_);
    dayLayout->addStretch();
    // The order of the two pages matters: the day page must be index 0 and the month page index 1,
    // since the view mode is the page index.
    pages_->addWidget(dayPage);

    auto* monthPage = new QWidget(pages_);
    monthPage->setObjectName(QStringLiteral("cxtsMonthMode"));
    BuildMonthPage(monthPage);
    pages_->addWidget(monthPage);

    connect(dayNav_, &QCalendarWidget::selectionChanged, this, [this] {
        const TDateTime day = FromDate(dayNav_->selectedDate());
        // One selected day is reported as a range whose start and end are the same.
        if (OnDaySelectionChanged)
            OnDaySelectionChanged(day, day);
    });
    // The article days are loaded for one page at a time, so turning the page has to load them
    // again.
    connect(dayNav_, &QCalendarWidget::currentPageChanged, this,
            [this] { dayNav_->LoadArticleDays(); });

    if (TdmArticleMonthViewMode* module = dmArticleMonthViewMode())
        controller_ = module->CreateController();
    theme_ = std::make_unique<TJovThemeClient>();
    theme_->SetOnThemeChanged([this](const TJovThemeInfoRec& theme) { ApplyTheme(theme); });
    // Comes after both pages are built, because ApplyTheme colours strips that BuildMonthPage
    // creates.
    theme_->ApplyCurrentTheme();
    // The page shown at the start has not been turned to, so its days are loaded by hand.
    dayNav_->LoadArticleDays();
}

TframCalendar::~TframCalendar() {
    // The module is asked for again, since it may be gone before this widget. The controller is
    // then not given back.
    if (controller_ && dmArticleMonthViewMode())
        dmArticleMonthViewMode()->RemoveController(controller_);
}

void TframCalendar::BuildMonthPage(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* yearStrip = new QWidget(page);
    yearStrip->setObjectName(QStringLiteral("pnYearSelection"));
    auto* yearLayout = new QHBoxLayout(yearStrip);
    yearLayout->setContentsMargins(4, 2, 4, 2);
    auto* yearLabel = new QLabel(QStringLiteral("Year:"), yearStrip);
    yearLabel->setObjectName(QStringLiteral("lblYear"));
    year_ = new QSpinBox(yearStrip);
    year_->setObjectName(QStringLiteral("cxsedYearSelection"));
    // Out-of-range years are replaced, not clamped, so the box takes them.
    year_->setRange(0, 99999);
    // The value is reported when the entry is finished. Otherwise typing 2024 would report 2
    // first, which is out of range and would be replaced by the current year.
    year_->setKeyboardTracking(false);
    year_->setValue(QDate::currentDate().year());
    // The box is not connected yet, so its first value does not reach YearEdited and the shown
    // year must be set here. The handler also needs the month list, which is made further down.
    shownYear_ = year_->value();
    yearLayout->addWidget(yearLabel);
    yearLayout->addWidget(year_, 1);
    layout->addWidget(yearStrip);

    months_ = new QTreeWidget(page);
    months_->setObjectName(QStringLiteral("cxdbtlMonthViewMode"));
    months_->setHeaderHidden(true);
    months_->setColumnCount(1);
    months_->setHeaderLabels({QStringLiteral("Month")});
    layout->addWidget(months_, 1);

    monthPanel_ = new QWidget(page);
    monthPanel_->setObjectName(QStringLiteral("pnMonthViewCalendar"));
    auto* panelLayout = new QVBoxLayout(monthPanel_);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    strip_ = new QWidget(monthPanel_);
    strip_->setObjectName(QStringLiteral("pnShowHideMonthViewCalendar"));
    strip_->setFixedHeight(kStripHeight);
    strip_->setAutoFillBackground(true);
    auto* stripLayout = new QHBoxLayout(strip_);
    stripLayout->setContentsMargins(4, 0, 4, 0);
    showImage_ = new QLabel(QStringLiteral("\u25BE"), strip_);
    showImage_->setObjectName(QStringLiteral("imgShowMonthViewCalendar"));
    showImage_->setToolTip(QStringLiteral("Show Calendar"));
    hideImage_ = new QLabel(QStringLiteral("\u25B4"), strip_);
    hideImage_->setObjectName(QStringLiteral("imgHideMonthViewCalendar"));
    hideImage_->setToolTip(QStringLiteral("Hide Calendar"));
    stripLayout->addStretch();
    stripLayout->addWidget(showImage_);
    stripLayout->addWidget(hideImage_);
    panelLayout->addWidget(strip_);
    monthNav_ = new TJebDateNavigator(monthPanel_);
    monthNav_->setObjectName(QStringLiteral("cxdnavMonthViewCalendar"));
    monthNav_->setFont(font());
    panelLayout->addWidget(monthNav_, 0, Qt::AlignHCenter);
    layout->addWidget(monthPanel_);

    // Installing a filter does not pass on ownership; the strip is the watcher's parent and
    // deletes it.
    strip_->installEventFilter(new TStripWatcher(
        strip_,
        [this](bool over) {
            QPalette palette = strip_->palette();
            palette.setColor(QPalette::Window, over
                                                   ? palette.color(QPalette::Highlight).lighter(170)
                                                   : palette.color(QPalette::Base));
            strip_->setPalette(palette);
        },
        [this] { ShowMonthCalendar(!expanded_); }));

    connect(year_, &QSpinBox::valueChanged, this, [this](int value) { YearEdited(value); });
    // Rebuilding the list or focusing a month from code also changes the current item. The flag
    // lets through only the changes that count as a choice.
    connect(months_, &QTreeWidget::currentItemChanged, this, [this] {
        if (monthHandler_)
            MonthFocused();
    });
    connect(monthNav_, &QCalendarWidget::selectionChanged, this, [this] {
        if (periodHandler_)
            MonthCalendarChanged();
    });
    connect(monthNav_, &QCalendarWidget::currentPageChanged, this,
            [this] { monthNav_->LoadArticleDays(); });
    // The calendar starts unfolded, but the next call hides the whole panel because no month is
    // focused yet.
    ShowMonthCalendar(true);
    UpdateMonthCalendarVisibility();
}

void TframCalendar::GoToDate(TDateTime date) {
    // Goes through the navigator's selection, so a changed date reaches OnDaySelectionChanged just
    // as a click does.
    dayNav_->setSelectedDate(DateOf(date));
}

void TframCalendar::SetViewMode(uint8_t mode) {
    // Any mode other than 1 shows the day page.
    pages_->setCurrentIndex(mode == 1 ? 1 : 0);
    if (mode == 1)
        RefreshMonthCounts();
}

uint8_t TframCalendar::GetViewMode() const {
    return static_cast<uint8_t>(pages_->currentIndex());
}

void TframCalendar::SetYear(int year) {
    {
        // With the signal blocked YearEdited does not run, so a year set by code does not reach
        // OnMonthChosen.
        const QSignalBlocker blocker(year_);
        year_->setValue(year);
    }
    LoadYearMonths(year);
}

void TframCalendar::SetMonthFilter(int value) {
    if (TdmArticleMonthViewMode* module = dmArticleMonthViewMode())
        (void)module->SetFilter(QString::number(value));
}

// While monthHandler_ is true a changed focus is treated as the user's choice and reported. A
// number without an item leaves the focus where it is.
void TframCalendar::FocusMonth(int month) {
    for (int i = 0; i < months_->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* item = months_->topLevelItem(i);
            item->data(0, Qt::UserRole).toInt() == month)
            months_->setCurrentItem(item);
}

void TframCalendar::ShowMonthCalendar(bool expanded) {
    expanded_ = expanded;
    monthNav_->setVisible(expanded);
    monthNav_->setEnabled(expanded);
    showImage_->setVisible(!expanded);
    hideImage_->setVisible(expanded);
    // The height is fixed by hand: the strip's 18 alone when folded, or 18 plus the calendar's
    // preferred height when open.
    monthPanel_->setFixedHeight(expanded ? monthNav_->sizeHint().height() + kStripHeight
                                         : kStripHeight);
}

void TframCalendar::RefreshMonths() {
    LoadYearMonths(GetYear());
    months_->expandAll();
}

void TframCalendar::RefreshMonthCounts() {
    // The module must renew its counts first: LoadYearMonths does not load a year the module
    // already holds and would show the old numbers.
    if (TdmArticleMonthViewMode* module = dmArticleMonthViewMode())
        module->Refresh();
    LoadYearMonths(shownYear_);
}

void TframCalendar::RefreshCalendar() {
    dayNav_->LoadArticleDays();
    dayNav_->update();
}

void TframCalendar::SetHighlightDates(bool on) {
    dayNav_->SetBoldEventDays(on);
    monthNav_->SetBoldEventDays(on);
}

TDateTime TframCalendar::GetDate() const {
    return FromDate(dayNav_->selectedDate());
}

TDateTime TframCalendar::GetMonthCalendarDate() const {
    return FromDate(monthNav_->selectedDate());
}

// Answers 0 when no month is focused. Real months start at 1, so callers test for a value above 0.
int TframCalendar::GetFocusedMonth() const {
    const QTreeWidgetItem* item = months_->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

int TframCalendar::GetYear() const {
    return year_->value();
}

void TframCalendar::LoadYearMonths(int year) {
    // Clearing the list loses the current item, so the focused month is remembered here and
    // focused again at the end.
    const int focused = GetFocusedMonth();
    monthHandler_ = false;
    // Sets the flag back on every way out, also when loading the year raises. It sets true rather
    // than the former value, so a caller that needs the flag off must clear it after this call.
    struct TRehook {
        bool& flag;
        ~TRehook() { flag = true; }
    } rehook{monthHandler_};
    TdmArticleMonthViewMode* module = dmArticleMonthViewMode();
    if (module && module->Year() != year)
        module->LoadYear(year);
    shownYear_ = year;
    months_->clear();
    for (int month = 1; month <= 12; ++month) {
        const int count = module ? module->GetMonthArticleCount(month) : 0;
        // A month without articles shows its name alone; with three of them it reads like "March
        // (3)".
        QString caption = QLocale().monthName(month);
        if (count > 0)
            caption += QStringLiteral(" (%1)").arg(count);
        auto* item = new QTreeWidgetItem(months_, {caption});
        // The number is kept beside the caption, so finding a month does not depend on the
        // language or the count in the text.
        item->setData(0, Qt::UserRole, month);
    }
    if (focused > 0)
        FocusMonth(focused);
    UpdateMonthCalendarVisibility();
}

void TframCalendar::YearEdited(int value) {
    // 1799 and 10000 both become the current year. The blocker keeps the correction from calling
    // this method a second time.
    if (value < kFirstYear || value > kLastYear) {
        value = QDate::currentDate().year();
        const QSignalBlocker blocker(year_);
        year_->setValue(value);
    }
    LoadYearMonths(value);
    // The month is 0 here when none is focused, so the handler must expect that value.
    if (OnMonthChosen)
        OnMonthChosen(GetFocusedMonth(), value);
    MoveMonthCalendar();
}

void TframCalendar::MonthFocused() {
    UpdateMonthCalendarVisibility();
    if (OnMonthChosen)
        OnMonthChosen(GetFocusedMonth(), GetYear());
    MoveMonthCalendar();
}

void TframCalendar::MoveMonthCalendar() {
    const int month = GetFocusedMonth();
    // Without a focused month there is no page to turn to, and the calendar stays as it is.
    if (month <= 0)
        return;
    // Without this the new selection would run MonthCalendarChanged and report the same choice
    // again. Page changes are not held back, so the article days still load.
    periodHandler_ = false;
    monthNav_->setSelectedDate(QDate(GetYear(), month, 1));
    // Brings the page back even if the first of the month was already selected and the user had
    // browsed elsewhere.
    monthNav_->setCurrentPage(GetYear(), month);
    periodHandler_ = true;
}

// Carries a day picked in the small calendar over to the other controls. Going from March 2024 to
// 2 January 2025 sets the box to 2025, reloads the list, focuses January and reports month 1 of
// 2025, then the date.
void TframCalendar::MonthCalendarChanged() {
    const QDate date = monthNav_->selectedDate();
    {
        const QSignalBlocker blocker(year_);
        year_->setValue(date.year());
    }
    // A day within the shown year needs no new list.
    if (shownYear_ != date.year())
        LoadYearMonths(date.year());
    // Has to follow LoadYearMonths, which leaves the flag true. The month is reported once below,
    // not by the focus change as well.
    monthHandler_ = false;
    FocusMonth(date.month());
    monthHandler_ = true;
    UpdateMonthCalendarVisibility();
    if (OnMonthChosen)
        OnMonthChosen(date.month(), date.year());
    // The date comes after the month, so its handler runs when the month has already been
    // reported.
    if (OnMonthCalendarDateChanged)
        OnMonthCalendarDateChanged(FromDate(date));
}

void TframCalendar::UpdateMonthCalendarVisibility() {
    monthPanel_->setVisible(GetFocusedMonth() > 0);
}

void TframCalendar::ApplyTheme(const TJovThemeInfoRec& theme) {
    setUpdatesEnabled(false);
    // The year strip has no member of its own and is found by its object name, so renaming it in
    // BuildMonthPage would leave it without the theme's colours.
    for (QWidget* strip : {strip_, findChild<QWidget*>(QStringLiteral("pnYearSelection"))}) {
        if (!strip)
            continue;
        QPalette palette = strip->palette();
        palette.setColor(QPalette::Window, ColorToQColor(theme.LightBackground));
        palette.setColor(QPalette::WindowText, ColorToQColor(theme.FontColor));
        // Without this the strip would not paint its Window colour.
        strip->setAutoFillBackground(true);
        strip->setPalette(palette);
    }
    // Painting was held while the palettes changed, so the new colours appear together.
    setUpdatesEnabled(true);
}
