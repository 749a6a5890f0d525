#include "JebZipClass.h"

#include "JebInterfacedThread.h"

#include "Exception.h"
#include "Guid.h"
#include "Thread.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <atomic>
#include <functional>
#include <mutex>

namespace {

constexpr uint8_t ZipOneFile = 0;
constexpr uint8_t ZipFileList = 1;
constexpr uint8_t ZipAFolder = 2;
constexpr uint8_t Extract = 3;
constexpr uint8_t ExtractWithProgress = 4;

bool IsExtraction(uint8_t kind) {
    return kind == Extract || kind == ExtractWithProgress;
}

QString GuidName() {
    return TGUID::Create().ToString().mid(1, 36).remove(u'-');
}

QString FolderOf(const QString& file) {
    return QFileInfo(file).absolutePath() + u'/';
}

void ApplyDefaultName(TJebZipClass::Job& job) {
    switch (job.Kind) {
        case ZipOneFile:
            if (job.Archive.isEmpty())
                job.Archive = FolderOf(job.FileName) + GuidName() + QStringLiteral(".zip");
            break;
        case ZipFileList:
            if (job.Archive.isEmpty() && !job.Files.isEmpty())
                job.Archive = FolderOf(job.Files.first()) + GuidName() + QStringLiteral(".zip");
            break;
        case ZipAFolder:
            // Inside the folder when it ends with a separator, beside it otherwise.
            if (job.Archive.isEmpty())
                job.Archive = job.FileName + GuidName() + QStringLiteral(".zip");
            break;
        default:
            if (job.Folder.isEmpty())
                job.Folder = FolderOf(job.Archive);
            break;
    }
}

// The archive work of one job: progress goes to `progress`, and `cancelled`
// is asked between steps.
class TJebZipAction {
public:
    TJebZipProgressEvent progress;
    std::function<bool()> cancelled;
    std::function<void(const QString&)> newFile;

    // Zip kinds: true when the archive exists afterwards. Extraction: true,
    // raises on any error.
    bool Run(const TJebZipClass::Job& job) {
        switch (job.Kind) {
            case ZipOneFile:
                return Add(job, {{job.FileName, QFileInfo(job.FileName).fileName()}});
            case ZipFileList: {
                std::vector<std::pair<QString, QString>> items;
                for (const QString& file : job.Files)
                    items.emplace_back(file, QFileInfo(file).fileName());
                return Add(job, items);
            }
            case ZipAFolder:
                return Add(job, FolderItems(job.FileName));
            default:
                ExtractAll(job);
                return true;
        }
    }

    static QStringList Entries(const QString& archive) {
        int error = 0;
        zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
        if (!za)
            throw Exception(ZipErrorText(error, archive), QStringLiteral("EZipMaster"));
        QStringList names;
        const zip_int64_t count = zip_get_num_entries(za, 0);
        for (zip_int64_t i = 0; i < count; ++i)
            names.append(QString::fromUtf8(zip_get_name(za, i, 0)));
        zip_discard(za);
        return names;
    }

private:
    uint8_t kind_ = 0;

    static QString ZipErrorText(int code, const QString& archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString text =
            QStringLiteral("%1: %2").arg(archive, QString::fromUtf8(zip_error_strerror(&error)));
        zip_error_fini(&error);
        return text;
    }

    static std::vector<std::pair<QString, QString>> FolderItems(const QString& folder) {
        std::vector<std::pair<QString, QString>> items;
        const QDir root(folder);
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            items.emplace_back(path, root.relativeFilePath(path));
        }
        return items;
    }

    void Report(TJebZipProgressInfoRec& info) {
        if (progress)
            progress(&info);
    }

    struct ProgressState {
        TJebZipAction* self;
        TJebZipProgressInfoRec info;
    };

    bool Add(const TJebZipClass::Job& job, const std::vector<std::pair<QString, QString>>& items) {
        kind_ = job.Kind;
        int error = 0;
        zip_t* za = zip_open(QFile::encodeName(job.Archive).constData(), ZIP_CREATE, &error);
        if (!za)
            throw Exception(ZipErrorText(error, job.Archive), QStringLiteral("EZipMaster"));
        ProgressState state{this, {}};
        state.info.Operation = job.Kind;
        state.info.ItemCount = static_cast<int32_t>(items.size());
        for (const auto& [path, name] : items) {
            state.info.TotalSize += QFileInfo(path).size();
            zip_source_t* source = zip_source_file(za, QFile::encodeName(path).constData(), 0, -1);
            if (!source || zip_file_add(za, name.toUtf8().constData(), source,
                                        ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
                if (source)
                    zip_source_free(source);
                const QString text = QString::fromUtf8(zip_strerror(za));
                zip_discard(za);
                throw Exception(QStringLiteral("%1: %2").arg(path, text),
                                QStringLiteral("EZipMaster"));
            }
        }
        zip_register_progress_callback_with_state(
            za, 0.01,
            [](zip_t*, double done, void* ud) {
                auto* s = static_cast<ProgressState*>(ud);
                s->info.TotalPercent = static_cast<int32_t>(done * 100);
                s->info.ItemPercent = s->info.TotalPercent;
                s->info.TotalPosition = static_cast<int64_t>(done * s->info.TotalSize);
                s->info.BytesWritten = s->info.TotalPosition;
                s->self->Report(s->info);
            },
            nullptr, &state);
        zip_register_cancel_callback_with_state(
            za,
            [](zip_t*, void* ud) {
                auto* s = static_cast<ProgressState*>(ud);
                return s->self->cancelled && s->self->cancelled() ? 1 : 0;
            },
            nullptr, &state);
        if (zip_close(za) != 0) {
            const QString text = QString::fromUtf8(zip_strerror(za));
            zip_discard(za);
            if (cancelled && cancelled())
                throw EJebAbortException(QStringLiteral("Operation aborted"));
            throw Exception(QStringLiteral("%1: %2").arg(job.Archive, text),
                            QStringLiteral("EZipMaster"));
        }
        return QFileInfo::exists(job.Archive);
    }

    // The path an entry is written to, or empty when the entry would leave
    // the destination (absolute names, drive letters, "..").
    static QString SafeTarget(const QString& destination, const QString& entryName) {
        QString name = entryName;
        name.replace(u'\\', u'/');
        if (name.isEmpty() || name.startsWith(u'/') || (name.size() >= 2 && name[1] == u':'))
            return {};
        const QString root = QDir::cleanPath(QDir(destination).absolutePath());
        const QString target = QDir::cleanPath(root + u'/' + name);
        if (!target.startsWith(root + u'/'))
            return {};
        for (const QString& part : name.split(u'/')) {
            if (part == QStringLiteral(".."))
                return {};
        }
        return target;
    }

    void ExtractAll(const TJebZipClass::Job& job) {
        int error = 0;
        zip_t* za = zip_open(QFile::encodeName(job.Archive).constData(), ZIP_RDONLY, &error);
        if (!za)
            throw Exception(ZipErrorText(error, job.Archive), QStringLiteral("EZipMaster"));
        struct Closer {
            zip_t* za;
            ~Closer() { zip_discard(za); }
        } closer{za};

        const zip_int64_t count = zip_get_num_entries(za, 0);
        std::vector<QString> targets;
        TJebZipProgressInfoRec info;
        info.Operation = job.Kind;
        info.ItemCount = static_cast<int32_t>(count);
        // Every entry is checked before anything is written.
        for (zip_int64_t i = 0; i < count; ++i) {
            const QString name = QString::fromUtf8(zip_get_name(za, i, 0));
            const QString target = SafeTarget(job.Folder, name);
            if (target.isEmpty())
                throw Exception(QStringLiteral("The archive entry \"%1\" leaves the folder %2")
                                    .arg(name, job.Folder),
                                QStringLiteral("EZipMaster"));
            targets.push_back(target);
            zip_stat_t st;
            if (zip_stat_index(za, i, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE))
                info.TotalSize += static_cast<int64_t>(st.size);
        }
        for (zip_int64_t i = 0; i < count; ++i) {
            if (cancelled && cancelled())
                throw EJebAbortException(QStringLiteral("Operation aborted"));
            const QString name = QString::fromUtf8(zip_get_name(za, i, 0));
            if (name.endsWith(u'/')) {
                QDir().mkpath(targets[i]);
                continue;
            }
            ExtractEntry(za, i, targets[i], info);
            info.ItemNumber = static_cast<int32_t>(i + 1);
            if (newFile)
                newFile(targets[i]);
        }
    }

    void ExtractEntry(zip_t* za, zip_int64_t index, const QString& target,
                      TJebZipProgressInfoRec& info) {
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            throw Exception(QStringLiteral("Unable to create directory: %1").arg(target),
                            QStringLiteral("EZipMaster"));
        zip_file_t* zf = zip_fopen_index(za, index, 0);
        if (!zf)
            throw Exception(QString::fromUtf8(zip_strerror(za)), QStringLiteral("EZipMaster"));
        struct FileCloser {
            zip_file_t* zf;
            ~FileCloser() { zip_fclose(zf); }
        } fileCloser{zf};
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw Exception(QStringLiteral("Cannot write %1").arg(target),
                            QStringLiteral("EZipMaster"));
        zip_stat_t st;
        zip_stat_index(za, index, 0, &st);
        info.ItemName = target;
        info.ItemSize = static_cast<uint32_t>(st.size);
        info.ItemPosition = 0;
        char buffer[64 * 1024];
        for (;;) {
            const zip_int64_t n = zip_fread(zf, buffer, sizeof(buffer));
            if (n < 0)
                throw Exception(QStringLiteral("Cannot read %1").arg(target),
                                QStringLiteral("EZipMaster"));
            if (n == 0)
                break;
            if (out.write(buffer, n) != n)
                throw Exception(QStringLiteral("Cannot write %1").arg(target),
                                QStringLiteral("EZipMaster"));
            info.ItemPosition += static_cast<uint32_t>(n);
            info.TotalPosition += n;
            info.BytesWritten = info.TotalPosition;
            info.ItemPercent =
                st.size ? static_cast<int32_t>(info.ItemPosition * 100 / st.size) : 100;
            info.TotalPercent =
                info.TotalSize ? static_cast<int32_t>(info.TotalPosition * 100 / info.TotalSize)
                               : 100;
            Report(info);
            if (cancelled && cancelled())
                throw EJebAbortException(QStringLiteral("Operation aborted"));
        }
    }
};

}  // namespace

// One background job on the thread "ZipThread"; its events run there.
class TJebZipThread : public TJebInterfacedThread {
public:
    TJebZipThread(TJebZipClass::Job job, TJebZipProgressEvent progress,
                  TJebZipCompleteEvent complete)
        : job_(std::move(job)), progress_(std::move(progress)), complete_(std::move(complete)) {
        record_.Operation = job_.Kind;
        record_.Target = IsExtraction(job_.Kind) ? job_.Folder : job_.Archive;
    }

    ~TJebZipThread() override {
        Terminate();
        WaitFor();
    }

    void AbortJob() {
        Terminate();
        std::lock_guard guard(statusLock_);
        SetAbortedStatus(status_);
    }

protected:
    void Execute() override {
        NameCurrentThread(QStringLiteral("ZipThread"));
        try {
            TJebZipAction action;
            action.progress = progress_;
            action.cancelled = [this] { return Terminated(); };
            if (IsExtraction(job_.Kind))
                action.newFile = [this](const QString& file) { record_.Files.append(file); };
            if (!Terminated())
                record_.Result = action.Run(job_);
        } catch (const std::exception& e) {
            std::lock_guard guard(statusLock_);
            // An abort has already written its own status.
            if (status_.Success) {
                status_.Success = false;
                status_.ErrorCode = 0;
                status_.ErrorClass = ExceptionClassName(e);
                status_.ErrorMessage = ExceptionMessage(e);
            }
        }
    }

    // Runs after Execute, and also in its place when the job was stopped
    // before it started: either way the one completion goes out from here.
    void DoTerminate() override {
        {
            std::lock_guard guard(statusLock_);
            record_.Status = status_;
        }
        if (complete_)
            complete_(&record_);
    }

private:
    TJebZipClass::Job job_;
    TJebZipProgressEvent progress_;
    TJebZipCompleteEvent complete_;
    TJebZipCompleteInfoRec record_;
    std::mutex statusLock_;
    TVeyExecutionStatusRec status_;
};

TJebZipClass::TJebZipClass() = default;

TJebZipClass::~TJebZipClass() {
    StopWorker();
}

void TJebZipClass::SetOnProgress(TJebZipProgressEvent Event) {
    onProgress_ = std::move(Event);
}
void TJebZipClass::SetOnComplete(TJebZipCompleteEvent Event) {
    onComplete_ = std::move(Event);
}

void TJebZipClass::StopWorker() {
    if (!worker_)
        return;
    worker_->AbortJob();
    // Four waits of half a second, then until its end.
    for (int i = 0; i < 4 && !worker_->Finished(); ++i)
        (void)worker_->WaitForEnd(500);
    worker_->WaitFor();
    worker_ = nullptr;
}

bool TJebZipClass::RunSync(Job job) {
    operation_ = job.Kind;
    TJebZipAction action;
    action.progress = onProgress_;
    try {
        return action.Run(job);
    } catch (const std::exception&) {
        return false;
    }
}

void TJebZipClass::RunAsync(Job job) {
    operation_ = job.Kind;
    StopWorker();
    // The handlers reach the owner's events as they are when the job runs.
    auto progress = [this](TJebZipProgressInfoRec* info) {
        if (onProgress_)
            onProgress_(info);
    };
    auto complete = [this](TJebZipCompleteInfoRec* info) {
        if (onComplete_)
            onComplete_(info);
    };
    worker_ =
        IPtr<TJebZipThread>(CreateThreadObject<TJebZipThread>(std::move(job), progress, complete));
    worker_->Resume();
}

void TJebZipClass::Abort() {
    if (worker_)
        worker_->AbortJob();
}

namespace {

TJebZipClass::Job MakeJob(uint8_t kind, const QString& archive, const QString& fileName,
                          const QString& folder, const QStringList& files = {}) {
    TJebZipClass::Job job;
    job.Kind = kind;
    job.Archive = archive;
    job.FileName = fileName;
    job.Folder = folder;
    job.Files = files;
    ApplyDefaultName(job);
    return job;
}

}  // namespace

void TJebZipClass::ZipFileAsync(const QString& FileName, QString& Archive) {
    Job job = MakeJob(ZipOneFile, Archive, FileName, {});
    Archive = job.Archive;
    RunAsync(std::move(job));
}

void TJebZipClass::ZipFilesAsync(const QStringList& Files, QString& Archive) {
    Job job = MakeJob(ZipFileList, Archive, {}, {}, Files);
    Archive = job.Archive;
    RunAsync(std::move(job));
}

void TJebZipClass::ZipFolderAsync(const QString& Folder, QString& Archive) {
    Job job = MakeJob(ZipAFolder, Archive, Folder, {});
    Archive = job.Archive;
    RunAsync(std::move(job));
}

void TJebZipClass::UnzipAsync(const QString& Archive, QString& Folder) {
    Job job = MakeJob(Extract, Archive, {}, Folder);
    Folder = job.Folder;
    RunAsync(std::move(job));
}

void TJebZipClass::UnzipWithProgressAsync(const QString& Archive, QString& Folder) {
    Job job = MakeJob(ExtractWithProgress, Archive, {}, Folder);
    Folder = job.Folder;
    RunAsync(std::move(job));
}

bool TJebZipClass::ZipFile(const QString& FileName, QString& Archive) {
    Job job = MakeJob(ZipOneFile, Archive, FileName, {});
    Archive = job.Archive;
    return RunSync(std::move(job));
}

bool TJebZipClass::ZipFiles(const QStringList& Files, QString& Archive) {
    Job job = MakeJob(ZipFileList, Archive, {}, {}, Files);
    Archive = job.Archive;
    return RunSync(std::move(job));
}

bool TJebZipClass::ZipFolder(const QString& Folder, QString& Archive) {
    Job job = MakeJob(ZipAFolder, Archive, Folder, {});
    Archive = job.Archive;
    return RunSync(std::move(job));
}

bool TJebZipClass::Unzip(const QString& Archive, QString& Folder) {
    Job job = MakeJob(Extract, Archive, {}, Folder);
    Folder = job.Folder;
    return RunSync(std::move(job));
}

bool TJebZipClass::UnzipWithProgress(const QString& Archive, QString& Folder) {
    Job job = MakeJob(ExtractWithProgress, Archive, {}, Folder);
    Folder = job.Folder;
    return RunSync(std::move(job));
}

bool TJebZipClass::ListEntries(const QString& Archive, QStringList& Entries) {
    // The directory is read in one call that either succeeds or fails: no
    // open-ended wait for it.
    try {
        Entries = TJebZipAction::Entries(Archive);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
