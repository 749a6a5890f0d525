/*
 * Tests the job list together with its store, its scheduler, its observers and the grid that shows
 * it. The fixture logs in to a copied store and builds a list on it; calling Open again destroys
 * the list and loads a new one, which plays a restart of the program. Tests add jobs through the
 * list, then compare three views of them: the list's own rows, the rows read back from the store
 * and the scheduler's entries. Time stands still at a fixed day until a test moves the clock and
 * calls the scheduler's check. Some tests use worker threads, so the state they share with the
 * test thread is atomic.
 */
#include "DatabaseTestStore.h"
#include "FbDatabase.h"
#include "KibDataRoTaskTaskMaintenance.h"
#include "KibDataTavrickDB.h"
#include "KibFrameTaskManager.h"
#include "KibLibraryGetters.h"
#include "KibLibraryLoader.h"
#include "KibWizardAlertDetails.h"
#include "LannixDBInfoIntf.h"
#include "LannixIntf.h"
#include "TestProgramState.h"
#include "TestWait.h"
#include "program_state/TestWidgetApp.h"

#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <map>
#include <thread>

namespace {

// The unit is days: kDay + 0.5 is twelve hours later and kDay + 1 the next day.
constexpr TDateTime kDay = 46000.0;  // a fixed day for the test clock

// The job list over a real store, its scheduler on a test clock that only
// moves when a test moves it.
class JobListTest : public ::testing::Test {
protected:
    // The login has to succeed before Open, which gets its database interface from the signed-in
    // program state.
    void SetUp() override {
        EnsureWidgetTestApp();
        ResetProgramState();
        TDatabaseTestStore::LoadLibraries();
        path_ = TDatabaseTestStore::CopyTo(dir_.path());
        SetdmTavrickDB(std::make_unique<TdmTavrickDB>());
        ASSERT_EQ(
            dmTavrickDB()->Login(path_, QString::fromLatin1(TDatabaseTestStore::kPassword), false),
            0);
        Open();
    }
    // Goes from the user to the used: the list first, then the database interface, then the
    // program state, and last the libraries that hold their code.
    void TearDown() override {
        list_.reset();
        db_ = nullptr;
        ResetProgramState();
        FreeServiceLibraries();
    }

    // A fresh list on the same store, as the next start of the program;
    // with a reader, the jobs are read ahead by it.
    // A second reader stands for a later sign-in, whose read replaces the first.
    void Open(TdmRoTaskTaskMaintenance::TJobReader readAhead = {},
              TdmRoTaskTaskMaintenance::TJobReader replacedBy = {},
              std::function<void()> meanwhile = {}) {
        // The old list is destroyed before the new one is built, so two lists never work on the
        // store at once.
        list_.reset();
        list_ = std::make_unique<TdmRoTaskTaskMaintenance>(
            [this](TKibScheduleDueEvent due, TdmRoTaskTaskMaintenance& list) {
                // The client gets three ways to reach out: the due event into the list, a callback
                // that stores a schedule time through the list, and the test clock. The list is
                // captured by reference, which holds because the list receives the client and owns
                // it.
                auto client = std::make_unique<TKibClockSchedulerClient>(
                    std::move(due),
                    [&list](int32_t id, TDateTime time) { list.StoreSchedule(id, time); },
                    [this] { return clock_.load(); }, 3600 * 1000);
                // Only a borrowed pointer, renewed at each Open; it must not be used once the list
                // it belongs to is gone.
                scheduler_ = client.get();
                return client;
            });
        // A read ahead has to be started before LoadTasks, which takes its result or reads the
        // store itself. The work passed as meanwhile goes with the second reader, so a test that
        // needs it passes an empty first one.
        if (readAhead)
            list_->PrefetchTasks(std::move(readAhead));
        if (replacedBy)
            list_->PrefetchTasks(std::move(replacedBy), std::move(meanwhile));
        IPtr<ILannixDBInfo> info;
        LannixRoot()->GetNetworkTask(info.put());
        ASSERT_TRUE(info);
        // Kept for the tests as well, so they can look at the store or write to it without going
        // through the list.
        db_ = info;
        list_->SetDBInfo(info);
        list_->LoadTasks();
    }

    // Builds a job without adding it. The defaults describe a running job of article 7 on blog 3,
    // and the reference also shows in the description, as in "job 41". Every call takes a fresh
    // task id, because the list refuses a repeated one.
    TKibRoTaskTaskInfoRec Job(uint16_t type, int32_t ref, int32_t source = 7, int32_t target = 3,
                              uint8_t status = kKibJobInProgress, TDateTime start = NoDateTime) {
        TKibRoTaskTaskInfoRec job;
        job.TaskType = type;
        job.ReferenceID = ref;
        job.SubSystemTaskId = nextTask_++;
        job.Description = QStringLiteral("job %1").arg(ref);
        job.SourceID = source;
        job.TargetID = target;
        job.TargetName = QStringLiteral("blog %1").arg(target);
        job.StartTime = start;
        job.Status = status;
        return job;
    }
    // Takes a copy, since AddTask writes the new id into the record it is given; the caller's own
    // record keeps its old JobID.
    int32_t Add(TKibRoTaskTaskInfoRec job) {
        list_->AddTask(job);
        return job.JobID;
    }
    bool Has(int32_t jobId) {
        TKibRoTaskTaskInfoRec found;
        return list_->FindTaskById(jobId, found, true);
    }
    // A missing job is reported as a test failure here, and the status returned is then that of an
    // empty record.
    uint8_t StatusOf(int32_t jobId) {
        TKibRoTaskTaskInfoRec found;
        EXPECT_TRUE(list_->FindTaskById(jobId, found, true));
        return found.Status;
    }
    // The rows the store holds: job id -> (status, schedule time or none).
    std::map<int32_t, std::pair<int, TDateTime>> Stored() {
        // Read into a dataset of its own, so the list's rows and their current position are not
        // disturbed.
        TClientDataSet rows;
        TJovExecResultRec result;
        db_->LoadJobs(rows, result);
        EXPECT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
        std::map<int32_t, std::pair<int, TDateTime>> stored;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            // The time comes from the schedule entry, not from the job's start time, and is null
            // for a job without such an entry.
            const TField time = rows.FieldByName(QStringLiteral("CVKDST_DATETIME"));
            stored[rows.FieldByName(QStringLiteral("CVKDNJ_ID")).AsInteger()] = {
                rows.FieldByName(QStringLiteral("CVKDNJ_STATUS")).AsInteger(),
                time.IsNull() ? NoDateTime : time.AsDateTime()};
        }
        return stored;
    }

    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<TdmRoTaskTaskMaintenance> list_;
    IPtr<ILannixDBInfo> db_;
    TKibClockSchedulerClient* scheduler_ = nullptr;
    // Atomic because the scheduler may read it on another thread while the test thread sets it.
    std::atomic<TDateTime> clock_{kDay};
    // Runs on across Open, so a task id is not repeated within one test.
    int32_t nextTask_ = 500;
};

// Type and reference together identify a job. The second job has the same pair, type publish and
// reference 41, so it must update the first row and not add another.
TEST_F(JobListTest, AddingStoresTheJobAndTheSameReferenceUpdatesItsRow) {
    TKibRoTaskTaskInfoRec first = Job(kKibJobPublish, 41);
    list_->AddTask(first);
    ASSERT_GT(first.JobID, 0);
    TKibRoTaskTaskInfoRec found;
    ASSERT_TRUE(list_->FindTaskById(first.JobID, found));
    // Start now: the current time without seconds.
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    // The start time was left at none, which the list replaced by the current minute.
    DecodeDateTime(found.StartTime, y, mo, d, h, mi, s, ms);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(ms, 0);
    EXPECT_EQ(Stored().count(first.JobID), 1u);

    TKibRoTaskTaskInfoRec again = Job(kKibJobPublish, 41);
    again.Description = QStringLiteral("renamed");
    list_->AddTask(again);
    EXPECT_EQ(again.JobID, first.JobID);
    // The first job was built with task id 500 and the second with 501; after the call the second
    // record reads 500.
    EXPECT_EQ(again.SubSystemTaskId, first.SubSystemTaskId) << "the row keeps its task";
    ASSERT_TRUE(list_->FindTaskById(first.JobID, found));
    EXPECT_EQ(found.Description, QStringLiteral("renamed"));
    TKibRoTaskCountRec counts;
    list_->GetCounts(counts);
    EXPECT_EQ(counts.Total, 1);
}

// A job that is refused must fail before anything is written, or the list and the store would
// drift apart. One good job stays in place to show that refusals leave the other rows alone.
TEST_F(JobListTest, RefusedJobsLeaveNoRowInTheListOrTheStore) {
    const int32_t kept = Add(Job(kKibJobPublish, 1));
    TKibRoTaskTaskInfoRec noTask = Job(kKibJobPublish, 2);
    // Zero stands for no task, as in jobs reloaded from the store, and is not accepted for a new
    // one.
    noTask.SubSystemTaskId = 0;
    try {
        list_->AddTask(noTask);
        FAIL() << "a job without a task was added";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("AddTaskData: Task Id cannot be 0."));
    }
    TKibRoTaskTaskInfoRec repeated = Job(kKibJobPublish, 3);
    TKibRoTaskTaskInfoRec keptRow;
    ASSERT_TRUE(list_->FindTaskById(kept, keptRow));
    // Type and reference differ from the kept job's, so the repeated task id is the only reason to
    // refuse.
    repeated.SubSystemTaskId = keptRow.SubSystemTaskId;
    try {
        list_->AddTask(repeated);
        FAIL() << "a repeated task id was added";
    } catch (const Exception& e) {
        EXPECT_TRUE(
            e.Message().startsWith(QStringLiteral("Task Id should not be repeated. "
                                                  "Repeated Id: ")));
    }
    EXPECT_EQ(Stored().size(), 1u);
    EXPECT_EQ(list_->cdsTaskList.RecordCount(), 1);
}

// A publish job gets one sub-task for each provider shown at the time it is added. The sub-task
// ends when its provider's ping does, and a delete job gets none even though the same providers
// are shown.
TEST_F(JobListTest, PublishJobsGetOnePingSubTaskPerShownProvider) {
    list_->ShownPingProviders = [] {
        return TKibRoTaskPingArray{{11, QStringLiteral("Alpha")},
                                   {12, QStringLiteral("Beta")},
                                   {13, QStringLiteral("Gamma")}};
    };
    const int32_t publish = Add(Job(kKibJobPublish, 1));
    const int32_t deletion = Add(Job(kKibJobDelete, 2));
    TKibRoTaskPingArray pings;
    list_->GetPendingPingsOfReference(kKibJobPublish, 1, pings);
    ASSERT_EQ(pings.size(), 3);
    EXPECT_EQ(pings[1].Id, 12);
    QSet<int> ids;
    for (int row = 0; row < list_->cdsSubTasks.RecordCount(); ++row) {
        const int id = list_->cdsSubTasks.ValueAt(row, 1).toInt();
        // Sub-task ids are negative while stored job ids are positive, so one cannot be taken for
        // the other.
        EXPECT_LT(id, 0);
        ids.insert(id);
        EXPECT_EQ(list_->cdsSubTasks.ValueAt(row, 0).toInt(), publish);
        EXPECT_TRUE(list_->cdsSubTasks.ValueAt(row, 2).toString().startsWith(u"Ping "));
        EXPECT_EQ(list_->cdsSubTasks.ValueAt(row, 3).toInt(), kKibJobInProgress);
        EXPECT_EQ(list_->cdsSubTasks.ValueAt(row, 4).toInt(), kKibJobPing);
    }
    EXPECT_EQ(ids.size(), 3);
    pings.clear();
    list_->GetPendingPingsOfReference(kKibJobDelete, 2, pings);
    EXPECT_TRUE(pings.isEmpty());
    (void)deletion;

    // A ping's end reaches the observers through its parent; an unknown
    // pair or provider tells nobody.
    auto* observer = list_->AddStatusObserver();
    // Listens to article 7, the source of the publish job.
    observer->SetFilter(7, 1);
    std::vector<TKibRoTaskTaskInfoRec> changed;
    observer->OnTaskChanged = [&](const TKibRoTaskTaskInfoRec& j) { changed.push_back(j); };
    // False means that no job fits the article and blog. In the next call the pair fits but
    // provider 99 has no sub-task, which counts as handled and still changes nothing.
    EXPECT_FALSE(list_->CompletePingSubTask(99, 3, {}, kKibJobSuccess, 11));
    EXPECT_TRUE(list_->CompletePingSubTask(7, 3, {}, kKibJobSuccess, 99));
    EXPECT_TRUE(changed.empty());
    TKibErrorInfoRec error;
    error.Message = QStringLiteral("refused");
    EXPECT_TRUE(list_->CompletePingSubTask(7, 3, error, kKibJobFail, 12));
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].TaskType, kKibJobPing);
    EXPECT_EQ(changed[0].ParentJobID, publish);
    EXPECT_EQ(changed[0].Status, kKibJobFail);
    // Three sub-tasks less the one of provider 12; a failed ping is removed like a successful one.
    EXPECT_EQ(list_->cdsSubTasks.RecordCount(), 2);
    list_->RemoveStatusObserver(observer);
}

// Whether a finished job leaves depends on its type, its new status and its pending pings. A
// failed publish job stays so that it can be resumed, while a successful one leaves at once unless
// pings are still open. The list and the store must agree in every case.
TEST_F(JobListTest, StatusRulesRemoveFinishedJobs) {
    struct Row {
        const char* name;
        uint16_t type;
        uint8_t status;
        bool pings;
        bool stays;
    } rows[] = {
        {"failed blog job", kKibJobPublish, kKibJobFail, false, true},
        {"failed status, to resume or delete", kKibJobMicroBlog, kKibJobFail, false, true},
        {"failed other micro-blog job", kKibJobMicroBlogOther, kKibJobFail, false, false},
        {"succeeded", kKibJobEdit, kKibJobSuccess, false, false},
        {"succeeded, pings pending", kKibJobPublish, kKibJobSuccess, true, true},
        {"aborted", kKibJobDelete, kKibJobAborted, false, false},
        {"ping in progress", kKibJobPublish, kKibJobPingInProgress, true, true},
        {"ping completed", kKibJobPublish, kKibJobPingCompleted, true, false},
        {"aborting", kKibJobPublish, kKibJobAborting, false, true},
    };
    int32_t ref = 100;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Set before the job is added, because that is when the ping sub-tasks are made.
        list_->ShownPingProviders = [&row] {
            return row.pings ? TKibRoTaskPingArray{{5, QStringLiteral("P")}}
                             : TKibRoTaskPingArray{};
        };
        // A start time in the future: the pending pings must not turn it
        // back into a scheduled job.
        TKibRoTaskTaskInfoRec job = Job(row.type, ++ref);
        // Added as running each time; the status under test arrives as an update, the way a
        // library's answer would.
        list_->AddTask(job);
        job.Status = row.status;
        job.StartTime = kDay + 3;
        ASSERT_TRUE(list_->UpdateTaskStatus(job));
        EXPECT_EQ(Has(job.JobID), row.stays);
        EXPECT_EQ(Stored().count(job.JobID) == 1, row.stays);
        if (row.stays) {
            EXPECT_EQ(StatusOf(job.JobID), row.status);
            // The start time set above is three days ahead, and even so the update must leave no
            // schedule entry behind.
            EXPECT_FALSE(scheduler_->Has(job.JobID));
        }
    }
}

// The tasks behind stored jobs ended with the program that ran them. Each row gives a stored state
// and what loading makes of it: kept as it is, turned into a waiting job, or dropped from both
// list and store.
TEST_F(JobListTest, ReloadTurnsStoredJobsIntoWhatTheyMeanAtTheNextStart) {
    struct Row {
        const char* name;
        uint16_t type;
        uint8_t status;
        TDateTime schedule;
        bool kept;
        uint8_t loaded;
    } rows[] = {
        {"was running", kKibJobPublish, kKibJobInProgress, NoDateTime, true, kKibJobPending},
        {"failed", kKibJobEdit, kKibJobFail, NoDateTime, true, kKibJobFail},
        {"scheduled", kKibJobPublish, kKibJobScheduled, kDay + 0.5, true, kKibJobScheduled},
        {"scheduled without its entry", kKibJobPublish, kKibJobScheduled, NoDateTime, true,
         kKibJobPending},
        {"pinging", kKibJobPublish, kKibJobPingInProgress, NoDateTime, false, 0},
        {"micro-blog scheduled", kKibJobMicroBlog, kKibJobScheduled, kDay + 0.25, true,
         kKibJobScheduled},
        {"micro-blog pending", kKibJobMicroBlog, kKibJobPending, NoDateTime, false, 0},
        {"other micro-blog", kKibJobMicroBlogOther, kKibJobScheduled, kDay + 0.25, false, 0},
    };
    std::vector<int32_t> ids;
    int32_t ref = 0;
    for (const Row& row : rows) {
        TJovRoTaskJobRec stored;
        stored.TaskType = row.type;
        stored.ReferenceId = ++ref;
        stored.Status = row.status;
        stored.StartTime = kDay;
        stored.Description = QString::fromLatin1(row.name);
        TJovExecResultRec result;
        // Written directly to the store, past the list's own rules, so that states the list would
        // not leave there can be tested too.
        const int32_t id = db_->AddJob(stored, result);
        ASSERT_GT(id, 0);
        // The schedule entry is stored apart from the job. Leaving it out gives the case of a
        // scheduled job that has lost its time and comes back as pending.
        if (!IsNoDateTime(row.schedule))
            db_->SetSchedule(id, kLannixScheduleKindJob, row.schedule, result);
        ids.push_back(id);
    }
    Open();
    const auto stored = Stored();
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(Has(ids[i]), rows[i].kept);
        // Dropping a job at loading deletes its stored row too, or it would turn up again at every
        // start.
        EXPECT_EQ(stored.count(ids[i]) == 1, rows[i].kept);
        if (!rows[i].kept)
            continue;
        TKibRoTaskTaskInfoRec job;
        ASSERT_TRUE(list_->FindTaskById(ids[i], job));
        EXPECT_EQ(job.Status, rows[i].loaded);
        // A task id is valid for one run only, so a loaded job has none until it is started again.
        EXPECT_EQ(job.SubSystemTaskId, 0);
        if (rows[i].loaded == kKibJobScheduled) {
            EXPECT_DOUBLE_EQ(job.StartTime, rows[i].schedule);
            // Loading also has to enter the job in the new scheduler, or its time would pass
            // unnoticed.
            EXPECT_TRUE(scheduler_->Has(ids[i]));
        }
    }
    EXPECT_EQ(list_->CountWaitingTasks(), 3) << "the two pending and the failed blog jobs";
}

TEST_F(JobListTest, ThousandJobsComeBackAfterARestart) {
    TKibRoTaskCountRec counts;
    // Odd numbers are running and come back pending, even ones failed: 500 of each. The reference
    // differs each time, so no job updates another's row.
    for (int i = 1; i <= 1000; ++i)
        (void)Add(Job(kKibJobPublish, i, i, 3, i % 2 ? kKibJobInProgress : kKibJobFail));
    Open();
    list_->GetCounts(counts);
    EXPECT_EQ(counts.Total, 1000);
    EXPECT_EQ(counts.Pending, 500);
    EXPECT_EQ(counts.Failed, 500);
}

// A loaded job's data is read from its stored text when first asked for;
// two restarts in a row give it back whole, and the text is not rewritten.
TEST_F(JobListTest, AStoredJobsDataComesBackWholeOverTwoRestarts) {
    // Stored as failed, so that it stays in the list over both restarts with its status unchanged.
    TKibRoTaskTaskInfoRec job = Job(kKibJobPublish, 1, 7, 3, kKibJobFail);
    auto* data = new TKibRoTaskPublishBlogPostDataInfo;
    data->Permalink = QStringLiteral("http://127.0.0.1/b/?p=9");
    // Equals sign, percent sign and line break are characters that a text form of the data has to
    // escape; the colon in a provider name below tests the same.
    data->PublishKey = QStringLiteral("key=with%percent\r\nand a break");
    data->PingProviderIds = {4, 5};
    data->PingProviderNames = {QStringLiteral("one"), QStringLiteral("two: more")};
    data->BriefMessage = QStringLiteral("timed out");
    job.SpecializeData = data;
    const int32_t id = Add(job);
    // Reads the raw text from the store each time, so a rewrite during loading would show as a
    // difference.
    auto storedText = [this, id] {
        TClientDataSet rows;
        TJovExecResultRec result;
        db_->LoadJobs(rows, result);
        EXPECT_TRUE(rows.Locate(QStringLiteral("CVKDNJ_ID"), id));
        return rows.FieldByName(QStringLiteral("CVKDNJ_ADDTIONAL_INFO")).AsString();
    };
    const QString text = storedText();
    // The second round would show damage that the first load had written back.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        Open();
        TKibRoTaskTaskInfoRec found;
        ASSERT_TRUE(list_->FindTaskById(id, found));
        // The base class pointer must hold the type that belongs to a publish job, not just the
        // common data.
        const auto* loaded = dynamic_cast<TKibRoTaskPublishBlogPostDataInfo*>(found.SpecializeData);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->Permalink, data->Permalink);
        EXPECT_EQ(loaded->PublishKey, QStringLiteral("key=with%percent\r\nand a break"));
        EXPECT_EQ(loaded->PingProviderIds, (QList<int32_t>{4, 5}));
        EXPECT_EQ(loaded->PingProviderNames, (QStringList{"one", "two: more"}));
        EXPECT_EQ(loaded->BriefMessage, QStringLiteral("timed out"));
        EXPECT_EQ(storedText(), text);
    }
}

// A job's texts come back whole at any length (a long one is read apart
// from the row) and its times as stored, to the millisecond.
TEST_F(JobListTest, StoredTextsOfAnyLengthAndTimesComeBackAsStored) {
    // The sizes lie around a limit of 1000: one text exactly at it and one a character over. The
    // last case has only 400 characters, but each takes three bytes in UTF-8, 1200 in all, so a
    // limit counted in bytes is passed where one counted in characters is not.
    const struct {
        const char* name;
        QString description;
        QString brief;
    } cases[] = {
        {"short", QStringLiteral("An entry"), QStringLiteral("timed out")},
        {"not ASCII", QString::fromUtf8("发布 – ü"), QString::fromUtf8("超时")},
        {"empty", QString(), QString()},
        {"at the row's limit", QString(1000, u'd'), QString(980, u'b')},
        {"over it", QString(1001, u'd'), QString(5000, u'b')},
        {"over it in bytes only", QString(400, QChar(0x4E2D)), QString(400, QChar(0x6587))},
    };
    // In places where summer time begins on this day, the clock skips from 2:00 to 3:00 and 2:30
    // does not exist. A store that converted through local time would move it.
    const TDateTime start = EncodeDateTime(2026, 3, 29, 2, 30, 15, 250);
    std::map<int32_t, size_t> ids;
    int32_t ref = 60;
    for (size_t i = 0; i < std::size(cases); ++i) {
        TKibRoTaskTaskInfoRec job = Job(kKibJobPublish, ref++, 7, 3, kKibJobFail, start);
        job.Description = cases[i].description;
        auto* data = new TKibRoTaskSpecializeDataInfo;
        data->BriefMessage = cases[i].brief;
        job.SpecializeData = data;
        // Remembers the case by job id, since the rows are looked up by id after the restart.
        ids[Add(job)] = i;
    }
    const TDateTime later = kDay + 2.5;
    TKibRoTaskTaskInfoRec scheduled = Job(kKibJobPublish, ref++, 7, 3, kKibJobScheduled, later);
    const int32_t scheduledId = Add(scheduled);
    Open();
    for (const auto& [id, i] : ids) {
        SCOPED_TRACE(cases[i].name);
        TKibRoTaskTaskInfoRec found;
        ASSERT_TRUE(list_->FindTaskById(id, found));
        EXPECT_EQ(found.Description, cases[i].description);
        ASSERT_NE(found.SpecializeData, nullptr);
        EXPECT_EQ(found.SpecializeData->BriefMessage, cases[i].brief);
        // The allowed difference is half a millisecond: a day has 86400000 of them, and times are
        // fractions of a day.
        EXPECT_NEAR(found.StartTime, start, 0.5 / 86400000.0);
    }
    TKibRoTaskTaskInfoRec found;
    ASSERT_TRUE(list_->FindTaskById(scheduledId, found));
    EXPECT_EQ(found.Status, kKibJobScheduled);
    // Here the time has also passed through the schedule entry, which must be just as exact.
    EXPECT_NEAR(found.StartTime, later, 0.5 / 86400000.0);
}

// The jobs read ahead on a worker over an attachment of its own are the
// jobs the list would read itself; a read ahead that failed is done again.
TEST_F(JobListTest, JobsReadAheadOnAWorkerAreTheStoredOnesAndAFailedReadIsDoneAgain) {
    const int32_t failed = Add(Job(kKibJobPublish, 1, 7, 3, kKibJobFail));
    const int32_t pending = Add(Job(kKibJobEdit, 2, 8, 3, kKibJobPending));
    const int32_t scheduled = Add(Job(kKibJobPublish, 3, 9, 3, kKibJobScheduled, kDay + 1));
    // A snapshot by id of status and description, used to compare one way of loading with another.
    const auto listed = [this] {
        std::map<int32_t, std::pair<int, QString>> rows;
        for (list_->cdsTaskList.First(); !list_->cdsTaskList.Eof(); list_->cdsTaskList.Next())
            rows[list_->cdsTaskList.FieldByName(QStringLiteral("CVKDNJ_ID")).AsInteger()] = {
                list_->cdsTaskList.FieldByName(QStringLiteral("CVKDNJ_STATUS")).AsInteger(),
                list_->cdsTaskList.FieldByName(QStringLiteral("CVKDNJ_DESCRIPTION")).AsString()};
        return rows;
    };
    Open();
    // The reference for everything below: the same store read by the list itself, without a
    // reader.
    const auto direct = listed();
    ASSERT_EQ(direct.size(), 3u);

    const auto openReadAhead = [this](TdmRoTaskTaskMaintenance::TJobReader read) {
        Open(std::move(read));
    };
    std::atomic<bool> onWorker{false};
    // Taken on the test thread, so the reader can tell whether it really runs on another.
    const std::thread::id ui = std::this_thread::get_id();
    // Bound here, attached on the worker, as the task manager does it.
    IPtr<ILannix> root;
    GetDBTask(root);
    ASSERT_TRUE(root);
    // The root object and the token are copied into the reader, which attaches on the worker and
    // so does not use the test thread's connection.
    openReadAhead(
        [&onWorker, ui, root, token = DatabaseToken()](
            const TdmRoTaskTaskMaintenance::TJobsTaker& take, TJovExecResultRec& result) mutable {
            onWorker = std::this_thread::get_id() != ui;
            // A fatal assertion here leaves only the reader, not the test; the comparisons after
            // loading still run.
            ASSERT_EQ(root->AttachToken(token), 0);
            IPtr<ILannixDBInfo> info;
            root->GetNetworkTask(info.put());
            ASSERT_TRUE(info);
            info->ReadJobs(take, result);
        });
    EXPECT_TRUE(onWorker);
    EXPECT_EQ(listed(), direct);
    EXPECT_EQ(StatusOf(failed), kKibJobFail);
    EXPECT_EQ(StatusOf(pending), kKibJobPending);
    EXPECT_EQ(StatusOf(scheduled), kKibJobScheduled);

    // The exception must not reach the caller of Open. The list takes it as a failed read and
    // reads the store itself.
    openReadAhead([](const TdmRoTaskTaskMaintenance::TJobsTaker&, TJovExecResultRec&) {
        throw Exception(QStringLiteral("the worker's attachment was refused"));
    });
    EXPECT_EQ(listed(), direct);
    // A sign-in to another store read ahead first: its jobs are not taken.
    const auto otherStore = [](const TdmRoTaskTaskMaintenance::TJobsTaker& take,
                               TJovExecResultRec&) {
        QList<TJovRoTaskStoredJobRec> jobs(1);
        // An id that does not exist in this store, so it would stand out if the first reader's
        // jobs were taken.
        jobs[0].JobId = 99999;
        jobs[0].Description = QStringLiteral("a job of another store");
        take(jobs);
    };
    const auto thisStore = [](const TdmRoTaskTaskMaintenance::TJobsTaker& take,
                              TJovExecResultRec& result) {
        IPtr<ILannixDBInfo> info;
        LannixRoot()->GetNetworkTask(info.put());
        info->ReadJobs(take, result);
    };
    Open(otherStore, thisStore);
    EXPECT_EQ(listed(), direct);
    // Hands over a run and then reports an error. The rows already taken have to be thrown away,
    // or an empty job would remain beside those of the second read.
    openReadAhead([](const TdmRoTaskTaskMaintenance::TJobsTaker& take, TJovExecResultRec& result) {
        QList<TJovRoTaskStoredJobRec> partial(1);
        take(partial);
        result.Result = 1;
    });
    EXPECT_EQ(listed(), direct);
}

// The start does other work while the list waits for the worker: once, on
// the waiting thread, while the worker still reads; its failure costs no jobs.
TEST_F(JobListTest, WorkBesideTheReadAheadRunsOnceWhileTheWorkerReads) {
    Add(Job(kKibJobPublish, 1, 7, 3, kKibJobFail));
    Add(Job(kKibJobEdit, 2, 8, 3, kKibJobPending));
    const std::thread::id ui = std::this_thread::get_id();
    std::atomic<bool> beside{false};
    bool besideWhileReading = false;
    int calls = 0;
    std::thread::id ranOn;
    // Holds the read back until the other work has run, for at most 500 waits of 10 ms, about five
    // seconds. If that work came only after the read, the waiting would run out and
    // besideWhileReading would stay false.
    const auto slowRead = [&beside, &besideWhileReading](
                              const TdmRoTaskTaskMaintenance::TJobsTaker& take,
                              TJovExecResultRec& result) {
        for (int i = 0; i < 500 && !beside; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        besideWhileReading = beside;
        IPtr<ILannixDBInfo> info;
        LannixRoot()->GetNetworkTask(info.put());
        info->ReadJobs(take, result);
    };
    // Both records are written without a lock, since the work runs on the thread that checks them;
    // only beside is shared with the worker.
    Open({}, slowRead, [&] {
        ++calls;
        ranOn = std::this_thread::get_id();
        beside = true;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ranOn, ui);
    EXPECT_TRUE(besideWhileReading);
    EXPECT_EQ(list_->cdsTaskList.RecordCount(), 2);

    // The work below throws without setting the flag, so it is set beforehand to spare the reader
    // its five seconds.
    beside = true;
    Open({}, slowRead, [] { throw Exception(QStringLiteral("the store went away")); });
    // The failure of the side work ends neither Open nor the read.
    EXPECT_EQ(list_->cdsTaskList.RecordCount(), 2);
}

// The worker hands its jobs over in runs that the list takes while it reads
// on; a long text holds the runs after it back until it is read. Over many
// runs the list holds every job once, in id order, with its texts whole.
TEST_F(JobListTest, JobsReadAheadInRunsComeInOrderWithTheirLongTexts) {
    QList<int32_t> ids;
    // Enough jobs for several runs. The long texts sit at 600 and 900, in the middle, so that jobs
    // follow which could overtake them if the order were not kept.
    for (int ref = 1; ref <= 1300; ++ref) {
        TKibRoTaskTaskInfoRec job = Job(kKibJobPublish, ref, 7, 3, kKibJobFail);
        if (ref == 600)
            job.Description = QString(1500, u'd');
        if (ref == 900) {
            auto* data = new TKibRoTaskSpecializeDataInfo;
            data->BriefMessage = QString(3000, u'b');
            job.SpecializeData = data;
        }
        ids.append(Add(job));
    }
    IPtr<ILannix> root;
    GetDBTask(root);
    ASSERT_TRUE(root);
    std::atomic<int> runs{0};
    std::atomic<bool> read{false};
    Open([root, token = DatabaseToken(), &runs, &read](
             const TdmRoTaskTaskMaintenance::TJobsTaker& take, TJovExecResultRec& result) mutable {
        IPtr<ILannixDBInfo> info;
        if (root->AttachToken(token) == 0)
            root->GetNetworkTask(info.put());
        if (!info) {
            result.Result = 1;
            return;
        }
        // Wraps the list's taker to count the runs and passes each one on unchanged.
        info->ReadJobs(
            [&](QList<TJovRoTaskStoredJobRec>& jobs) {
                ++runs;
                take(jobs);
            },
            result);
        // Without this flag a failed read ahead would go unnoticed, because the list would read
        // the jobs itself and the remaining checks would still pass.
        read = result.Result == 0;
    });
    ASSERT_TRUE(read);
    EXPECT_GT(runs, 1);
    QList<int32_t> listed;
    for (list_->cdsTaskList.First(); !list_->cdsTaskList.Eof(); list_->cdsTaskList.Next())
        listed.append(list_->cdsTaskList.FieldByName(QStringLiteral("CVKDNJ_ID")).AsInteger());
    // The ids were collected in the order of adding, so equality checks order, gaps and duplicates
    // at once.
    EXPECT_EQ(listed, ids);
    TKibRoTaskTaskInfoRec found;
    // References start at 1 and the list of ids at 0, so job 600 is at index 599.
    ASSERT_TRUE(list_->FindTaskById(ids[599], found));
    EXPECT_EQ(found.Description, QString(1500, u'd'));
    ASSERT_TRUE(list_->FindTaskById(ids[899], found));
    ASSERT_NE(found.SpecializeData, nullptr);
    EXPECT_EQ(found.SpecializeData->BriefMessage, QString(3000, u'b'));
}

// Of the four jobs, removing article 7 takes the publish and the delete job but leaves the comment
// job of type 110. Removing blog 4 then takes the edit job of article 8, so only the comment job
// is left.
TEST_F(JobListTest, RemovalsByKeyAndTheirNotFoundTexts) {
    const int32_t blog = Add(Job(kKibJobPublish, 1, 7, 3));
    const int32_t comment = Add(Job(110, 2, 7, 3));
    (void)Add(Job(kKibJobDelete, 3, 7, 4));
    (void)Add(Job(kKibJobEdit, 4, 8, 4));
    list_->RemoveTasksOfSource(7);
    EXPECT_FALSE(Has(blog));
    EXPECT_TRUE(Has(comment)) << "comment jobs of the article stay";
    list_->RemoveTasksOfTarget(4);
    EXPECT_EQ(list_->cdsTaskList.RecordCount(), 1);
    EXPECT_EQ(Stored().size(), 1u);

    try {
        TKibRoTaskTaskInfoRec job;
        (void)list_->FindTaskByTaskId(9999, kKibJobPublish, job);
        FAIL();
    } catch (const Exception& e) {
        const QStringList lines = e.Message().split(QStringLiteral("\r\n"));
        EXPECT_EQ(lines[0], QStringLiteral("The specified task not found! Task Id: 9999; "
                                           "Task Type: 100"));
        // The first line names what was sought and the second gives the list's present tasks and
        // its record of deleted ones, among them the removals above with their caller ids.
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("TaskId: ")));
        EXPECT_TRUE(lines[1].contains(QStringLiteral("[Deleted Tasks]:JobId: ")));
        EXPECT_TRUE(lines[1].contains(QStringLiteral("CallerId: 3")));
        EXPECT_TRUE(lines[1].contains(QStringLiteral("CallerId: 6")));
    }
    int32_t ref = 0;
    // Removing something unknown throws in each of these forms and does not pass silently.
    EXPECT_THROW((void)list_->RemoveTaskByTaskId(1, 1, false, ref), Exception);
    EXPECT_THROW((void)list_->DeleteTask(12345, false), Exception);
    EXPECT_THROW((void)list_->RemoveTasksOfReference(100, 12345, false), Exception);
}

// An observer with a filter hears additions and changes of its article, but not of comment jobs
// and not removals. One without a filter hears removals too.
TEST_F(JobListTest, FilteredObserversHearTheirArticleAndOnlyUnfilteredOnesHearRemovals) {
    auto* article = list_->AddStatusObserver();
    article->SetFilter(7, 1);
    auto* all = list_->AddStatusObserver();
    std::vector<std::pair<char, int32_t>> heard7, heardAll;
    TKibRoTaskCountRec lastCounts;
    article->OnTaskAdded = [&](const TKibRoTaskTaskInfoRec& j) {
        heard7.push_back({'a', j.JobID});
    };
    article->OnTaskChanged = [&](const TKibRoTaskTaskInfoRec& j) {
        heard7.push_back({'c', j.JobID});
    };
    article->OnTaskRemoved = [&](int32_t id) { heard7.push_back({'r', id}); };
    article->OnCountsChanged = [&](const TKibRoTaskCountRec& c) { lastCounts = c; };
    all->OnTaskRemoved = [&](int32_t id) { heardAll.push_back({'r', id}); };

    TKibRoTaskTaskInfoRec mine = Job(kKibJobPublish, 1, 7);
    list_->AddTask(mine);
    TKibRoTaskTaskInfoRec other = Job(kKibJobPublish, 2, 8);
    list_->AddTask(other);
    // A comment job on article 7 itself; it must neither be heard by the article's observer nor
    // count there.
    TKibRoTaskTaskInfoRec comment = Job(108, 3, 7);
    list_->AddTask(comment);
    for (const uint8_t status : {kKibJobAborting, kKibJobPingInProgress}) {
        mine.Status = status;
        (void)list_->UpdateTaskStatus(mine);
        // All three jobs are unfinished at this point, yet the count is 1: the other article's job
        // and the comment job are left out, and both aborting and pinging count as in progress.
        EXPECT_EQ(lastCounts.InProgress, 1);
    }
    other.Status = kKibJobFail;
    (void)list_->UpdateTaskStatus(other);
    ASSERT_TRUE(list_->DeleteTask(mine.JobID, true));
    // One addition and two status changes. The removal handler is set on this observer as well, so
    // the missing 'r' entry is the filter's doing.
    const std::vector<std::pair<char, int32_t>> expected = {
        {'a', mine.JobID}, {'c', mine.JobID}, {'c', mine.JobID}};
    EXPECT_EQ(heard7, expected);
    ASSERT_EQ(heardAll.size(), 1u);
    EXPECT_EQ(heardAll[0].second, mine.JobID);
    list_->RemoveStatusObserver(article);
    list_->RemoveStatusObserver(all);
}

// A display controller gives a filtered view and cancels only within it. The view starts on blog
// jobs, so three of the four jobs show and the micro-blog job is out of reach until the filter
// changes.
TEST_F(JobListTest, DisplayControllerCancelsByStatusAndKeepsItsRow) {
    std::vector<TKibRoTaskTaskInfoRec> aborted;
    list_->OnAbortTask = [&](const TKibRoTaskTaskInfoRec& j) { aborted.push_back(j); };
    auto* controller = list_->CreateDisplayController();
    const int32_t running = Add(Job(kKibJobPublish, 1));
    const int32_t failed = Add(Job(kKibJobPublish, 2, 7, 3, kKibJobFail));
    const int32_t scheduled = Add(Job(kKibJobPublish, 3, 7, 3, kKibJobScheduled, Now() + 1));
    const int32_t micro = Add(Job(kKibJobMicroBlog, 4, 9, 2, kKibJobScheduled, Now() + 1));
    EXPECT_EQ(controller->View().RecordCount(), 3);
    controller->SetFilterKind(2);
    EXPECT_EQ(controller->View().RecordCount(), 3) << "an unknown kind keeps the filter";

    // Puts the view on a known row, because cancelling walks through the rows and must return to
    // it.
    ASSERT_TRUE(controller->View().Locate(QStringLiteral("CVKDNJ_ID"), qint64(running)));
    controller->CancelScheduled();
    EXPECT_FALSE(Has(scheduled));
    // The schedule entry has to go with the job, or the scheduler would later report a job that no
    // longer exists.
    EXPECT_FALSE(scheduler_->Has(scheduled));
    EXPECT_EQ(controller->View().FieldByName(QStringLiteral("CVKDNJ_ID")).AsInteger(), running);

    // The failed job has no task behind it and is removed at once. The running one only changes to
    // aborting, and the abort event asks for its task to be stopped.
    controller->CancelByStatus(0);
    EXPECT_FALSE(Has(failed));
    EXPECT_EQ(StatusOf(running), kKibJobAborting) << "a running job waits for its library";
    ASSERT_EQ(aborted.size(), 1u);
    EXPECT_EQ(aborted[0].JobID, running);
    EXPECT_TRUE(Has(micro));

    controller->SetFilterKind(1);
    EXPECT_EQ(controller->View().RecordCount(), 1);
    list_->RemoveDisplayController(controller);
}

// Cancelling a waiting job tells the observers and removes it without an abort event, as nothing
// is running. Deleting a running job raises that event first, while the row can still be looked
// up.
TEST_F(JobListTest, CancellingTellsObserversAndDeletingARunningJobStopsItsTaskFirst) {
    std::vector<int32_t> stops;
    list_->OnAbortTask = [&](const TKibRoTaskTaskInfoRec& j) {
        // The row is still there when the library is told.
        stops.push_back(j.JobID);
        EXPECT_TRUE(Has(j.JobID));
    };
    auto* observer = list_->AddStatusObserver();
    std::vector<uint8_t> statuses;
    observer->OnTaskChanged = [&](const TKibRoTaskTaskInfoRec& j) { statuses.push_back(j.Status); };
    const int32_t pending = Add(Job(kKibJobPublish, 1, 7, 3, kKibJobPending));
    list_->AbortTaskById(pending);
    // The observers hear the cancelled status although the row is gone right after it.
    EXPECT_EQ(statuses, std::vector<uint8_t>{kKibJobCanceled});
    EXPECT_FALSE(Has(pending));
    EXPECT_TRUE(stops.empty());
    // The first cancel removed the row, so a second one for the same id has to throw.
    try {
        list_->AbortTaskById(pending);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral("---I got you!!")));
    }

    const int32_t running = Add(Job(kKibJobPublish, 2));
    ASSERT_TRUE(list_->DeleteTask(running, true));
    EXPECT_EQ(stops, std::vector<int32_t>{running});
    EXPECT_FALSE(Has(running));
    EXPECT_TRUE(Stored().empty());
    list_->RemoveStatusObserver(observer);
}

// One pass of the scheduler meets five entries: two due jobs that start, one not yet due, one
// whose job is already running and one whose job was deleted. The pass is made from another
// thread, as in the running program, while this thread handles events.
TEST_F(JobListTest, DueJobsStartOnceFromTheSchedulerThread) {
    std::vector<int32_t> started;
    std::vector<int32_t> lookups;
    list_->GetPublishTargetInfo = [&](int32_t blog, TKibStartTaskInfoRec&) {
        lookups.push_back(blog);
    };
    list_->OnStartTask = [&](const TKibRoTaskTaskInfoRec& j) {
        started.push_back(j.JobID);
        // Gone from the schedule before it starts, stored as running after.
        EXPECT_FALSE(scheduler_->Has(j.JobID));
    };
    const int32_t a = Add(Job(kKibJobPublish, 1, 7, 3, kKibJobScheduled, kDay + 0.01));
    const int32_t b = Add(Job(kKibJobPublish, 2, 8, 3, kKibJobScheduled, kDay + 0.02));
    const int32_t later = Add(Job(kKibJobPublish, 3, 9, 3, kKibJobScheduled, kDay + 1));
    const int32_t running = Add(Job(kKibJobPublish, 4, 9, 5, kKibJobScheduled, kDay + 0.01));
    TKibRoTaskTaskInfoRec row;
    // Changes the job's status but leaves its schedule entry, which makes an entry that is due for
    // a job already running.
    ASSERT_TRUE(list_->FindTaskById(running, row));
    row.Status = kKibJobInProgress;
    (void)list_->UpdateTaskStatus(row);
    const int32_t gone = Add(Job(kKibJobPublish, 5, 9, 5, kKibJobScheduled, kDay + 0.01));
    ASSERT_TRUE(list_->DeleteTask(gone, false));  // its entry stays, stale
    EXPECT_TRUE(scheduler_->Has(gone));

    // Passes the entries at 0.01 and 0.02 but not the one at a full day.
    clock_ = kDay + 0.5;
    std::atomic<bool> done{false};
    std::thread schedulerThread([&] {
        scheduler_->Check();
        done = true;
    });
    // Events must be processed while the check runs, because the list handles the due jobs on this
    // thread. Joining straight away could leave both threads waiting for each other.
    EXPECT_TRUE(ProcessEventsUntil([&] { return done.load(); }));
    schedulerThread.join();
    EXPECT_EQ(started, (std::vector<int32_t>{a, b}));
    // Both started jobs go to blog 3, so it is asked for once; blog 5 has nothing to start and is
    // not asked for.
    EXPECT_EQ(lookups, std::vector<int32_t>{3}) << "one lookup per blog and pass";
    EXPECT_EQ(StatusOf(a), kKibJobInProgress);
    EXPECT_TRUE(scheduler_->Has(running)) << "a running job keeps its entry";
    // The stale entry is cleared when it comes due and finds no job.
    EXPECT_FALSE(scheduler_->Has(gone));
    EXPECT_TRUE(scheduler_->Has(later));
    const auto stored = Stored();
    EXPECT_EQ(stored.at(a).first, kKibJobInProgress);
    // The stored schedule time is gone too, so a restart would not treat the job as scheduled.
    EXPECT_TRUE(IsNoDateTime(stored.at(a).second));

    started.clear();
    scheduler_->Check();
    EXPECT_TRUE(started.empty()) << "a started job is not reported again";
}

// Between the scheduler's report and its handling, a job may be cancelled or started by hand. The
// test sends the start message itself to hit that gap, so the handler must look at the present row
// and not trust the record it is sent.
TEST_F(JobListTest, AStartMessageForACancelledOrRunningJobStartsNothing) {
    int starts = 0;
    list_->OnStartTask = [&](const TKibRoTaskTaskInfoRec&) { ++starts; };
    TKibRoTaskTaskInfoRec due = Job(kKibJobPublish, 1, 7, 3, kKibJobScheduled, kDay + 0.01);
    list_->AddTask(due);
    TKibRoTaskTaskInfoRec taken;
    // This copy still says scheduled after the cancel below, just like a message already on its
    // way.
    ASSERT_TRUE(list_->FindTaskById(due.JobID, taken));
    list_->AbortTaskById(due.JobID);  // the user cancels while the start is on its way
    TKibStartTaskInfoRec start;
    (void)SendMessage(list_->Handle(), 3429, reinterpret_cast<WPARAM>(&taken),
                      reinterpret_cast<LPARAM>(&start));
    TKibRoTaskTaskInfoRec running = Job(kKibJobPublish, 2);
    list_->AddTask(running);
    (void)SendMessage(list_->Handle(), 3429, reinterpret_cast<WPARAM>(&running),
                      reinterpret_cast<LPARAM>(&start));
    EXPECT_EQ(starts, 0);
}

// An exception from the start handler must not leave the job marked as running. Its text becomes
// the job's brief message, and the test follows it through the list, the store, the grid and a
// restart.
TEST_F(JobListTest, AFailedStartMarksTheJobFailedWithItsReason) {
    list_->OnStartTask = [](const TKibRoTaskTaskInfoRec&) {
        throw Exception(QStringLiteral("no such blog"));
    };
    const int32_t id = Add(Job(kKibJobPublish, 1, 7, 3, kKibJobScheduled, kDay + 0.01));
    clock_ = kDay + 0.5;
    // Called on the test thread, where the list can handle the due job directly, so no event loop
    // is needed.
    scheduler_->Check();
    TKibRoTaskTaskInfoRec job;
    ASSERT_TRUE(list_->FindTaskById(id, job));
    EXPECT_EQ(job.Status, kKibJobFail);
    EXPECT_EQ(job.SpecializeData->BriefMessage, QStringLiteral("no such blog"));
    EXPECT_EQ(Stored().at(id).first, kKibJobFail);
    // The store keeps the reason beside the status.
    {
        dmTavrickDB()->Connection().Transaction().CommitRetaining();
        TFbQuery q(dmTavrickDB()->Connection());
        q.SetSQL(QStringLiteral("select CVKDNJ_FAILED_REASON from JEB_VKD_ROTASK_JOB "
                                "where CVKDNJ_ID = %1")
                     .arg(id));
        q.Open();
        ASSERT_FALSE(q.Eof());
        EXPECT_EQ(q.Field(0).toString(), QStringLiteral("no such blog"));
    }
    // The outbox grid says why, in the task cell and in the status hint.
    {
        (void)LoadServiceLibrary(QStringLiteral("Harrowin.dll"));
        // The frame works on the list by a plain pointer, so it is closed with this block, before
        // Open below replaces the list.
        TframTaskManager frame(nullptr, list_.get());
        QAbstractItemModel& model = *frame.Grid()->model();
        ASSERT_EQ(model.rowCount(), 1);
        EXPECT_EQ(model.data(model.index(0, 1), Qt::DisplayRole).toString(),
                  QStringLiteral("job 1 - Fail: no such blog"));
        EXPECT_TRUE(model.data(model.index(0, 0), Qt::ToolTipRole)
                        .toString()
                        .endsWith(QStringLiteral(": no such blog")));
    }
    Open();
    ASSERT_TRUE(list_->FindTaskById(id, job));
    EXPECT_EQ(job.Status, kKibJobFail);
    EXPECT_EQ(job.SpecializeData->BriefMessage, QStringLiteral("no such blog"))
        << "the reason survives a restart";
}

// Resuming first leaves out jobs that are running or scheduled, then asks once for the targets of
// the rest, and starts them only if the answer is yes.
TEST_F(JobListTest, ResumeSkipsRunningAndScheduledJobsAndHonoursTheConfirmation) {
    int asked = 0;
    bool answer = false;
    list_->ConfirmResumeTargets = [&](QList<TKibStartTaskInfoRec>& targets,
                                      const QList<int32_t>& articles) {
        ++asked;
        // Targets and articles come as two lists that must match entry by entry.
        EXPECT_EQ(targets.size(), articles.size());
        return answer;
    };
    std::vector<int32_t> started;
    list_->OnStartTask = [&](const TKibRoTaskTaskInfoRec& j) { started.push_back(j.JobID); };
    const int32_t running = Add(Job(kKibJobPublish, 1));
    const int32_t scheduled = Add(Job(kKibJobPublish, 2, 7, 3, kKibJobScheduled, kDay + 1));
    list_->ResumeTasks({running, scheduled});
    // With nothing left to resume the user must not be asked at all.
    EXPECT_EQ(asked, 0);

    const int32_t failed = Add(Job(kKibJobPublish, 3, 7, 3, kKibJobFail));
    const int32_t comment = Add(Job(108, 4, 7, 3, kKibJobPending));
    const int32_t micro = Add(Job(kKibJobMicroBlog, 5, 7, 3, kKibJobFail));
    list_->ResumeTasks({failed});
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(started.empty()) << "the user said no";

    answer = true;
    // The mask has one bit per category, and a set bit leaves that category out. Here 1u << 3
    // keeps the micro-blog job out, so the failed publish job and the comment job start.
    list_->ResumeTasksExceptCategories(1u << 3);
    EXPECT_EQ(started, (std::vector<int32_t>{failed, comment}));
    (void)micro;
    try {
        // An id that is in no row throws, and the message gives the numbers of the attempt: one
        // job asked for, none counted.
        list_->ResumeTask(424242);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Called from: ResumeTasks")));
        EXPECT_TRUE(
            e.Message().contains(QStringLiteral("(Callstack Id: 2; JobCounter: 0; "
                                                "TotalJob: 1)")));
    }
}

// Hosts find the grid by its type among their other frames.
TEST_F(JobListTest, TheGridIsFoundByItsTypeAmongItsHostsFrames) {
    QWidget host;
    // Created first, so a search that accepted any kind of frame would return this one and not the
    // grid.
    auto* plain = new QFrame(&host);
    auto* grid = new TframTaskManager(&host, list_.get());
    EXPECT_EQ(host.findChild<TframTaskManager*>(), grid);
    EXPECT_EQ(qobject_cast<TframTaskManager*>(plain), nullptr);
}

// The grid over the job list, offscreen. A screenshot of a row per status
// goes to TARNWICK_SCREENSHOT_DIR when it is set.
TEST_F(JobListTest, GridShowsAPicturePerStatusAndWorksOnItsSelection) {
    (void)LoadServiceLibrary(QStringLiteral("Harrowin.dll"));
    TframTaskManager frame(nullptr, list_.get());
    // Starts at a value no count can have, so a missing event would show.
    int counted = -1;
    frame.OnCountChanged = [&](TframTaskManager*, int count) { counted = count; };
    const char* names[] = {"Chapter one",  "A long walk", "",           "Spring notes",
                           "Cover story",  "Recipes",     "Late draft", "Old essay",
                           "Ping pending", "Pinged",      "Withdrawn"};
    // The names are indexed by status, so a new status needs a name here too. The reference is
    // status + 1, which gives each status its own row.
    for (uint8_t status = 0; status <= kKibJobCanceled; ++status) {
        TKibRoTaskTaskInfoRec job =
            Job(status == 8 || status == 9 ? kKibJobEdit : kKibJobPublish, status + 1, 7, 3, status,
                status == kKibJobScheduled ? Now() + 1 : NoDateTime);
        job.Description = QString::fromLatin1(names[status]);
        list_->AddTask(job);
    }
    const int32_t comment = Add(Job(108, 77, 7, 3, kKibJobFail));
    // Twelve jobs were added, eleven statuses and a comment job. The list holds all twelve, as
    // checked below, but the reported count leaves out the successful one.
    EXPECT_EQ(counted, 11) << "every status but success, and the comment job";
    QTableView& grid = *frame.Grid();
    QAbstractItemModel& model = *grid.model();
    for (int row = 0; row < model.rowCount(); ++row) {
        const QString text = model.data(model.index(row, 0), Qt::ToolTipRole).toString();
        const bool hasPicture =
            !model.data(model.index(row, 0), Qt::DecorationRole).value<QPixmap>().isNull();
        // The status column shows a picture and no text, and its hint names the status. The hint
        // "None" marks the one status without a picture.
        EXPECT_EQ(hasPicture, text != QStringLiteral("None")) << text.toStdString();
        EXPECT_TRUE(model.data(model.index(row, 0), Qt::DisplayRole).isNull());
    }
    frame.resize(620, 300);
    frame.show();
    if (const QByteArray dir = qgetenv("TARNWICK_SCREENSHOT_DIR"); !dir.isEmpty())
        frame.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/job-grid.png"));

    // An empty selection contains no comment job, so the answer is true.
    EXPECT_TRUE(frame.SelectionHasNoCommentTasks());
    frame.DeleteSelectedTasks();
    EXPECT_EQ(list_->cdsTaskList.RecordCount(), 12) << "nothing selected, nothing deleted";
    // Adds the whole row to what is already selected, so repeated calls build up a selection.
    auto select = [&](int row) {
        grid.selectionModel()->select(model.index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    for (int row = 0; row < 3; ++row)
        select(row);
    EXPECT_EQ(frame.SelectedCount(), 3);
    EXPECT_TRUE(frame.SelectionHasNoCommentTasks());
    // Finds the comment job by the type in column 5, since its row depends on the sort order. One
    // such row among the selected is enough to turn the answer.
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.data(model.index(row, 5), Qt::DisplayRole).toInt() == 108)
            select(row);
    EXPECT_FALSE(frame.SelectionHasNoCommentTasks());
    // Starts over without the comment job, so the deletion takes exactly the first three rows: 12
    // becomes 9.
    grid.clearSelection();
    for (int row = 0; row < 3; ++row)
        select(row);
    frame.DeleteSelectedTasks();
    EXPECT_EQ(list_->cdsTaskList.RecordCount(), 9);
    // The selection must not move on to the rows that take the place of the deleted ones.
    EXPECT_EQ(frame.SelectedCount(), 0);
    EXPECT_TRUE(Has(comment));

    std::vector<QPoint> menus;
    frame.OnContextMenu = [&](int x, int y) { menus.push_back({x, y}); };
    // Both buttons are released at the same point, and one menu must result, from the right
    // button, with the position unchanged.
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(40, 12), QPointF(40, 12), button,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid.viewport(), &release);
    }
    EXPECT_EQ(menus, std::vector<QPoint>{QPoint(40, 12)});

    // The other kind shows micro-blog jobs. There are none yet, so the grid is empty until one is
    // added, which must then appear without a reload.
    frame.SetFilterKind(1);
    EXPECT_EQ(model.rowCount(), 0);
    (void)Add(Job(kKibJobMicroBlog, 90, 5, 2, kKibJobScheduled, Now() + 1));
    EXPECT_EQ(model.rowCount(), 1);
}

}  // namespace
