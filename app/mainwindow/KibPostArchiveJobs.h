#pragma once

// What the post archive needs of the network task manager's job list and of
// the ping-URL discovery. The task manager serves both by setting the
// program's instances at start-up; until it does, the archive shows only
// what the article's records say and the discovery reports a failure.

#include "DateTime.h"
#include "KibWizardAlertDetails.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

struct TKibArchivePingRec {
    int32_t ProviderId = 0;
    QString Name;
};
using TKibArchivePingArray = QList<TKibArchivePingRec>;

// Status values of a job row.
namespace KibJobStatus {
inline constexpr uint8_t InProgress = 1;
inline constexpr uint8_t Failed = 2;
inline constexpr uint8_t Done = 3;
inline constexpr uint8_t Pending = 4;
inline constexpr uint8_t Scheduled = 5;
inline constexpr uint8_t Cancelled = 6;
inline constexpr uint8_t Removed = 7;
inline constexpr uint8_t PublishedSubTasksFollow = 8;
inline constexpr uint8_t Completed = 9;
inline constexpr uint8_t Aborted = 10;
}  // namespace KibJobStatus

// What the archive takes of one job row of the list and of its publish
// data, as a copy that any thread may hand over.
struct TKibArchiveJobRowRec {
    int32_t TaskType = 0;  // 100-105 posts, 200 others of the article
    uint8_t Status = 0;
    int32_t TargetId = 0;  // the blog
    int32_t SourceId = 0;  // the article
    TDateTime StartTime = NoDateTime;
    TKibErrorInfoRec Error;
    bool PublishFlag = true;
    QString Permalink;
    TKibArchivePingArray Pings;
};

// The job list as the archive of one article sees it. The callbacks may run
// on any thread, while the list is being changed: they must only queue.
class IKibPostArchiveJobs {
public:
    struct TCallbacks {
        std::function<void(const TKibArchiveJobRowRec&)> RowAdded;
        std::function<void(const TKibArchiveJobRowRec&)> RowChanged;
        // The number of the article's jobs whose status is 1, 7 or 8.
        std::function<void(int32_t count)> CountsChanged;
    };

    virtual ~IKibPostArchiveJobs() = default;
    // Rows whose source is the article and whose type is 100 to 105 or 200;
    // gives a key for RemoveObserver. Name is for diagnostics.
    virtual int AddObserver(const QString& Name, int32_t ArticleId, TCallbacks Callbacks) = 0;
    // No callback of the key runs once this returns.
    virtual void RemoveObserver(int Key) = 0;
    // False when the list holds no job of the article and blog.
    virtual bool CancelJob(int32_t ArticleId, int32_t BlogId) = 0;
    virtual bool RetryJob(int32_t ArticleId, int32_t BlogId) = 0;
};

// Nil until the task manager sets it; the caller keeps ownership.
[[nodiscard]] IKibPostArchiveJobs* KibPostArchiveJobs();
void SetKibPostArchiveJobs(IKibPostArchiveJobs* jobs);

// Result of a ping-URL discovery: 0 found, 1 the discovery failed, 2 nothing
// found.
struct TKibPingDiscoveryRec {
    uint8_t Result = 1;
    QString PingbackURL;
    QString TrackBackURL;
};
using TKibPingDiscoveryEvent = std::function<void(const TKibPingDiscoveryRec&)>;

// Submits the discovery and returns at once; the completion goes to the one
// receiver (SetOnPingDiscovery) and may run on a service thread.
class IKibPingDiscovery {
public:
    virtual ~IKibPingDiscovery() = default;
    virtual void DiscoverPingUrl(const QString& PageURL) = 0;
};
[[nodiscard]] IKibPingDiscovery* KibPingDiscovery();
void SetKibPingDiscovery(IKibPingDiscovery* discovery);

// The one receiver of discovery completions. Setting, clearing and calling
// share one lock, so a receiver that was cleared is never called afterwards;
// on a message thread, waiting for the lock keeps delivering sent messages,
// since a completion in flight may be sending to that thread.
void SetKibPingDiscoveryReceiver(const void* Owner, TKibPingDiscoveryEvent Event);
// Clears the receiver only when Owner set it.
void ClearKibPingDiscoveryReceiver(const void* Owner);
// What the task manager calls with a completion, on any thread.
void DeliverKibPingDiscovery(const TKibPingDiscoveryRec& Result);
