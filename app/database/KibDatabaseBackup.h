#pragma once

#include "Interfaces.h"
#include "MessageWindow.h"

#include <QDate>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

struct IJebZipClass;
class TMessageWindow;

// The window message through which the zip worker reports to the UI thread.
inline constexpr UINT WM_KIB_LOADDB_BACKUP = 3454;

inline constexpr const char* kKibBackupExtension = ".jebbackup";

// The request of one backup.
struct TKibBackupDatabaseSettingRec {
    uint8_t Flag = 0;
    QString DatabasePath;
    QString BackupFile;
    int32_t Reserved = 0;
};

// folder/base(dd-mm-yyyy).jebbackup, numbered 1, 2, ... while one exists;
// a file name without a "." gets no date.
[[nodiscard]] QString MakeBackupFileNameIn(const QString& folder, const QString& databasePath,
                                           bool withDate, const QDate& today);
// The same in the backup folder of the folder controller, dated today.
[[nodiscard]] QString MakeBackupFileName(const QString& databasePath, bool withDate);

// An archive counts as a backup of the file only when it opens, holds just
// that file, and the entry reads back with the file's size and CRC-32.
[[nodiscard]] bool VerifyBackupArchive(const QString& archive, const QString& databaseFile,
                                       QString* error = nullptr);

// The restored file's path in folder: the archive's journal under its own
// name, or numbered 1, 2, ... when that name is taken (nothing is replaced).
[[nodiscard]] QString FreeRestoreName(const QString& folder, const QString& fileName);

enum class TKibBackupOutcome { Done, Failed, Aborted };

// Backs a store up into a zip archive, or restores one, on the zip object's
// worker thread. The worker's events only send WM_KIB_LOADDB_BACKUP to a
// message window of the UI thread, so the callbacks run there. A failed or
// aborted job leaves no archive (or restored file) behind.
class TKibDatabaseBackup {
public:
    using TProgressEvent = std::function<void(int percent)>;
    // result: the archive of a backup, the restored file of a restore.
    using TFinishedEvent =
        std::function<void(TKibBackupOutcome outcome, const QString& result, const QString& error)>;

    explicit TKibDatabaseBackup(IPtr<IJebZipClass> zip);
    ~TKibDatabaseBackup();
    TKibDatabaseBackup(const TKibDatabaseBackup&) = delete;
    TKibDatabaseBackup& operator=(const TKibDatabaseBackup&) = delete;

    void SetOnProgress(TProgressEvent event) { onProgress_ = std::move(event); }
    void SetOnFinished(TFinishedEvent event) { onFinished_ = std::move(event); }

    // The store must be detached from every connection before this runs.
    // False (and no job) when the archive exists already or the file is missing.
    bool StartBackup(const TKibBackupDatabaseSettingRec& request, QString* error = nullptr);
    bool StartRestore(const QString& archive, const QString& folder, QString* error = nullptr);
    void Abort();
    [[nodiscard]] bool Running() const { return state_->Job.load() != kIdle; }

    // Waits, delivering the worker's sends, until the job has reported.
    bool WaitForEnd(int timeoutMs);

private:
    static constexpr int kIdle = 0;
    static constexpr int kBackingUp = 1;
    static constexpr int kRestoring = 2;

    struct TState {
        std::atomic<int> Job{kIdle};
        std::atomic<bool> Aborting{false};
        QString Database;     // backup: the source; restore: the temporary folder
        QString Target;       // backup: the archive; restore: the folder to restore to
        QString ResultError;  // written by the worker before its final send
        QString ResultPath;
        WPARAM Outcome = 0;
    };

    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);
    void Completed(bool result, const QString& error);

    IPtr<IJebZipClass> zip_;
    std::unique_ptr<TMessageWindow> window_;
    std::shared_ptr<TState> state_;
    TProgressEvent onProgress_;
    TFinishedEvent onFinished_;
};
