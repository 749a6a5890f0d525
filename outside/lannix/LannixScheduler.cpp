/*
 * Keeps the scheduler's events and calendars in the store and loads the events of a time window
 * into a client data set. Each public operation does its SQL inside Run and reports failure
 * through its return value, or through an empty list in GetResources. SaveEvent and GetResources
 * first make sure that the default calendars exist, since an event is filed under a calendar and
 * the two lowest ids are treated as the defaults. Loading depends on one column order shared by
 * the select list, the data set's columns and the date positions.
 */
#include "LannixScheduler.h"

#include "DataSet.h"
#include "FbDatabase.h"
#include "LannixQuery.h"
#include "LannixRoot.h"

#include <QStringList>

void TLannix::GetScheduler(ILannixScheduler** result) {
    const auto session = Session();
    HandOutDomain<ILannixScheduler>(session ? MakeInterfaced<TLannixScheduler>(session) : nullptr,
                                    result);
}

namespace {

// Windows colour values of the calendars a new store starts with.
constexpr int32_t kPersonalColor = 15128571;
constexpr int32_t kWorkColor = 13884608;
// The lowest ids are the default calendars: the store creates them first
// and they cannot be deleted.
constexpr int kDefaultCalendars = 2;

// A missing date is stored as null, and StampOf turns the null back into NoDateTime.
QVariant Stamp(TDateTime value) {
    return IsNoDateTime(value) ? QVariant() : QVariant(QDateTimeFromDateTime(value));
}

TDateTime StampOf(const QVariant& value) {
    return value.isNull() ? NoDateTime : DateTimeFromQDateTime(value.toDateTime());
}

void AddDefaultCalendars(TFbConnection& c);

// The calendar an event is filed under: the first of its ids, else the
// first calendar, so that the event goes when its calendar goes.
int32_t FirstCalendar(TFbConnection& c, const QString& ids) {
    // Parts that are not positive numbers are skipped: "x, 7,3" gives 7. The id is not checked
    // against the calendar table.
    for (const QString& part : ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (ok && id > 0)
            return id;
    }
    TFbQuery q(c);
    RunQuery(q, QStringLiteral("select min(CVKDSR_ID) from JEB_VKD_SCHEDULER_RES"));
    // min() over an empty table still returns one row, holding null, so Eof alone would not detect
    // that case.
    return q.Eof() || q.Field(0).isNull() ? 0 : q.Field(0).toInt();
}

// Serves both the update and the insert of SaveEvent, so the two statements must use the same
// parameter names; the update binds its ID itself. A parent id of 0 or less is stored as null.
// AllDay overrules bit 0 of Options: options 7 with AllDay off are stored as 6, options 6 with
// AllDay on as 7.
void BindEvent(TFbQuery& q, const TKibSchedulerEventInfoRec& e, int32_t calendar) {
    BindParams(q, {{"PID", e.ParentId > 0 ? QVariant(e.ParentId) : QVariant()},
                   {"TYPE", e.EventType},
                   {"START", QDateTimeFromDateTime(e.Start)},
                   {"FINISH", QDateTimeFromDateTime(e.Finish)}});
    // The all-day flag lives in bit 0 of the options.
    BindParams(q, {{"OPTIONS", (e.Options & ~1) | (e.AllDay ? 1 : 0)},
                   {"CAPTION", e.Caption.left(255)},
                   {"RINDEX", e.RecurrenceIndex},
                   {"RINFO", e.RecurrenceInfo.isEmpty() ? QVariant() : QVariant(e.RecurrenceInfo)},
                   {"RES", e.ResourceId},
                   {"LOCATION", e.Location},
                   {"MESSAGE", e.Message},
                   {"COLOR", e.LabelColor},
                   {"RDATE", Stamp(e.ReminderDate)},
                   {"RMIN", e.ReminderMinutes},
                   {"STATE", e.State},
                   {"ASTART", Stamp(e.ActualStart)},
                   {"AFINISH", Stamp(e.ActualFinish)},
                   {"CAL", calendar}});
}

// The order is a contract with LannixSchedulerEventColumns and with the date positions in
// LoadEvents; a column added or moved here must change there too. coalesce turns the null parent
// written by BindEvent back into 0.
const QString kEventColumns = QStringLiteral(
    "cast(CVKDSE_ID as Integer), cast(coalesce(CVKDSE_PID, 0) as Integer), CVKDSE_TYPE, "
    "CVKDSE_START, CVKDSE_FINISH, CVKDSE_OPTIONS, CVKDSE_CAPTION, CVKDSE_RECUR_INDEX, "
    "CVKDSE_RECUR_INFO, CVKDSE_RESOURCE_ID, CVKDSE_REMINDER_DATE, CVKDSE_REMINDER_MIN, "
    "CVKDSE_STATE, CVKDSE_LABEL_COLOR, CVKDSE_ACTUAL_START, CVKDSE_ACTUAL_FINISH, "
    "CVKDSE_MESSAGE, CVKDSE_LOCATION");

void AddDefaultCalendars(TFbConnection& c) {
    TFbQuery q(c);
    RunQuery(q, QStringLiteral("select count(*) from JEB_VKD_SCHEDULER_RES"));
    // Adds the calendars only to an empty table, so a renamed default is not created again.
    // count(*) yields a row in any case, which is why Eof is not asked.
    if (q.Field(0).toInt() > 0)
        return;
    q.Close();
    q.SetSQL(QStringLiteral(
        "insert into JEB_VKD_SCHEDULER_RES (CVKDSR_ID, CVKDSR_COLOR, CVKDSR_NAME) values (0, "
        ":COLOR, :NAME)"));
    // The statement is set once and run twice with new values. "Personal" goes in first, so it
    // gets the lower id when ids count up.
    for (const auto& [name, color] : {std::pair{QStringLiteral("Personal"), kPersonalColor},
                                      std::pair{QStringLiteral("Work"), kWorkColor}}) {
        BindParams(q, {{"COLOR", color}, {"NAME", name}});
        q.Execute();
    }
}

}  // namespace

// One entry for each column of kEventColumns, in the same order, because the rows are matched to
// these fields by position.
static QList<TSourceColumn> LannixSchedulerEventColumns() {
    using T = TFieldType;
    return {{QStringLiteral("ID"), T::Integer, 0},
            {QStringLiteral("ParentID"), T::Integer, 0},
            {QStringLiteral("EventType"), T::Integer, 0},
            {QStringLiteral("StartDate"), T::DateTime, 0},
            {QStringLiteral("FinishDate"), T::DateTime, 0},
            {QStringLiteral("Options"), T::Integer, 0},
            {QStringLiteral("Caption"), T::String, 254},
            {QStringLiteral("RecurrenceIndex"), T::Integer, 0},
            {QStringLiteral("RecurrenceInfo"), T::Blob, 0},
            {QStringLiteral("ResourceID"), T::Blob, 0},
            {QStringLiteral("ReminderDate"), T::DateTime, 0},
            {QStringLiteral("ReminderMinutes"), T::Integer, 0},
            {QStringLiteral("State"), T::Integer, 0},
            {QStringLiteral("LabelColor"), T::Integer, 0},
            {QStringLiteral("ActualStart"), T::DateTime, 0},
            {QStringLiteral("ActualFinish"), T::DateTime, 0},
            {QStringLiteral("EventMessage"), T::String, 0},
            {QStringLiteral("Location"), T::String, 0}};
}

// Single events are taken when they overlap the window. For a window from 10 May 00:00 to 11 May
// 00:00, an event ending exactly at 10 May 00:00 is included, while one starting at 11 May 00:00
// is not. Changed occurrences depend on their pattern's start alone, so they may come back with
// dates outside the window.
bool TLannixScheduler::LoadEvents(TClientDataSet& Table, uint8_t /*Flag*/, TDateTime Start,
                                  TDateTime End) {
    QList<QVariantList> rows;
    const bool ok = Run([&](TFbConnection& c) {
        TFbQuery q(c);
        // Patterns reach forward from their start; their changed occurrences
        // come with them so that the expansion can leave those days out.
        RunQuery(q,
                 QStringLiteral("select ") + kEventColumns +
                     QStringLiteral(
                         " from JEB_VKD_SCHEDULER_EVENT e where (CVKDSE_TYPE in (0, 4) and "
                         "CVKDSE_START < :E and CVKDSE_FINISH >= :S) or (CVKDSE_TYPE = 1 and "
                         "CVKDSE_START < :E) or (CVKDSE_TYPE in (2, 3) and exists (select 1 from "
                         "JEB_VKD_SCHEDULER_EVENT p where p.CVKDSE_ID = e.CVKDSE_PID and "
                         "p.CVKDSE_START < :E)) order by CVKDSE_START, CVKDSE_ID"),
                 {{"S", QDateTimeFromDateTime(Start)}, {"E", QDateTimeFromDateTime(End)}});
        for (; !q.Eof(); q.Next()) {
            QVariantList row;
            for (int i = 0; i < q.FieldCount(); ++i)
                row.append(q.Field(i));
            // These are the zero-based places of start, finish, reminder, actual start and actual
            // finish in kEventColumns. The engine's date-time values become TDateTime for the data
            // set, and nulls stay null.
            for (const int i : {3, 4, 10, 14, 15}) {
                const TDateTime value = StampOf(row[i]);
                row[i] = IsNoDateTime(value) ? QVariant() : QVariant(value);
            }
            rows.append(std::move(row));
        }
    });
    // Table is touched only after a successful read, so on failure it keeps what it showed before.
    if (!ok)
        return false;
    TRowListSource source(LannixSchedulerEventColumns(), std::move(rows));
    Table.Close();
    Table.Open(source);
    return true;
}

// Returns the event's id, or 0 when the run failed or an update met no row.
int32_t TLannixScheduler::SaveEvent(const TKibSchedulerEventInfoRec& Event) {
    int32_t id = 0;
    const bool ok = Run([&](TFbConnection& c) {
        // Must precede FirstCalendar: in a new store its fallback would find no calendar and give
        // 0.
        AddDefaultCalendars(c);
        const int32_t calendar = FirstCalendar(c, Event.ResourceId);
        TFbQuery q(c);
        if (Event.Id > 0) {
            q.SetSQL(QStringLiteral(
                "update JEB_VKD_SCHEDULER_EVENT set CVKDSE_PID = :PID, CVKDSE_TYPE = :TYPE, "
                "CVKDSE_START = :START, CVKDSE_FINISH = :FINISH, CVKDSE_OPTIONS = :OPTIONS, "
                "CVKDSE_CAPTION = :CAPTION, CVKDSE_RECUR_INDEX = :RINDEX, CVKDSE_RECUR_INFO = "
                ":RINFO, CVKDSE_RESOURCE_ID = :RES, CVKDSE_LOCATION = :LOCATION, CVKDSE_MESSAGE "
                "= :MESSAGE, CVKDSE_LABEL_COLOR = :COLOR, CVKDSE_REMINDER_DATE = :RDATE, "
                "CVKDSE_REMINDER_MIN = :RMIN, CVKDSE_STATE = :STATE, CVKDSE_ACTUAL_START = "
                ":ASTART, CVKDSE_ACTUAL_FINISH = :AFINISH, CVKDSE_CVKDSR_ID = :CAL where "
                "CVKDSE_ID = :ID"));
            q.SetParam(QStringLiteral("ID"), Event.Id);
            BindEvent(q, Event, calendar);
            q.Execute();
            // An event deleted in the meantime is not inserted again: with Id 42 and no such row,
            // the result is 0.
            id = q.RowsAffected() > 0 ? Event.Id : 0;
            // Leaves only the lambda; the method goes on to its own return below.
            return;
        }
        q.SetSQL(QStringLiteral(
            "insert into JEB_VKD_SCHEDULER_EVENT (CVKDSE_ID, CVKDSE_PID, CVKDSE_TYPE, "
            "CVKDSE_START, CVKDSE_FINISH, CVKDSE_OPTIONS, CVKDSE_CAPTION, CVKDSE_RECUR_INDEX, "
            "CVKDSE_RECUR_INFO, CVKDSE_RESOURCE_ID, CVKDSE_LOCATION, CVKDSE_MESSAGE, "
            "CVKDSE_LABEL_COLOR, CVKDSE_REMINDER_DATE, CVKDSE_REMINDER_MIN, CVKDSE_STATE, "
            "CVKDSE_ACTUAL_START, CVKDSE_ACTUAL_FINISH, CVKDSE_CVKDSR_ID) values (0, :PID, "
            ":TYPE, :START, :FINISH, :OPTIONS, :CAPTION, :RINDEX, :RINFO, :RES, :LOCATION, "
            ":MESSAGE, :COLOR, :RDATE, :RMIN, :STATE, :ASTART, :AFINISH, :CAL) returning "
            "CVKDSE_ID"));
        BindEvent(q, Event, calendar);
        q.Execute();
        // The insert passes 0 as the id, so the real one has to be read back from the returning
        // clause.
        id = q.Field(0).toInt();
    });
    return ok ? id : 0;
}

bool TLannixScheduler::DeleteEvent(int32_t Id) {
    bool found = false;
    const bool ok = Run([&](TFbConnection& c) {
        TFbQuery q(c);
        // Removes the changed occurrences that name this event as parent, which would otherwise
        // remain without their pattern. Events without a parent hold null there, so an Id of 0
        // does not match them.
        RunQuery(q, QStringLiteral("delete from JEB_VKD_SCHEDULER_EVENT where CVKDSE_PID = :ID"),
                 {{"ID", Id}});
        RunQuery(q, QStringLiteral("delete from JEB_VKD_SCHEDULER_EVENT where CVKDSE_ID = :ID"),
                 {{"ID", Id}});
        // Counts the second statement only, so the result tells whether the event itself existed,
        // not whether it had occurrences.
        found = q.RowsAffected() > 0;
    });
    return ok && found;
}

void TLannixScheduler::GetResources(TKibSchedulerResourceInfoArray& Resources) {
    // Cleared up front and filled only on success, so a failed read leaves an empty list, never a
    // partial one.
    Resources.clear();
    TKibSchedulerResourceInfoArray found;
    if (!Run([&](TFbConnection& c) {
            AddDefaultCalendars(c);
            TFbQuery q(c);
            RunQuery(q, QStringLiteral("select cast(CVKDSR_ID as Integer), CVKDSR_COLOR, "
                                       "CVKDSR_NAME, CVKDSR_SHOW from "
                                       "JEB_VKD_SCHEDULER_RES order by CVKDSR_ID"));
            for (; !q.Eof(); q.Next()) {
                TKibSchedulerResourceInfoRec r;
                r.Id = q.Field(0).toInt();
                r.Color = q.Field(1).toInt();
                r.Name = q.Field(2).toString();
                // The type follows from the position in the list, so the order by on the id is
                // essential: ids 1, 2 and 5 get types 0, 0 and 1.
                r.ResourceType = found.size() < kDefaultCalendars ? 0 : 1;
                // Anything but "N" counts as selected, including null; the default calendars are
                // inserted without this column.
                r.Selected = q.Field(3).toString() != QLatin1String("N");
                found.append(r);
            }
        }))
        return;
    Resources = std::move(found);
}

int32_t TLannixScheduler::AddResource(const TKibSchedulerResourceInfoRec& Resource) {
    TKibSchedulerResourceInfoRec added = Resource;
    // Clearing the id sends SaveResource down its insert branch, whatever id the caller filled in.
    added.Id = 0;
    return SaveResource(added);
}

int32_t TLannixScheduler::SaveResource(const TKibSchedulerResourceInfoRec& Resource) {
    int32_t id = 0;
    const bool ok = Run([&](TFbConnection& c) {
        TFbQuery q(c);
        // An id of 0 or below means a new calendar. Both statements take the same three values,
        // and only the update needs the ID as well.
        if (Resource.Id > 0) {
            q.SetSQL(QStringLiteral(
                "update JEB_VKD_SCHEDULER_RES set CVKDSR_COLOR = :COLOR, CVKDSR_NAME = :NAME, "
                "CVKDSR_SHOW = :SHOW where CVKDSR_ID = :ID"));
            q.SetParam(QStringLiteral("ID"), Resource.Id);
        } else {
            q.SetSQL(QStringLiteral(
                "insert into JEB_VKD_SCHEDULER_RES (CVKDSR_ID, CVKDSR_COLOR, CVKDSR_NAME, "
                "CVKDSR_SHOW) values (0, :COLOR, :NAME, :SHOW) returning CVKDSR_ID"));
        }
        BindParams(q, {{"COLOR", Resource.Color},
                       {"NAME", Resource.Name.left(254)},
                       {"SHOW", Resource.Selected ? QStringLiteral("Y") : QStringLiteral("N")}});
        q.Execute();
        // The two branches learn the id differently: an update confirms the given one by its row
        // count, an insert reads the one returned by the store.
        if (Resource.Id > 0)
            id = q.RowsAffected() > 0 ? Resource.Id : 0;
        else
            id = q.Field(0).toInt();
    });
    return ok ? id : 0;
}

bool TLannixScheduler::DeleteResource(int32_t Id) {
    bool found = false;
    const bool ok = Run([&](TFbConnection& c) {
        TFbQuery q(c);
        // Looks for Id among the two lowest ids present: with calendars 1, 2 and 5, Id 2 counts 1
        // and is kept, while Id 5 counts 0 and is deleted. The "first 2" has to agree with
        // kDefaultCalendars, by which GetResources marks the same calendars.
        RunQuery(q,
                 QStringLiteral("select count(*) from (select first 2 CVKDSR_ID from "
                                "JEB_VKD_SCHEDULER_RES order by "
                                "CVKDSR_ID) d where d.CVKDSR_ID = :ID"),
                 {{"ID", Id}});
        // found is still false here, so a refused default calendar and an unknown id look alike to
        // the caller.
        if (q.Field(0).toInt() > 0)
            return;  // a default calendar stays
        q.Close();
        RunQuery(q, QStringLiteral("delete from JEB_VKD_SCHEDULER_RES where CVKDSR_ID = :ID"),
                 {{"ID", Id}});
        found = q.RowsAffected() > 0;
    });
    return ok && found;
}

// Changes the shown flag alone, leaving name and colour as they are; an unknown id gives false.
bool TLannixScheduler::SelectResource(int32_t Id, bool Selected) {
    bool found = false;
    const bool ok = Run([&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(
            q,
            QStringLiteral("update JEB_VKD_SCHEDULER_RES set CVKDSR_SHOW = :SHOW where CVKDSR_ID "
                           "= :ID"),
            {{"SHOW", Selected ? QStringLiteral("Y") : QStringLiteral("N")}, {"ID", Id}});
        found = q.RowsAffected() > 0;
    });
    return ok && found;
}
