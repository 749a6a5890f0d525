#pragma once

#include "DateTime.h"
#include "Interfaces.h"
#include "JebIntfThreadPool.h"
#include "VeyBlogManagerRecords.h"
#include "VeyBlogTaskIntf.h"

#include <QList>
#include <functional>
#include <mutex>
#include <vector>

struct IVeyDBTaskInfo;
class TVeyBlogDownloadQueue;

// What one import of a blog's posts hands the pool.
struct TVeyImportPostJobRec {
    TVeyTaskActionRec Header;
    TVeyTaskBlogInfoRec Blog;
    uint8_t UpdateExisting = 0;    // 1: a post already stored is saved again
    uint8_t DownloadPictures = 0;  // 1: the posts' web pictures become local files
    TVeyImportedPostArray Posts;
};

// Result codes of one post.
inline constexpr int32_t kImportPostImported = 0;
inline constexpr int32_t kImportPostNoContent = 1;
inline constexpr int32_t kImportPostSaveFailed = 3;
inline constexpr int32_t kImportPostParseFailed = 4;
inline constexpr int32_t kImportPostExists = 6;
inline constexpr int32_t kImportPostExistsNoArticle = 7;

using TVeyImportPostActionEvent = std::function<void(const TVeyTaskActionRec& header)>;
using TVeyImportPostProcessedEvent =
    std::function<void(int32_t articleID, const TVeyBlogImportPostCompleteRec& batch)>;
using TVeyImportCompleteEvent =
    std::function<void(const TVeyBlogImportPostCompleteRec& batch, const TVeyIntegerArray& ids)>;

struct IVeyPostProcessPool : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{8439B6FC-3ECE-45C3-B920-79295950E778}");

    virtual TVeyImportPostActionEvent GetOnPostAction() = 0;
    virtual TVeyImportCompleteEvent GetOnImportComplete() = 0;
    virtual TVeyImportPostProcessedEvent GetOnPostProcessed() = 0;
    virtual void SetOnPostAction(TVeyImportPostActionEvent handler) = 0;
    virtual void SetOnImportComplete(TVeyImportCompleteEvent handler) = 0;
    virtual void SetOnPostProcessed(TVeyImportPostProcessedEvent handler) = 0;
    virtual void SetMode(uint8_t mode) = 0;
    virtual void Start(IPtr<IVeyDBTaskInfo> db, const TVeyImportBlogCategoriesStatusRec& categories,
                       const TVeyImportPostJobRec& job) = 0;
    // Both return whether the run was over already.
    virtual bool CancelImport(int32_t taskID, bool all) = 0;
    virtual bool CancelImportJob(int32_t hostTaskID) = 0;

protected:
    ~IVeyPostProcessPool() = default;
};

// Turns a blog's downloaded posts into stored articles, one or three at a
// time. The completion fires on a worker's thread: its holder must not free
// the pool from inside it.
class TVeyPostProcessPool final : public TJebIntfThreadPool, public IVeyPostProcessPool {
public:
    TVeyPostProcessPool();
    ~TVeyPostProcessPool() override;
    using TJebIntfThreadPool::Start;

    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return AddRefImpl(); }
    int32_t _Release() override { return ReleaseImpl(); }

    TVeyImportPostActionEvent GetOnPostAction() override;
    TVeyImportCompleteEvent GetOnImportComplete() override;
    TVeyImportPostProcessedEvent GetOnPostProcessed() override;
    void SetOnPostAction(TVeyImportPostActionEvent handler) override;
    void SetOnImportComplete(TVeyImportCompleteEvent handler) override;
    void SetOnPostProcessed(TVeyImportPostProcessedEvent handler) override;
    void SetMode(uint8_t mode) override;
    void Start(IPtr<IVeyDBTaskInfo> db, const TVeyImportBlogCategoriesStatusRec& categories,
               const TVeyImportPostJobRec& job) override;
    bool CancelImport(int32_t taskID, bool all) override;
    bool CancelImportJob(int32_t hostTaskID) override;

    [[nodiscard]] static int32_t WorkerCount(int32_t hostID);
    // Where pictures are fetched, and the folder under which each post's
    // pictures stay (one folder per blog and post).
    void SetDownloads(TVeyBlogDownloadQueue* downloads, const QString& pictureFolder);
    // The folder pictures go to without one set.
    [[nodiscard]] static QString DefaultPictureFolder();

    // Worker side.
    struct TPostResult {
        TVeyTaskActionRec Header;
        int32_t ArticleID = 0;
        uint8_t Verify = 0;  // 0 new, 1 updated, 3 exists, 4 exists without article
        int32_t Code = kImportPostImported;
    };
    void PostDone(int32_t index, const TPostResult& result);
    void PostAction(const TVeyTaskActionRec& header);

protected:
    void AssignTask(int32_t taskIndex, int32_t workerIndex) override;

private:
    bool Stop();
    void Complete();

    std::mutex lock_;
    IPtr<IVeyDBTaskInfo> db_;
    TVeyImportPostJobRec job_;
    TVeyTaskActionRec importHeader_;
    TVeyBlogImportPostCompleteRec batch_;
    TVeyIntegerArray ids_;
    int32_t total_ = 0;
    int32_t imported_ = 0;
    int32_t failed_ = 0;
    int32_t skipped_ = 0;
    int32_t processed_ = 0;
    int32_t inFlight_ = 0;
    bool stopping_ = false;
    bool finished_ = true;
    uint8_t mode_ = 0;
    TVeyBlogDownloadQueue* downloads_ = nullptr;
    QString pictureFolder_;
    std::vector<IPtr<TJebIntfThread>> workers_;
    TVeyImportPostActionEvent onPostAction_;
    TVeyImportCompleteEvent onComplete_;
    TVeyImportPostProcessedEvent onProcessed_;
};
