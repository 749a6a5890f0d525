#pragma once

#include "JebSingleton.h"
#include "JebSystemManagerIntf.h"

#include <QString>
#include <memory>

class QIODevice;
class QTimer;
struct IJebDownloadFileThread;

// Holvane's second entry point; while it exists, so does the process's
// proxy settings object. Creating it raises when Brackel is not loaded.
class TJebSystemManager
    : public TJebSingletonInterfacedObject<TJebSystemManager, IJebSystemManager> {
public:
    TJebSystemManager();
    ~TJebSystemManager() override;

    bool GetSubSystemFlag() override { return false; }
    void GetClipboardManager(IPtr<IJebManageClipboard>& Manager) override;
    void GetSetupProxy(IPtr<IJebSetupProxy>& Setup) override;
    void GetVersionProcess(IPtr<IJebSMVersionProcess>& Process) override;
};

// Reads a version file into Info. A value of the version section that is
// not a decimal number raises EConvertError.
void ReadVersionFile(const QString& Text, TJovVersioinUpdateInfoRec& Info);
// The whole check result from a finished download: texts cleared, mode and
// status set, and, for a successful download, the file read and compared.
void ReadVersionResult(QIODevice* Content, const TVeyExecutionStatusRec& Status, bool Automatic,
                       double CurrentVersion, TJovVersioinUpdateInfoRec& Info);

// The version-update check: downloads the version file on Brackel's download
// thread, on a timer or on request. Created on a thread with an event loop;
// a file it downloads is only read, never run.
class TJebSMVersionProcess : public TInterfacedObjectOf<IJebSMVersionProcess> {
public:
    TJebSMVersionProcess();
    ~TJebSMVersionProcess() override;

    void SetVersionFileURL(const QString& Address) override;
    void SetOnVersionChecked(TJovVersionCheckedEvent Event) override;
    void StartAutoCheck(const QString& Address, int32_t Interval, double CurrentVersion,
                        int32_t Kept) override;
    void CheckNow(const QString& Address, double CurrentVersion) override;

    // Stops a check that takes longer (reported as a read time-out); 0, the
    // default, leaves the limits to Brackel.
    void SetTimeLimit(int Milliseconds);

    // A tick of the timer.
    void TimerTick();
    [[nodiscard]] int TimerInterval() const;
    [[nodiscard]] bool TimerActive() const;
    [[nodiscard]] bool IsAutomatic() const;
    [[nodiscard]] bool IsDownloading();

    struct TState;

private:
    [[nodiscard]] bool PrepareDownload(bool Manual);
    void StopDownload();
    void StartDownload(const QString& Address, int32_t Mode);
    void OnTimeLimit();

    std::shared_ptr<TState> state_;
    std::unique_ptr<QTimer> timer_;
    std::unique_ptr<QTimer> limit_;
    int timeLimit_ = 0;
    IPtr<IJebDownloadFileThread> download_;
    // Stopped downloads whose threads may still hold this library's
    // completion; the process waits for them before it goes.
    QList<IPtr<IJebDownloadFileThread>> stopped_;
    QString address_;
    int32_t kept_ = 0;
};
