/*
 * Declares the organizer's views, the controllers that run them and the module object that holds
 * the view list. The date view controller is bound to a scheduler through BindScheduler and keeps
 * its actions in a list looked up by tag. The module owns its view list and cannot be copied. The
 * program reaches one module through JovMyScheduler() and hands over ownership with
 * SetJovMyScheduler().
 */
#pragma once

// The organizer module: its one view (the calendars) and the controllers of
// the views.

#include "JovModuleViews.h"
#include "KibFrameSchedulerCalendar.h"

#include <QList>
#include <QPointer>
#include <memory>

class QAction;
class QObject;
class TframScheduler;

struct TJovMySchedulerSupportedViewRec {
    QString Name;
    uint8_t Kind = 0;  // 0 date view, 1 to-do view
    QString Caption;
    uint8_t IsDefault = 0;
};
using TJovMySchedulerSupportedViewArray = std::vector<TJovMySchedulerSupportedViewRec>;

class TKibCustomSchedulerViewController : public TJovModuleViewController {
public:
    using TJovModuleViewController::TJovModuleViewController;
};

class TKibSchedulerToDoViewController : public TKibCustomSchedulerViewController {
public:
    TKibSchedulerToDoViewController() : TKibCustomSchedulerViewController(1) {}
};

// The actions, by tag.
enum TKibSchedulerAction : int {
    kSchedulerNewEvent,
    kSchedulerNewAllDayEvent,
    kSchedulerNewRecurringEvent,
    kSchedulerGoToDate,
    kSchedulerToday,
    kSchedulerEditEvent,
    kSchedulerDeleteEvent,
    kSchedulerPrint,
    kSchedulerPrintPreview,
    kSchedulerPageSetup,
    kSchedulerAddCalendar,
    kSchedulerEditCalendar,
    kSchedulerDeleteCalendar,
    // Not an action but the number of tags: they count from 0, so the last one is 12 and this is
    // 13.
    kSchedulerActionCount
};

class TKibSchedulerDateViewController : public TKibCustomSchedulerViewController {
public:
    TKibSchedulerDateViewController();
    ~TKibSchedulerDateViewController() override;

    void BindScheduler(TframScheduler* scheduler);
    void UpdateEventActions(int count);
    // The events the calendar shows now.
    [[nodiscard]] int GetItemCount() override;
    void Refresh();
    void SetHighlightDates(bool on);
    void RefreshNavigator();
    [[nodiscard]] TframSchedulerCalendar* GetCalendarFrame() const { return calendar_; }
    [[nodiscard]] TframScheduler* Scheduler() const { return scheduler_; }
    // The tag is used as the list index, so the list must be in enum order. QList::value answers
    // null for a tag outside the list.
    [[nodiscard]] QAction* Action(int tag) const { return actions_.value(tag); }
    void Execute(int tag);

private:
    // Destroying it deletes the child actions, so the bare pointers in actions_ are not to be used
    // afterwards.
    std::unique_ptr<QObject> owner_;  // parent of the actions
    // Turns null by itself when the frame is destroyed, so GetCalendarFrame() can answer null.
    QPointer<TframSchedulerCalendar> calendar_;
    TframScheduler* scheduler_ = nullptr;
    QList<QAction*> actions_;
};

class TKibMySchedulerViewList : public TJovModuleViewList {
public:
    TKibMySchedulerViewList();
};

class TJovMyScheduler {
public:
    TJovMyScheduler();
    ~TJovMyScheduler();
    TJovMyScheduler(const TJovMyScheduler&) = delete;
    TJovMyScheduler& operator=(const TJovMyScheduler&) = delete;

    [[nodiscard]] TJovMySchedulerSupportedViewArray GetSupportedViews() const;
    // The reference is good only as long as the module lives.
    [[nodiscard]] TKibMySchedulerViewList& ViewList() { return *list_; }

private:
    std::unique_ptr<TKibMySchedulerViewList> list_;
};

[[nodiscard]] TJovMyScheduler* JovMyScheduler();
void SetJovMyScheduler(std::unique_ptr<TJovMyScheduler> module);
