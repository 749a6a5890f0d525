#pragma once

// Single downloads as task objects with their own progress and completion.

#include "Interfaces.h"

#include <QString>
#include <cstdint>
#include <functional>

inline constexpr uint8_t kRoTaskFinished = 3;
inline constexpr uint8_t kRoTaskFailed = 5;
inline constexpr uint8_t kRoTaskCancelled = 6;

struct TVeyRoTaskStatusRec {
    uint8_t Status = 0;
    QString Message;
    int32_t Reserved1 = 0;
    int32_t Reserved2 = 0;
};

using TKibRoTaskProgressEvent = std::function<void(int32_t position)>;
using TKibRoTaskCompleteEvent =
    std::function<void(const TVeyRoTaskStatusRec& status, const QString& file)>;

struct IKibRoTask : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{73D3C260-FA37-4C0B-9565-F3285167E7B8}");

    [[nodiscard]] virtual int32_t GetTaskId() = 0;
    virtual void SetTaskId(int32_t value) = 0;
    [[nodiscard]] virtual int32_t GetTag() = 0;
    virtual void SetTag(int32_t value) = 0;
    virtual void GetDescription(QString& text) = 0;
    virtual void SetDescription(const QString& text) = 0;

protected:
    ~IKibRoTask() = default;
};

// The events run on the download library's threads.
struct IKibRoTaskDownload : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{66625D64-3623-4D4F-BC1E-706B9A1D538C}");

    [[nodiscard]] virtual int32_t GetTaskId() = 0;
    virtual void SetTaskId(int32_t value) = 0;
    [[nodiscard]] virtual int32_t GetTag() = 0;
    virtual void SetTag(int32_t value) = 0;
    virtual void GetDescription(QString& text) = 0;
    virtual void SetDescription(const QString& text) = 0;
    virtual void GetURL(QString& text) = 0;
    virtual void SetURL(const QString& text) = 0;
    [[nodiscard]] virtual TKibRoTaskProgressEvent GetOnProgress() = 0;
    virtual void SetOnProgress(TKibRoTaskProgressEvent handler) = 0;
    [[nodiscard]] virtual TKibRoTaskCompleteEvent GetOnComplete() = 0;
    virtual void SetOnComplete(TKibRoTaskCompleteEvent handler) = 0;

protected:
    ~IKibRoTaskDownload() = default;
};

struct IKibRoTaskDownloadManager : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{35D000A6-81DC-4221-92D8-25A2783CC5ED}");

    virtual void DownloadToFile(const QString& address, const QString& path,
                                IPtr<IKibRoTaskDownload>& task) = 0;
    virtual void DownloadKindOne(const QString& address, IPtr<IKibRoTaskDownload>& task) = 0;
    virtual void Download(const QString& address, IPtr<IKibRoTaskDownload>& task) = 0;
    virtual bool Cancel(int32_t taskId) = 0;
    virtual int32_t StopDownloads() = 0;

protected:
    ~IKibRoTaskDownloadManager() = default;
};
