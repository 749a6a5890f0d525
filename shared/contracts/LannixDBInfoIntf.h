#pragma once

// The stored network jobs of the job list (JEB_VKD_ROTASK_JOB) and their
// schedule entries (JEB_VKD_SCHEDULED_TASK). Any thread may call; each
// write is committed before the call returns, so a job survives a killed
// program as it was last written. Nothing is thrown: failures fill Result.

#include "DateTime.h"
#include "LannixIntf.h"

#include <functional>

class TClientDataSet;

// One stored job; the program keeps its own richer record beside it.
struct TJovRoTaskJobRec {
    int32_t JobId = 0;
    int32_t ParentJobId = 0;
    uint16_t TaskType = 0;
    uint8_t Critical = 0;
    int32_t ReferenceId = 0;
    QString Description;
    int32_t SourceId = 0;
    int32_t TargetId = 0;
    QString TargetName;
    TDateTime StartTime = NoDateTime;
    uint8_t Status = 0;
    QString AdditionalInfo;  // the job's data as name=value lines
};

// A stored job as read back, with the time of its schedule entry.
struct TJovRoTaskStoredJobRec : TJovRoTaskJobRec {
    TDateTime ScheduleTime = NoDateTime;  // none: not scheduled
};

// Kind of the job list's schedule entries.
inline constexpr uint8_t kLannixScheduleKindJob = 0;

struct ILannixDBInfo : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{6F0C2A8E-3B71-4D9C-A5E2-8C14F7B09D36}");

    // The new job id; 0 when the row could not be stored. A row of the same
    // (type, reference) is replaced.
    virtual int32_t AddJob(const TJovRoTaskJobRec& Job, TJovExecResultRec& Result) = 0;
    // The status and its text (the failure reason) of a stored job.
    virtual void SetJobStatus(int32_t ReferenceId, uint16_t TaskType, const QString& Text,
                              uint8_t Status, TJovExecResultRec& Result) = 0;
    // The record's status and data.
    virtual void UpdateJob(const TJovRoTaskJobRec& Job, TJovExecResultRec& Result) = 0;
    // The job and its schedule entry.
    virtual void DeleteJob(int32_t ReferenceId, uint16_t TaskType, TJovExecResultRec& Result) = 0;
    // Replaces the rows of DataSet by one per stored job: CVKDNJ_ID to
    // CVKDNJ_ADDTIONAL_INFO and CVKDST_DATETIME (null when not scheduled).
    virtual void LoadJobs(TClientDataSet& DataSet, TJovExecResultRec& Result) = 0;
    // Schedule entries of a kind, keyed by job id.
    virtual void SetSchedule(int32_t JobId, uint8_t Kind, TDateTime Time,
                             TJovExecResultRec& Result) = 0;
    virtual void RemoveSchedule(int32_t JobId, uint8_t Kind, TJovExecResultRec& Result) = 0;
    // The scheduler's rows: stored (or moved) with the row id answered, 0 on
    // failure; updated; deleted by (task id, type); and all of them loaded as
    // CVKDST_ID, CVKDST_DATETIME, CVKDST_TASK_ID and CVKDST_TASK_TYPE.
    virtual int32_t AddScheduledTask(int32_t TaskId, int16_t TaskType, TDateTime Time,
                                     TJovExecResultRec& Result) = 0;
    virtual void UpdateScheduledTask(int32_t TaskId, int16_t TaskType, TDateTime Time,
                                     TJovExecResultRec& Result) = 0;
    virtual void DeleteScheduledTask(int32_t TaskId, int16_t TaskType,
                                     TJovExecResultRec& Result) = 0;
    virtual void LoadScheduledTasks(TClientDataSet& DataSet, TJovExecResultRec& Result) = 0;
    // The stored jobs as text for a diagnostic report: one line per job, its
    // id, type, status and description tab-separated, by id. Empty when none
    // or the store cannot be read.
    virtual void GetJobsText(QString& Text) { Text.clear(); }
    // The rows of LoadJobs as records, by id, without a data set between:
    // handed to Take in runs while the read goes on, on the calling thread,
    // so that a caller can use the first rows before the last are read. A
    // null number or text comes as 0 or empty, a null time as NoDateTime. On
    // a failure Result says so after the runs that were read.
    using TJobsTaker = std::function<void(QList<TJovRoTaskStoredJobRec>& Jobs)>;
    virtual void ReadJobs(const TJobsTaker& Take, TJovExecResultRec& Result) = 0;

protected:
    ~ILannixDBInfo() = default;
};
