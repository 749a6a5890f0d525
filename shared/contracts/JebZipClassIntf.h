#pragma once

#include "Interfaces.h"
#include "JebLibTypes.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// Operation kinds: 0 zip one file, 1 zip a list of files, 2 zip a folder,
// 3 extract, 4 extract with per-file progress.
struct TJebZipProgressInfoRec {
    int32_t ItemPercent = 0;
    int32_t TotalPercent = 0;
    int32_t ItemCount = 0;
    int64_t BytesWritten = 0;
    int64_t TotalSize = 0;
    int64_t TotalPosition = 0;
    uint32_t ItemSize = 0;
    uint32_t ItemPosition = 0;
    QString ItemName;
    int32_t ItemNumber = 0;
    uint8_t Operation = 0;
};

struct TJebZipCompleteInfoRec {
    uint8_t Operation = 0;
    bool Result = false;
    QString Target;     // the archive (kinds 0-2) or the destination folder (3-4)
    QStringList Files;  // the extracted files (kinds 3-4)
    TVeyExecutionStatusRec Status;
};

using TJebZipProgressEvent = std::function<void(TJebZipProgressInfoRec*)>;
using TJebZipCompleteEvent = std::function<void(TJebZipCompleteInfoRec*)>;

// Archive and folder parameters are in-out: an empty value is replaced by
// the default name, which is handed back. Events of background jobs run on
// the worker thread "ZipThread".
struct IJebZipClass : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{5E76D833-151A-46B6-A079-AD028CE2B31D}");

    virtual void SetOnProgress(TJebZipProgressEvent Event) = 0;
    virtual void SetOnComplete(TJebZipCompleteEvent Event) = 0;
    virtual void ZipFileAsync(const QString& FileName, QString& Archive) = 0;
    virtual void ZipFilesAsync(const QStringList& Files, QString& Archive) = 0;
    virtual void ZipFolderAsync(const QString& Folder, QString& Archive) = 0;
    virtual void UnzipAsync(const QString& Archive, QString& Folder) = 0;
    virtual void UnzipWithProgressAsync(const QString& Archive, QString& Folder) = 0;
    virtual void Abort() = 0;
    virtual bool ZipFile(const QString& FileName, QString& Archive) = 0;
    virtual bool ZipFiles(const QStringList& Files, QString& Archive) = 0;
    virtual bool ZipFolder(const QString& Folder, QString& Archive) = 0;
    virtual bool Unzip(const QString& Archive, QString& Folder) = 0;
    virtual bool UnzipWithProgress(const QString& Archive, QString& Folder) = 0;
    virtual bool ListEntries(const QString& Archive, QStringList& Entries) = 0;
};
