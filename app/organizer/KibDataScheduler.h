#pragma once

// The organizer's data: the events of the shown period, and the calendars
// every view of them shares.

#include "DataSet.h"
#include "Interfaces.h"
#include "LannixSchedulerIntf.h"

#include <functional>
#include <memory>
#include <vector>

TARNWICK_DECLARE_EXCEPTION(EKibSchedulerError, Exception);

// The events of one scheduler frame.
class TdmScheduler {
public:
    TdmScheduler();
    ~TdmScheduler();

    TClientDataSet cdsScheduler{QStringLiteral("cdsScheduler")};
    TClientDataSet cdsSchedulerDisplay{QStringLiteral("cdsSchedulerDisplay")};

    void LoadEvents(TDateTime start, TDateTime end);
    // Raises EKibSchedulerError when the store answers no id.
    int32_t SaveEvent(const TKibSchedulerEventInfoRec& event, bool storeOnly);
    void DeleteEvent(int32_t id, bool storeOnly);

    // The store; the root's scheduler unless one is set (tests record on it).
    void SetScheduler(IPtr<ILannixScheduler> scheduler);

private:
    ILannixScheduler& Scheduler();
    IPtr<ILannixScheduler> scheduler_;
};

class TKibSchedulerResourceDataController;

// The calendars, one table for the program; each consumer has its own
// controller over it.
class TdmSchedulerResource {
public:
    TdmSchedulerResource();
    ~TdmSchedulerResource();

    TClientDataSet cdsSchedulerResource{QStringLiteral("cdsSchedulerResource")};
    TClientDataSet cdsSchedulerResourceProcess{QStringLiteral("cdsSchedulerResourceProcess")};

    TKibSchedulerResourceDataController* CreateDataController();
    void RemoveController(TKibSchedulerResourceDataController* controller);
    void LoadResources();
    void BroadcastVisibility(int32_t id, bool visible);

    void SetScheduler(IPtr<ILannixScheduler> scheduler);

private:
    ILannixScheduler& Scheduler();
    void WriteRow(const TKibSchedulerResourceInfoRec& record);
    void Save(const TKibSchedulerResourceInfoRec& record);
    void Delete(int32_t id);
    void Select(int32_t id, bool selected);

    IPtr<ILannixScheduler> scheduler_;
    std::vector<std::unique_ptr<TKibSchedulerResourceDataController>> controllers_;
};

class TKibSchedulerResourceDataController {
public:
    using TSaveEvent = std::function<void(const TKibSchedulerResourceInfoRec&)>;
    using TDeleteEvent = std::function<void(int32_t)>;
    using TSelectEvent = std::function<void(int32_t, bool)>;
    using TVisibilityEvent = std::function<void(int32_t, bool)>;

    explicit TKibSchedulerResourceDataController(TClientDataSet& table);

    // Default calendars first, each group by name.
    TClientDataSet Display{QStringLiteral("cdsResourceDisplay")};
    TClientDataSet Lookup{QStringLiteral("cdsResourceLookup")};

    bool GetFocusedResource(TKibSchedulerResourceInfoRec& record);
    void UpdateResource(const TKibSchedulerResourceInfoRec& record);
    [[nodiscard]] bool NameExists(const QString& name);
    void DeleteFocused();
    void SelectResource(int32_t id);

    TSaveEvent OnSave;
    TDeleteEvent OnDelete;
    TSelectEvent OnSelect;
    TVisibilityEvent OnVisibility;
};

// The program's calendars; made with the global data modules.
[[nodiscard]] TdmSchedulerResource* dmSchedulerResource();
void SetdmSchedulerResource(std::unique_ptr<TdmSchedulerResource> module);

// What the calendar editor's OK says of a name: empty when it may be kept.
[[nodiscard]] QString CheckCalendarName(const QString& name, const QString& openedWith,
                                        const std::function<bool(const QString&)>& exists);

// The event of the row the cursor stands on.
[[nodiscard]] TKibSchedulerEventInfoRec SchedulerEventOfRow(TClientDataSet& cursor);
