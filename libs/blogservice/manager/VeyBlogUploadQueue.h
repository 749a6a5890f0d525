#pragma once

#include "Interfaces.h"
#include "JebSyncObjs.h"
#include "VeyPhotoManagerIntf.h"

#include <QHash>
#include <QList>
#include <functional>
#include <memory>
#include <mutex>

// Upload states of a picture.
inline constexpr uint8_t kVeyUploadWaiting = 0;
inline constexpr uint8_t kVeyUploadDone = 1;
inline constexpr uint8_t kVeyUploadFailed = 2;
inline constexpr uint8_t kVeyUploadDoneWithoutSecond = 3;

struct TVeyBlogUploadPhotoInfoRec {
    int32_t PictureID = 0;
    int32_t SecondID = 0;
    QString Result1;
    uint8_t State = kVeyUploadWaiting;
    uint8_t SizeFlag = 1;
    QString Result2;
    TVeyExecutionStatusRec Status;
};
using TVeyBlogUploadPhotoInfoArray = QList<TVeyBlogUploadPhotoInfoRec>;

// The pictures of one article for one blog list (one job).
struct TVeyBlogArticleUploadInfoRec {
    TVeyTaskActionRec Header;
    int32_t ArticleID = 0;
    int32_t BlogListID = 0;
    int32_t Done = 0;
    int32_t Total = 0;
    TVeyBlogUploadPhotoInfoArray Pictures;
};

struct TVeyBlogDownloadPhotoInfoRec {
    QString SourceURL;
    int32_t PictureID = 0;  // 0: not yet in the local store
    QString LocalFile;
    QString ContentKey;
    QString LinkText;
    int32_t SecondID = 0;
    QString Error;  // why it did not arrive
};

struct TVeyBlogArticleDownloadInfoRec {
    int32_t Key = 0;
    int32_t Done = 0;
    int32_t Total = 0;
    uint8_t Option1 = 0;
    uint8_t Option2 = 0;
    uint8_t AllSucceeded = 1;
    QList<TVeyBlogDownloadPhotoInfoRec> Pictures;
};

using TVeyPhotoManagerFactory = std::function<IPtr<IVeyPhotoManagerIntf>()>;

// Both queues take their photo manager here; empty restores the loaded
// photo library's.
void SetPhotoManagerFactory(TVeyPhotoManagerFactory factory);
[[nodiscard]] IPtr<IVeyPhotoManagerIntf> NewPhotoManager();

// The picture uploads of publish jobs: the photo library reports each
// picture; the job-complete event fires once per job, when its last picture
// has reported or the job is cancelled.
class TVeyBlogUploadQueue {
public:
    using TJobEvent = std::function<void(TVeyBlogArticleUploadInfoRec& job)>;
    using TTrace = std::function<void(int32_t taskID, const QString& text)>;

    explicit TVeyBlogUploadQueue(IPtr<IVeyPhotoManagerIntf> photos);
    ~TVeyBlogUploadQueue();
    TVeyBlogUploadQueue(const TVeyBlogUploadQueue&) = delete;
    TVeyBlogUploadQueue& operator=(const TVeyBlogUploadQueue&) = delete;

    void SetOnPhotosUploaded(TJobEvent handler);
    void SetTrace(TTrace trace);
    void ReleasePhotoManager();

    void UploadArticlePhotos(const TVeyPMBlogUploadPhotoRec& request);
    void UploadPostPhotos(const TVeyPMBlogPostUploadPhotoRec& request);
    bool AddEntry(const TVeyBlogArticleUploadInfoRec& entry);
    void RemoveEntry(int32_t articleID, int32_t blogListID);
    bool PhotoUploaded(const TVeyPMBlogUploadPhotoCompleteRec& completion);
    bool CancelUploadsOfTask(int32_t taskID, bool all);
    bool CancelUploadsOfJob(int32_t referenceID);
    [[nodiscard]] int Entries();

    // The pictures as the photo library gets them: a picture sent in two
    // sizes is listed twice, the copy with size code 0.
    static void ExpandPictures(const TVeySelectedPhotoArray& photos,
                               const TVeyPMPhotoVarietyInfoArray& varieties,
                               TVeySelectedPhotoArray& listedPhotos,
                               TVeyPMPhotoVarietyInfoArray& listedVarieties,
                               TVeyBlogUploadPhotoInfoArray& templ);

private:
    [[nodiscard]] IPtr<IVeyPhotoManagerIntf> Photos();
    void Fire(TVeyBlogArticleUploadInfoRec& job);
    void Trace(int32_t taskID, const QString& text);
    template <class Match>
    bool CancelWhere(bool photoResult, Match match);

    std::mutex lock_;  // entries, photo manager, events
    IPtr<IVeyPhotoManagerIntf> photos_;
    bool released_ = false;
    QList<std::shared_ptr<TVeyBlogArticleUploadInfoRec>> entries_;
    TJobEvent onUploaded_;
    TTrace trace_;
};

// The picture downloads of imported posts, one job per waiting import
// thread.
class TVeyBlogDownloadQueue {
public:
    using TJobEvent = std::function<void(TVeyBlogArticleDownloadInfoRec& job)>;
    // Finds a stored picture by its content key: its id and second id.
    using TLookup = std::function<void(const QString& key, int32_t& id, int32_t& secondID)>;

    explicit TVeyBlogDownloadQueue(IPtr<IVeyPhotoManagerIntf> photos);
    ~TVeyBlogDownloadQueue();
    TVeyBlogDownloadQueue(const TVeyBlogDownloadQueue&) = delete;
    TVeyBlogDownloadQueue& operator=(const TVeyBlogDownloadQueue&) = delete;

    void SetOnPhotosDownloaded(TJobEvent handler);
    void SetLookup(TLookup lookup);
    void ReleasePhotoManager();

    void DownloadPostPhotos(const TVeyPMBlogDownloadRec& request);
    // The same, reported to done alone (on the photo library's thread);
    // false when a job of that key is running already or, with done, when
    // there is no photo library to report.
    bool DownloadPostPhotos(const TVeyPMBlogDownloadRec& request, TJobEvent done);
    bool AddEntry(const TVeyBlogArticleDownloadInfoRec& entry);
    void RemoveEntry(int32_t key);
    bool PhotoDownloaded(const TVeyPMBlogDownloadCompleteRec& completion);

private:
    std::mutex lock_;
    IPtr<IVeyPhotoManagerIntf> photos_;
    QList<TVeyBlogArticleDownloadInfoRec> entries_;
    QHash<int32_t, TJobEvent> ownEvents_;  // by key
    TJobEvent onDownloaded_;
    TLookup lookup_;
};
