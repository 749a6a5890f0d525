// Starts the program body as the program does, then saves a picture of each
// visible module, the organizer's views and dialogs, the backstage page and
// the collapsed navigation pane.
#include "JebGlimmora.h"
#include "JebNavBar.h"
#include "JebRibbon.h"
#include "JovArticleTaskFactory.h"
#include "KibApplication.h"
#include "KibComposition.h"
#include "KibDataScheduler.h"
#include "KibDlgCloseMainFormQuery.h"
#include "KibDummyMain.h"
#include "KibFormMain.h"
#include "KibFrameScheduler.h"
#include "KibFrames.h"
#include "KibLibraryModules.h"
#include "KibLoadDatabase.h"
#include "KibMainWindowRegistration.h"
#include "KibNavigationModules.h"
#include "KibProgram.h"
#include "KibRoTaskManager.h"
#include "KibThreadPrint.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTimer>
#include <cstdio>

namespace {

// Runs the pending events once, so a view that was just switched gets laid out and painted, then
// renders the widget to a PNG. Success or failure goes to stderr and does not stop the run.
void Save(QWidget* window, const QString& folder, const QString& name) {
    QApplication::processEvents();
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    std::fprintf(stderr, "%s %s\n", qPrintable(file),
                 window->grab().save(file) ? "saved" : "failed");
}

// A few events around today, then each view, the event editor and the
// close question.
void SaveOrganizer(TfrmKibMain* window, const QString& folder) {
    // Without a scheduler the organizer pictures are left out and the caller goes on with the
    // other modules.
    TframScheduler* scheduler = window->Scheduler();
    if (!scheduler)
        return;
    // Times are days added to today, with the time of day as the fraction: 0.375 is 9:00, 0.4375
    // is 10:30, and 1.625 is 15:00 tomorrow. The run starts two days back, at -2 + 0.29.
    const TDateTime today = Date();
    const struct {
        const char* Caption;
        double Start, Finish;
        int32_t Color;
        const char* Rule;
    } events[] = {
        {"Team meeting", 0.375, 0.4375, 0, ""},
        {"Lunch with Ada", 0.5, 0.5625, 0x7BD07B, ""},
        {"Dentist", 1.625, 1.6875, 0x7B7BFF, ""},
        {"Morning run", -2 + 0.29, -2 + 0.31, 0xFFB07B, "RRULE:FREQ=WEEKLY;BYDAY=MO,WE,FR"},
        {"Conference", 3, 5, 0x7BE8FF, ""}};
    for (const auto& e : events) {
        TKibSchedulerEventInfoRec record;
        record.Caption = QString::fromUtf8(e.Caption);
        record.Start = today + e.Start;
        record.Finish = today + e.Finish;
        record.LabelColor = e.Color;
        record.ResourceId = QStringLiteral("1");
        // An event that spans a day or more counts as all-day: the conference lasts 5 - 3 = 2 days
        // and gets 1, the team meeting lasts 0.0625 of a day and gets 0.
        record.AllDay = e.Finish - e.Start >= 1 ? 1 : 0;
        // A recurring event needs both the type and the rule; events with an empty rule keep the
        // record's defaults.
        if (*e.Rule) {
            record.EventType = 1;
            record.RecurrenceInfo = e.Rule;
        }
        // One event that can't be stored is reported and the rest are still tried, so the views
        // are pictured with whatever was saved.
        try {
            (void)scheduler->Data().SaveEvent(record, false);
        } catch (const std::exception& ex) {
            std::fprintf(stderr, "event not saved: %s\n", ex.what());
        }
    }
    // The events are stored before the module is shown, and GoToToday brings the days they lie
    // around into view.
    window->ShowModule(kModuleScheduler, false);
    scheduler->GoToToday();
    const struct {
        int Kind;
        const char* Name;
    } views[] = {{kSchedulerDayView, "organizer-day"},
                 {kSchedulerWeekView, "organizer-week"},
                 {kSchedulerMonthView, "organizer-month"},
                 {kSchedulerTimelineView, "organizer-timeline"},
                 {kSchedulerYearView, "organizer-year"}};
    for (const auto& v : views) {
        scheduler->SetViewKind(v.Kind);
        Save(window, folder, QString::fromLatin1(v.Name));
    }
    scheduler->SetViewKind(kSchedulerDayView);
    // Armed before the editor is executed, because that call does not return while the modal
    // window is open. The timer fires inside the window's own event loop, takes the picture and
    // closes it, and the call below can return.
    QTimer::singleShot(300, scheduler, [folder] {
        if (QWidget* editor = QApplication::activeModalWidget()) {
            Save(editor, folder, QStringLiteral("organizer-event-editor"));
            editor->close();
        }
    });
    // This record exists just to fill the event editor with a place, a reminder and a weekly rule.
    // It is not passed to SaveEvent, and the editor's result is ignored.
    TKibSchedulerEventInfoRec sample;
    sample.Caption = QStringLiteral("Team meeting");
    sample.Location = QStringLiteral("Room 2");
    sample.Start = today + 0.375;
    sample.Finish = today + 0.4375;
    sample.ReminderMinutes = 15;
    sample.EventType = 1;
    sample.RecurrenceInfo = "RRULE:FREQ=WEEKLY";
    (void)ExecuteSchedulerEventEditor(sample, window, {});
    TfrmKibDlgCloseMainFormQuery close(window);
    // The dialog lives on the stack, so it must not delete itself when it closes.
    close.SetFreeOnClose(false);
    // Shown without exec, so that Save runs while the dialog is up and nobody has to answer it.
    close.show();
    Save(&close, folder, QStringLiteral("close-query"));
    close.hide();
}

}  // namespace

int main(int argc, char** argv) {
    TKibApplication::PrepareAttributes();
    TKibApplication app(argc, argv);
    // The command line is the program's own (a store to open), so the folder
    // comes from the environment.
    const QString folder = qEnvironmentVariableIsSet("TARNWICK_SHOTS_DIR")
                               ? qEnvironmentVariable("TARNWICK_SHOTS_DIR")
                               : QDir::currentPath();
    TKibStartupOptions options;
    options.ExeName = QCoreApplication::applicationFilePath();
    options.ShowSplash = false;
    RegisterKibProgramParts();
    TKibProgram program(std::move(options));
    // A failed start-up, an unopened store or a missing main window each end the run with exit
    // code 1, before the event loop starts.
    if (!program.StartUp())
        return 1;
    // Gives the controller a way to bring the main window up; this is set before the store is
    // loaded.
    if (TJebGlimmora* controller = JebGlimmora())
        controller->Hooks.ShowMainWindow = [] { RevealMainWindow(); };
    std::fprintf(stderr, "opening the store\n");
    if (ShowLoadDatabase(InitializeDataModules) != 1)
        return 1;
    std::fprintf(stderr, "store open\n");
    TfrmKibMain* window = frmKibMain();
    if (!window)
        return 1;
    window->show();
    // Waits until the event loop has run for 1.5 seconds. Everything up to quit then happens
    // inside this one callback, and the pictures depend on the state the earlier steps left.
    QTimer::singleShot(1500, window, [window, folder] {
        // As the stored layout left it.
        Save(window, folder, QStringLiteral("first-show"));
        const struct {
            uint8_t Module;
            const char* Name;
        } modules[] = {{kModuleArticle, "my-article"},
                       {kModuleScheduler, "zu-vozoravar"},
                       {kModulePhoto, "my-photo"}};
        for (const auto& module : modules) {
            window->ShowModule(module.Module, false);
            Save(window, folder, QString::fromLatin1(module.Name));
        }
        SaveOrganizer(window, folder);
        window->ShowModule(kModuleArticle, false);
        // The view mode box is looked up by object name, and the month picture is left out if it
        // is not found. Index 0 is put back so the next pictures start from the first mode.
        if (auto* mode = window->findChild<QComboBox*>(QStringLiteral("dxbcCalendarViewMode"))) {
            mode->setCurrentIndex(1);
            Save(window, folder, QStringLiteral("my-article-month"));
            mode->setCurrentIndex(0);
        }
        window->ViewPageControl()->cximgcbViewItem()->setCurrentIndex(1);
        Save(window, folder, QStringLiteral("my-article-tags"));
        // Group 1 is shown for one picture, then group 0 is put back before the backstage opens.
        window->NavBar(kModuleArticle)->SetActiveGroup(1);
        Save(window, folder, QStringLiteral("my-article-web-diary"));
        window->NavBar(kModuleArticle)->SetActiveGroup(0);
        window->Ribbon()->Backstage()->Open();
        Save(window, folder, QStringLiteral("backstage"));
        window->Ribbon()->Backstage()->Close();
        // The second toggle undoes the first, so the window closes with the pane as it was found.
        window->ToggleNavigationPane();
        Save(window, folder, QStringLiteral("collapsed-pane"));
        window->ToggleNavigationPane();
        // Closed by the program, so that the close question stays away.
        window->CloseByProgram();
        QCoreApplication::quit();
    });
    app.exec();
    // Follows the end of the event loop and comes before the destructors of program and app.
    program.ShutDown();
    return 0;
}
