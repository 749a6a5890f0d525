// A new user publishes a note to a Twitter account while the service is
// down: the note editor counts the target as failed, a desktop alert names
// the reason, the Task List holds the failed job; once the service is back
// the job is resumed and the status arrives once.

#include "JourneyHarness.h"
#include "JovDesktopAlertWindow.h"
#include "JovMyNotes.h"
#include "KibDataMicroBlogAccount.h"
#include "KibDataMicroBlogList.h"
#include "KibDataRoTaskTaskMaintenance.h"
#include "KibFormMain.h"
#include "KibFrameNoteList.h"
#include "KibFrmNoteEditor.h"
#include "KibRoTaskManager.h"
#include "KibWizardSelectRecipient.h"
#include "MicroBlogJourneySupport.h"
#include "fakes/FakeMicroBlogService.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QUrlQuery>

using namespace journey;

namespace {

QJsonObject Script() {
    return QJsonObject{{"service", 1},
                       {"oauth", SignedInOAuth("alice", "at0", "ats0")},
                       {"users", QJsonArray{ScriptUser("alice", "Alice")}}};
}

struct TForgetAccount {
    int32_t Id = 0;
    ~TForgetAccount() {
        QString error;
        if (Id > 0 && dmMicroBlogAccount())
            (void)dmMicroBlogAccount()->DeleteAccount(Id, error);
    }
};

// The texts of the desktop alerts on screen.
QStringList AlertTexts() {
    QStringList texts;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* alert = dynamic_cast<TJovDesktopAlertWindow*>(w); alert && alert->isVisible())
            texts.append(alert->HeaderLabel()->text() + u' ' + alert->MessageLabel()->text());
    return texts;
}

int JobStatus(const QString& description) {
    const QVariant status = JobField(description, QStringLiteral("CVKDNJ_STATUS"));
    return status.isValid() ? status.toInt() : -1;
}

int UpdatesPosted(const TFakeMicroBlogService& fake) {
    int count = 0;
    for (const QJsonObject& r : fake.Requests())
        count += r.value("path").toString() == QLatin1String("/1/statuses/update.xml");
    return count;
}

class MicroBlogStatusJourney : public TJourneyTest {
protected:
    // The failed status's note editor stays open for the user: the next
    // journey of the shard must not find it.
    void TearDown() override {
        CloseNoteEditors();
        CloseEditors();
    }
};

TEST_F(MicroBlogStatusJourney, AStatusToAStoppedServiceFailsWithAToastAndAJobToResume) {
    auto fake = std::make_unique<TFakeMicroBlogService>(Script());
    ASSERT_NE(fake->Port(), 0);
    ASSERT_TRUE(PointQuissetAt(*fake));
    fake.reset();  // the service stops: nothing listens on its ports
    TForgetAccount forget{StoreAliceAccount(QStringLiteral("Stopped Twitter"))};
    ASSERT_GT(forget.Id, 0);

    auto* window = static_cast<TfrmKibMain*>(MainWindow());
    ASSERT_TRUE(ShowRibbonTab(QStringLiteral("My Microblog")));
    window->Action(QStringLiteral("dxblbNewNote"))->trigger();
    TfrmKibNoteEditor* editor = OpenNoteEditor();
    ASSERT_NE(editor, nullptr);
    const QString text =
        QStringLiteral("Nobody is listening %1").arg(QDateTime::currentMSecsSinceEpoch());
    editor->cxmmContent()->setPlainText(text);
    ASSERT_NO_FATAL_FAILURE(PublishNoteTo(*editor, forget.Id));

    // One status the user can read: the editor, a toast, the job.
    ASSERT_TRUE(WaitFor([&] { return !editor->Publishing(); }, std::chrono::seconds(60)))
        << Jobs().toStdString();
    EXPECT_EQ(editor->FailedTargets(), 1);
    ASSERT_TRUE(WaitFor([&] { return JobStatus(text) == kKibJobFail; }, std::chrono::seconds(30)))
        << Jobs().toStdString();
    EXPECT_TRUE(WaitFor([&] { return !AlertTexts().isEmpty(); }, std::chrono::seconds(10)))
        << "no toast";
    const QString toast = AlertTexts().join(u'|');
    EXPECT_TRUE(toast.contains(QLatin1String("Failed")) &&
                toast.contains(QLatin1String("not reachable")))
        << toast.toStdString();
    Shot(QStringLiteral("mb-status-1-failed-toast"));

    // Di Zira's outbox lists the failed job.
    TframNoteList* notes = TJovCustomNoteViewController::NoteListFrame();
    ASSERT_NE(notes, nullptr);
    TVeyNoteMicroBlogListInfoRec outboxList;
    outboxList.Id = 1;
    outboxList.ListType = kMicroBlogOutboxListType;
    notes->ShowList(outboxList);
    QWidget* page = FindWidget(QStringLiteral("framMicroblogTaskManager"), notes);
    ASSERT_NE(page, nullptr);
    auto* outbox =
        dynamic_cast<QAbstractItemView*>(FindWidget(QStringLiteral("cxgdbbtblTaskManager"), page));
    ASSERT_NE(outbox, nullptr);
    ASSERT_TRUE(WaitFor([&] { return FindRow(outbox, text) >= 0; }, std::chrono::seconds(10)))
        << Jobs().toStdString();
    Shot(QStringLiteral("mb-status-2-outbox"), MainWindow());

    // The service is back (at new ports, in the host file): Resume sends the
    // status once.
    TFakeMicroBlogService back(Script());
    ASSERT_NE(back.Port(), 0);
    ASSERT_TRUE(PointQuissetAt(back));
    SelectRow(outbox, FindRow(outbox, text));
    auto* resume = page->findChild<QAction*>(QStringLiteral("acResumeMicroBlogTask"));
    ASSERT_NE(resume, nullptr) << "the outbox has no Resume";
    resume->trigger();
    EXPECT_TRUE(WaitFor([&] { return UpdatesPosted(back) == 1; }, std::chrono::seconds(60)))
        << Jobs().toStdString();
    EXPECT_TRUE(WaitFor(
        [&] {
            const int status = JobStatus(text);
            return status == -1 || status == kKibJobSuccess;
        },
        std::chrono::seconds(30)))
        << Jobs().toStdString();
    EXPECT_EQ(UpdatesPosted(back), 1);
}

}  // namespace
