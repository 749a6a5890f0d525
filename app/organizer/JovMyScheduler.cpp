/*
 * Connects the calendar side panel, the scheduler view and the menu actions of the organizer. The
 * date view controller makes the panel and the actions itself, while the scheduler is handed over
 * later through BindScheduler, so methods that need it test for null. Period and visibility
 * changes flow from the panel to the scheduler, selection counts flow back to the actions, and
 * DoFocusChanged reports the result. The module object itself is kept in one process-wide holder.
 */
#include "JovMyScheduler.h"

#include "CoreLog.h"
#include "KibFrameCalendar.h"
#include "KibFrameScheduler.h"
#include "KibFrameSchedulerCalendar.h"

#include <QAction>
#include <QTimer>

namespace {

std::unique_ptr<TJovMyScheduler>& Module() {
    static std::unique_ptr<TJovMyScheduler> module;
    return module;
}

}  // namespace

// Returns null until a module has been set. The holder keeps ownership, so the pointer is good
// only until the next SetJovMyScheduler.
TJovMyScheduler* JovMyScheduler() {
    return Module().get();
}

// Destroys the module held before; passing null just removes it.
void SetJovMyScheduler(std::unique_ptr<TJovMyScheduler> module) {
    Module() = std::move(module);
}

TJovMyScheduler::TJovMyScheduler() : list_(std::make_unique<TKibMySchedulerViewList>()) {}

TJovMyScheduler::~TJovMyScheduler() = default;

TJovMySchedulerSupportedViewArray TJovMyScheduler::GetSupportedViews() const {
    return {{QStringLiteral("SchedulerDateView"), 0, QStringLiteral("Calendars"), 1}};
}

// Makes a controller for the kind asked for: 0 for the date view, 1 for the to-do view. Other
// kinds give null, which the caller must expect.
TKibMySchedulerViewList::TKibMySchedulerViewList()
    : TJovModuleViewList([](uint16_t kind) -> TJovModuleViewController* {
          if (kind == 0)
              return new TKibSchedulerDateViewController;
          if (kind == 1)
              return new TKibSchedulerToDoViewController;
          return nullptr;
      }) {}

// owner_ is the QObject that actions and delayed calls hang on, so they go away together with the
// controller.
TKibSchedulerDateViewController::TKibSchedulerDateViewController()
    : TKibCustomSchedulerViewController(0),
      owner_(std::make_unique<QObject>()),
      calendar_(new TframSchedulerCalendar) {
    NavigationDisplay()->SetControl(calendar_);
    // The panel names the last day inclusively while the load takes an end time, so a day is
    // added: 1 to 7 March loads from midnight on the 1st to midnight on the 8th. A failed load is
    // logged and not passed on, and the focus change is still reported.
    calendar_->OnPeriodShown = [this](QDate first, QDate last) {
        if (!scheduler_)
            return;
        try {
            scheduler_->LoadPeriod(false, DateTimeFromQDateTime(QDateTime(first, QTime(0, 0))),
                                   DateTimeFromQDateTime(QDateTime(last.addDays(1), QTime(0, 0))));
        } catch (const std::exception& e) {
            qCWarning(lcCore) << "organizer period not loaded:" << e.what();
        }
        DoFocusChanged();
    };
    calendar_->OnVisibility = [this](int32_t id, bool visible) {
        if (scheduler_)
            scheduler_->SetCalendarVisible(id, visible);
        DoFocusChanged();
    };
    // Tags run from 0 without gaps, so a tag is also the action's index in actions_; the lines
    // below and UpdateEventActions rely on it.
    for (int tag = 0; tag < kSchedulerActionCount; ++tag) {
        auto* action = new QAction(owner_.get());
        action->setData(tag);
        QObject::connect(action, &QAction::triggered, owner_.get(), [this, tag] { Execute(tag); });
        actions_.append(action);
    }
    // Nothing is selected yet; UpdateEventActions enables these two once a selection count
    // arrives.
    actions_[kSchedulerEditEvent]->setEnabled(false);
    actions_[kSchedulerDeleteEvent]->setEnabled(false);
}

TKibSchedulerDateViewController::~TKibSchedulerDateViewController() {
    // The side panel is owned here until the main window puts it into its
    // pane; the pane's widget tree frees it then.
    if (calendar_ && !calendar_->parent())
        delete calendar_.data();
}

// Passing null unbinds the view and leaves the rest alone. The navigator is linked and the
// selection callback set only for a real scheduler.
void TKibSchedulerDateViewController::BindScheduler(TframScheduler* scheduler) {
    scheduler_ = scheduler;
    DataDisplay()->SetControl(scheduler);
    if (!scheduler_)
        return;
    scheduler_->LinkNavigator(calendar_->Navigator());
    scheduler_->OnSelectionCount = [this](int count) {
        UpdateEventActions(count);
        // A new period or a change selects anew before it reads the events:
        // the count follows once they are read.
        QTimer::singleShot(0, owner_.get(), [this] { DoFocusChanged(); });
    };
}

// Counts the occurrences in the visible period, not all stored events; 0 while no scheduler is
// bound.
int TKibSchedulerDateViewController::GetItemCount() {
    if (!scheduler_)
        return 0;
    return int(scheduler_->Occurrences(scheduler_->FirstVisible(), scheduler_->LastVisible()).size());
}

// Editing needs exactly one event, deleting at least one: with three selected, Edit is off and
// Delete is on.
void TKibSchedulerDateViewController::UpdateEventActions(int count) {
    actions_[kSchedulerEditEvent]->setEnabled(count == 1);
    actions_[kSchedulerDeleteEvent]->setEnabled(count > 0);
}

void TKibSchedulerDateViewController::Refresh() {
    if (scheduler_)
        scheduler_->ReloadVisible();
    DoFocusChanged();
}

void TKibSchedulerDateViewController::SetHighlightDates(bool on) {
    calendar_->Navigator()->SetBoldEventDays(on);
}

// Only repaints the navigator; Refresh is the one that reloads events.
void TKibSchedulerDateViewController::RefreshNavigator() {
    calendar_->Navigator()->update();
}

// Runs the action with the given tag. Tags from kSchedulerAddCalendar upwards belong to the
// calendar list and work without a scheduler, which is why they are handled before the null test.
// In that group whatever is neither add nor edit deletes, so a new tag placed there needs its own
// branch.
void TKibSchedulerDateViewController::Execute(int tag) {
    TframSchedulerResource* list = calendar_->CalendarList();
    if (tag >= kSchedulerAddCalendar) {
        if (tag == kSchedulerAddCalendar)
            list->AddCalendar();
        else if (tag == kSchedulerEditCalendar)
            list->EditCalendar();
        else
            list->DeleteCalendar();
        return;
    }
    if (!scheduler_)
        return;
    switch (tag) {
        case kSchedulerNewEvent:
        case kSchedulerNewAllDayEvent:
        case kSchedulerNewRecurringEvent:
            // The tag goes along because it tells NewEvent which of the three sorts of event to
            // start.
            scheduler_->NewEvent(tag);
            break;
        case kSchedulerGoToDate:
            scheduler_->GoToDate(NoDateTime);
            break;
        case kSchedulerToday:
            scheduler_->GoToToday();
            break;
        case kSchedulerEditEvent:
            scheduler_->EditSelectedEvent();
            break;
        case kSchedulerDeleteEvent:
            scheduler_->DeleteSelectedEvents();
            break;
        case kSchedulerPrint:
            scheduler_->Print();
            break;
        case kSchedulerPrintPreview:
            scheduler_->PrintPreview();
            break;
        case kSchedulerPageSetup:
            scheduler_->PageSetup();
            break;
        default:
            break;
    }
}
