#pragma once

// The organizer's domain of the database task layer: events and the
// calendars they belong to.

#include "DateTime.h"
#include "LannixIntf.h"

class TClientDataSet;

// One event as the store receives it. Id 0 asks for a new event.
struct TKibSchedulerEventInfoRec {
    int32_t Id = 0;
    int32_t ParentId = 0;
    int32_t EventType = 0;  // 0 simple, 1 pattern, 2 occurrence, 3 changed occurrence
    uint8_t AllDay = 0;
    TDateTime Start = 0;
    TDateTime Finish = 0;
    int32_t Options = 0;
    QString Caption;
    int32_t RecurrenceIndex = -1;
    QByteArray RecurrenceInfo;  // RRULE and EXDATE lines of RFC 5545
    QString ResourceId;         // calendar ids, comma separated
    TDateTime ReminderDate = NoDateTime;
    int32_t ReminderMinutes = 0;
    int32_t State = 0;
    int32_t LabelColor = 0;
    TDateTime ActualStart = NoDateTime;
    TDateTime ActualFinish = NoDateTime;
    QString Message;
    QString Location;
};

// One calendar. Type 0 is a default calendar, 1 one the user added.
struct TKibSchedulerResourceInfoRec {
    int32_t Id = 0;
    int32_t Color = 0;  // 0x00BBGGRR
    QString Name;
    uint8_t ResourceType = 1;
    bool Selected = true;
};
using TKibSchedulerResourceInfoArray = QList<TKibSchedulerResourceInfoRec>;

// Any thread: calls are serialised on the signing-in root's store session. No events. A failing
// operation fills its result record (byte 1 and the text to show) or answers false or empty; it
// raises only where the operation says so.
struct ILannixScheduler : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{6A0E2C55-7F3B-4B0E-9D41-2E8C5B7A1D90}");

    // Opens Table with the events that touch [Start, End): the simple ones
    // that overlap it, and every pattern (with its changed occurrences) that
    // starts before End. Columns are the organizer's event fields.
    virtual bool LoadEvents(TClientDataSet& Table, uint8_t Flag, TDateTime Start,
                            TDateTime End) = 0;
    // The id of the stored event; 0 when it could not be stored.
    virtual int32_t SaveEvent(const TKibSchedulerEventInfoRec& Event) = 0;
    // A pattern takes its changed occurrences with it.
    virtual bool DeleteEvent(int32_t Id) = 0;

    // Every calendar, ordered by id. An empty list of calendars gets the
    // default ones first.
    virtual void GetResources(TKibSchedulerResourceInfoArray& Resources) = 0;
    virtual int32_t AddResource(const TKibSchedulerResourceInfoRec& Resource) = 0;
    // Adds (id 0) or updates; answers the id, 0 on failure.
    virtual int32_t SaveResource(const TKibSchedulerResourceInfoRec& Resource) = 0;
    // The events of the calendar go with it.
    virtual bool DeleteResource(int32_t Id) = 0;
    virtual bool SelectResource(int32_t Id, bool Selected) = 0;

protected:
    ~ILannixScheduler() = default;
};
