#pragma once

#include "Interfaces.h"
#include "KibRoTaskIntf.h"
#include "LannixIntf.h"
#include "LannixPhotoIntf.h"
#include "Thread.h"

#include <QList>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

struct ILannix;
struct IVeyDBTaskPhoto;
struct IVeyGraphics;
struct IHolvane;
class TKibSystemUtils;

struct TJovSavePhotoInfoRec {
    int32_t PhotoId = 0;  // the row id of the wizard's list
    QString Link;
};
using TJovSavePhotoInfoArray = QList<TJovSavePhotoInfoRec>;

// One add-photo run: kind 0 local files, 1 web photos.
struct TJovSavePhotoRec {
    uint8_t Kind = 0;
    int32_t AlbumId = -1;
    TVeyTagInfoArray Tags;
    uint8_t StoreInDatabase = 1;
    QString ImageFolder;
    TJovSavePhotoInfoArray Photos;
};

struct TJovAddPhotoCountsRec {
    int32_t Added = 0;
    int32_t Failed = 0;
    int32_t Skipped = 0;
};

// Results of one photo.
inline constexpr uint8_t kAddPhotoSaved = 2;
inline constexpr uint8_t kAddPhotoFailed = 3;
inline constexpr uint8_t kAddPhotoSkipped = 4;

struct TJovAddPhotoCompleteRec {
    uint8_t Kind = 0;
    uint8_t Result = 0;
    TJovPhotoInfoRec Photo;
    QString Reason;  // why a failed photo failed
};

// A file read for the store, or why it could not be.
struct TKibReadPhotoResult {
    std::optional<TJovPhotoInfoRec> Photo;
    QString Reason;
};

// Reads, thumbnails, hashes and saves the photos of one run on a store
// session of its own. Every event runs on the worker; the owner sends them on.
class TKibAddPhotoThread : public TThread {
public:
    // Created suspended; binds the picture library, the downloads (none:
    // every web photo fails) and a store root that takes a copy of the token.
    explicit TKibAddPhotoThread(const TJovDBAuthenticateToken& token,
                                IPtr<IKibRoTaskDownloadManager> downloads = nullptr);
    // Waits for a run under way to end, for web photos until the last
    // download has reported.
    ~TKibAddPhotoThread() override;

    // Once per thread.
    void Start(const TJovSavePhotoRec& request);
    // Lets the local photo in hand finish or ends the running download; the
    // photos after it are reported aborted.
    void Cancel();

    std::function<void(int32_t count)> OnRunStart;
    std::function<void(int32_t rowId)> OnPhotoStart;
    std::function<void(int32_t rowId, int32_t percent)> OnPhotoProgress;
    std::function<void(int32_t rowId, const TJovAddPhotoCompleteRec& done)> OnPhotoComplete;
    std::function<void(int32_t rowId, const QString& reason)> OnPhotoFailed;
    std::function<void(int32_t rowId)> OnPhotoAborted;
    std::function<void(bool cancelled, const TJovAddPhotoCountsRec& counts)> OnRunFinish;

protected:
    void Execute() override;

private:
    void RunLocal();
    void RunWeb();
    void StartDownload();
    void DownloadComplete(const TVeyRoTaskStatusRec& status, const QString& file);
    void WebPhotoFailed(int32_t rowId, const QString& reason);
    void FinishWeb();
    void SavePhoto(const QString& path, const QString& link);
    void StorePhoto(TKibReadPhotoResult photo, const QString& path);
    void Report(uint8_t result, const QString& reason = QString());
    // The file read, its thumbnail, digest and format; none, with the
    // reason, when it is no readable picture. Touches no member but the
    // libraries it calls.
    [[nodiscard]] TKibReadPhotoResult ReadPhoto(const QString& path, const QString& link) const;
    [[nodiscard]] int32_t CurrentRowId() const;

    IPtr<ILannix> root_;
    IPtr<IVeyDBTaskPhoto> photo_;
    IPtr<IVeyGraphics> graphics_;
    IPtr<IHolvane> system_;
    std::unique_ptr<TKibSystemUtils> utils_;
    TJovSavePhotoRec request_;
    int index_ = 0;
    std::atomic<bool> cancel_{false};
    TJovAddPhotoCountsRec counts_;
    TJovPhotoInfoRec current_;
    IPtr<IKibRoTaskDownloadManager> downloads_;
    IPtr<IKibRoTaskDownload> download_;
    std::atomic<int32_t> downloadId_{0};
    // From the first download until the chain's finish has been reported.
    std::atomic<bool> chainRunning_{false};
};

// The name a photo gets from its file: the part before the first point.
[[nodiscard]] QString AddPhotoNameOf(const QString& fileName);
