#include "KibDatabaseBackup.h"

#include "IniFile.h"
#include "JebZipClassIntf.h"
#include "KibAppPathController.h"
#include "MessageWindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUuid>

#include <unistd.h>
#include <zip.h>
#include <zlib.h>
#include <cerrno>
#include <cstring>

namespace {

constexpr WPARAM kProgress = 0;
constexpr WPARAM kFinished = 1;
constexpr WPARAM kFailed = 2;
constexpr WPARAM kAborted = 3;

QString WithSlash(const QString& folder) {
    return folder.endsWith(u'/') || folder.endsWith(u'\\') ? folder : folder + u'/';
}

bool FileCrc(const QString& path, uLong& crc, qint64& size) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    crc = crc32(0L, Z_NULL, 0);
    size = 0;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(buffer.data(), buffer.size());
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.constData()), static_cast<uInt>(n));
        size += n;
    }
}

bool Fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

QString SystemReason(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

// A folder that the job can write into, created owner-only when missing.
bool PrepareFolder(const QString& folder, QString* error) {
    QString reason;
    if (!MakeOwnerOnlyPath(folder, &reason))
        return Fail(error, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(folder), reason));
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return Fail(error, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(folder),
                                                        SystemReason(errno)));
    return true;
}

void MakeOwnerOnly(const QString& file) {
    (void)QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace

QString MakeBackupFileNameIn(const QString& folder, const QString& databasePath, bool withDate,
                             const QDate& today) {
    const QString base0 = QFileInfo(databasePath).fileName();
    QString base = base0;
    const qsizetype dot = base.lastIndexOf(u'.');
    if (dot >= 0) {
        base = base.left(dot);
        if (withDate)
            base += u'(' + today.toString(QStringLiteral("dd-MM-yyyy")) + u')';
    }
    const QString prefix = WithSlash(folder) + base;
    const QString extension = QString::fromLatin1(kKibBackupExtension);
    QString result = prefix + extension;
    for (int n = 1; QFileInfo::exists(result); ++n)
        result = prefix + QString::number(n) + extension;
    return result;
}

QString MakeBackupFileName(const QString& databasePath, bool withDate) {
    const TKibAppPathController* paths = KibAppPathController();
    const QString folder =
        paths ? paths->GetBackupFolder() : QFileInfo(databasePath).absolutePath();
    return MakeBackupFileNameIn(folder, databasePath, withDate, QDate::currentDate());
}

bool VerifyBackupArchive(const QString& archive, const QString& databaseFile, QString* error) {
    uLong fileCrc = 0;
    qint64 fileSize = 0;
    if (!FileCrc(databaseFile, fileCrc, fileSize))
        return Fail(error, QStringLiteral("Cannot read %1").arg(databaseFile));
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!za)
        return Fail(error,
                    QStringLiteral("Cannot open %1 (libzip error %2)").arg(archive).arg(code));
    struct TCloser {
        zip_t* za;
        ~TCloser() { zip_discard(za); }
    } closer{za};
    if (zip_get_num_entries(za, 0) != 1)
        return Fail(error, QStringLiteral("%1 does not hold exactly one file").arg(archive));
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, 0, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        !(st.valid & ZIP_STAT_CRC))
        return Fail(error, QString::fromUtf8(zip_strerror(za)));
    if (QString::fromUtf8(st.name) != QFileInfo(databaseFile).fileName() ||
        static_cast<qint64>(st.size) != fileSize || st.crc != fileCrc)
        return Fail(error, QStringLiteral("The entry of %1 differs from the journal").arg(archive));
    // Reading the entry to its end makes libzip check the stored CRC-32.
    zip_file_t* zf = zip_fopen_index(za, 0, 0);
    if (!zf)
        return Fail(error, QString::fromUtf8(zip_strerror(za)));
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    qint64 read = 0;
    zip_int64_t n = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    while ((n = zip_fread(zf, buffer.data(), static_cast<zip_uint64_t>(buffer.size()))) > 0) {
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.constData()), static_cast<uInt>(n));
        read += n;
    }
    const QString readError = n < 0 ? QString::fromUtf8(zip_file_strerror(zf)) : QString();
    zip_fclose(zf);
    if (n < 0)
        return Fail(error, readError);
    if (read != fileSize || crc != fileCrc)
        return Fail(error, QStringLiteral("The entry of %1 reads back wrong").arg(archive));
    return true;
}

QString FreeRestoreName(const QString& folder, const QString& fileName) {
    const QFileInfo info(fileName);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QString prefix = WithSlash(folder) + base;
    QString result = prefix + suffix;
    for (int n = 1; QFileInfo::exists(result); ++n)
        result = prefix + QString::number(n) + suffix;
    return result;
}

// TKibDatabaseBackup

TKibDatabaseBackup::TKibDatabaseBackup(IPtr<IJebZipClass> zip)
    : zip_(std::move(zip)),
      window_(std::make_unique<TMessageWindow>(
          [this](UINT msg, WPARAM wParam, LPARAM lParam) { return Handle(msg, wParam, lParam); })),
      state_(std::make_shared<TState>()) {
    if (!zip_)
        return;
    const HWND handle = window_->Handle();
    zip_->SetOnProgress([handle](TJebZipProgressInfoRec* info) {
        SendMessage(handle, WM_KIB_LOADDB_BACKUP, kProgress, info ? info->TotalPercent : 0);
    });
    // The state is shared, so a completion that outlives this object is safe.
    std::weak_ptr<TState> weak = state_;
    zip_->SetOnComplete([this, handle, weak](TJebZipCompleteInfoRec* info) {
        const std::shared_ptr<TState> state = weak.lock();
        if (!state || !info)
            return;
        Completed(info->Result, info->Status.Success ? QString() : info->Status.ErrorMessage);
        SendMessage(handle, WM_KIB_LOADDB_BACKUP, state->Outcome, 0);
    });
}

TKibDatabaseBackup::~TKibDatabaseBackup() {
    if (!zip_)
        return;
    if (Running()) {
        Abort();
        (void)WaitForEnd(30000);
    }
    zip_->SetOnProgress({});
    zip_->SetOnComplete({});
}

bool TKibDatabaseBackup::StartBackup(const TKibBackupDatabaseSettingRec& request, QString* error) {
    if (!zip_ || Running())
        return Fail(error, QStringLiteral("No backup can start now."));
    if (!QFileInfo(request.DatabasePath).isFile())
        return Fail(error, QStringLiteral("%1 does not exist").arg(request.DatabasePath));
    // Adding to an existing archive would change someone else's file.
    if (QFileInfo::exists(request.BackupFile))
        return Fail(error, QStringLiteral("%1 exists already").arg(request.BackupFile));
    if (!PrepareFolder(QFileInfo(request.BackupFile).absolutePath(), error))
        return false;
    state_->Database = request.DatabasePath;
    state_->Target = request.BackupFile;
    state_->ResultError.clear();
    state_->ResultPath.clear();
    state_->Aborting = false;
    state_->Job = kBackingUp;
    QString archive = request.BackupFile;
    zip_->ZipFileAsync(request.DatabasePath, archive);
    return true;
}

bool TKibDatabaseBackup::StartRestore(const QString& archive, const QString& folder,
                                      QString* error) {
    if (!zip_ || Running())
        return Fail(error, QStringLiteral("No restore can start now."));
    if (!QFileInfo(archive).isFile())
        return Fail(error, QStringLiteral("%1 does not exist").arg(archive));
    // Extracted beside its destination first, so that the move is a rename.
    const QString temporary = WithSlash(folder) + QStringLiteral(".restore-") +
                              QUuid::createUuid().toString(QUuid::Id128);
    if (!PrepareFolder(folder, error) || !PrepareFolder(temporary, error))
        return false;
    state_->Database = temporary;
    state_->Target = folder;
    state_->ResultError.clear();
    state_->ResultPath.clear();
    state_->Aborting = false;
    state_->Job = kRestoring;
    QString destination = temporary;
    zip_->UnzipAsync(archive, destination);
    return true;
}

void TKibDatabaseBackup::Abort() {
    if (!Running())
        return;
    state_->Aborting = true;
    zip_->Abort();
}

bool TKibDatabaseBackup::WaitForEnd(int timeoutMs) {
    return WaitWithMessages(
        [this](int sliceMs) {
            if (!Running())
                return true;
            QThread::msleep(static_cast<unsigned long>(qMin(sliceMs, 10)));
            return !Running();
        },
        timeoutMs);
}

// On the worker thread: checks or moves the result, or removes what is left.
void TKibDatabaseBackup::Completed(bool result, const QString& error) {
    TState& state = *state_;
    // The outcome follows what is left on disk, decided once here.
    const bool aborting = state.Aborting;
    if (state.Job == kBackingUp) {
        QString problem = error;
        if (!aborting && result && problem.isEmpty())
            (void)VerifyBackupArchive(state.Target, state.Database, &problem);
        else if (problem.isEmpty())
            problem = QStringLiteral("The archive was not written.");
        if (aborting || !problem.isEmpty()) {
            QFile::remove(state.Target);
            state.ResultError = aborting ? QString() : problem;
        } else {
            MakeOwnerOnly(state.Target);
            state.ResultPath = state.Target;
        }
        state.Outcome = aborting ? kAborted : (problem.isEmpty() ? kFinished : kFailed);
        return;
    }
    QString problem =
        result ? error : (error.isEmpty() ? QStringLiteral("Extraction failed.") : error);
    if (!aborting && problem.isEmpty()) {
        QStringList journals;
        const QDir extracted(state.Database);
        for (const QFileInfo& file : extracted.entryInfoList(QDir::Files | QDir::Hidden)) {
            if (file.suffix().compare(QStringLiteral("JOV"), Qt::CaseInsensitive) == 0)
                journals.append(file.absoluteFilePath());
        }
        if (journals.size() != 1) {
            problem = QStringLiteral("The backup file does not hold one journal.");
        } else {
            const QString target =
                FreeRestoreName(state.Target, QFileInfo(journals.first()).fileName());
            MakeOwnerOnly(journals.first());
            // link() never replaces a file that appeared meanwhile.
            const QByteArray from = QFile::encodeName(journals.first());
            if (::link(from.constData(), QFile::encodeName(target).constData()) == 0)
                state.ResultPath = target;
            else
                problem = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(target),
                                                       SystemReason(errno));
        }
    }
    QDir(state.Database).removeRecursively();
    if (aborting && !state.ResultPath.isEmpty()) {
        QFile::remove(state.ResultPath);
        state.ResultPath.clear();
    }
    state.ResultError = aborting ? QString() : problem;
    state.Outcome = aborting ? kAborted : (problem.isEmpty() ? kFinished : kFailed);
}

LRESULT TKibDatabaseBackup::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_KIB_LOADDB_BACKUP)
        return 0;
    if (wParam == kProgress) {
        if (onProgress_)
            onProgress_(static_cast<int>(lParam));
        return 0;
    }
    const TKibBackupOutcome outcome = wParam == kFinished ? TKibBackupOutcome::Done
                                      : wParam == kFailed ? TKibBackupOutcome::Failed
                                                          : TKibBackupOutcome::Aborted;
    const QString path = state_->ResultPath;
    const QString error = state_->ResultError;
    state_->Job = kIdle;
    if (onFinished_)
        onFinished_(outcome, path, error);
    return 0;
}
