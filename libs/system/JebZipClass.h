#pragma once

#include "JebZipClassIntf.h"

#include <memory>

class TJebZipThread;

// How far an extraction may go: archives beyond any limit are refused
// before anything is written.
struct TJebZipLimits {
    int64_t MaxEntries = 100000;
    int64_t MaxTotalSize = int64_t(32) << 30;  // bytes, summed over the entries
    // Expanded bytes per archive byte, checked once the total passes RatioFreeSize.
    int64_t MaxRatio = 200;
    int64_t RatioFreeSize = int64_t(64) << 20;
};

// Packs and extracts zip archives in the caller's thread or on one worker.
// Driven from one thread; it must outlive every job it started.
class TJebZipClass : public TInterfacedObjectOf<IJebZipClass> {
public:
    TJebZipClass();
    ~TJebZipClass() override;

    void SetOnProgress(TJebZipProgressEvent Event) override;
    void SetOnComplete(TJebZipCompleteEvent Event) override;
    void ZipFileAsync(const QString& FileName, QString& Archive) override;
    void ZipFilesAsync(const QStringList& Files, QString& Archive) override;
    void ZipFolderAsync(const QString& Folder, QString& Archive) override;
    void UnzipAsync(const QString& Archive, QString& Folder) override;
    void UnzipWithProgressAsync(const QString& Archive, QString& Folder) override;
    void Abort() override;
    bool ZipFile(const QString& FileName, QString& Archive) override;
    bool ZipFiles(const QStringList& Files, QString& Archive) override;
    bool ZipFolder(const QString& Folder, QString& Archive) override;
    bool Unzip(const QString& Archive, QString& Folder) override;
    bool UnzipWithProgress(const QString& Archive, QString& Folder) override;
    bool ListEntries(const QString& Archive, QStringList& Entries) override;

    // For the jobs started afterwards.
    void SetLimits(const TJebZipLimits& limits) { limits_ = limits; }

    struct Job;

private:
    bool RunSync(Job job);
    void RunAsync(Job job);
    void StopWorker();

    IPtr<TJebZipThread> worker_;
    TJebZipProgressEvent onProgress_;
    TJebZipCompleteEvent onComplete_;
    uint8_t operation_ = 0;
    TJebZipLimits limits_;
};

struct TJebZipClass::Job {
    uint8_t Kind = 0;
    QString Archive;
    QString FileName;
    QString Folder;  // the folder to pack, or the destination
    QStringList Files;
    TJebZipLimits Limits;
};
