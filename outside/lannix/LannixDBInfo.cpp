// The stored jobs of the job list and their schedule entries. Each call runs
// in the session, which commits before it returns.
#include "DataSet.h"
#include "FbDatabase.h"
#include "LannixDBInfoIntf.h"
#include "LannixDomain.h"
#include "LannixQuery.h"
#include "LannixRoot.h"

namespace {

// NoDateTime is the program's mark for a missing time and must not reach the database as a real
// date, so it is written as null. TimeColumn makes the way back.
QVariant TimeParam(TDateTime value) {
    return IsNoDateTime(value) ? QVariant() : QVariant(QDateTimeFromDateTime(value));
}

// Meant for timestamps read as date-time values; queries that ask for timestamps as days use
// DaysColumn instead.
TDateTime TimeColumn(const QVariant& value) {
    return value.isNull() ? NoDateTime : DateTimeFromQDateTime(value.toDateTime());
}

// A text column as the engine hands it over in the row when it is short,
// and whether it is null: a long text (null in the first) is read apart, as
// a blob of its own costs a round of calls.
QString ShortTextAndNull(const QString& column) {
    // Makes two result columns out of one text. Up to 1000 bytes gives the text and false, 1001
    // bytes gives null and false, and a null column gives null and true, so only null with false
    // means a long text still to be fetched. The limit counts bytes, not characters, and must
    // agree with the second select in ReadJobRecords.
    return QStringLiteral(
               "case when octet_length(%1) <= 1000 then cast(%1 as varchar(1000)) end, "
               "%1 is null")
        .arg(column);
}

// The order of the fields is a contract with LoadJobs, which builds its rows by position. The last
// column comes from the schedule table, not the job table. Closing and clearing first lets a data
// set that was used before be filled again without doubled fields.
void DeclareJobColumns(TClientDataSet& d) {
    d.Close();
    d.ClearFields();
    d.AddField(QStringLiteral("CVKDNJ_ID"), TFieldType::LargeInt);
    d.AddField(QStringLiteral("CVKDNJ_PID"), TFieldType::LargeInt);
    d.AddField(QStringLiteral("CVKDNJ_TYPE"), TFieldType::Integer);
    d.AddField(QStringLiteral("CVKDNJ_CRITICAL"), TFieldType::Integer);
    d.AddField(QStringLiteral("CVKDNJ_REFERENCE_ID"), TFieldType::LargeInt);
    d.AddField(QStringLiteral("CVKDNJ_DESCRIPTION"), TFieldType::String);
    d.AddField(QStringLiteral("CVKDNJ_SOURCE_ID"), TFieldType::LargeInt);
    d.AddField(QStringLiteral("CVKDNJ_TARGET_ID"), TFieldType::LargeInt);
    d.AddField(QStringLiteral("CVKDNJ_TARGET_NAME"), TFieldType::String, 254);
    d.AddField(QStringLiteral("CVKDNJ_START_TIME"), TFieldType::DateTime);
    d.AddField(QStringLiteral("CVKDNJ_STATUS"), TFieldType::Integer);
    d.AddField(QStringLiteral("CVKDNJ_ADDTIONAL_INFO"), TFieldType::String);
    d.AddField(QStringLiteral("CVKDST_DATETIME"), TFieldType::DateTime);
    d.CreateDataSet();
}

// Keeps the time as a plain number of days, with null for no time, so the rows of LoadJobs need no
// trip through QDateTime.
QVariant DaysParam(TDateTime value) {
    return IsNoDateTime(value) ? QVariant() : QVariant(value);
}

// Fits queries that called SetTimestampsAsDays(true), where a timestamp arrives as a number.
TDateTime DaysColumn(const QVariant& value) {
    return value.isNull() ? NoDateTime : value.toDouble();
}

// The stored jobs by id with their schedule times, handed over in runs.
// Long texts are read after the rows, as one more select: from the first
// row with one on, the rows wait for it, so the runs stay in id order.
void ReadJobRecords(TFbConnection& c, const ILannixDBInfo::TJobsTaker& take) {
    // Jobs are handed over this many at a time, which bounds the memory held while no long text
    // turns up. A table of 1200 short jobs gives runs of 500, 500 and 200.
    constexpr qsizetype kRun = 500;
    // Schedule times are read up front into a hash by job id, so that each job row needs just a
    // lookup. Entries of other kinds are left out, as their task ids are not job ids.
    QHash<int32_t, TDateTime> schedules;
    {
        TFbQuery q(c);
        q.SetSQL(
            QStringLiteral("select CVKDST_TASK_ID, CVKDST_DATETIME from JEB_VKD_SCHEDULED_TASK "
                           "where CVKDST_TASK_TYPE = :KIND and CVKDST_DATETIME is not null"));
        q.SetParam(QStringLiteral("KIND"), static_cast<int32_t>(kLannixScheduleKindJob));
        q.SetTimestampsAsDays(true);
        for (q.Open(); !q.Eof(); q.Next())
            schedules.insert(q.Field(0).toInt(), q.Field(1).toDouble());
    }
    TFbQuery q(c);
    // Each of the two text placeholders expands to a pair of columns, so the description sits at
    // fields 10 and 11 and the additional info at 12 and 13. A column added before them shifts
    // every later index below.
    q.SetSQL(QStringLiteral("select CVKDNJ_ID, CVKDNJ_PID, CVKDNJ_TYPE, CVKDNJ_CRITICAL, "
                            "CVKDNJ_REFERENCE_ID, CVKDNJ_SOURCE_ID, CVKDNJ_TARGET_ID, "
                            "CVKDNJ_TARGET_NAME, CVKDNJ_START_TIME, CVKDNJ_STATUS, %1, %2 "
                            "from JEB_VKD_ROTASK_JOB order by CVKDNJ_ID")
                 .arg(ShortTextAndNull(QStringLiteral("CVKDNJ_DESCRIPTION")),
                      ShortTextAndNull(QStringLiteral("CVKDNJ_ADDTIONAL_INFO"))));
    q.SetTimestampsAsDays(true);
    QList<TJovRoTaskStoredJobRec> jobs;
    jobs.reserve(kRun);
    // Maps the id of a job with a long text to its position in jobs. The positions hold only as
    // long as jobs is not cleared, which is why the runs stop once this has an entry.
    QHash<int32_t, qsizetype> longTexts;
    for (q.Open(); !q.Eof(); q.Next()) {
        // The reference is good only until the list grows again, so it is not kept beyond this
        // pass of the loop.
        TJovRoTaskStoredJobRec& job = jobs.emplace_back();
        job.JobId = q.Field(0).toInt();
        job.ParentJobId = q.Field(1).toInt();
        job.TaskType = static_cast<uint16_t>(q.Field(2).toInt());
        job.Critical = static_cast<uint8_t>(q.Field(3).toInt());
        job.ReferenceId = q.Field(4).toInt();
        job.SourceId = q.Field(5).toInt();
        job.TargetId = q.Field(6).toInt();
        job.TargetName = q.Field(7).toString();
        job.StartTime = DaysColumn(q.Field(8));
        job.Status = static_cast<uint8_t>(q.Field(9).toInt());
        // A long text arrives as null and so becomes an empty string here; the later pass takes
        // that emptiness as the sign to fill it in.
        job.Description = q.Field(10).toString();
        job.AdditionalInfo = q.Field(12).toString();
        // A job with no schedule entry, or with one whose time is null, gets NoDateTime.
        job.ScheduleTime = schedules.value(job.JobId, NoDateTime);
        // Null text whose column is not null means it was over the limit. One long text of the two
        // is enough to note the job, and it is noted once, at the position just appended.
        if ((q.Field(10).isNull() && !q.Field(11).toBool()) ||
            (q.Field(12).isNull() && !q.Field(13).toBool()))
            longTexts.insert(job.JobId, jobs.size() - 1);
        // Both conditions matter. With a long text noted, handing over would clear the list its
        // position points into, and sending only the later jobs would break the id order. If job
        // 300 has a long text, the first take is the one after the loop, with all jobs.
        if (longTexts.isEmpty() && jobs.size() >= kRun) {
            take(jobs);
            jobs.clear();
            // The taker gets the list by non-const reference and may empty it or move it away, so
            // the list is cleared and its room reserved anew for the next run.
            jobs.reserve(kRun);
        }
    }
    if (!longTexts.isEmpty()) {
        TFbQuery texts(c);
        // Picks exactly the texts the first select withheld, as over 1000 is the counterpart of
        // its limit of 1000 or less. A null text has a null length and does not match by itself.
        texts.SetSQL(QStringLiteral(
            "select CVKDNJ_ID, CVKDNJ_DESCRIPTION, CVKDNJ_ADDTIONAL_INFO from JEB_VKD_ROTASK_JOB "
            "where octet_length(CVKDNJ_DESCRIPTION) > 1000 or "
            "octet_length(CVKDNJ_ADDTIONAL_INFO) > 1000"));
        for (texts.Open(); !texts.Eof(); texts.Next()) {
            const auto at = longTexts.constFind(texts.Field(0).toInt());
            // Only jobs noted in the first pass have a place in the list; a row with another id is
            // passed over.
            if (at == longTexts.cend())
                continue;
            TJovRoTaskStoredJobRec& job = jobs[*at];
            // A job may be here for just one of its texts. The other was already filled from the
            // first select and is left alone; if it was null or empty, the assignment yields an
            // empty string again.
            if (job.Description.isEmpty())
                job.Description = texts.Field(1).toString();
            if (job.AdditionalInfo.isEmpty())
                job.AdditionalInfo = texts.Field(2).toString();
        }
    }
    // Hands over the last, shorter run, or everything when long texts held the runs back. The
    // taker is never called with an empty list, so an empty table means no call at all.
    if (!jobs.isEmpty())
        take(jobs);
}

// Jobs are addressed in two ways, and callers must use the right one: AddJob, SetJobStatus and
// DeleteJob go by task type with reference id, while UpdateJob goes by the stored job id. Schedule
// entries are keyed by task id with kind, and a job's entry uses its job id and
// kLannixScheduleKindJob. The object holds no job data of its own, so each call sees what the
// database has.
class TLannixDBInfo final : public TInterfacedObjectOf<ILannixDBInfo>, private TLannixDomain {
public:
    using TLannixDomain::TLannixDomain;

    // Adds a job or overwrites the one with the same type and reference id, and returns the row's
    // id either way. Adding type 3 with reference 12 twice leaves one row, with the second call's
    // values. Job.JobId is not used, and the schedule time is stored apart, through SetSchedule.
    int32_t AddJob(const TJovRoTaskJobRec& Job, TJovExecResultRec& Result) override {
        int32_t id = 0;
        Run(Result, [&](TFbConnection& c) {
            TFbQuery q(c);
            // The target name is cut to 254 characters, the width DeclareJobColumns gives that
            // field.
            RunQuery(
                q,
                QStringLiteral(
                    "update or insert into JEB_VKD_ROTASK_JOB (CVKDNJ_PID, CVKDNJ_TYPE, "
                    "CVKDNJ_CRITICAL, CVKDNJ_REFERENCE_ID, CVKDNJ_DESCRIPTION, CVKDNJ_SOURCE_ID, "
                    "CVKDNJ_TARGET_ID, CVKDNJ_TARGET_NAME, CVKDNJ_START_TIME, CVKDNJ_STATUS, "
                    "CVKDNJ_ADDTIONAL_INFO) values (:PID, :TYPE, :CRITICAL, :REF, :DESCRIPTION, "
                    ":SOURCE, :TARGET, :TARGET_NAME, :START_TIME, :STATUS, :INFO) "
                    "matching (CVKDNJ_TYPE, CVKDNJ_REFERENCE_ID) returning CVKDNJ_ID"),
                {{"PID", Job.ParentJobId},
                 {"TYPE", static_cast<int32_t>(Job.TaskType)},
                 {"CRITICAL", static_cast<int32_t>(Job.Critical)},
                 {"REF", Job.ReferenceId},
                 {"DESCRIPTION", Job.Description},
                 {"SOURCE", Job.SourceId},
                 {"TARGET", Job.TargetId},
                 {"TARGET_NAME", Job.TargetName.left(254)},
                 {"START_TIME", TimeParam(Job.StartTime)},
                 {"STATUS", static_cast<int32_t>(Job.Status)},
                 {"INFO", Job.AdditionalInfo}});
            // Without a returned row the id stays 0.
            if (!q.Eof())
                id = q.Field(0).toInt();
        });
        return id;
    }

    // Text replaces the stored failure reason whatever the status is, so an empty Text wipes an
    // earlier reason. Neither ReadJobs nor GetJobsText selects that column.
    void SetJobStatus(int32_t ReferenceId, uint16_t TaskType, const QString& Text, uint8_t Status,
                      TJovExecResultRec& Result) override {
        Run(Result, [&](TFbConnection& c) {
            TFbQuery q(c);
            RunQuery(
                q,
                QStringLiteral(
                    "update JEB_VKD_ROTASK_JOB set CVKDNJ_STATUS = :STATUS, CVKDNJ_FAILED_REASON = "
                    ":REASON where CVKDNJ_TYPE = :TYPE and CVKDNJ_REFERENCE_ID = :REF"),
                {{"STATUS", static_cast<int32_t>(Status)},
                 {"REASON", Text},
                 {"TYPE", static_cast<int32_t>(TaskType)},
                 {"REF", ReferenceId}});
        });
    }

    // Writes the status and the additional info only; other changes made in Job, such as a new
    // description or target, are not stored here.
    void UpdateJob(const TJovRoTaskJobRec& Job, TJovExecResultRec& Result) override {
        Run(Result, [&](TFbConnection& c) {
            TFbQuery q(c);
            RunQuery(q,
                     QStringLiteral("update JEB_VKD_ROTASK_JOB set CVKDNJ_STATUS = :STATUS, "
                                    "CVKDNJ_ADDTIONAL_INFO = :INFO where CVKDNJ_ID = :ID"),
                     {{"STATUS", static_cast<int32_t>(Job.Status)},
                      {"INFO", Job.AdditionalInfo},
                      {"ID", Job.JobId}});
        });
    }

    void DeleteJob(int32_t ReferenceId, uint16_t TaskType, TJovExecResultRec& Result) override {
        Run(Result, [&](TFbConnection& c) {
            // The schedule entries go first because they are found through the job row: once that
            // is deleted, the inner select returns no id and the entries would stay behind. The
            // kind is checked too, as another kind of task may carry the same id.
            TFbQuery q(c);
            RunQuery(
                q,
                QStringLiteral(
                    "delete from JEB_VKD_SCHEDULED_TASK where CVKDST_TASK_TYPE = :KIND and "
                    "CVKDST_TASK_ID in (select CVKDNJ_ID from JEB_VKD_ROTASK_JOB where CVKDNJ_TYPE "
                    "= :TYPE and CVKDNJ_REFERENCE_ID = :REF)"),
                {{"KIND", static_cast<int32_t>(kLannixScheduleKindJob)},
                 {"TYPE", static_cast<int32_t>(TaskType)},
                 {"REF", ReferenceId}});
            TFbQuery d(c);
            RunQuery(d,
                     QStringLiteral("delete from JEB_VKD_ROTASK_JOB where CVKDNJ_TYPE = :TYPE "
                                    "and CVKDNJ_REFERENCE_ID = :REF"),
                     {{"TYPE", static_cast<int32_t>(TaskType)}, {"REF", ReferenceId}});
        });
    }

    // Gives one line per job in id order, with id, type, status and description set apart by tabs,
    // and no line break after the last.
    void GetJobsText(QString& Text) override {
        QStringList lines;
        const bool read = Run([&](TFbConnection& c) {
            TFbQuery q(c);
            q.SetSQL(
                QStringLiteral("select CVKDNJ_ID, CVKDNJ_TYPE, CVKDNJ_STATUS, CVKDNJ_DESCRIPTION "
                               "from JEB_VKD_ROTASK_JOB order by CVKDNJ_ID"));
            for (q.Open(); !q.Eof(); q.Next())
                lines << QStringList{q.Field(0).toString(), q.Field(1).toString(),
                                     q.Field(2).toString(), q.Field(3).toString()}
                             .join(QLatin1Char('\t'));
        });
        // A failed read gives an empty text and not the lines collected so far. An empty job table
        // looks the same to the caller, as there is no Result to ask.
        Text = read ? lines.join(QLatin1Char('\n')) : QString();
    }

    void LoadJobs(TClientDataSet& DataSet, TJovExecResultRec& Result) override {
        DeclareJobColumns(DataSet);
        QList<QVariantList> rows;
        // The runs are gathered into one row list, since the data set is opened once from a single
        // source. The values follow the order of DeclareJobColumns, and ids are widened to qint64
        // for its LargeInt fields.
        ReadJobs(
            [&rows](QList<TJovRoTaskStoredJobRec>& jobs) {
                // Walking the list as const keeps Qt's shared container from detaching, which
                // would copy the whole run.
                for (const TJovRoTaskStoredJobRec& job : std::as_const(jobs))
                    rows.append({qint64(job.JobId), qint64(job.ParentJobId), int(job.TaskType),
                                 int(job.Critical), qint64(job.ReferenceId), job.Description,
                                 qint64(job.SourceId), qint64(job.TargetId), job.TargetName,
                                 DaysParam(job.StartTime), int(job.Status), job.AdditionalInfo,
                                 DaysParam(job.ScheduleTime)});
            },
            Result);
        // The source's columns are taken from the data set's own definitions, so name, type and
        // size need to be kept in one place only.
        QList<TSourceColumn> columns;
        for (int i = 0; i < DataSet.FieldCount(); ++i) {
            const TFieldDef& def = DataSet.FieldDef(i);
            columns.append({def.Name, def.DataType, def.Size});
        }
        TRowListSource source(std::move(columns), std::move(rows));
        // Runs after a failed read as well, with the runs delivered before the failure; Result
        // tells whether the list is complete.
        DataSet.Open(source);
    }

    // Take is called while the work is still running in the session, before this method returns. A
    // standard exception it throws ends the read and lands in Result, and runs already handed over
    // are not taken back.
    void ReadJobs(const TJobsTaker& Take, TJovExecResultRec& Result) override {
        Run(Result, [&](TFbConnection& c) { ReadJobRecords(c, Take); });
    }

    // Keeps one entry per task id and kind: a second call moves the time instead of adding a row.
    // NoDateTime leaves the entry in place with a null time, which ReadJobs shows as unscheduled
    // and LoadScheduledTasks leaves out; RemoveSchedule deletes the row itself.
    void SetSchedule(int32_t JobId, uint8_t Kind, TDateTime Time,
                     TJovExecResultRec& Result) override {
        Run(Result, [&](TFbConnection& c) {
            TFbQuery q(c);
            RunQuery(
                q,
                QStringLiteral(
                    "update or insert into JEB_VKD_SCHEDULED_TASK (CVKDST_TASK_ID, "
                    "CVKDST_TASK_TYPE, CVKDST_DATETIME) values (:ID, :KIND, :TIME) matching "
                    "(CVKDST_TASK_ID, CVKDST_TASK_TYPE)"),
                {{"ID", JobId}, {"KIND", static_cast<int32_t>(Kind)}, {"TIME", TimeParam(Time)}});
        });
    }

    void RemoveSchedule(int32_t JobId, uint8_t Kind, TJovExecResultRec& Result) override {
        Run(Result, [&](TFbConnection& c) {
            TFbQuery q(c);
            RunQuery(q,
                     QStringLiteral("delete from JEB_VKD_SCHEDULED_TASK where CVKDST_TASK_ID = "
                                    ":ID and CVKDST_TASK_TYPE = :KIND"),
                     {{"ID", JobId}, {"KIND", static_cast<int32_t>(Kind)}});
        });
    }

    // Stores an entry under the same key as SetSchedule, but also writes the two time stamps of
    // the row and returns the entry's own id, which differs from TaskId.
    int32_t AddScheduledTask(int32_t TaskId, int16_t TaskType, TDateTime Time,
                             TJovExecResultRec& Result) override {
        int32_t id = 0;
        Run(Result, [&](TFbConnection& c) {
            TFbQuery q(c);
            RunQuery(q,
                     QStringLiteral(
                         "update or insert into JEB_VKD_SCHEDULED_TASK (CVKDST_TASK_ID, "
                         "CVKDST_TASK_TYPE, CVKDST_DATETIME, CVKDST_DATETIME_CREATED, "
                         "CVKDST_DATETIME_MODIFIED) values (:ID, :KIND, :TIME, current_timestamp, "
                         "current_timestamp) matching (CVKDST_TASK_ID, CVKDST_TASK_TYPE) returning "
                         "CVKDST_ID"),
                     {{"ID", TaskId},
                      {"KIND", static_cast<int32_t>(TaskType)},
                      {"TIME", TimeParam(Time)}});
            if (!q.Eof())
                id = q.Field(0).toInt();
        });
        return id;
    }

    // Changes existing entries only: where AddScheduledTask would insert a missing one, this
    // update matches no row. The created time is not touched.
    void UpdateScheduledTask(int32_t TaskId, int16_t TaskType, TDateTime Time,
                             TJovExecResultRec& Result) override {
        Run(Result, [&](TFbConnection& c) {
            TFbQuery q(c);
            RunQuery(
                q,
                QStringLiteral(
                    "update JEB_VKD_SCHEDULED_TASK set CVKDST_DATETIME = :TIME, "
                    "CVKDST_DATETIME_MODIFIED = current_timestamp where CVKDST_TASK_ID = :ID and "
                    "CVKDST_TASK_TYPE = :KIND"),
                {{"ID", TaskId},
                 {"KIND", static_cast<int32_t>(TaskType)},
                 {"TIME", TimeParam(Time)}});
        });
    }

    void DeleteScheduledTask(int32_t TaskId, int16_t TaskType, TJovExecResultRec& Result) override {
        RemoveSchedule(TaskId, static_cast<uint8_t>(TaskType), Result);
    }

    void LoadScheduledTasks(TClientDataSet& DataSet, TJovExecResultRec& Result) override {
        // The fields are declared and the data set created before the read, so after a failure the
        // caller still has a data set with the right columns. Their order gives the indexes 0 to 3
        // used below.
        DataSet.Close();
        DataSet.ClearFields();
        DataSet.AddField(QStringLiteral("CVKDST_ID"), TFieldType::Integer);
        DataSet.AddField(QStringLiteral("CVKDST_DATETIME"), TFieldType::DateTime);
        DataSet.AddField(QStringLiteral("CVKDST_TASK_ID"), TFieldType::Integer);
        DataSet.AddField(QStringLiteral("CVKDST_TASK_TYPE"), TFieldType::Integer);
        DataSet.CreateDataSet();
        Run(Result, [&](TFbConnection& c) {
            TFbQuery q(c);
            // Entries without a time are left out and the rest come earliest first, for all kinds
            // together. The casts bring the ids to the width of the Integer fields.
            RunQuery(
                q, QStringLiteral(
                       "select cast(CVKDST_ID as integer), CVKDST_DATETIME, cast(CVKDST_TASK_ID as "
                       "integer), CVKDST_TASK_TYPE from JEB_VKD_SCHEDULED_TASK where "
                       "CVKDST_DATETIME is not null order by CVKDST_DATETIME"));
            // No Open here, unlike the queries built with SetSQL: RunQuery leaves the query on its
            // first row.
            for (; !q.Eof(); q.Next()) {
                DataSet.Append();
                DataSet.SetFieldValue(0, q.Field(0).toInt());
                // This query did not ask for timestamps as days, so the value is converted from a
                // date-time.
                DataSet.SetFieldValue(1, TimeColumn(q.Field(1)));
                DataSet.SetFieldValue(2, q.Field(2).toInt());
                DataSet.SetFieldValue(3, q.Field(3).toInt());
                DataSet.Post();
            }
        });
    }
};

}  // namespace

void TLannix::GetNetworkTask(ILannixDBInfo** result) {
    // Each call builds a new object on the root's session; without a session a null is passed on.
    const auto session = Session();
    HandOutDomain<ILannixDBInfo>(session ? MakeInterfaced<TLannixDBInfo>(session) : nullptr,
                                 result);
}
