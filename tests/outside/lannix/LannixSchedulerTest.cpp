/*
 * Checks events and calendars of the scheduler interface on a signed-in copy of the test store.
 * The base fixture signs in and then calls SignedIn, where the scheduler is fetched from the root;
 * the tests save through it and read back through LoadEvents or GetResources. Times are counted in
 * days, so a fraction added to a date is a time of day: 0.5 is noon and 0.55 is 13:12.
 */
#include "DataSet.h"
#include "LannixSchedulerIntf.h"
#include "LannixSignedInStore.h"

namespace {

class LannixScheduler : public LannixSignedInStore {
protected:
    // Runs as the last step of the base SetUp. A fatal failure here keeps gtest from running the
    // test body, so tests use scheduler_ without checking it.
    void SignedIn() override {
        root_->GetScheduler(scheduler_.put());
        ASSERT_TRUE(scheduler_);
    }

    static TKibSchedulerEventInfoRec Event(const QString& caption, TDateTime start,
                                           TDateTime finish, int32_t type = 0) {
        TKibSchedulerEventInfoRec e;
        e.Caption = caption;
        e.Start = start;
        e.Finish = finish;
        e.EventType = type;
        e.ResourceId = QStringLiteral("1");
        return e;
    }

    // Gives the captions in the order LoadEvents delivers the rows, so comparisons also check that
    // order.
    QStringList Captions(TDateTime start, TDateTime end) {
        TClientDataSet table;
        EXPECT_TRUE(scheduler_->LoadEvents(table, 1, start, end));
        QStringList captions;
        for (table.First(); !table.Eof(); table.Next())
            captions.append(table.FieldByName(QStringLiteral("Caption")).AsString());
        return captions;
    }

    // Declared in the derived fixture, so it is released before the root_ of the base.
    IPtr<ILannixScheduler> scheduler_;
};

TEST_F(LannixScheduler, EventsAreStoredUpdatedLoadedByPeriodAndDeleted) {
    const TDateTime day = EncodeDateTime(2027, 3, 10);
    TKibSchedulerEventInfoRec lunch = Event(QStringLiteral("Lunch"), day + 0.5, day + 0.55);
    lunch.Location = QStringLiteral("Canteen");
    lunch.ReminderMinutes = 15;
    lunch.AllDay = 0;
    const int32_t id = scheduler_->SaveEvent(lunch);
    ASSERT_GT(id, 0);
    // Starts on Monday 8 February 2027, 30 days before the day under test, which is a Wednesday.
    // The load for that Wednesday still has to return it: the pattern row itself is handed out,
    // not its Monday occurrences.
    TKibSchedulerEventInfoRec weekly =
        Event(QStringLiteral("Standup"), day - 30 + 0.4, day - 30 + 0.41, 1);
    weekly.RecurrenceInfo = "RRULE:FREQ=WEEKLY;BYDAY=MO";
    const int32_t pattern = scheduler_->SaveEvent(weekly);
    ASSERT_GT(pattern, 0);
    scheduler_->SaveEvent(Event(QStringLiteral("Later"), day + 40, day + 40.1));

    // The pattern began a month earlier but still reaches into the period.
    EXPECT_EQ(Captions(day, day + 1), (QStringList{"Standup", "Lunch"}));
    EXPECT_EQ(Captions(day - 60, day - 40), QStringList{});

    // With an id set, SaveEvent updates that row and returns the same id; with the id left unset
    // it adds one.
    lunch.Id = id;
    lunch.Caption = QStringLiteral("Late lunch");
    EXPECT_EQ(scheduler_->SaveEvent(lunch), id);
    TClientDataSet table;
    ASSERT_TRUE(scheduler_->LoadEvents(table, 1, day, day + 1));
    ASSERT_TRUE(table.Locate(QStringLiteral("ID"), id));
    EXPECT_EQ(table.FieldByName(QStringLiteral("Caption")).AsString(), "Late lunch");
    EXPECT_EQ(table.FieldByName(QStringLiteral("Location")).AsString(), "Canteen");
    EXPECT_EQ(table.FieldByName(QStringLiteral("ReminderMinutes")).AsInteger(), 15);
    // The tolerance of 1e-6 day is about 0.09 seconds, room for rounding of the stored time.
    EXPECT_NEAR(table.FieldByName(QStringLiteral("StartDate")).AsDateTime(), day + 0.5, 1e-6);
    EXPECT_EQ(table.FieldByName(QStringLiteral("RecurrenceInfo")).AsBytes(), QByteArray());

    EXPECT_TRUE(scheduler_->DeleteEvent(id));
    EXPECT_FALSE(scheduler_->DeleteEvent(id));
    // An unknown id is not stored as a new event.
    lunch.Id = 9999;
    EXPECT_EQ(scheduler_->SaveEvent(lunch), 0);
    EXPECT_EQ(Captions(day, day + 1), QStringList{"Standup"});
}

TEST_F(LannixScheduler, DefaultCalendarsComeFirstAndCannotBeDeleted) {
    TKibSchedulerResourceInfoArray calendars;
    scheduler_->GetResources(calendars);
    ASSERT_EQ(calendars.size(), 2);
    EXPECT_EQ(calendars[0].Name, "Personal");
    EXPECT_EQ(calendars[0].ResourceType, 0);
    EXPECT_EQ(calendars[1].Color, 13884608);

    // Added as selected and then deselected, so the false read back below must come from
    // SelectResource.
    const int32_t club = scheduler_->AddResource({0, 0xD5FFFF, QStringLiteral("Club"), 1, true});
    ASSERT_GT(club, 0);
    EXPECT_TRUE(scheduler_->SelectResource(club, false));
    const TDateTime day = EncodeDateTime(2027, 1, 5);
    TKibSchedulerEventInfoRec meeting = Event(QStringLiteral("Meeting"), day, day + 0.1);
    // Events name their calendar by its id written as text.
    meeting.ResourceId = QString::number(club);
    ASSERT_GT(scheduler_->SaveEvent(meeting), 0);

    scheduler_->GetResources(calendars);
    ASSERT_EQ(calendars.size(), 3);
    EXPECT_EQ(calendars[2].ResourceType, 1);
    EXPECT_FALSE(calendars[2].Selected);

    EXPECT_FALSE(scheduler_->DeleteResource(calendars[0].Id));
    EXPECT_TRUE(scheduler_->DeleteResource(club));
    // Its events went with it.
    EXPECT_EQ(Captions(day - 1, day + 1), QStringList{});
    scheduler_->GetResources(calendars);
    EXPECT_EQ(calendars.size(), 2);
}

}  // namespace
