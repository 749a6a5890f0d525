#pragma once

// The organizer's main area: the events of the shown period in a day, week,
// month, timeline or year view, written to the store as they change.

#include "DateTime.h"
#include "LannixSchedulerIntf.h"

#include <QDateTime>
#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>

class QDateEdit;
class QPrinter;
class QTimer;
class TdmScheduler;
class TJebDateNavigator;
class TKibSchedulerResourceDataController;
class TKibSchedulerView;

// Kinds of the views as the view-changed event reports them.
inline constexpr int kSchedulerDayView = 0;
inline constexpr int kSchedulerWeekView = 3;
inline constexpr int kSchedulerMonthView = 5;
inline constexpr int kSchedulerTimelineView = 6;
inline constexpr int kSchedulerYearView = 7;

// One shown occurrence: a simple event, or one day of a series.
struct TKibSchedulerOccurrence {
    int32_t EventId = 0;    // the row's id (the pattern's for a series)
    bool InSeries = false;  // an occurrence of a pattern
    QDateTime Start;
    QDateTime Finish;
    QString Caption;
    int32_t LabelColor = 0;
    bool AllDay = false;
    int32_t Calendar = 0;
};

// The editor of one event; false when cancelled.
using TKibSchedulerEventEditor = std::function<bool(TKibSchedulerEventInfoRec&, QWidget*)>;

class TframScheduler : public QWidget {
public:
    explicit TframScheduler(QWidget* parent = nullptr);
    ~TframScheduler() override;

    [[nodiscard]] TdmScheduler& Data() { return *dm_; }

    // Loads the requested period widened by the reference one, unless that
    // is what is loaded already.
    void LoadPeriod(bool useNavigator, TDateTime start, TDateTime end);
    void ReloadVisible();
    void ShowDayView();
    void SetViewKind(int kind);
    [[nodiscard]] int ViewKind() const;
    void SetTimeScale(int minutes);
    [[nodiscard]] int TimeScale() const;
    void NewEvent(int kind);
    void EditSelectedEvent();
    void DeleteSelectedEvents();
    void GoToDate(TDateTime date);
    void GoToToday() { GoToDate(Date()); }
    [[nodiscard]] QDate ShownDate() const;
    void Print(QPrinter& printer);
    void Print();
    void PrintPreview();
    void PageSetup();
    void SetCalendarVisible(int32_t calendar, bool visible);
    void LinkNavigator(TJebDateNavigator* navigator);

    // The first and last day the view shows.
    [[nodiscard]] QDate FirstVisible() const;
    [[nodiscard]] QDate LastVisible() const;
    [[nodiscard]] TDateTime LoadedStart() const { return loadedStart_; }
    [[nodiscard]] TDateTime LoadedEnd() const { return loadedEnd_; }
    [[nodiscard]] int LoadCount() const { return loads_; }

    [[nodiscard]] QList<TKibSchedulerOccurrence> Occurrences(const QDate& first,
                                                             const QDate& last) const;
    [[nodiscard]] QList<TKibSchedulerOccurrence> Selected() const;
    void SelectOccurrences(const QList<TKibSchedulerOccurrence>& selected);
    [[nodiscard]] QList<TKibSchedulerResourceInfoRec> Calendars() const;

    void SetEventEditor(TKibSchedulerEventEditor editor) { editor_ = std::move(editor); }

    std::function<void(int count)> OnSelectionCount;
    std::function<void(int kind)> OnViewChanged;
    std::function<void(const QPoint&)> OnAllDayPopup;
    std::function<void(const QPoint&)> OnTimePopup;
    std::function<void(const TKibSchedulerOccurrence&)> OnReminder;

private:
    friend class TKibSchedulerView;
    void StoreEdited(const TKibSchedulerEventInfoRec& event);
    void DeleteOccurrence(const TKibSchedulerOccurrence& occurrence);
    void Reload();
    void CheckReminders();
    void ShownPeriodChanged();
    [[nodiscard]] bool FindEvent(int32_t id, TKibSchedulerEventInfoRec& event) const;

    std::unique_ptr<TdmScheduler> dm_;
    TKibSchedulerResourceDataController* calendars_ = nullptr;
    TKibSchedulerView* view_ = nullptr;
    TJebDateNavigator* navigator_ = nullptr;
    TKibSchedulerEventEditor editor_;
    QTimer* reminders_ = nullptr;
    QDateTime remindedUpTo_;
    TDateTime loadedStart_ = NoDateTime;
    TDateTime loadedEnd_ = NoDateTime;
    bool loading_ = false;
    int loads_ = 0;
    QList<int32_t> hiddenCalendars_;
};

// "Select Date".
class TfrmKibDlgSelectDate : public QDialog {
public:
    explicit TfrmKibDlgSelectDate(QWidget* parent = nullptr);
    bool Execute(TDateTime& date);
    [[nodiscard]] QDateEdit* DateEdit() const { return edit_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDateEdit* edit_;
};

// The organizer's own event editor: normal, all-day and recurring events.
bool ExecuteSchedulerEventEditor(TKibSchedulerEventInfoRec& event, QWidget* parent,
                                 const QList<TKibSchedulerResourceInfoRec>& calendars);
