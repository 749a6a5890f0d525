/*
 * Lets the user pick a publishing minute that is not in the past and says which items it applies
 * to. Execute sets the captions and the preset, runs the dialog and turns the controls into a
 * time, an apply mode and an interval. The OK handler guards the way out: it compares the choice
 * with the current minute and keeps the dialog open when the choice is too early. Every "now"
 * comes through one replaceable clock shared by all instances.
 */
#include "KibDlgSetScheduleTime.h"

#include "KibLibDlg.h"
#include "dmApplicationMain.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <algorithm>
#include <cmath>

namespace {

// The function-local static is created on first use and starts empty, which CurrentTime takes as a
// request for the system clock.
TfrmKibDlgSetScheduleTime::TClock& Clock() {
    static TfrmKibDlgSetScheduleTime::TClock clock;
    return clock;
}

TDateTime CurrentTime() {
    return Clock() ? Clock()() : Now();
}

// Typing over a selection that spans sections starts at the first one;
// the plain box would drop the hour and keep ":48", after which no digit
// fits.
template <class Edit>
class TTypedEdit final : public Edit {
public:
    using Edit::Edit;

protected:
    // With "12:48" selected as a whole, the selection holds a colon, so a typed digit first moves
    // the selection to the hour and then replaces that. A selection of digits alone lies in one
    // section and is left to the base class, as are keys that type no digit.
    void keyPressEvent(QKeyEvent* event) override {
        const QString typed = event->text();
        const QString selected = this->lineEdit()->selectedText();
        if (!typed.isEmpty() && typed.front().isDigit() &&
            std::any_of(selected.cbegin(), selected.cend(), [](QChar c) { return !c.isDigit(); }))
            this->setSelectedSection(this->sectionAt(0));
        Edit::keyPressEvent(event);
    }
};

const QString kTooEarly =
    QStringLiteral("You cannot set the time to publish earlier than current time.");

}  // namespace

// Holds for every dialog of this class until it is set again; an empty function brings the system
// clock back.
void TfrmKibDlgSetScheduleTime::SetClock(TClock clock) {
    Clock() = std::move(clock);
}

TfrmKibDlgSetScheduleTime::TfrmKibDlgSetScheduleTime(QWidget* parent) : TfrmJovDialog(parent) {
    setObjectName(QStringLiteral("frmKibDlgSetScheduleTime"));
    setWindowTitle(QStringLiteral("Time To Publish"));
    auto* dateLabel = new QLabel(QStringLiteral("Date:"), this);
    date_ = new TTypedEdit<QDateEdit>(this);
    date_->setObjectName(QStringLiteral("cxdeDate"));
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    today_ = new QPushButton(QStringLiteral("Today"), this);
    auto* timeLabel = new QLabel(QStringLiteral("Time:"), this);
    time_ = new TTypedEdit<QTimeEdit>(this);
    time_->setObjectName(QStringLiteral("cxteTime"));
    time_->setDisplayFormat(QStringLiteral("HH:mm"));
    current_ = new QRadioButton(QStringLiteral("Apply to current blog only"), this);
    current_->setChecked(true);
    all_ = new QRadioButton(QStringLiteral("Apply to all blogs"), this);
    skip_ = new QCheckBox(QStringLiteral("Don't apply to blogs already scheduled"), this);
    skip_->setChecked(true);
    intervalBox_ = new QCheckBox(QStringLiteral("Add interval to subsequent blogs"), this);
    intervalLabel_ = new QLabel(QStringLiteral("Interval:"), this);
    // The spin box takes digits only and keeps the value in 2..144000.
    interval_ = new QSpinBox(this);
    interval_->setRange(2, 144000);
    interval_->setValue(2);
    // A number typed below the range, such as 1, becomes 2 when editing ends instead of falling
    // back to the value before it.
    interval_->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    unit_ = new QLabel(QStringLiteral("minutes"), this);
    ok_ = new QPushButton(QStringLiteral("&OK"), this);
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);

    dateLabel->setGeometry(12, 14, 60, 22);
    date_->setGeometry(76, 12, 130, 24);
    today_->setGeometry(212, 12, 70, 24);
    timeLabel->setGeometry(12, 46, 60, 22);
    time_->setGeometry(76, 44, 130, 24);
    current_->setGeometry(12, 80, 320, 22);
    all_->setGeometry(12, 104, 320, 22);
    skip_->setGeometry(32, 128, 320, 22);
    intervalBox_->setGeometry(32, 152, 320, 22);
    intervalLabel_->setGeometry(52, 180, 60, 22);
    interval_->setGeometry(116, 178, 90, 24);
    unit_->setGeometry(212, 180, 80, 22);
    ok_->setGeometry(176, 218, 75, 25);
    cancel_->setGeometry(257, 218, 75, 25);
    setFixedSize(344, 256);

    connect(current_, &QRadioButton::toggled, this, [this] { UpdateStates(); });
    connect(all_, &QRadioButton::toggled, this, [this] { UpdateStates(); });
    connect(intervalBox_, &QCheckBox::toggled, this, [this] { UpdateStates(); });
    connect(today_, &QPushButton::clicked, this,
            [this] { date_->setDate(QDateTimeFromDateTime(CurrentTime()).date()); });
    connect(ok_, &QPushButton::clicked, this, [this] { acOkExecute(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(acCancel(), &QAction::triggered, this, [this] { SetModalResult(mrCancel); });
    // The radio buttons and boxes got their first state before the signals were connected, so the
    // enabled states are set once by hand.
    UpdateStates();
}

// The boxes for skipping and for the interval count only with "all", and the number only with the
// interval box ticked as well. Disabling does not clear a tick, so code that reads these boxes has
// to look at the radio buttons first, as Execute does.
void TfrmKibDlgSetScheduleTime::UpdateStates() {
    const bool all = all_->isChecked();
    skip_->setEnabled(all);
    intervalBox_->setEnabled(all);
    const bool interval = all && intervalBox_->isChecked();
    intervalLabel_->setEnabled(interval);
    interval_->setEnabled(interval);
    unit_->setEnabled(interval);
}

// Seconds are dropped, since the time edit shows hours and minutes only.
void TfrmKibDlgSetScheduleTime::ResetToNow() {
    const QDateTime now = QDateTimeFromDateTime(CurrentTime());
    date_->setDate(now.date());
    time_->setTime(QTime(now.time().hour(), now.time().minute()));
}

TDateTime TfrmKibDlgSetScheduleTime::Chosen() const {
    const QTime t = time_->time();
    return TdmApplicationMain::TruncateToMinute(
        DateTimeFromQDateTime(QDateTime(date_->date(), QTime(t.hour(), t.minute()))));
}

// Accepts any time on a later day, and on the current day the current minute or a later one.
void TfrmKibDlgSetScheduleTime::acOkExecute() {
    // The clock is cut to the minute because the choice has no seconds. At 10:30:45 a choice of
    // 10:30 still passes and 10:29 is refused; without the cut, 10:30 would already be too early.
    const QDateTime now =
        QDateTimeFromDateTime(TdmApplicationMain::TruncateToMinute(CurrentTime()));
    const QDate day = date_->date();
    if (day > now.date()) {
        SetModalResult(mrOk);
        return;
    }
    if (day == now.date() && QTime(time_->time().hour(), time_->time().minute()) >= now.time()) {
        SetModalResult(mrOk);
        return;
    }
    ShowInfoMessage(kTooEarly, this);
    // The choice is replaced by the current time, and the focus goes to the part that was wrong:
    // the date for a past day, the time for an earlier minute of today.
    const bool pastDay = day < now.date();
    ResetToNow();
    if (pastDay)
        date_->setFocus();
    else
        time_->setFocus();
}

bool TfrmKibDlgSetScheduleTime::Execute(int TargetKind, TDateTime& Time, int& Interval,
                                        int& ApplyMode) {
    // A kind other than 0 and 1 leaves the captions as they are.
    if (TargetKind == 0) {
        current_->setText(QStringLiteral("Apply to current blog only"));
        all_->setText(QStringLiteral("Apply to all"));
        skip_->setText(QStringLiteral("Don't apply to blogs already scheduled"));
        intervalBox_->setText(QStringLiteral("Add interval to subsequent blogs"));
    } else if (TargetKind == 1) {
        current_->setText(QStringLiteral("Apply to current microblog only"));
        all_->setText(QStringLiteral("Apply to all"));
        skip_->setText(QStringLiteral("Don't apply to microblogs already scheduled"));
        intervalBox_->setText(QStringLiteral("Add interval to subsequent microblogs"));
    }
    // Only the date and time are preset. The radio buttons, boxes and interval keep their state
    // from an earlier call on the same dialog.
    const QDateTime preset = QDateTimeFromDateTime(IsNoDateTime(Time) ? CurrentTime() : Time);
    date_->setDate(preset.date());
    time_->setTime(QTime(preset.time().hour(), preset.time().minute()));
    if (ShowModal() != mrOk)
        return false;
    Time = Chosen();
    // An interval of 0 tells the caller that none was asked for; the spin box itself cannot give
    // less than 2.
    Interval = 0;
    if (current_->isChecked()) {
        ApplyMode = 0;
    } else if (all_->isChecked()) {
        // With "all", the skip box and the interval box both ticked and 15 in the spin box, the
        // caller gets mode 1 and interval 15. Without the skip tick the mode is 2 and the interval
        // is the same.
        ApplyMode = skip_->isChecked() ? 1 : 2;
        if (intervalBox_->isChecked())
            Interval = interval_->value();
    }
    return true;
}
