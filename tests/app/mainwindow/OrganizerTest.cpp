#include "JovMyScheduler.h"
#include "KibDataScheduler.h"
#include "KibDataTavrickDB.h"
#include "KibFrameScheduler.h"
#include "KibFrameSchedulerCalendar.h"
#include "KibLibDlg.h"
#include "KibSchedulerRecurrence.h"
#include "LannixRoot.h"
#include "LannixSchedulerIntf.h"
#include "LannixTestStore.h"
#include "TestProgramState.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// The real store's scheduler, with what was sent to it recorded and an
// answer of 0 on demand.
class TRecordingScheduler final : public TInterfacedObjectOf<ILannixScheduler> {
public:
    explicit TRecordingScheduler(IPtr<ILannixScheduler> real) : real_(std::move(real)) {}

    bool LoadEvents(TClientDataSet& t, uint8_t f, TDateTime s, TDateTime e) override {
        ++Loads;
        return real_->LoadEvents(t, f, s, e);
    }
    int32_t SaveEvent(const TKibSchedulerEventInfoRec& e) override {
        SentIds.push_back(e.Id);
        return Refuse ? 0 : real_->SaveEvent(e);
    }
    bool DeleteEvent(int32_t id) override { return real_->DeleteEvent(id); }
    void GetResources(TKibSchedulerResourceInfoArray& r) override { real_->GetResources(r); }
    int32_t AddResource(const TKibSchedulerResourceInfoRec& r) override {
        return real_->AddResource(r);
    }
    int32_t SaveResource(const TKibSchedulerResourceInfoRec& r) override {
        return real_->SaveResource(r);
    }
    bool DeleteResource(int32_t id) override { return real_->DeleteResource(id); }
    bool SelectResource(int32_t id, bool on) override {
        Selected.push_back({id, on});
        return real_->SelectResource(id, on);
    }

    std::vector<int32_t> SentIds;
    std::vector<std::pair<int32_t, bool>> Selected;
    int Loads = 0;
    bool Refuse = false;

private:
    IPtr<ILannixScheduler> real_;
};

class OrganizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        (void)EnsureWidgetTestApp();
        settings_ = std::make_unique<TTestSettingsRoot>(dir_.filePath(QStringLiteral("settings")));
        TLannixTestStore::LoadSystemService();
        const QString path = TLannixTestStore::CopyTo(dir_.path(), QStringLiteral("Journal.JOV"));
        auto root = MakeInterfaced<TLannix>();
        TJovDBAuthenticateToken token;
        ASSERT_EQ(root->Login(path, QString::fromLatin1(TLannixTestStore::kPassword),
                              kLannixLoginKindOrdinary, token),
                  kLannixLoginOk);
        saved_ = LannixRoot();
        LannixRoot() = root;
        IPtr<ILannixScheduler> real;
        root->GetScheduler(real.put());
        store_ = MakeInterfaced<TRecordingScheduler>(real);
        auto resources = std::make_unique<TdmSchedulerResource>();
        resources->SetScheduler(IPtr<ILannixScheduler>(store_.get()));
        SetdmSchedulerResource(std::move(resources));
        dmSchedulerResource()->LoadResources();
        SetKibMessageAnswerHook([this](const TKibMessageRequest& r) {
            Asked.append(r.Text);
            return TKibMessageAnswer{Answer, false};
        });
        frame_ = std::make_unique<TframScheduler>();
        frame_->Data().SetScheduler(IPtr<ILannixScheduler>(store_.get()));
        frame_->resize(900, 700);
        frame_->GoToDate(EncodeDateTime(2027, 3, 10));
    }
    void TearDown() override {
        frame_.reset();
        SetKibMessageAnswerHook({});
        SetdmSchedulerResource(nullptr);
        LannixRoot() = saved_;
        settings_.reset();
    }

    // The editor answered with the given changes.
    void EditWith(std::function<void(TKibSchedulerEventInfoRec&)> change) {
        frame_->SetEventEditor([change](TKibSchedulerEventInfoRec& e, QWidget*) {
            change(e);
            return true;
        });
    }
    QList<TKibSchedulerOccurrence> Shown(int days = 1) {
        return frame_->Occurrences(QDate(2027, 3, 10), QDate(2027, 3, 9).addDays(days));
    }
    QStringList ShownCaptions(int days = 1) {
        QStringList out;
        for (const auto& o : Shown(days))
            out.append(o.Caption);
        return out;
    }

    QTemporaryDir dir_;
    std::unique_ptr<TTestSettingsRoot> settings_;
    IPtr<ILannix> saved_;
    IPtr<TRecordingScheduler> store_;
    std::unique_ptr<TframScheduler> frame_;
    QStringList Asked;
    int Answer = IDYES;
};

TEST_F(OrganizerTest, NewEventSendsIdZeroAndEditsSendTheStoredId) {
    EditWith([](TKibSchedulerEventInfoRec& e) { e.Caption = QStringLiteral("Dentist"); });
    frame_->NewEvent(0);
    ASSERT_EQ(store_->SentIds.size(), 1u);
    EXPECT_EQ(store_->SentIds[0], 0);
    const QList<TKibSchedulerOccurrence> shown = Shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_GT(shown[0].EventId, 0);
    EXPECT_EQ(shown[0].Caption, "Dentist");

    frame_->SelectOccurrences(shown);
    EditWith([](TKibSchedulerEventInfoRec& e) { e.Caption = QStringLiteral("Dentist at 4"); });
    frame_->EditSelectedEvent();
    ASSERT_EQ(store_->SentIds.size(), 2u);
    EXPECT_EQ(store_->SentIds[1], shown[0].EventId);
    EXPECT_EQ(ShownCaptions(), QStringList{"Dentist at 4"});

    // A new start of the frame reads what the store holds.
    TframScheduler again;
    again.GoToDate(EncodeDateTime(2027, 3, 10));
    EXPECT_EQ(again.Occurrences(QDate(2027, 3, 10), QDate(2027, 3, 10)).value(0).Caption,
              "Dentist at 4");
}

TEST_F(OrganizerTest, AChangeTheStoreRefusesIsTakenBack) {
    EditWith([](TKibSchedulerEventInfoRec& e) { e.Caption = QStringLiteral("Kept"); });
    frame_->NewEvent(0);
    frame_->SelectOccurrences(Shown());
    store_->Refuse = true;
    EditWith([](TKibSchedulerEventInfoRec& e) { e.Caption = QStringLiteral("Lost"); });
    frame_->EditSelectedEvent();
    EXPECT_EQ(Asked, QStringList{"Scheduler event is not saved!"});
    EXPECT_EQ(ShownCaptions(), QStringList{"Kept"});

    frame_->NewEvent(1);
    EXPECT_EQ(Asked.size(), 2);
    EXPECT_EQ(ShownCaptions(), QStringList{"Kept"});
}

TEST_F(OrganizerTest, DeletingAsksForASimpleEventOnlyAndAnOccurrenceLeavesTheSeries) {
    EditWith([](TKibSchedulerEventInfoRec& e) {
        e.Caption = QStringLiteral("Single");
        e.Start = EncodeDateTime(2027, 3, 10, 10);
        e.Finish = EncodeDateTime(2027, 3, 10, 11);
    });
    frame_->NewEvent(0);
    EditWith([](TKibSchedulerEventInfoRec& e) {
        e.Caption = QStringLiteral("Daily");
        e.Start = EncodeDateTime(2027, 3, 10, 9);
        e.Finish = EncodeDateTime(2027, 3, 10, 9, 30);
        e.RecurrenceInfo = "RRULE:FREQ=DAILY;COUNT=5";
    });
    frame_->NewEvent(2);
    EXPECT_EQ(ShownCaptions(3), (QStringList{"Daily", "Single", "Daily", "Daily"}));

    auto select = [&](const QString& caption, int day) {
        for (const auto& o : Shown(3)) {
            if (o.Caption == caption && o.Start.date().day() == day)
                frame_->SelectOccurrences({o});
        }
    };
    select("Daily", 11);
    frame_->DeleteSelectedEvents();
    EXPECT_TRUE(Asked.isEmpty());
    EXPECT_EQ(ShownCaptions(3), (QStringList{"Daily", "Single", "Daily"}));

    select("Single", 10);
    Answer = IDNO;
    frame_->DeleteSelectedEvents();
    EXPECT_EQ(Asked, QStringList{"Are you sure you want to delete selected event(s)?"});
    EXPECT_EQ(ShownCaptions(3).count("Single"), 1);
    select("Single", 10);
    Answer = IDYES;
    frame_->DeleteSelectedEvents();
    EXPECT_EQ(ShownCaptions(3), (QStringList{"Daily", "Daily"}));

    // The store holds the same: the occurrence stays gone after a reload.
    TframScheduler again;
    again.GoToDate(EncodeDateTime(2027, 3, 10));
    EXPECT_EQ(again.Occurrences(QDate(2027, 3, 10), QDate(2027, 3, 12)).size(), 2);
}

TEST_F(OrganizerTest, LoadingWidensToTheVisiblePeriodAndSkipsOnlyTheSamePeriod) {
    const TDateTime day = EncodeDateTime(2027, 3, 10);
    frame_->LoadPeriod(false, day, day + 1);
    const int loads = store_->Loads;
    struct Case {
        const char* Name;
        TDateTime Start, End;
        bool Loads;
    };
    const Case cases[] = {
        {"the shown day again", day, day + 1, false},
        {"inside the shown day, widened to it", day + 0.2, day + 0.5, false},
        {"a week ahead", day, day + 8, true},
        {"the same week ahead", day, day + 8, false},
        {"inside the loaded week", day, day + 5, true},
        {"earlier", day - 3, day + 1, true},
    };
    int expected = loads;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        frame_->LoadPeriod(false, c.Start, c.End);
        expected += c.Loads ? 1 : 0;
        EXPECT_EQ(store_->Loads, expected);
        EXPECT_LE(frame_->LoadedStart(), std::min(c.Start, day));
        EXPECT_GE(frame_->LoadedEnd(), std::max(c.End, day + 1));
    }
}

TEST_F(OrganizerTest, CalendarNamesAreCheckedIgnoringCaseExceptTheOpenedName) {
    TKibSchedulerResourceDataController* controller = dmSchedulerResource()->CreateDataController();
    struct Case {
        const char* Typed;
        const char* OpenedWith;
        const char* Message;
    };
    const Case cases[] = {
        {"Work", "Work", ""},
        {"WORK", "Work", "The calendar name already exist. Please use another name."},
        {"personal", "Work", "The calendar name already exist. Please use another name."},
        {"   ", "", "Please enter your Schedule Name."},
        {"Garden", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        Asked.clear();
        TfrmKibDlgResourceEditor editor;
        editor.OnNameCheck = [&](const QString& n) { return controller->NameExists(n); };
        QString name = QString::fromLatin1(c.OpenedWith);
        int32_t color = 0xD5FFFF;
        QTimer::singleShot(0, &editor, [&] {
            editor.NameEdit()->setText(QString::fromLatin1(c.Typed));
            if (!editor.TryAccept())
                editor.reject();
        });
        const bool accepted = editor.Execute(name, color);
        EXPECT_EQ(accepted, QString::fromLatin1(c.Message).isEmpty());
        EXPECT_EQ(Asked.value(0), QString::fromLatin1(c.Message));
        if (accepted) {
            EXPECT_EQ(name, QString::fromLatin1(c.Typed));
        }
    }
    dmSchedulerResource()->RemoveController(controller);
}

TEST_F(OrganizerTest, DefaultCalendarsListFirstAndTheLastSelectedDeletedSelectsCalendarOne) {
    TframSchedulerResource list;
    list.OnEdit = [](const QString& title, QString& name, int32_t&) {
        EXPECT_EQ(title, "Add Calendar");
        name = name.isEmpty() ? QStringLiteral("Allotment") : name;
        return true;
    };
    list.AddCalendar();
    list.OnEdit = [](const QString&, QString& name, int32_t&) {
        name = QStringLiteral("Band");
        return true;
    };
    list.AddCalendar();
    QStringList names;
    for (int i = 0; i < list.List()->count(); ++i)
        names.append(list.List()->item(i)->text());
    EXPECT_EQ(names, (QStringList{"Personal", "Work", "Allotment", "Band"}));

    list.List()->setCurrentRow(0);
    list.DeleteCalendar();
    EXPECT_EQ(Asked, QStringList{"Default calendars cannot be deleted."});

    // Nothing else selected: deleting the selected one selects calendar 1.
    TClientDataSet& table = dmSchedulerResource()->cdsSchedulerResourceProcess;
    for (table.First(); !table.Eof(); table.Next()) {
        table.Edit();
        table.SetFieldValue(QStringLiteral("Selection"),
                            table.FieldValue(QStringLiteral("ResourceName")) == "Band");
        table.Post();
    }
    list.List()->setCurrentRow(3);
    Asked.clear();
    store_->Selected.clear();
    list.DeleteCalendar();
    EXPECT_EQ(Asked, QStringList{"Are you sure you want to remove \"Band\" ?"});
    EXPECT_EQ(list.List()->count(), 3);
    EXPECT_EQ(store_->Selected, (std::vector<std::pair<int32_t, bool>>{{1, true}}));
}

TEST_F(OrganizerTest, TheDateViewEnablesEventCommandsBySelectionAndKnowsTwoKinds) {
    TKibMySchedulerViewList list;
    EXPECT_EQ(list.CreateView(2), nullptr);
    EXPECT_EQ(list.Count(), 0);
    auto* date = dynamic_cast<TKibSchedulerDateViewController*>(list.CreateView(0));
    ASSERT_NE(date, nullptr);
    EXPECT_NE(dynamic_cast<TKibSchedulerToDoViewController*>(list.CreateView(1)), nullptr);
    EXPECT_EQ(list.Count(), 2);

    EXPECT_FALSE(date->Action(kSchedulerEditEvent)->isEnabled());
    date->BindScheduler(frame_.get());
    EditWith([](TKibSchedulerEventInfoRec& e) { e.Caption = QStringLiteral("One"); });
    date->Action(kSchedulerNewEvent)->trigger();
    date->Action(kSchedulerNewAllDayEvent)->trigger();
    frame_->SelectOccurrences(Shown());
    EXPECT_FALSE(date->Action(kSchedulerEditEvent)->isEnabled());
    EXPECT_TRUE(date->Action(kSchedulerDeleteEvent)->isEnabled());
    frame_->SelectOccurrences(Shown().mid(0, 1));
    EXPECT_TRUE(date->Action(kSchedulerEditEvent)->isEnabled());
    frame_->SelectOccurrences({});
    EXPECT_FALSE(date->Action(kSchedulerDeleteEvent)->isEnabled());
    date->Action(kSchedulerToday)->trigger();
    EXPECT_EQ(frame_->ShownDate(), QDate::currentDate());
    while (list.Count() > 0)
        list.RemoveAndFree(list.Item(0));
}

TEST_F(OrganizerTest, AWeekPrintsItsCaptionsAndTheWorkingHours) {
    EditWith([](TKibSchedulerEventInfoRec& e) {
        e.Caption = QStringLiteral("Quarterly review");
        e.Start = EncodeDateTime(2027, 3, 11, 10);
        e.Finish = EncodeDateTime(2027, 3, 11, 11);
    });
    frame_->NewEvent(0);
    frame_->SetViewKind(kSchedulerWeekView);
    const QString pdf = dir_.filePath(QStringLiteral("week.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        frame_->Print(printer);
    }
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    EXPECT_TRUE(out.contains("Quarterly review")) << out.toStdString();
    EXPECT_TRUE(out.contains("8 March 2027 - 14 March 2027"));
    EXPECT_TRUE(out.contains("8:00"));
    EXPECT_TRUE(out.contains("16:30"));
    EXPECT_FALSE(out.contains("7:30"));
    EXPECT_FALSE(out.contains("17:30"));
}

}  // namespace

namespace {

TEST(SelectDate, ADateBefore1970BecomesTodayWhenTheFieldIsLeft) {
    (void)EnsureWidgetTestApp();
    TfrmKibDlgSelectDate dialog;
    QLineEdit other(&dialog);
    dialog.show();
    QDateEdit* edit = dialog.DateEdit();
    EXPECT_EQ(edit->date(), QDate::currentDate());
    for (const QDate& typed : {QDate(1969, 12, 31), QDate(1970, 1, 1), QDate(2030, 5, 6)}) {
        SCOPED_TRACE(typed.toString(Qt::ISODate).toStdString());
        edit->setDate(typed);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(edit, &out);
        EXPECT_EQ(edit->date(), typed.year() < 1970 ? QDate::currentDate() : typed);
    }
    // Delete and Backspace do not empty the field.
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(edit, &backspace);
    EXPECT_EQ(edit->date(), QDate(2030, 5, 6));
}

}  // namespace
