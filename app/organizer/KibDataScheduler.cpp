/*
 * Keeps the scheduler's events and calendars in client data sets that follow a store. Saves and
 * deletes go to the store first, and the tables change only when it succeeds. The calendars live
 * in one table with several cursors over it. Each controller made by TdmSchedulerResource passes
 * its requests back through callbacks, and the module tells the controllers through OnVisibility
 * which calendars to show. Both data modules take the root's scheduler on first use unless one has
 * been set.
 */
#include "KibDataScheduler.h"

#include "CoreLog.h"
#include "KibDataTavrickDB.h"

namespace {

// The holder is made on the first call and starts empty, so dmSchedulerResource() answers null
// until a module is set.
std::unique_ptr<TdmSchedulerResource>& ResourceModule() {
    static std::unique_ptr<TdmSchedulerResource> module;
    return module;
}

// A missing root and a root that hands out no scheduler end in the same error, so callers may use
// the result without a null test.
IPtr<ILannixScheduler> RootScheduler() {
    IPtr<ILannixScheduler> scheduler;
    if (LannixRoot())
        LannixRoot()->GetScheduler(scheduler.put());
    if (!scheduler)
        throw EKibSchedulerError(QStringLiteral("No database is open."));
    return scheduler;
}

// A missing date is stored as a null field, and StampOf turns that null back into NoDateTime, so
// it survives a save and a read.
QVariant Stamp(TDateTime value) {
    return IsNoDateTime(value) ? QVariant() : QVariant(value);
}

TDateTime StampOf(const QVariant& value) {
    return value.isNull() ? NoDateTime : value.toDouble();
}

void DefineResourceFields(TClientDataSet& table) {
    table.AddField(QStringLiteral("Id"), TFieldType::Integer);
    table.AddField(QStringLiteral("ResourceName"), TFieldType::String, 254);
    table.AddField(QStringLiteral("ResourceColor"), TFieldType::Integer);
    table.AddField(QStringLiteral("Selection"), TFieldType::Boolean);
    table.AddField(QStringLiteral("SortControl"), TFieldType::Integer);
    table.AddField(QStringLiteral("ResourceType"), TFieldType::Integer);
    table.CreateDataSet();
}

// Keeps the controls of every cursor held while the table is rewritten.
class THeldControls {
public:
    // Keeps bare pointers, so the cursors must outlive this object.
    explicit THeldControls(std::vector<TClientDataSet*> cursors) : cursors_(std::move(cursors)) {
        for (TClientDataSet* c : cursors_)
            c->DisableControls();
    }
    // Runs on an exception too, for instance when no database is open, so the controls do not stay
    // disabled.
    ~THeldControls() {
        for (TClientDataSet* c : cursors_)
            c->EnableControls();
    }
    THeldControls(const THeldControls&) = delete;
    THeldControls& operator=(const THeldControls&) = delete;

private:
    std::vector<TClientDataSet*> cursors_;
};

}  // namespace

TKibSchedulerEventInfoRec SchedulerEventOfRow(TClientDataSet& c) {
    TKibSchedulerEventInfoRec e;
    auto f = [&](const char* name) { return c.FieldValue(QString::fromLatin1(name)); };
    e.Id = f("ID").toInt();
    e.ParentId = f("ParentID").toInt();
    e.EventType = f("EventType").toInt();
    e.Options = f("Options").toInt();
    // All-day is bit 0 of Options: 5 gives 1 and 4 gives 0. SaveEvent writes the same bit back
    // from AllDay.
    e.AllDay = static_cast<uint8_t>(e.Options & 1);
    e.Start = StampOf(f("StartDate"));
    e.Finish = StampOf(f("FinishDate"));
    e.Caption = f("Caption").toString();
    // -1 stands for no index, which keeps a null apart from a stored 0.
    e.RecurrenceIndex = f("RecurrenceIndex").isNull() ? -1 : f("RecurrenceIndex").toInt();
    e.RecurrenceInfo = f("RecurrenceInfo").toByteArray();
    e.ResourceId = f("ResourceID").toString();
    e.ReminderDate = StampOf(f("ReminderDate"));
    e.ReminderMinutes = f("ReminderMinutes").toInt();
    e.State = f("State").toInt();
    e.LabelColor = f("LabelColor").toInt();
    e.ActualStart = StampOf(f("ActualStart"));
    e.ActualFinish = StampOf(f("ActualFinish"));
    e.Message = f("EventMessage").toString();
    e.Location = f("Location").toString();
    return e;
}

// --- events -----------------------------------------------------------------

TdmScheduler::TdmScheduler() = default;
TdmScheduler::~TdmScheduler() = default;

void TdmScheduler::SetScheduler(IPtr<ILannixScheduler> scheduler) {
    scheduler_ = std::move(scheduler);
}

// The scheduler is looked up once and then kept. Setting an empty one makes the next call look it
// up again.
ILannixScheduler& TdmScheduler::Scheduler() {
    if (!scheduler_)
        scheduler_ = RootScheduler();
    return *scheduler_;
}

void TdmScheduler::LoadEvents(TDateTime start, TDateTime end) {
    // A failed load raises before the display cursor is touched.
    if (!Scheduler().LoadEvents(cdsScheduler, 1, start, end))
        throw EKibSchedulerError(QStringLiteral("Scheduler events are not loaded!"));
    cdsSchedulerDisplay.DisableControls();
    cdsSchedulerDisplay.CloneCursor(cdsScheduler, true, false);
    cdsSchedulerDisplay.EnableControls();
}

int32_t TdmScheduler::SaveEvent(const TKibSchedulerEventInfoRec& event, bool storeOnly) {
    // The store goes first because the id it answers is the key of the row below. An id of 0 means
    // failure, and the tables are then left alone.
    const int32_t id = Scheduler().SaveEvent(event);
    if (id == 0)
        throw EKibSchedulerError(QStringLiteral("Scheduler event is not saved!"));
    if (storeOnly)
        return id;
    // With no table open there is nothing to merge into, so the event's own span is loaded first.
    // The row may then already be there, which the Locate below finds.
    if (!cdsScheduler.Active())
        LoadEvents(event.Start, event.Finish);
    // Looking for the id first keeps a saved event from getting a second row.
    if (cdsScheduler.Locate(QStringLiteral("ID"), id)) {
        cdsScheduler.Edit();
    } else {
        cdsScheduler.Append();
        cdsScheduler.SetFieldValue(QStringLiteral("ID"), id);
    }
    // Bit 0 of Options is rebuilt from AllDay, whatever the caller left in it: Options 6 with
    // AllDay set is stored as 7, and 7 without AllDay as 6. Optional dates go through Stamp so
    // that a missing one becomes null.
    auto set = [&](const char* name, const QVariant& v) {
        cdsScheduler.SetFieldValue(QString::fromLatin1(name), v);
    };
    set("ParentID", event.ParentId);
    set("EventType", event.EventType);
    set("StartDate", event.Start);
    set("FinishDate", event.Finish);
    set("Options", (event.Options & ~1) | (event.AllDay ? 1 : 0));
    set("Caption", event.Caption);
    set("RecurrenceIndex", event.RecurrenceIndex);
    set("RecurrenceInfo", event.RecurrenceInfo);
    set("ResourceID", event.ResourceId);
    set("ReminderDate", Stamp(event.ReminderDate));
    set("ReminderMinutes", event.ReminderMinutes);
    set("State", event.State);
    set("LabelColor", event.LabelColor);
    set("ActualStart", Stamp(event.ActualStart));
    set("ActualFinish", Stamp(event.ActualFinish));
    set("EventMessage", event.Message);
    set("Location", event.Location);
    cdsScheduler.Post();
    // Cloned again so that the display cursor follows the changed table.
    cdsSchedulerDisplay.CloneCursor(cdsScheduler, true, false);
    return id;
}

void TdmScheduler::DeleteEvent(int32_t id, bool storeOnly) {
    // If the store refuses, the exception leaves the row in place.
    if (!Scheduler().DeleteEvent(id))
        throw EKibSchedulerError(QStringLiteral("Scheduler event is not deleted!"));
    if (storeOnly || !cdsScheduler.Active())
        return;
    // An event outside the loaded period has no row here, and that is not an error.
    if (cdsScheduler.Locate(QStringLiteral("ID"), id))
        cdsScheduler.Delete();
    cdsSchedulerDisplay.CloneCursor(cdsScheduler, true, false);
}

// --- calendars ----------------------------------------------------------------

TdmSchedulerResource* dmSchedulerResource() {
    return ResourceModule().get();
}

void SetdmSchedulerResource(std::unique_ptr<TdmSchedulerResource> module) {
    // Replacing the module destroys the former one with its controllers, so pointers from its
    // CreateDataController() end here.
    ResourceModule() = std::move(module);
}

TdmSchedulerResource::TdmSchedulerResource() {
    DefineResourceFields(cdsSchedulerResource);
    // The table must be defined before it can be cloned. Writes go through this second cursor and
    // so leave the position of cdsSchedulerResource to its users.
    cdsSchedulerResourceProcess.CloneCursor(cdsSchedulerResource, true);
}

TdmSchedulerResource::~TdmSchedulerResource() = default;

void TdmSchedulerResource::SetScheduler(IPtr<ILannixScheduler> scheduler) {
    scheduler_ = std::move(scheduler);
}

ILannixScheduler& TdmSchedulerResource::Scheduler() {
    if (!scheduler_)
        scheduler_ = RootScheduler();
    return *scheduler_;
}

TKibSchedulerResourceDataController* TdmSchedulerResource::CreateDataController() {
    auto controller = std::make_unique<TKibSchedulerResourceDataController>(cdsSchedulerResource);
    // The callbacks capture this module. The module owns the controller, so the controller does
    // not outlive what it calls.
    controller->OnSave = [this](const TKibSchedulerResourceInfoRec& r) { Save(r); };
    controller->OnDelete = [this](int32_t id) { Delete(id); };
    controller->OnSelect = [this](int32_t id, bool on) { Select(id, on); };
    controllers_.push_back(std::move(controller));
    // The caller gets a borrowed pointer. It stays valid when the vector grows, because the
    // controllers themselves are on the heap, and ends with RemoveController().
    return controllers_.back().get();
}

void TdmSchedulerResource::RemoveController(TKibSchedulerResourceDataController* controller) {
    // Destroys the controller. A pointer that is not in the list changes nothing.
    std::erase_if(controllers_, [&](const auto& c) { return c.get() == controller; });
}

void TdmSchedulerResource::LoadResources() {
    TKibSchedulerResourceInfoArray calendars;
    {
        // The display cursors are held too, so attached views do not follow the table while it is
        // emptied and refilled row by row. The hold ends with this block.
        std::vector<TClientDataSet*> cursors{&cdsSchedulerResource};
        for (const auto& c : controllers_)
            cursors.push_back(&c->Display);
        const THeldControls held(std::move(cursors));
        cdsSchedulerResource.EmptyDataSet();
        Scheduler().GetResources(calendars);
        for (const TKibSchedulerResourceInfoRec& r : calendars)
            WriteRow(r);
    }
    // WriteRow has already announced the calendars while the controls were held. They are
    // announced again now that the controls are live.
    for (const TKibSchedulerResourceInfoRec& r : calendars)
        BroadcastVisibility(r.Id, true);
}

void TdmSchedulerResource::WriteRow(const TKibSchedulerResourceInfoRec& record) {
    TClientDataSet& t = cdsSchedulerResourceProcess;
    if (t.Locate(QStringLiteral("Id"), record.Id)) {
        t.Edit();
    } else {
        t.Append();
        t.SetFieldValue(QStringLiteral("Id"), record.Id);
        // The type is written only for a new row. A row of type 0 edited through UpdateResource
        // arrives here with type 1 and still keeps its 0.
        t.SetFieldValue(QStringLiteral("ResourceType"), record.ResourceType);
    }
    t.SetFieldValue(QStringLiteral("ResourceName"), record.Name);
    t.SetFieldValue(QStringLiteral("ResourceColor"), record.Color);
    // Every loaded or saved calendar is shown.
    t.SetFieldValue(QStringLiteral("Selection"), true);
    t.Post();
    BroadcastVisibility(record.Id, true);
}

void TdmSchedulerResource::Save(const TKibSchedulerResourceInfoRec& record) {
    TKibSchedulerResourceInfoRec stored = record;
    // The answered id goes into a copy, so a new calendar's row is written under the id the store
    // gave it.
    stored.Id = Scheduler().SaveResource(record);
    if (stored.Id == 0)
        throw EKibSchedulerError(QStringLiteral("The calendar is not saved!"));
    WriteRow(stored);
}

void TdmSchedulerResource::Delete(int32_t id) {
    if (!Scheduler().DeleteResource(id))
        throw EKibSchedulerError(QStringLiteral("The calendar is not deleted!"));
    if (cdsSchedulerResourceProcess.Locate(QStringLiteral("Id"), id))
        cdsSchedulerResourceProcess.Delete();
}

// Unlike Save and Delete this does not raise: a selection that could not be stored is logged, and
// the caller goes on to mark the row.
void TdmSchedulerResource::Select(int32_t id, bool selected) {
    if (!Scheduler().SelectResource(id, selected))
        qCWarning(lcCore) << "calendar selection not stored:" << id;
}

void TdmSchedulerResource::BroadcastVisibility(int32_t id, bool visible) {
    // The handlers run inside this loop, so they must not create or remove controllers.
    for (const auto& c : controllers_) {
        if (c->OnVisibility)
            c->OnVisibility(id, visible);
    }
}

TKibSchedulerResourceDataController::TKibSchedulerResourceDataController(TClientDataSet& table) {
    // Two cursors over the same rows: Display keeps the sort order and the focused row, while
    // Lookup is moved by searches without disturbing that focus.
    Display.CloneCursor(table, true);
    Display.AddIndex(QStringLiteral("ByTypeAndName"), QStringLiteral("ResourceType;ResourceName"));
    Display.SetIndexName(QStringLiteral("ByTypeAndName"));
    Lookup.CloneCursor(table, true);
}

bool TKibSchedulerResourceDataController::GetFocusedResource(TKibSchedulerResourceInfoRec& r) {
    // Without a current row the caller's record stays as it was.
    if (Display.IsEmpty() || Display.RecNo() < 1)
        return false;
    r.Id = Display.FieldValue(QStringLiteral("Id")).toInt();
    r.Name = Display.FieldValue(QStringLiteral("ResourceName")).toString();
    r.Color = Display.FieldValue(QStringLiteral("ResourceColor")).toInt();
    r.ResourceType =
        static_cast<uint8_t>(Display.FieldValue(QStringLiteral("ResourceType")).toInt());
    r.Selected = Display.FieldValue(QStringLiteral("Selection")).toBool();
    return true;
}

void TKibSchedulerResourceDataController::UpdateResource(const TKibSchedulerResourceInfoRec& r) {
    TKibSchedulerResourceInfoRec user = r;
    // Whatever is saved through a controller is sent as type 1, even if the caller set another
    // type.
    user.ResourceType = 1;
    if (OnSave)
        OnSave(user);
}

bool TKibSchedulerResourceDataController::NameExists(const QString& name) {
    // Moves Lookup to the match and leaves the focused row where it is.
    return Lookup.Locate(QStringLiteral("ResourceName"), name, {true, false});
}

void TKibSchedulerResourceDataController::DeleteFocused() {
    TKibSchedulerResourceInfoRec focused;
    if (!GetFocusedResource(focused) || !OnDelete)
        return;
    // The id was copied out beforehand, because the delete changes the row Display stands on.
    OnDelete(focused.Id);
    // Once no remaining row is marked as selected, calendar 1 is selected in its place. As long as
    // one marked row is left, the selection stays as it is.
    if (!Lookup.Locate(QStringLiteral("Selection"), true))
        SelectResource(1);
}

void TKibSchedulerResourceDataController::SelectResource(int32_t id) {
    if (OnSelect)
        OnSelect(id, true);
    // An id without a row changes nothing in the table, though the callbacks before and after
    // still run.
    if (Lookup.Locate(QStringLiteral("Id"), id)) {
        Lookup.Edit();
        Lookup.SetFieldValue(QStringLiteral("Selection"), true);
        Lookup.Post();
    }
    // Tells this controller's own handler alone. The other controllers are not told, since the
    // module's Select only writes to the store.
    if (OnVisibility)
        OnVisibility(id, true);
}

QString CheckCalendarName(const QString& name, const QString& openedWith,
                          const std::function<bool(const QString&)>& exists) {
    // Trimming serves this test only: a name of blanks is refused, but any other name is compared
    // below with its outer spaces. Without an exists function the name is not checked for
    // duplicates.
    if (name.trimmed().isEmpty())
        return QStringLiteral("Please enter your %1.").arg(QStringLiteral("Schedule Name"));
    // The comparison with the opened name respects case, the check does not:
    // a change of case only is refused like a taken name.
    if (name != openedWith && exists && exists(name))
        return QStringLiteral("The calendar name already exist. Please use another name.");
    return {};
}
