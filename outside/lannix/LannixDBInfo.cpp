// The stored jobs of the job list and their schedule entries. Each call runs
// in the session, which commits before it returns.
#include "DataSet.h"
#include "FbDatabase.h"
#include "LannixDBInfoIntf.h"
#include "LannixDomain.h"
#include "LannixRoot.h"

namespace {

QVariant TimeParam(TDateTime value) {
    return IsNoDateTime(value) ? QVariant() : QVariant(QDateTimeFromDateTime(value));
}

TDateTime TimeColumn(const QVariant& value) {
    return value.isNull() ? NoDateTime : DateTimeFromQDateTime(value.toDateTime());
}

// A text column as two: the text itself when it fits a row's column, else
// null, and the blob only when it does not.
QString ShortOrLongText(const QString& column) {
    return QStringLiteral(
               "case when octet_length(%1) <= 1000 then cast(%1 as varchar(1000)) end, "
               "case when octet_length(%1) > 1000 then %1 end")
        .arg(column);
}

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

class TLannixDBInfo final : public TInterfacedObjectOf<ILannixDBInfo>, private TLannixDomain {
public:
    using TLannixDomain::TLannixDomain;

    int32_t AddJob(const TJovRoTaskJobRec& Job, TJovExecResultRec& Result) override {
        int32_t id = 0;
        Run(Result, [&](TFbConnection& c) {
            TFbQuery q(c);
            q.SetSQL(QStringLiteral(
                "update or insert into JEB_VKD_ROTASK_JOB (CVKDNJ_PID, CVKDNJ_TYPE, "
                "CVKDNJ_CRITICAL, CVKDNJ_REFERENCE_ID, CVKDNJ_DESCRIPTION, CVKDNJ_SOURCE_ID, "
                "CVKDNJ_TARGET_ID, CVKDNJ_TARGET_NAME, CVKDNJ_START_TIME, CVKDNJ_STATUS, "
                "CVKDNJ_ADDTIONAL_INFO) values (:PID, :TYPE, :CRITICAL, :REF, :DESCRIPTION, "
                ":SOURCE, :TARGET, :TARGET_NAME, :START_TIME, :STATUS, :INFO) "
                "matching (CVKDNJ_TYPE, CVKDNJ_REFERENCE_ID) returning CVKDNJ_ID"));
            q.SetParam(QStringLiteral("PID"), Job.ParentJobId);
            q.SetParam(QStringLiteral("TYPE"), static_cast<int32_t>(Job.TaskType));
            q.SetParam(QStringLiteral("CRITICAL"), static_cast<int32_t>(Job.Critical));
            q.SetParam(QStringLiteral("REF"), Job.ReferenceId);
            q.SetParam(QStringLiteral("DESCRIPTION"), Job.Description);
            q.SetParam(QStringLiteral("SOURCE"), Job.SourceId);
            q.SetParam(QStringLiteral("TARGET"), Job.TargetId);
            q.SetParam(QStringLiteral("TARGET_NAME"), Job.TargetName.left(254));
            q.SetParam(QStringLiteral("START_TIME"), TimeParam(Job.StartTime));
            q.SetParam(QStringLiteral("STATUS"), static_cast<int32_t>(Job.Status));
            q.SetParam(QStringLiteral("INFO"), Job.AdditionalInfo);
            q.Execute();
            if (!q.Eof())
                id = q.Field(0).toInt();
        });
        return id;
    }

    void SetJobStatus(int32_t ReferenceId, uint16_t TaskType, const QString& Text, uint8_t Status,
                      TJovExecResultRec& Result) override {
        Run(Result, [&](TFbConnection& c) {
            TFbQuery q(c);
            q.SetSQL(QStringLiteral(
                "update JEB_VKD_ROTASK_JOB set CVKDNJ_STATUS = :STATUS, CVKDNJ_FAILED_REASON = "
                ":REASON where CVKDNJ_TYPE = :TYPE and CVKDNJ_REFERENCE_ID = :REF"));
            q.SetParam(QStringLiteral("STATUS"), static_cast<int32_t>(Status));
            q.SetParam(QStringLiteral("REASON"), Text);
            q.SetParam(QStringLiteral("TYPE"), static_cast<int32_t>(TaskType));
            q.SetParam(QStringLiteral("REF"), ReferenceId);
            q.Execute();
        });
    }

    void UpdateJob(const TJovRoTaskJobRec& Job, TJovExecResultRec& Result) override {
        Run(Result, [&](TFbConnection& c) {
            TFbQuery q(c);
            q.SetSQL(QStringLiteral(
                "update JEB_VKD_ROTASK_JOB set CVKDNJ_STATUS = :STATUS, CVKDNJ_ADDTIONAL_INFO = "
                ":INFO where CVKDNJ_ID = :ID"));
            q.SetParam(QStringLiteral("STATUS"), static_cast<int32_t>(Job.Status));
            q.SetParam(QStringLiteral("INFO"), Job.AdditionalInfo);
            q.SetParam(QStringLiteral("ID"), Job.JobId);
            q.Execute();
        });
    }

    void DeleteJob(int32_t ReferenceId, uint16_t TaskType, TJovExecResultRec& Result) override {
        Run(Result, [&](TFbConnection& c) {
            TFbQuery q(c);
            q.SetSQL(QStringLiteral(
                "delete from JEB_VKD_SCHEDULED_TASK where CVKDST_TASK_TYPE = :KIND and "
                "CVKDST_TASK_ID in (select CVKDNJ_ID from JEB_VKD_ROTASK_JOB where CVKDNJ_TYPE "
                "= :TYPE and CVKDNJ_REFERENCE_ID = :REF)"));
            q.SetParam(QStringLiteral("KIND"), static_cast<int32_t>(kLannixScheduleKindJob));
            q.SetParam(QStringLiteral("TYPE"), static_cast<int32_t>(TaskType));
            q.SetParam(QStringLiteral("REF"), ReferenceId);
            q.Execute();
            TFbQuery d(c);
            d.SetSQL(
                QStringLiteral("delete from JEB_VKD_ROTASK_JOB where CVKDNJ_TYPE = :TYPE "
                               "and CVKDNJ_REFERENCE_ID = :REF"));
            d.SetParam(QStringLiteral("TYPE"), static_cast<int32_t>(TaskType));
            d.SetParam(QStringLiteral("REF"), ReferenceId);
            d.Execute();
        });
    }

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
        Text = read ? lines.join(QLatin1Char('\n')) : QString();
    }

    void LoadJobs(TClientDataSet& DataSet, TJovExecResultRec& Result) override {
        DeclareJobColumns(DataSet);
        Run(Result, [&](TFbConnection& c) {
            // The engine hands a short text over in the row; only a long one
            // is read as a blob of its own, which costs a round of calls per
            // row. Times come as day counts, as the data set keeps them.
            TFbQuery q(c);
            q.SetSQL(QStringLiteral(
                         "select J.CVKDNJ_ID, J.CVKDNJ_PID, J.CVKDNJ_TYPE, J.CVKDNJ_CRITICAL, "
                         "J.CVKDNJ_REFERENCE_ID, %1, J.CVKDNJ_SOURCE_ID, "
                         "J.CVKDNJ_TARGET_ID, J.CVKDNJ_TARGET_NAME, J.CVKDNJ_START_TIME, "
                         "J.CVKDNJ_STATUS, "
                         "%2, S.CVKDST_DATETIME from JEB_VKD_ROTASK_JOB J left join "
                         "JEB_VKD_SCHEDULED_TASK S on S.CVKDST_TASK_ID = J.CVKDNJ_ID and "
                         "S.CVKDST_TASK_TYPE = :KIND order by J.CVKDNJ_ID")
                         .arg(ShortOrLongText(QStringLiteral("J.CVKDNJ_DESCRIPTION")),
                              ShortOrLongText(QStringLiteral("J.CVKDNJ_ADDTIONAL_INFO"))));
            q.SetParam(QStringLiteral("KIND"), static_cast<int32_t>(kLannixScheduleKindJob));
            q.SetTimestampsAsDays(true);
            // Each data set column's place in the row; the texts take two.
            constexpr int kDescription = 5, kInfo = 11;
            Q_ASSERT(DataSet.FieldCount() == 13);
            int at[13];
            for (int i = 0, column = 0; i < 13; ++i) {
                at[i] = column;
                column += i == kDescription || i == kInfo ? 2 : 1;
            }
            for (q.Open(); !q.Eof(); q.Next()) {
                DataSet.Append();
                for (int i = 0; i < 13; ++i) {
                    QVariant v = q.Field(at[i]);
                    if ((i == kDescription || i == kInfo) && v.isNull())
                        v = q.Field(at[i] + 1);
                    DataSet.SetFieldValue(i, v);
                }
                DataSet.Post();
            }
        });
    }

    void SetSchedule(int32_t JobId, uint8_t Kind, TDateTime Time,
                     TJovExecResultRec& Result) override {
        Run(Result, [&](TFbConnection& c) {
            TFbQuery q(c);
            q.SetSQL(QStringLiteral(
                "update or insert into JEB_VKD_SCHEDULED_TASK (CVKDST_TASK_ID, CVKDST_TASK_TYPE, "
                "CVKDST_DATETIME) values (:ID, :KIND, :TIME) matching (CVKDST_TASK_ID, "
                "CVKDST_TASK_TYPE)"));
            q.SetParam(QStringLiteral("ID"), JobId);
            q.SetParam(QStringLiteral("KIND"), static_cast<int32_t>(Kind));
            q.SetParam(QStringLiteral("TIME"), TimeParam(Time));
            q.Execute();
        });
    }

    void RemoveSchedule(int32_t JobId, uint8_t Kind, TJovExecResultRec& Result) override {
        Run(Result, [&](TFbConnection& c) {
            TFbQuery q(c);
            q.SetSQL(
                QStringLiteral("delete from JEB_VKD_SCHEDULED_TASK where CVKDST_TASK_ID = "
                               ":ID and CVKDST_TASK_TYPE = :KIND"));
            q.SetParam(QStringLiteral("ID"), JobId);
            q.SetParam(QStringLiteral("KIND"), static_cast<int32_t>(Kind));
            q.Execute();
        });
    }

    int32_t AddScheduledTask(int32_t TaskId, int16_t TaskType, TDateTime Time,
                             TJovExecResultRec& Result) override {
        int32_t id = 0;
        Run(Result, [&](TFbConnection& c) {
            TFbQuery q(c);
            q.SetSQL(QStringLiteral(
                "update or insert into JEB_VKD_SCHEDULED_TASK (CVKDST_TASK_ID, CVKDST_TASK_TYPE, "
                "CVKDST_DATETIME, CVKDST_DATETIME_CREATED, CVKDST_DATETIME_MODIFIED) values (:ID, "
                ":KIND, :TIME, current_timestamp, current_timestamp) matching (CVKDST_TASK_ID, "
                "CVKDST_TASK_TYPE) returning CVKDST_ID"));
            q.SetParam(QStringLiteral("ID"), TaskId);
            q.SetParam(QStringLiteral("KIND"), static_cast<int32_t>(TaskType));
            q.SetParam(QStringLiteral("TIME"), TimeParam(Time));
            q.Open();
            if (!q.Eof())
                id = q.Field(0).toInt();
        });
        return id;
    }

    void UpdateScheduledTask(int32_t TaskId, int16_t TaskType, TDateTime Time,
                             TJovExecResultRec& Result) override {
        Run(Result, [&](TFbConnection& c) {
            TFbQuery q(c);
            q.SetSQL(QStringLiteral(
                "update JEB_VKD_SCHEDULED_TASK set CVKDST_DATETIME = :TIME, "
                "CVKDST_DATETIME_MODIFIED = current_timestamp where CVKDST_TASK_ID = :ID and "
                "CVKDST_TASK_TYPE = :KIND"));
            q.SetParam(QStringLiteral("ID"), TaskId);
            q.SetParam(QStringLiteral("KIND"), static_cast<int32_t>(TaskType));
            q.SetParam(QStringLiteral("TIME"), TimeParam(Time));
            q.Execute();
        });
    }

    void DeleteScheduledTask(int32_t TaskId, int16_t TaskType, TJovExecResultRec& Result) override {
        RemoveSchedule(TaskId, static_cast<uint8_t>(TaskType), Result);
    }

    void LoadScheduledTasks(TClientDataSet& DataSet, TJovExecResultRec& Result) override {
        DataSet.Close();
        DataSet.ClearFields();
        DataSet.AddField(QStringLiteral("CVKDST_ID"), TFieldType::Integer);
        DataSet.AddField(QStringLiteral("CVKDST_DATETIME"), TFieldType::DateTime);
        DataSet.AddField(QStringLiteral("CVKDST_TASK_ID"), TFieldType::Integer);
        DataSet.AddField(QStringLiteral("CVKDST_TASK_TYPE"), TFieldType::Integer);
        DataSet.CreateDataSet();
        Run(Result, [&](TFbConnection& c) {
            TFbQuery q(c);
            q.SetSQL(QStringLiteral(
                "select cast(CVKDST_ID as integer), CVKDST_DATETIME, cast(CVKDST_TASK_ID as "
                "integer), CVKDST_TASK_TYPE from JEB_VKD_SCHEDULED_TASK where CVKDST_DATETIME is "
                "not null order by CVKDST_DATETIME"));
            for (q.Open(); !q.Eof(); q.Next()) {
                DataSet.Append();
                DataSet.SetFieldValue(0, q.Field(0).toInt());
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
    const auto session = Session();
    HandOutDomain<ILannixDBInfo>(session ? MakeInterfaced<TLannixDBInfo>(session) : nullptr,
                                 result);
}
