/*
 * Shows the organizer's events in one self-drawn widget as a day, week, month, timeline or year,
 * and lets the user select, edit, delete and print them. Painting pulls its data: the view asks
 * the frame for the occurrences of its period, and the frame works them out from the data module's
 * records. Changes run the other way, from mouse and keys through the editor dialog to the data
 * module, after which the selection is dropped. View kind and shown date must be set before a
 * reload, because the loaded range is derived from them.
 */
#include "KibFrameScheduler.h"

#include "CoreLog.h"
#include "KibDataScheduler.h"
#include "KibDataTavrickDB.h"
#include "KibFrameCalendar.h"
#include "KibLibDlg.h"
#include "KibSchedulerRecurrence.h"
#include "KibWaitCursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {

// These sizes are shared by drawing and mouse handling: mousePressEvent finds the all-day strip
// with the same sums that PaintDays draws it with, so change them in one place. On paper they
// count in the scaled units set up by Print.
constexpr int kRulerWidth = 56;
constexpr int kHeaderHeight = 24;
constexpr int kAllDayHeight = 22;
constexpr int kRowHeight = 22;  // one step of the time ruler
// The hours the printed report covers.
constexpr int kPrintFirstHour = 8;
// The last hour is an end, not a full row: 8 to 17 gives nine hours, which is 18 steps at a
// 30-minute scale.
constexpr int kPrintLastHour = 17;

// Splits a Windows colour value, which holds red in its lowest byte: 0x7B7BFF gives red 0xFF,
// green 0x7B and blue 0x7B, a light red. Zero counts as "no colour" and yields the fallback, so
// pure black cannot be expressed.
QColor WindowsColor(int32_t value, const QColor& fallback) {
    if (value == 0)
        return fallback;
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// An event may name several calendars separated by commas, and the first one decides where it is
// shown: "3,5" gives 3. An empty list falls back to calendar 1, the same one NewEvent assigns.
int32_t FirstCalendarOf(const QString& ids) {
    const QString first = ids.section(QLatin1Char(','), 0, 0).trimmed();
    return first.isEmpty() ? 1 : first.toInt();
}

// Pads the minutes but not the hours: 510 gives "8:30" and 485 gives "8:05".
QString TimeText(int minutes) {
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

// The drawing and the mouse of the views; one widget for all kinds.
class TKibSchedulerView : public QWidget {
public:
    // The frame is both parent and data source, so the view is deleted with it and frame_ stays
    // valid while the view lives. Strong focus is needed for keyPressEvent to receive the Delete
    // key after a click.
    explicit TKibSchedulerView(TframScheduler* frame) : QWidget(frame), frame_(frame) {
        setObjectName(QStringLiteral("cxsSchedulerEvent"));
        setMinimumSize(300, 240);
        setAutoFillBackground(true);
        setPalette(QPalette(Qt::white));
        setFocusPolicy(Qt::StrongFocus);
    }

    int Kind = kSchedulerDayView;
    // Minutes per ruler step. PaintDays divides by it, so it must not become zero; SetTimeScale
    // keeps it between 5 and 60.
    int Scale = 30;
    // The anchor day from which First and Last derive the visible period; in the wider views it
    // may lie anywhere inside that period.
    QDate Shown = QDate::currentDate();
    // Copies of occurrences, not links to stored events, so they do not follow a later change of
    // the event. The frame clears them after storing or when the period changes.
    QList<TKibSchedulerOccurrence> SelectedItems;

    // Weeks start on Monday, which Qt numbers 1: for a Wednesday (3) the week view goes back 1 - 3
    // = -2 days. The month view does the same from the first of the month, so its grid can begin
    // in the month before.
    [[nodiscard]] QDate First() const {
        switch (Kind) {
            case kSchedulerWeekView:
                return Shown.addDays(1 - Shown.dayOfWeek());
            case kSchedulerMonthView: {
                const QDate first(Shown.year(), Shown.month(), 1);
                return first.addDays(1 - first.dayOfWeek());
            }
            case kSchedulerTimelineView:
                return Shown;
            case kSchedulerYearView:
                return QDate(Shown.year(), 1, 1);
            default:
                return Shown;
        }
    }
    // The last day is included in the period. The month view covers 42 days, six full weeks,
    // whatever the month's length, to match the cells drawn by PaintMonth.
    [[nodiscard]] QDate Last() const {
        switch (Kind) {
            case kSchedulerWeekView:
                return First().addDays(6);
            case kSchedulerMonthView:
                return First().addDays(41);
            case kSchedulerTimelineView:
                return Shown.addDays(13);
            case kSchedulerYearView:
                return QDate(Shown.year(), 12, 31);
            default:
                return Shown;
        }
    }

    // Draws the shown period into rect; the printer passes its hours.
    void PaintPeriod(QPainter& p, const QRect& rect, int firstHour, int lastHour) {
        // The rectangles belong to one painting, so they are dropped before items are drawn at new
        // places. PaintItem fills the list again.
        hits_.clear();
        // Fetched anew at each painting, which is why hiding a calendar or loading events needs no
        // more than an update() to show.
        const QList<TKibSchedulerOccurrence> items = frame_->Occurrences(First(), Last());
        p.setPen(QColor(0xA0, 0xA0, 0xA0));
        if (Kind == kSchedulerDayView || Kind == kSchedulerWeekView)
            PaintDays(p, rect, items, firstHour, lastHour);
        else if (Kind == kSchedulerMonthView)
            PaintMonth(p, rect, items);
        else if (Kind == kSchedulerTimelineView)
            PaintTimeline(p, rect, items);
        else
            PaintYear(p, rect, items);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        PaintPeriod(p, rect(), 0, 24);
    }

    void mousePressEvent(QMouseEvent* e) override {
        // The pointer leads into hits_ and may be null when the click lands on empty space.
        const TKibSchedulerOccurrence* hit = HitAt(e->position().toPoint());
        if (e->button() == Qt::RightButton) {
            if (!hit) {
                Select({});
                // In the day view a click below the top edge's two strips or on the ruler counts
                // as a time click; above y = 24 + 22 = 46 and right of x = 56 it asks for the
                // all-day menu instead.
                const bool allDay = Kind == kSchedulerDayView &&
                                    e->position().y() < kHeaderHeight + kAllDayHeight &&
                                    e->position().x() > kRulerWidth;
                auto& popup = allDay ? frame_->OnAllDayPopup : frame_->OnTimePopup;
                if (popup)
                    popup(e->globalPosition().toPoint());
            }
            return;
        }
        if (!hit) {
            Select({});
            return;
        }
        QList<TKibSchedulerOccurrence> chosen;
        // Ctrl starts from the current selection; a plain click starts from an empty list and so
        // replaces it.
        if (e->modifiers() & Qt::ControlModifier)
            chosen = SelectedItems;
        chosen.append(*hit);
        Select(chosen);
    }

    // The press that comes before a double click has already run through mousePressEvent and
    // selected the item, so the frame can work from the selection here.
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (HitAt(e->position().toPoint()))
            frame_->EditSelectedEvent();
    }

    void keyPressEvent(QKeyEvent* e) override {
        // Delete is taken only while something is selected; other keys go on to the base class, so
        // that they can still reach the parent.
        if (e->key() == Qt::Key_Delete && !SelectedItems.isEmpty()) {
            frame_->DeleteSelectedEvents();
            return;
        }
        QWidget::keyPressEvent(e);
    }

public:
    // The one place where the selection changes, so that the repaint and the frame's count
    // callback cannot be forgotten. The callback gets 0 when the selection is cleared.
    void Select(const QList<TKibSchedulerOccurrence>& items) {
        SelectedItems = items;
        update();
        if (frame_->OnSelectionCount)
            frame_->OnSelectionCount(static_cast<int>(items.size()));
    }

private:
    // A drawn rectangle with its own copy of the occurrence, since the list returned by
    // Occurrences is gone once the painting ends.
    struct THit {
        QRect Rect;
        TKibSchedulerOccurrence Item;
    };

    // The returned pointer is valid until the next painting clears hits_; callers copy the item if
    // they need it longer.
    const TKibSchedulerOccurrence* HitAt(const QPoint& at) const {
        for (const THit& h : hits_) {
            if (h.Rect.contains(at))
                return &h.Item;
        }
        return nullptr;
    }

    // Occurrences of one series share the event id, so the start time is needed as well to mark a
    // single one of them.
    bool IsSelected(const TKibSchedulerOccurrence& o) const {
        return std::any_of(SelectedItems.begin(), SelectedItems.end(), [&](const auto& s) {
            return s.EventId == o.EventId && s.Start == o.Start;
        });
    }

    // Draws one item and records its rectangle, which makes it clickable. A view that does not
    // draw through here has nothing to hit. With timed set, the start time is put before the
    // caption, except for all-day events.
    void PaintItem(QPainter& p, const QRect& r, const TKibSchedulerOccurrence& o, bool timed) {
        const QColor back = WindowsColor(o.LabelColor, QColor(0xD5, 0xE4, 0xFF));
        p.fillRect(r, back);
        p.setPen(IsSelected(o) ? QPen(Qt::black, 2) : QPen(back.darker(140)));
        // drawRect draws its outline one pixel beyond the given width and height, so the rectangle
        // is shrunk to stay within the filled area.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        const QString text = timed && !o.AllDay
                                 ? o.Start.time().toString(QStringLiteral("H:mm ")) + o.Caption
                                 : o.Caption;
        p.drawText(r.adjusted(3, 1, -2, -1), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        hits_.append({r, o});
    }

    void PaintDays(QPainter& p, const QRect& rect, const QList<TKibSchedulerOccurrence>& items,
                   int firstHour, int lastHour) {
        const int days = Kind == kSchedulerWeekView ? 7 : 1;
        // For the screen's 0 to 24 hours at 30 minutes this gives 48 steps; a larger Scale gives
        // fewer rows.
        const int steps = (lastHour - firstHour) * 60 / Scale;
        const int top = rect.top() + kHeaderHeight + kAllDayHeight;
        // Rows shrink to fit the height but stay between 8 and 22 pixels. With 553 pixels left for
        // 48 steps a row is 11 high. The inner max guards the division when there are no steps.
        const int rowHeight =
            std::max(8, std::min(kRowHeight, (rect.bottom() - top) / std::max(1, steps)));
        const double dayWidth = double(rect.width() - kRulerWidth) / days;
        // The column offset is rounded from the exact width for each day, so rounding errors do
        // not add up across the week.
        auto column = [&](int d) {
            return QRect(rect.left() + kRulerWidth + int(d * dayWidth), rect.top(), int(dayWidth),
                         rect.height());
        };
        // Runs one step past the last row to draw the closing line; the label test below leaves
        // that extra line without a text.
        for (int s = 0; s <= steps; ++s) {
            const int y = top + s * rowHeight;
            const int minutes = firstHour * 60 + s * Scale;
            p.setPen(QColor(0xD0, 0xD0, 0xD0));
            p.drawLine(rect.left() + kRulerWidth, y, rect.right(), y);
            // Full hours get a label; the steps between them get one only when rows are at least
            // 16 high and the text fits, or when a step is itself an hour.
            if (s < steps && (minutes % 60 == 0 || Scale >= 60 || rowHeight >= 16)) {
                p.setPen(Qt::darkGray);
                p.drawText(QRect(rect.left(), y, kRulerWidth - 4, rowHeight),
                           Qt::AlignRight | Qt::AlignTop, TimeText(minutes));
            }
        }
        for (int d = 0; d < days; ++d) {
            const QDate day = First().addDays(d);
            const QRect col = column(d);
            p.setPen(Qt::gray);
            p.drawLine(col.left(), rect.top(), col.left(), rect.bottom());
            p.fillRect(
                QRect(col.left() + 1, rect.top(), col.width() - 1, kHeaderHeight),
                day == QDate::currentDate() ? QColor(0xFF, 0xE8, 0xB0) : QColor(0xEE, 0xF2, 0xF8));
            p.setPen(Qt::black);
            p.drawText(QRect(col.left(), rect.top(), col.width(), kHeaderHeight), Qt::AlignCenter,
                       QLocale::c().toString(day, QStringLiteral("ddd d MMMM")));
            // Items of the all-day strip are laid out from left to right, so the position starts
            // again for each day and moves on by the item's width plus a gap of 2.
            int allDayX = col.left() + 2;
            for (const TKibSchedulerOccurrence& o : items) {
                if (o.Start.date() > day || o.Finish.date() < day)
                    continue;
                // Items that touch more than one date have no single place on the time ruler, so
                // they join the all-day items in the strip.
                if (o.AllDay || o.Start.date() != o.Finish.date()) {
                    const int w = std::max(40, col.width() / 3);
                    PaintItem(p,
                              QRect(allDayX, rect.top() + kHeaderHeight + 1, w, kAllDayHeight - 2),
                              o, false);
                    allDayX += w + 2;
                    continue;
                }
                // Minutes from the first drawn hour, which can be negative: a start at 7:30 on a
                // page that begins at 8 gives -30.
                const int from = o.Start.time().msecsSinceStartOfDay() / 60000 - firstHour * 60;
                const int to = o.Finish.time().msecsSinceStartOfDay() / 60000 - firstHour * 60;
                // An item that lies wholly outside the drawn hours is left out; one that crosses
                // the edge is cut by the max and min below.
                if (to <= 0 || from >= (lastHour - firstHour) * 60)
                    continue;
                // Turns minutes into pixels: 9:30 on a page from 8:00 is 90 minutes, and with rows
                // of 22 at 30 minutes that is 66 below top. Multiplying before dividing keeps the
                // precision of starts between two steps.
                const int y1 = top + std::max(0, from) * rowHeight / Scale;
                const int y2 = top + std::min(to, (lastHour - firstHour) * 60) * rowHeight / Scale;
                // At least 12 high, so that a very short or zero-length event can still be seen
                // and clicked.
                PaintItem(p, QRect(col.left() + 4, y1, col.width() - 8, std::max(12, y2 - y1)), o,
                          true);
            }
        }
    }

    void PaintMonth(QPainter& p, const QRect& rect, const QList<TKibSchedulerOccurrence>& items) {
        const double w = rect.width() / 7.0;
        const double h = (rect.height() - kHeaderHeight) / 6.0;
        for (int i = 0; i < 7; ++i) {
            p.setPen(Qt::black);
            p.drawText(QRect(rect.left() + int(i * w), rect.top(), int(w), kHeaderHeight),
                       Qt::AlignCenter, QLocale::c().dayName(i + 1));
        }
        for (int cell = 0; cell < 42; ++cell) {
            const QDate day = First().addDays(cell);
            // The integer division and remainder by 7 give row and column: cell 16 is in row 2,
            // column 2, a Wednesday in the third week.
            const QRect r(rect.left() + int((cell % 7) * w),
                          rect.top() + kHeaderHeight + int((cell / 7) * h), int(w), int(h));
            p.fillRect(r.adjusted(1, 1, 0, 0),
                       day.month() == Shown.month() ? QColor(Qt::white) : QColor(0xF2, 0xF2, 0xF2));
            p.setPen(Qt::gray);
            p.drawRect(r);
            p.setPen(Qt::black);
            p.drawText(r.adjusted(3, 2, -3, 0), Qt::AlignRight | Qt::AlignTop,
                       day.day() == 1 ? QLocale::c().toString(day, QStringLiteral("d MMM"))
                                      : QString::number(day.day()));
            int y = r.top() + 18;
            for (const TKibSchedulerOccurrence& o : items) {
                // Items that no longer fit are not drawn. In a cell 80 high the items start at 18,
                // 36 and 54; a fourth at 72 would end at 88, below the edge.
                if (o.Start.date() > day || o.Finish.date() < day || y + 16 > r.bottom())
                    continue;
                PaintItem(p, QRect(r.left() + 2, y, r.width() - 4, 16), o, true);
                y += 18;
            }
        }
    }

    // Days run across and calendars down, with the first 120 pixels kept for the calendar names.
    // Events are drawn row by row for the calendars the frame lists.
    void PaintTimeline(QPainter& p, const QRect& rect,
                       const QList<TKibSchedulerOccurrence>& items) {
        const int days = int(First().daysTo(Last())) + 1;
        const double w = double(rect.width() - 120) / days;
        for (int d = 0; d < days; ++d) {
            const QDate day = First().addDays(d);
            const int x = rect.left() + 120 + int(d * w);
            p.setPen(Qt::gray);
            p.drawLine(x, rect.top(), x, rect.bottom());
            p.setPen(Qt::black);
            p.drawText(QRect(x, rect.top(), int(w), kHeaderHeight), Qt::AlignCenter,
                       QLocale::c().toString(day, QStringLiteral("ddd d")));
        }
        const QList<TKibSchedulerResourceInfoRec> calendars = frame_->Calendars();
        // The minimum of 30 is what two lanes need: the second starts at 3 + 14 = 17 and is 13
        // high. A change to the lane layout must keep this in step.
        const int rowH =
            std::max(30, (rect.height() - kHeaderHeight) / std::max<int>(1, calendars.size()));
        for (int c = 0; c < calendars.size(); ++c) {
            const int y = rect.top() + kHeaderHeight + c * rowH;
            p.setPen(Qt::gray);
            p.drawLine(rect.left(), y, rect.right(), y);
            p.setPen(Qt::black);
            p.drawText(QRect(rect.left() + 4, y, 112, rowH), Qt::AlignLeft | Qt::AlignVCenter,
                       calendars[c].Name);
            int lane = 0;
            for (const TKibSchedulerOccurrence& o : items) {
                if (o.Calendar != calendars[c].Id)
                    continue;
                // A position in days with the time as a fraction: noon on the second shown day is
                // 1.5. It is negative for an event that began before the period, which the max
                // below cuts to the left edge.
                const double from = First().daysTo(o.Start.date()) +
                                    o.Start.time().msecsSinceStartOfDay() / 86400000.0;
                const double to = First().daysTo(o.Finish.date()) +
                                  o.Finish.time().msecsSinceStartOfDay() / 86400000.0;
                const int x1 = rect.left() + 120 + int(std::max(0.0, from) * w);
                const int x2 = rect.left() + 120 + int(std::min<double>(days, to) * w);
                // Items alternate between two lanes in start order, so neighbours in time do not
                // cover each other; the third item uses the first lane again.
                PaintItem(p, QRect(x1, y + 3 + (lane % 2) * 14, std::max(30, x2 - x1), 13), o,
                          false);
                ++lane;
            }
        }
    }

    // Marks busy days instead of drawing items. Nothing is added to hits_, so in this view a click
    // counts as one on empty space.
    void PaintYear(QPainter& p, const QRect& rect, const QList<TKibSchedulerOccurrence>& items) {
        QSet<QDate> busy;
        for (const TKibSchedulerOccurrence& o : items) {
            // An event that spans several days marks each of them; the set absorbs days shared by
            // several events.
            for (QDate d = o.Start.date(); d <= o.Finish.date(); d = d.addDays(1))
                busy.insert(d);
        }
        const int rowH = std::max(16, (rect.height() - kHeaderHeight) / 12);
        const double w = double(rect.width() - 50) / 31;
        for (int m = 1; m <= 12; ++m) {
            const int y = rect.top() + kHeaderHeight + (m - 1) * rowH;
            p.setPen(Qt::black);
            p.drawText(QRect(rect.left() + 2, y, 46, rowH), Qt::AlignVCenter,
                       QLocale::c().monthName(m, QLocale::ShortFormat));
            const QDate first(Shown.year(), m, 1);
            for (int d = 1; d <= first.daysInMonth(); ++d) {
                const QDate day(Shown.year(), m, d);
                const QRect r(rect.left() + 50 + int((d - 1) * w), y, int(w), rowH);
                // Busy wins over weekend, and weekend (day numbers 6 and 7) over a plain white
                // day.
                p.fillRect(r.adjusted(1, 1, 0, 0), busy.contains(day)    ? QColor(0xD5, 0xE4, 0xFF)
                                                   : day.dayOfWeek() > 5 ? QColor(0xF2, 0xF2, 0xF2)
                                                                         : QColor(Qt::white));
                p.setPen(Qt::lightGray);
                p.drawRect(r);
                p.setPen(busy.contains(day) ? Qt::black : Qt::darkGray);
                QFont f = p.font();
                f.setBold(busy.contains(day));
                p.setFont(f);
                p.drawText(r, Qt::AlignCenter, QString::number(d));
                // The painter keeps its font between calls, so bold is taken off again before the
                // next month's name is drawn.
                f.setBold(false);
                p.setFont(f);
            }
        }
    }

    TframScheduler* frame_;
    QList<THit> hits_;
};

// --- frame ------------------------------------------------------------------------

TframScheduler::TframScheduler(QWidget* parent)
    : QWidget(parent), dm_(std::make_unique<TdmScheduler>()) {
    setObjectName(QStringLiteral("framScheduler"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new TKibSchedulerView(this);
    layout->addWidget(view_);
    if (dmSchedulerResource())
        calendars_ = dmSchedulerResource()->CreateDataController();
    if (calendars_) {
        // The controller reports a calendar's check box here; the callback holds this frame's
        // pointer, which is why the destructor removes the controller.
        calendars_->OnVisibility = [this](int32_t id, bool visible) {
            SetCalendarVisible(id, visible);
        };
    }
    // Held as a function object, so the dialog can be replaced by another editor. NewEvent and
    // EditSelectedEvent both go through it and store the event only when it returns true.
    editor_ = [this](TKibSchedulerEventInfoRec& e, QWidget* owner) {
        return ExecuteSchedulerEventEditor(e, owner, Calendars());
    };
    reminders_ = new QTimer(this);
    reminders_->setInterval(30000);
    connect(reminders_, &QTimer::timeout, this, [this] { CheckReminders(); });
    // Reminders are raised for times after this moment, so those already past when the frame is
    // created stay silent.
    remindedUpTo_ = QDateTime::currentDateTime();
    reminders_->start();
}

// The resource module is asked for again, because it can be absent by now; the controller is then
// left alone.
TframScheduler::~TframScheduler() {
    if (calendars_ && dmSchedulerResource())
        dmSchedulerResource()->RemoveController(calendars_);
}

QDate TframScheduler::FirstVisible() const {
    return view_->First();
}

QDate TframScheduler::LastVisible() const {
    return view_->Last();
}

// Loads the union of the requested range and a reference range, and does nothing if that union is
// what was loaded last. The end is the midnight after the last day.
void TframScheduler::LoadPeriod(bool useNavigator, TDateTime start, TDateTime end) {
    // Keeps a load that is triggered while another one runs from starting a second time.
    if (loading_)
        return;
    TDateTime refStart = DateTimeFromQDateTime(QDateTime(FirstVisible(), QTime(0, 0)));
    TDateTime refEnd = DateTimeFromQDateTime(QDateTime(LastVisible().addDays(1), QTime(0, 0)));
    // With a navigator, the reference is its six-week grid. For May 2024, whose first day is a
    // Wednesday, it runs from 29 April up to 10 June, so clicks inside the grid usually find their
    // events loaded.
    if (useNavigator && navigator_) {
        const QDate first(navigator_->yearShown(), navigator_->monthShown(), 1);
        const QDate gridStart = first.addDays(1 - first.dayOfWeek());
        refStart = DateTimeFromQDateTime(QDateTime(gridStart, QTime(0, 0)));
        refEnd = DateTimeFromQDateTime(QDateTime(gridStart.addDays(42), QTime(0, 0)));
    }
    const TDateTime from = std::min(start, refStart);
    const TDateTime to = std::max(end, refEnd);
    if (from == loadedStart_ && to == loadedEnd_)
        return;
    loadedStart_ = from;
    loadedEnd_ = to;
    loading_ = true;
    // Resets the flag on leaving the function, also when LoadEvents throws; a plain assignment at
    // the end would be skipped then and block later loads.
    struct TClear {
        bool& flag;
        ~TClear() { flag = false; }
    } clear{loading_};
    ++loads_;
    dm_->LoadEvents(from, to);
    view_->update();
}

void TframScheduler::ReloadVisible() {
    if (!LannixRoot() && !dm_)
        return;
    // A failed load is logged and not passed on, since this runs on simple actions such as
    // changing the view, and the callers go on to repaint.
    try {
        LoadPeriod(true, DateTimeFromQDateTime(QDateTime(FirstVisible(), QTime(0, 0))),
                   DateTimeFromQDateTime(QDateTime(LastVisible().addDays(1), QTime(0, 0))));
    } catch (const std::exception& e) {
        qCWarning(lcCore) << "organizer events not loaded:" << e.what();
    }
}

void TframScheduler::Reload() {
    // Forgetting the loaded range makes the comparison in LoadPeriod fail, so that the same period
    // is read from the store again.
    loadedStart_ = loadedEnd_ = NoDateTime;
    ReloadVisible();
}

void TframScheduler::ShownPeriodChanged() {
    // The selected occurrences may not be part of the new period, and a Delete key must not act on
    // items that are out of sight.
    view_->Select({});
    ReloadVisible();
    // Needed even after ReloadVisible, which does not repaint when the new period falls within the
    // range already loaded.
    view_->update();
}

void TframScheduler::ShowDayView() {
    const TKibWaitCursor wait;
    SetViewKind(kSchedulerDayView);
}

void TframScheduler::SetViewKind(int kind) {
    // Unknown kinds are ignored, so the view keeps its present kind and OnViewChanged is not
    // called.
    if (kind != kSchedulerDayView && kind != kSchedulerWeekView && kind != kSchedulerMonthView &&
        kind != kSchedulerTimelineView && kind != kSchedulerYearView)
        return;
    // Set before the reload, because First and Last depend on the kind; the callback comes last
    // and so finds the new view in place.
    view_->Kind = kind;
    ShownPeriodChanged();
    if (OnViewChanged)
        OnViewChanged(kind);
}

int TframScheduler::ViewKind() const {
    return view_->Kind;
}

void TframScheduler::SetTimeScale(int minutes) {
    // The lower bound also protects the division by the scale in PaintDays. The period stays the
    // same, so a repaint is enough.
    view_->Scale = std::clamp(minutes, 5, 60);
    view_->update();
}

int TframScheduler::TimeScale() const {
    return view_->Scale;
}

QDate TframScheduler::ShownDate() const {
    return view_->Shown;
}

// Reads the rows of the controller's display set by number, without stepping through it with First
// and Next. Without a controller the list is empty.
QList<TKibSchedulerResourceInfoRec> TframScheduler::Calendars() const {
    QList<TKibSchedulerResourceInfoRec> out;
    if (!calendars_)
        return out;
    TClientDataSet& d = calendars_->Display;
    for (int row = 0; row < d.RecordCount(); ++row) {
        TKibSchedulerResourceInfoRec r;
        r.Id = d.ValueAt(row, d.FieldIndex(QStringLiteral("Id"))).toInt();
        r.Name = d.ValueAt(row, d.FieldIndex(QStringLiteral("ResourceName"))).toString();
        r.Color = d.ValueAt(row, d.FieldIndex(QStringLiteral("ResourceColor"))).toInt();
        r.ResourceType = static_cast<uint8_t>(
            d.ValueAt(row, d.FieldIndex(QStringLiteral("ResourceType"))).toInt());
        out.append(r);
    }
    return out;
}

// Turns the loaded records into what can be drawn between two days, both included: single events
// that overlap the period and the separate dates of each series, sorted by start. It reads the
// display set in memory and does not load anything, so the period must have been loaded before.
QList<TKibSchedulerOccurrence> TframScheduler::Occurrences(const QDate& first,
                                                           const QDate& last) const {
    QList<TKibSchedulerOccurrence> out;
    TClientDataSet& c = dm_->cdsSchedulerDisplay;
    if (!c.Active())
        return out;
    const QDateTime from(first, QTime(0, 0));
    const QDateTime to(last, QTime(23, 59, 59));
    // The loop moves the data set's current row, so the place is kept and restored at the end for
    // others that use it.
    const TBookmark at = c.GetBookmark();
    for (c.First(); !c.Eof(); c.Next()) {
        const TKibSchedulerEventInfoRec e = SchedulerEventOfRow(c);
        TKibSchedulerOccurrence o;
        o.EventId = e.Id;
        o.Caption = e.Caption;
        o.LabelColor = e.LabelColor;
        o.AllDay = e.AllDay != 0;
        o.Calendar = FirstCalendarOf(e.ResourceId);
        // Hidden calendars are filtered here, which covers painting, printing and reminders alike.
        if (hiddenCalendars_.contains(o.Calendar))
            continue;
        const QDateTime start = QDateTimeFromDateTime(e.Start);
        const QDateTime finish = QDateTimeFromDateTime(e.Finish);
        if (e.EventType == 1) {
            const auto rule = ParseRecurrence(e.RecurrenceInfo);
            if (!rule)
                continue;  // older binary series are not read
            const qint64 length = start.secsTo(finish);
            // The search starts one event length early to catch an occurrence that runs into the
            // period: with a 3-hour event and a period from midnight, one that started at 22:00
            // the evening before is found.
            for (const QDateTime& s : ExpandRecurrence(*rule, start, from.addSecs(-length), to)) {
                o.InSeries = true;
                o.Start = s;
                o.Finish = s.addSecs(length);
                out.append(o);
            }
            continue;
        }
        // The usual overlap test; an event that ends exactly at the period's start still counts.
        if (start > to || finish < from)
            continue;
        o.Start = start;
        o.Finish = finish;
        out.append(o);
    }
    if (at && c.BookmarkValid(at))
        c.GotoBookmark(at);
    // Painting relies on this order for lanes and for the order in cells. The stable sort keeps
    // events with equal starts in record order, so they do not swap places between paintings.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.Start < b.Start; });
    return out;
}

QList<TKibSchedulerOccurrence> TframScheduler::Selected() const {
    return view_->SelectedItems;
}

void TframScheduler::SelectOccurrences(const QList<TKibSchedulerOccurrence>& selected) {
    view_->Select(selected);
}

// Looks in the full set, not the display set that Occurrences reads. A successful search moves the
// set's current row; on failure the event is left untouched.
bool TframScheduler::FindEvent(int32_t id, TKibSchedulerEventInfoRec& event) const {
    TClientDataSet& c = dm_->cdsScheduler;
    if (!c.Active() || !c.Locate(QStringLiteral("ID"), id))
        return false;
    event = SchedulerEventOfRow(c);
    return true;
}

// Common end of creating, editing and removing an occurrence. A refused change is shown to the
// user and does not leave this method as an exception.
void TframScheduler::StoreEdited(const TKibSchedulerEventInfoRec& event) {
    try {
        dm_->SaveEvent(event, false);
    } catch (const std::exception& e) {
        // The view must show what the store holds, not the refused change.
        qCWarning(lcCore) << "organizer event not stored:" << e.what();
        ShowErrorMessage(ExceptionMessage(e), this);
        Reload();
    }
    // Done after success and failure alike, because the selected copies may no longer match the
    // event's time or text.
    view_->Select({});
}

void TframScheduler::NewEvent(int kind) {
    TKibSchedulerEventInfoRec e;
    // Starts at the current full hour, but not before 8: at 14:25 the event is proposed for 14:00
    // to 14:30, at 6:10 for 8:00 to 8:30.
    const QDateTime start(view_->Shown, QTime(std::max(8, QTime::currentTime().hour()), 0));
    e.Start = DateTimeFromQDateTime(start);
    e.Finish = DateTimeFromQDateTime(start.addSecs(30 * 60));
    e.ResourceId = QStringLiteral("1");
    if (kind == 1) {
        e.AllDay = 1;
        e.Start = DateTimeFromQDateTime(QDateTime(view_->Shown, QTime(0, 0)));
        // A TDateTime counts in days, so adding 1 gives midnight of the next day.
        e.Finish = e.Start + 1;
    } else if (kind == 2) {
        e.EventType = 1;
        e.RecurrenceInfo = "RRULE:FREQ=WEEKLY";
        e.RecurrenceIndex = -1;
    }
    if (!editor_ || !editor_(e, this))
        return;
    // Set after the editor has run, so that the record goes to the store without an id whatever
    // the editor put there.
    e.Id = 0;
    StoreEdited(e);
}

// With several items selected, the first one is edited. For a series the stored event is the
// pattern, so the change applies to the series and not to the one occurrence.
void TframScheduler::EditSelectedEvent() {
    if (view_->SelectedItems.isEmpty())
        return;
    TKibSchedulerEventInfoRec e;
    if (!FindEvent(view_->SelectedItems.first().EventId, e))
        return;
    if (editor_ && editor_(e, this))
        StoreEdited(e);
}

// Removes one date from a series by adding its start to the rule's exception dates and storing the
// pattern again; the event itself stays. Nothing happens if the event is gone or its rule cannot
// be read.
void TframScheduler::DeleteOccurrence(const TKibSchedulerOccurrence& occurrence) {
    TKibSchedulerEventInfoRec pattern;
    if (!FindEvent(occurrence.EventId, pattern))
        return;
    auto rule = ParseRecurrence(pattern.RecurrenceInfo);
    if (!rule)
        return;
    rule->ExDates.append(occurrence.Start);
    pattern.RecurrenceInfo = RecurrenceText(*rule);
    StoreEdited(pattern);
}

void TframScheduler::DeleteSelectedEvents() {
    // A copy is needed: DeleteOccurrence ends in StoreEdited, which empties the view's own list
    // while this loop is still running.
    const QList<TKibSchedulerOccurrence> selected = view_->SelectedItems;
    for (const TKibSchedulerOccurrence& o : selected) {
        if (o.InSeries) {
            DeleteOccurrence(o);  // part of a series: no question
            continue;
        }
        // Asked for each single event; any answer but Yes keeps that event and goes on with the
        // next.
        if (AskYesNo(QStringLiteral("Are you sure you want to delete selected event(s)?"), this) !=
            IDYES)
            continue;
        try {
            dm_->DeleteEvent(o.EventId, false);
        } catch (const std::exception& e) {
            qCWarning(lcCore) << "organizer event not deleted:" << e.what();
            ShowErrorMessage(ExceptionMessage(e), this);
            Reload();
        }
    }
    view_->Select({});
}

void TframScheduler::GoToDate(TDateTime date) {
    // No date means "ask the user", starting from today. Cancelling leaves view and navigator as
    // they were.
    if (IsNoDateTime(date)) {
        TfrmKibDlgSelectDate dialog(this);
        date = Date();
        if (!dialog.Execute(date))
            return;
    }
    view_->Shown = QDateTimeFromDateTime(date).date();
    // The navigator is moved before the reload, because LoadPeriod takes its reference range from
    // the month shown there. Setting the date does not emit clicked, so the handler in
    // LinkNavigator does not run a second time.
    if (navigator_)
        navigator_->setSelectedDate(view_->Shown);
    ShownPeriodChanged();
}

void TframScheduler::SetCalendarVisible(int32_t calendar, bool visible) {
    const TKibWaitCursor wait;
    // Removed first in both cases, so that an id is in the list at most once even if a calendar is
    // hidden twice.
    hiddenCalendars_.removeAll(calendar);
    if (!visible)
        hiddenCalendars_.append(calendar);
    // The hidden events stay loaded and are filtered while painting, so nothing has to be read
    // again.
    view_->update();
}

void TframScheduler::LinkNavigator(TJebDateNavigator* navigator) {
    // Null is allowed and unlinks the calendar; LoadPeriod then uses the visible period alone.
    navigator_ = navigator;
    if (!navigator_)
        return;
    connect(navigator_, &QCalendarWidget::clicked, this, [this](QDate day) {
        view_->Shown = day;
        ShownPeriodChanged();
    });
}

// Raises the reminders that fell due since the last check. Because it goes through Occurrences,
// hidden calendars give no reminders.
void TframScheduler::CheckReminders() {
    const QDateTime now = QDateTime::currentDateTime();
    for (const TKibSchedulerOccurrence& o :
         Occurrences(remindedUpTo_.date(), now.date().addDays(2))) {
        TKibSchedulerEventInfoRec e;
        if (!FindEvent(o.EventId, e) || e.ReminderMinutes <= 0)
            continue;
        const QDateTime due = o.Start.addSecs(-60LL * e.ReminderMinutes);
        // The interval is open at its start and closed at its end, so each due time belongs to one
        // check. Due at 10:00:00 with checks at 9:59:50 and 10:00:20, it is raised by the second
        // and is too old for the third.
        if (due > remindedUpTo_ && due <= now && OnReminder)
            OnReminder(o);
    }
    // Takes the time read at the start, not a new one, so that nothing falling due during the loop
    // is lost.
    remindedUpTo_ = now;
}

// --- printing ---------------------------------------------------------------------

namespace {

// The report's page: letter, half-inch margins.
void PreparePrinter(QPrinter& printer) {
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageMargins(QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch);
}

}  // namespace

// Prints the period the view shows now, with the view's own painting code. The hours passed on
// matter for the day and week views; the others ignore them.
void TframScheduler::Print(QPrinter& printer) {
    QPainter p(&printer);
    const QRect page = p.viewport();
    // Drawn at screen size and scaled, so that the ruler and texts keep
    // their proportions on paper.
    const double scale = page.width() / 1000.0;
    // A page 4500 dots wide gives a scale of 4.5, so all later coordinates count in thousandths of
    // the width; at 6000 dots high the area is 1333 units.
    p.scale(scale, scale);
    const QRect area(0, 0, 1000, int(page.height() / scale));
    QFont f = p.font();
    // In the scaled units: a point size would be taken at the printer's
    // resolution and scaled again.
    f.setPixelSize(12);
    p.setFont(f);
    const QString title =
        QLocale::c().toString(FirstVisible(), QStringLiteral("d MMMM yyyy")) +
        (FirstVisible() == LastVisible()
             ? QString()
             : QStringLiteral(" - ") +
                   QLocale::c().toString(LastVisible(), QStringLiteral("d MMMM yyyy")));
    p.drawText(QRect(0, 0, 1000, 30), Qt::AlignLeft | Qt::AlignVCenter, title);
    // Starts at 36, below the 30 units taken by the title.
    view_->PaintPeriod(p, area.adjusted(0, 36, 0, 0), kPrintFirstHour, kPrintLastHour);
}

// Prints at once on the default printer, without a dialog.
void TframScheduler::Print() {
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer);
    Print(printer);
}

void TframScheduler::PrintPreview() {
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer);
    QPrintPreviewDialog preview(&printer, this);
    // The preview asks for the pages whenever it needs them, for example after a change of
    // orientation, and each time they are drawn anew for the printer it passes.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* target) { Print(*target); });
    preview.exec();
}

void TframScheduler::PageSetup() {
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer);
    // The choices are kept in this local printer, which the preview below uses; the next call
    // starts again from PreparePrinter's values.
    QPageSetupDialog setup(&printer, this);
    if (setup.exec() != QDialog::Accepted)
        return;
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* target) { Print(*target); });
    preview.exec();
}

// --- go to date -------------------------------------------------------------------

TfrmKibDlgSelectDate::TfrmKibDlgSelectDate(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmKibDlgSelectDate"));
    setWindowTitle(QStringLiteral("Select Date"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Date:"), this));
    edit_ = new QDateEdit(QDate::currentDate(), this);
    edit_->setObjectName(QStringLiteral("cxdeDate"));
    edit_->setCalendarPopup(true);
    edit_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // Lower than the 1970 limit applied later, so a date is not corrected while it is still being
    // typed.
    edit_->setMinimumDate(QDate(100, 1, 1));
    edit_->installEventFilter(this);
    row->addWidget(edit_, 1);
    auto* today = new QPushButton(QStringLiteral("Today"), this);
    connect(today, &QPushButton::clicked, this, [this] { edit_->setDate(QDate::currentDate()); });
    row->addWidget(today);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Swallows Delete and Backspace, so that the date's parts can be overwritten but not emptied, and
// replaces a date before 1970 by today when the field loses focus.
bool TfrmKibDlgSelectDate::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace)
            return true;
    }
    if (watched == edit_ && event->type() == QEvent::FocusOut) {
        if (!edit_->date().isValid() || edit_->date() < QDate(1970, 1, 1))
            edit_->setDate(QDate::currentDate());
    }
    return QDialog::eventFilter(watched, event);
}

// The date goes in as the proposal and comes back as midnight of the chosen day; it is unchanged
// when the result is false.
bool TfrmKibDlgSelectDate::Execute(TDateTime& date) {
    edit_->setDate(QDateTimeFromDateTime(date).date());
    if (exec() != QDialog::Accepted)
        return false;
    QDate chosen = edit_->date();
    // Checked again because the dialog can be accepted from the keyboard without the field losing
    // focus first.
    if (!chosen.isValid() || chosen < QDate(1970, 1, 1))
        chosen = QDate::currentDate();
    date = DateTimeFromQDateTime(QDateTime(chosen, QTime(0, 0)));
    return true;
}

// --- event editor -----------------------------------------------------------------

bool ExecuteSchedulerEventEditor(TKibSchedulerEventInfoRec& event, QWidget* parent,
                                 const QList<TKibSchedulerResourceInfoRec>& calendars) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("frmKibEventEditor"));
    dialog.setWindowTitle(event.Caption.isEmpty() ? QStringLiteral("Untitled - Event")
                                                  : event.Caption + QStringLiteral(" - Event"));
    auto* form = new QFormLayout;
    auto* caption = new QLineEdit(event.Caption, &dialog);
    caption->setMaxLength(254);
    auto* location = new QLineEdit(event.Location, &dialog);
    auto* calendar = new QComboBox(&dialog);
    for (const TKibSchedulerResourceInfoRec& r : calendars)
        calendar->addItem(r.Name, r.Id);
    // findData gives -1 for a calendar that is not in the list; the max then selects the first
    // entry.
    calendar->setCurrentIndex(std::max(0, calendar->findData(FirstCalendarOf(event.ResourceId))));
    auto* start = new QDateTimeEdit(QDateTimeFromDateTime(event.Start), &dialog);
    auto* finish = new QDateTimeEdit(QDateTimeFromDateTime(event.Finish), &dialog);
    for (QDateTimeEdit* e : {start, finish}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    }
    auto* allDay = new QCheckBox(QStringLiteral("All day event"), &dialog);
    allDay->setChecked(event.AllDay != 0);
    auto* label = new QComboBox(&dialog);
    // The values have red in the lowest byte, as WindowsColor expects. The 0 of "None" makes
    // PaintItem use its default blue.
    const std::pair<const char*, int32_t> labels[] = {{"None", 0},
                                                      {"Important", 0x7B7BFF},
                                                      {"Business", 0xFFB07B},
                                                      {"Personal", 0x7BD07B},
                                                      {"Vacation", 0x7BE8FF},
                                                      {"Travel", 0xE0B0FF}};
    for (const auto& [name, color] : labels)
        label->addItem(QString::fromLatin1(name), color);
    // A colour that is not in the list is shown as "None".
    label->setCurrentIndex(std::max(0, label->findData(event.LabelColor)));
    auto* reminder = new QCheckBox(QStringLiteral("Reminder"), &dialog);
    reminder->setChecked(event.ReminderMinutes > 0);
    auto* minutes = new QSpinBox(&dialog);
    minutes->setRange(1, 7 * 24 * 60);
    minutes->setSuffix(QStringLiteral(" minutes before"));
    // Proposes 15 minutes when there is no reminder yet; the value has no effect until the box is
    // checked.
    minutes->setValue(event.ReminderMinutes > 0 ? event.ReminderMinutes : 15);
    auto* repeat = new QComboBox(&dialog);
    repeat->addItems({QStringLiteral("None"), QStringLiteral("Daily"), QStringLiteral("Weekly"),
                      QStringLiteral("Monthly"), QStringLiteral("Yearly")});
    auto* interval = new QSpinBox(&dialog);
    interval->setRange(1, 99);
    interval->setPrefix(QStringLiteral("every "));
    const auto rule = ParseRecurrence(event.RecurrenceInfo);
    if (event.EventType == 1 && rule) {
        // Entry 0 is "None", so the list is shifted by one against the enumeration, and its order
        // must stay the same as that of TKibRecurrenceFrequency. The inverse step is taken when
        // the values are read back.
        repeat->setCurrentIndex(static_cast<int>(rule->Frequency) + 1);
        interval->setValue(rule->Interval);
    }
    auto* message = new QPlainTextEdit(event.Message, &dialog);
    form->addRow(QStringLiteral("Subject:"), caption);
    form->addRow(QStringLiteral("Location:"), location);
    form->addRow(QStringLiteral("Calendar:"), calendar);
    form->addRow(QStringLiteral("Label:"), label);
    form->addRow(QStringLiteral("Start time:"), start);
    form->addRow(QStringLiteral("End time:"), finish);
    form->addRow(QString(), allDay);
    auto* remindRow = new QHBoxLayout;
    remindRow->addWidget(reminder);
    remindRow->addWidget(minutes, 1);
    form->addRow(QString(), remindRow);
    auto* repeatRow = new QHBoxLayout;
    repeatRow->addWidget(repeat, 1);
    repeatRow->addWidget(interval);
    form->addRow(QStringLiteral("Recurrence:"), repeatRow);
    form->addRow(QStringLiteral("Message:"), message);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        // The dialog stays open with its entries after the message. Equal times pass, so an event
        // may have no length.
        if (finish->dateTime() < start->dateTime()) {
            ShowInfoMessage(QStringLiteral("The end time must not be before the start time."),
                            &dialog);
            return;
        }
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(460, 420);
    // The event is written to only below this point, so a cancelled dialog leaves the caller's
    // record as it was.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    event.Caption = caption->text();
    event.Location = location->text();
    event.ResourceId = QString::number(calendar->currentData().toInt());
    event.LabelColor = label->currentData().toInt();
    event.AllDay = allDay->isChecked() ? 1 : 0;
    event.Start = DateTimeFromQDateTime(start->dateTime());
    event.Finish = DateTimeFromQDateTime(finish->dateTime());
    if (event.AllDay) {
        // The whole part of a TDateTime is the day, so floor cuts the time off.
        event.Start = std::floor(event.Start);
        event.Finish = std::max(std::floor(event.Finish), event.Start) + 1;
    }
    event.ReminderMinutes = reminder->isChecked() ? minutes->value() : 0;
    // Worked out after the all-day adjustment, so that an all-day reminder counts from midnight.
    // There are 1440 minutes in a day: 15 minutes are about 0.0104.
    event.ReminderDate =
        reminder->isChecked() ? event.Start - event.ReminderMinutes / 1440.0 : NoDateTime;
    event.Message = message->toPlainText();
    // Clearing the rule along with the type turns a series back into a single event with no
    // leftover recurrence text.
    if (repeat->currentIndex() == 0) {
        event.EventType = 0;
        event.RecurrenceInfo.clear();
        return true;
    }
    // Starts from the existing rule, so that parts the dialog does not show, such as the exception
    // dates, survive an edit.
    TKibRecurrenceRule r = rule.value_or(TKibRecurrenceRule{});
    const auto frequency = static_cast<TKibRecurrenceFrequency>(repeat->currentIndex() - 1);
    // With an unchanged frequency the day lists stay: a weekly rule for certain weekdays keeps
    // them when just the interval goes from 1 to 2.
    if (!rule || frequency != r.Frequency) {
        // The days of another frequency mean something else here.
        r.ByDay.clear();
        r.ByMonthDay.clear();
        r.ByMonth.clear();
    }
    r.Frequency = frequency;
    r.Interval = interval->value();
    event.EventType = 1;
    event.RecurrenceInfo = RecurrenceText(r);
    return true;
}
