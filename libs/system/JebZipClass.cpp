/*
 * Packs files into zip archives and extracts them with libzip, on the caller's thread or on a
 * background thread. Each zip or unzip method builds a Job, hands the final archive or folder name
 * back and passes the job to RunSync or RunAsync, which both end in TJebZipAction::Run. Errors
 * travel as exceptions inside the action; RunSync turns them into false and a log line, the thread
 * into the status of its completion record. An object has one worker at a time, so a new
 * background job first stops the previous one.
 */
#include "JebZipClass.h"

#include "JebInterfacedThread.h"

#include "Exception.h"
#include "Guid.h"
#include "HolvaneLog.h"
#include "Thread.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace {

// These values also reach the event handlers, as Operation in the progress and completion records.
constexpr uint8_t ZipOneFile = 0;
constexpr uint8_t ZipFileList = 1;
constexpr uint8_t ZipAFolder = 2;
constexpr uint8_t Extract = 3;
constexpr uint8_t ExtractWithProgress = 4;

bool IsExtraction(uint8_t kind) {
    // Both kinds run the same extraction code and report progress alike; only the Operation value
    // differs.
    return kind == Extract || kind == ExtractWithProgress;
}

QString GuidName() {
    return TGUID::Create().ToString().mid(1, 36).remove(u'-');
}

QString FolderOf(const QString& file) {
    return QFileInfo(file).absolutePath() + u'/';
}

// Fills in a name the caller left empty and keeps a given one. An archive made from "/a/b.txt"
// lands in "/a/", and an extraction without a folder goes beside its archive.
void ApplyDefaultName(TJebZipClass::Job& job) {
    switch (job.Kind) {
        case ZipOneFile:
            if (job.Archive.isEmpty())
                job.Archive = FolderOf(job.FileName) + GuidName() + QStringLiteral(".zip");
            break;
        case ZipFileList:
            // An empty list has no first file to take a folder from, so the name then stays empty.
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

// Owners of the libzip handles, so every path releases them once.
struct ZipDiscard {
    // zip_discard drops pending changes without writing them, so an archive that existed before a
    // failed job keeps its content.
    void operator()(zip_t* za) const { zip_discard(za); }
};
struct ZipFileClose {
    void operator()(zip_file_t* zf) const { zip_fclose(zf); }
};
struct ZipSourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using ZipArchivePtr = std::unique_ptr<zip_t, ZipDiscard>;
using ZipFilePtr = std::unique_ptr<zip_file_t, ZipFileClose>;
using ZipSourcePtr = std::unique_ptr<zip_source_t, ZipSourceFree>;

// A file descriptor closed with its owner.
class TUniqueFd {
public:
    explicit TUniqueFd(int fd = -1) : fd_(fd) {}
    ~TUniqueFd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // The source is left with -1, so each descriptor has one owner and is closed once.
    TUniqueFd(TUniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    TUniqueFd& operator=(TUniqueFd&& other) noexcept {
        // The swap hands the old descriptor to the other object, which closes it when it is
        // destroyed. With a temporary on the right that is the end of the statement, which Commit
        // relies on to close its file.
        std::swap(fd_, other.fd_);
        return *this;
    }
    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool valid() const { return fd_ >= 0; }

private:
    int fd_;
};

[[noreturn]] void Fail(const QString& text) {
    throw Exception(text, QStringLiteral("EZipMaster"));
}

// Has to be called right after the failed call, before another one changes errno.
QString ErrnoText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Stops at the limits instead of wrapping: a size of 5368709120 bytes is shown as 4294967295,
// where a plain cast would give 1073741824.
uint32_t Clamp32(int64_t value) {
    return static_cast<uint32_t>(std::clamp<int64_t>(value, 0, UINT32_MAX));
}

ZipArchivePtr OpenArchive(const QString& archive, int flags) {
    int error = 0;
    ZipArchivePtr za(zip_open(QFile::encodeName(archive).constData(), flags, &error));
    if (!za) {
        // After a failed zip_open there is no archive handle to ask for a message, only the code,
        // so the text is built from a separate error object.
        zip_error_t text;
        zip_error_init_with_code(&text, error);
        const QString message =
            QStringLiteral("%1: %2").arg(archive, QString::fromUtf8(zip_error_strerror(&text)));
        // Releases the message text as well, so it had to be copied into the QString before this.
        zip_error_fini(&text);
        Fail(message);
    }
    return za;
}

// The destination of an extraction. Folders are opened one level at a time
// and never through a symbolic link, so an entry cannot be redirected out
// of the destination by a link that is already there.
class TDestination {
public:
    explicit TDestination(const QString& folder) : root_(QDir::cleanPath(folder)) {
        if (!QDir().mkpath(root_))
            Fail(QStringLiteral("Unable to create directory: %1").arg(root_));
        // All entries are opened relative to this descriptor, so the job keeps writing to the same
        // folder even if its path is renamed meanwhile. The destination itself may be reached
        // through a link; the ban on links starts below it.
        rootFd_ = TUniqueFd(
            ::open(QFile::encodeName(root_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!rootFd_.valid())
            Fail(QStringLiteral("Unable to open directory: %1: %2").arg(root_, ErrnoText()));
    }

    // The folder of the given parts below the destination, created as needed.
    [[nodiscard]] TUniqueFd OpenFolder(const QStringList& parts) const {
        // A duplicate, because current is closed on the way down while rootFd_ is needed for the
        // next entry. With no parts it is returned as it is, standing for the destination itself.
        TUniqueFd current(::dup(rootFd_.get()));
        QString path = root_;
        for (const QString& part : parts) {
            const QByteArray name = QFile::encodeName(part);
            path += u'/' + part;
            // EEXIST is no failure, since several entries share folders. Whether the existing name
            // really is a folder is decided by the openat that follows.
            if (::mkdirat(current.get(), name.constData(), 0777) != 0 && errno != EEXIST)
                Fail(QStringLiteral("Unable to create directory: %1: %2").arg(path, ErrnoText()));
            TUniqueFd next(::openat(current.get(), name.constData(),
                                    O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!next.valid()) {
                // With these flags a link can be reported as either of the two codes, and a plain
                // file as ENOTDIR, so one message covers both.
                if (errno == ELOOP || errno == ENOTDIR)
                    Fail(QStringLiteral("%1 is a symbolic link or a file, not a folder").arg(path));
                Fail(QStringLiteral("Unable to open directory: %1: %2").arg(path, ErrnoText()));
            }
            // The swap leaves the parent's descriptor in next, which closes it at the end of this
            // pass. However deep the path, the walk holds no more than two descriptors besides the
            // root's.
            current = std::move(next);
        }
        return current;
    }

    [[nodiscard]] const QString& Root() const { return root_; }

private:
    QString root_;
    TUniqueFd rootFd_;
};

// One entry written beside its target under a temporary name and renamed
// over it once complete: a failed entry leaves nothing of itself, and a
// link at the target is replaced, not followed.
class TEntryWriter {
public:
    TEntryWriter(TUniqueFd folder, QString name)
        : folder_(std::move(folder)), name_(QFile::encodeName(name)) {
        // The target name is cut to 64 bytes, so the temporary name has at most 1 + 64 + 1 + 32 +
        // 5 = 103 bytes and fits the usual limit of 255 even when the target name comes close to
        // it.
        temp_ = "." + name_.left(64) + "." + QFile::encodeName(GuidName()) + ".part";
        // O_EXCL makes the call fail if the name is taken, so a file that is already there is
        // never opened or cut short.
        fd_ = TUniqueFd(::openat(folder_.get(), temp_.constData(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!fd_.valid())
            Fail(QStringLiteral("Cannot write %1: %2").arg(name, ErrnoText()));
    }
    ~TEntryWriter() {
        // Runs while an exception unwinds too, and folder_ is still open here because members go
        // after this body. If the constructor raised, this does not run, but then no file was
        // created either.
        if (!committed_)
            ::unlinkat(folder_.get(), temp_.constData(), 0);
    }

    [[nodiscard]] bool Write(const char* data, int64_t size) const {
        while (size > 0) {
            // A write may take fewer bytes than offered, so the loop goes on behind the part
            // already written; a call interrupted by a signal is simply repeated.
            const ssize_t n = ::write(fd_.get(), data, static_cast<size_t>(size));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            data += n;
            size -= n;
        }
        return true;
    }

    [[nodiscard]] bool Commit() {
        // The file is closed before it gets its final name. Both names lie in the same folder, so
        // the rename stays within one file system and replaces an existing target in one step. If
        // it fails, committed_ stays false and the destructor removes the temporary file.
        fd_ = TUniqueFd();
        committed_ =
            ::renameat(folder_.get(), temp_.constData(), folder_.get(), name_.constData()) == 0;
        return committed_;
    }

private:
    TUniqueFd folder_;
    QByteArray name_;
    QByteArray temp_;
    TUniqueFd fd_;
    bool committed_ = false;
};

// The archive work of one job: progress goes to `progress`, and `cancelled`
// is asked between steps.
class TJebZipAction {
public:
    TJebZipProgressEvent progress;
    // May be empty, like the other two. RunSync sets only progress, so a synchronous job runs to
    // its end or to its first error.
    std::function<bool()> cancelled;
    std::function<void(const QString&)> newFile;

    // Zip kinds: true when the archive exists afterwards. Extraction: true,
    // raises on any error.
    bool Run(const TJebZipClass::Job& job) {
        switch (job.Kind) {
            case ZipOneFile:
                return Add(job, {{job.FileName, QFileInfo(job.FileName).fileName()}});
            // Entries carry the bare file name without the folder, so of two files with the same
            // name the later one in the list is kept.
            case ZipFileList: {
                std::vector<std::pair<QString, QString>> items;
                for (const QString& file : job.Files)
                    items.emplace_back(file, QFileInfo(file).fileName());
                return Add(job, items);
            }
            case ZipAFolder:
                // The folder is listed before Add opens the archive, so a new archive placed
                // inside that folder does not become an entry of itself.
                return Add(job, FolderItems(job.FileName));
            default:
                ExtractAll(job);
                return true;
        }
    }

    static QStringList Entries(const QString& archive) {
        const ZipArchivePtr za = OpenArchive(archive, ZIP_RDONLY);
        QStringList names;
        const zip_int64_t count = zip_get_num_entries(za.get(), 0);
        for (zip_int64_t i = 0; i < count; ++i)
            names.append(QString::fromUtf8(zip_get_name(za.get(), i, 0)));
        return names;
    }

private:
    // One entry of an extraction, checked before anything is written.
    struct Entry {
        QString name;
        QString target;
        QStringList parts;  // below the destination
        // The size the archive declares; ExtractEntry accepts neither more nor less data than
        // this.
        int64_t size = 0;
        bool folder = false;
    };

    // Raising, rather than returning a flag, lets the owners on the stack release the libzip
    // handles and remove a half-written file on the way out.
    void CheckCancel() const {
        if (cancelled && cancelled())
            throw EJebAbortException(QStringLiteral("Operation aborted"));
    }

    static std::vector<std::pair<QString, QString>> FolderItems(const QString& folder) {
        std::vector<std::pair<QString, QString>> items;
        const QDir root(folder);
        // Lists files only, hidden ones included, so an empty subfolder leaves no entry. Linked
        // folders are not entered.
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Names are relative to the folder: "/a/b/c/d.txt" below "/a/b" is stored as
            // "c/d.txt".
            items.emplace_back(path, root.relativeFilePath(path));
        }
        return items;
    }

    void Report(TJebZipProgressInfoRec& info) {
        if (progress)
            progress(&info);
    }

    // libzip passes its callbacks a single plain pointer, so the action and the record it reports
    // travel together. Add keeps this object alive until zip_close has returned.
    struct ProgressState {
        TJebZipAction* self;
        TJebZipProgressInfoRec info;
    };

    bool Add(const TJebZipClass::Job& job, const std::vector<std::pair<QString, QString>>& items) {
        // Opens an existing archive to add to it, or starts a new one if there is none.
        ZipArchivePtr za = OpenArchive(job.Archive, ZIP_CREATE);
        ProgressState state{this, {}};
        state.info.Operation = job.Kind;
        state.info.ItemCount = static_cast<int32_t>(items.size());
        for (const auto& [path, name] : items) {
            state.info.TotalSize += QFileInfo(path).size();
            // Only registers the whole file, from offset 0 to its end. The data is read and
            // compressed inside zip_close, so the file has to stay in place until then.
            ZipSourcePtr source(
                zip_source_file(za.get(), QFile::encodeName(path).constData(), 0, -1));
            // The flag replaces an entry of the same name, whether it was in the archive before or
            // came earlier in the list.
            if (!source || zip_file_add(za.get(), name.toUtf8().constData(), source.get(),
                                        ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0)
                Fail(QStringLiteral("%1: %2").arg(path, QString::fromUtf8(zip_strerror(za.get()))));
            (void)source.release();  // the archive owns it now
        }
        zip_register_progress_callback_with_state(
            za.get(), 0.01,
            [](zip_t*, double done, void* ud) {
                auto* s = static_cast<ProgressState*>(ud);
                // done runs from 0.0 to 1.0 for the whole archive: 0.25 of 8000 bytes gives 25
                // percent and position 2000. libzip gives no figure for the single item, so
                // ItemPercent repeats the total.
                s->info.TotalPercent = static_cast<int32_t>(done * 100);
                s->info.ItemPercent = s->info.TotalPercent;
                s->info.TotalPosition = static_cast<int64_t>(done * s->info.TotalSize);
                s->info.BytesWritten = s->info.TotalPosition;
                s->self->Report(s->info);
            },
            nullptr, &state);
        zip_register_cancel_callback_with_state(
            za.get(),
            [](zip_t*, void* ud) {
                auto* s = static_cast<ProgressState*>(ud);
                // A non-zero answer makes zip_close give up and return an error.
                return s->self->cancelled && s->self->cancelled() ? 1 : 0;
            },
            nullptr, &state);
        // The actual packing happens in this call, with both callbacks running inside it. A
        // cancelled job fails here as well, so CheckCancel comes before Fail and turns that case
        // into the abort exception instead of an ordinary error.
        if (zip_close(za.get()) != 0) {
            const QString text = QString::fromUtf8(zip_strerror(za.get()));
            CheckCancel();
            Fail(QStringLiteral("%1: %2").arg(job.Archive, text));
        }
        (void)za.release();  // closed
        // libzip writes no file for an archive without entries, so an empty list or folder ends
        // with false and no error.
        return QFileInfo::exists(job.Archive);
    }

    // The path an entry is written to, or empty when the entry would leave
    // the destination (absolute names, drive letters, "..").
    static QString SafeTarget(const QString& root, const QString& entryName) {
        QString name = entryName;
        // Backslashes count as separators, so that "..\x" is caught by the same checks as "../x".
        name.replace(u'\\', u'/');
        if (name.isEmpty() || name.startsWith(u'/') || (name.size() >= 2 && name[1] == u':'))
            return {};
        const QString target = QDir::cleanPath(root + u'/' + name);
        // The slash after the root matters: for the root "/out" the entry "../output/x" becomes
        // "/output/x", which does start with "/out" but not with "/out/".
        if (!target.startsWith(root + u'/'))
            return {};
        // Looks at the name before cleaning, so "a/../b" is refused too, although its cleaned path
        // stays below the root.
        for (const QString& part : name.split(u'/')) {
            if (part == QStringLiteral(".."))
                return {};
        }
        return target;
    }

    // Every entry with its target and size; an archive that leaves the
    // destination or passes a limit is refused as a whole.
    static std::vector<Entry> Plan(zip_t* za, const TJebZipClass::Job& job, const QString& root,
                                   int64_t& total) {
        const TJebZipLimits& limits = job.Limits;
        const zip_int64_t count = zip_get_num_entries(za, 0);
        if (count > limits.MaxEntries)
            Fail(QStringLiteral("The archive %1 holds %2 entries, more than %3")
                     .arg(job.Archive)
                     .arg(count)
                     .arg(limits.MaxEntries));
        std::vector<Entry> entries;
        entries.reserve(static_cast<size_t>(std::max<zip_int64_t>(count, 0)));
        total = 0;
        for (zip_int64_t i = 0; i < count; ++i) {
            Entry entry;
            entry.name = QString::fromUtf8(zip_get_name(za, i, 0));
            entry.target = SafeTarget(root, entry.name);
            if (entry.target.isEmpty())
                Fail(QStringLiteral("The archive entry \"%1\" leaves the folder %2")
                         .arg(entry.name, job.Folder));
            // Cut from the cleaned target, so empty and "." parts are gone: "/out/a/b.txt" gives
            // "a" and "b.txt". SafeTarget accepts nothing but paths below the root, so there is at
            // least one part and ExtractEntry may use the last one unchecked.
            entry.parts = entry.target.mid(root.size() + 1).split(u'/', Qt::SkipEmptyParts);
            // Read from the stored name, because cleanPath has already dropped a trailing
            // separator from the target.
            entry.folder = entry.name.endsWith(u'/') || entry.name.endsWith(u'\\');
            zip_stat_t st;
            // st.size has a meaning only when its bit is set in valid, and without a size neither
            // the limits nor the progress could be worked out.
            if (zip_stat_index(za, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
                Fail(QStringLiteral("The archive entry \"%1\" has no size").arg(entry.name));
            // Checked before adding, so that the sum can never overflow.
            if (st.size > static_cast<zip_uint64_t>(limits.MaxTotalSize - total))
                Fail(QStringLiteral("The archive %1 would expand to more than %2 bytes")
                         .arg(job.Archive)
                         .arg(limits.MaxTotalSize));
            // The cast cannot overflow, since the size has just passed a limit that is itself an
            // int64_t.
            entry.size = static_cast<int64_t>(st.size);
            total += entry.size;
            entries.push_back(std::move(entry));
        }
        // At least 1, so that the division below never has a zero divisor.
        const int64_t archiveSize = std::max<int64_t>(QFileInfo(job.Archive).size(), 1);
        // Up to RatioFreeSize the ratio does not count, so small but highly compressible archives
        // pass. The division drops the remainder: 1050 bytes from an archive of 100 give 10, which
        // a MaxRatio of 10 still allows.
        if (total > limits.RatioFreeSize && total / archiveSize > limits.MaxRatio)
            Fail(QStringLiteral("The archive %1 would expand to %2 bytes, more than %3 times "
                                "its own size")
                     .arg(job.Archive)
                     .arg(total)
                     .arg(limits.MaxRatio));
        return entries;
    }

    void ExtractAll(const TJebZipClass::Job& job) {
        const ZipArchivePtr za = OpenArchive(job.Archive, ZIP_RDONLY);
        // SafeTarget compares path texts, so the root has to be absolute and clean before any
        // entry is measured against it.
        const QString root = QDir::cleanPath(QDir(job.Folder).absolutePath());
        TJebZipProgressInfoRec info;
        info.Operation = job.Kind;
        // Comes before TDestination, which creates the folder, so a refused archive leaves nothing
        // on the disk.
        const std::vector<Entry> entries = Plan(za.get(), job, root, info.TotalSize);
        info.ItemCount = static_cast<int32_t>(entries.size());
        const TDestination destination(root);
        for (size_t i = 0; i < entries.size(); ++i) {
            CheckCancel();
            const Entry& entry = entries[i];
            // Opening the folder is enough to create it, and the returned descriptor is closed at
            // once. This keeps empty folders of the archive.
            if (entry.folder) {
                (void)destination.OpenFolder(entry.parts);
                continue;
            }
            ExtractEntry(za.get(), static_cast<zip_int64_t>(i), entry, destination, info);
            // Counts folder entries too, to match ItemCount. It is set after the entry is
            // complete, so reports sent during an entry still carry the number of the file before
            // it.
            info.ItemNumber = static_cast<int32_t>(i + 1);
            if (newFile)
                newFile(entry.target);
        }
    }

    void ExtractEntry(zip_t* za, zip_int64_t index, const Entry& entry,
                      const TDestination& destination, TJebZipProgressInfoRec& info) {
        // For "a/b/c.txt" this opens "a/b" and writes "c.txt" there. Missing folders are created
        // on the way, since an archive need not hold entries for them.
        TEntryWriter writer(destination.OpenFolder(entry.parts.mid(0, entry.parts.size() - 1)),
                            entry.parts.last());
        const ZipFilePtr zf(zip_fopen_index(za, index, 0));
        if (!zf)
            Fail(QStringLiteral("%1: %2").arg(entry.name, QString::fromUtf8(zip_strerror(za))));
        info.ItemName = entry.target;
        info.ItemSize = Clamp32(entry.size);
        info.ItemPosition = 0;
        int64_t done = 0;
        char buffer[64 * 1024];
        for (;;) {
            const zip_int64_t n = zip_fread(zf.get(), buffer, sizeof(buffer));
            if (n < 0)
                Fail(QStringLiteral("The archive entry \"%1\" cannot be read: %2")
                         .arg(entry.name, QString::fromUtf8(zip_file_strerror(zf.get()))));
            // An empty entry gets here on the first read, so its file is created without a
            // progress report.
            if (n == 0)
                break;
            // Checked before the write, so an entry cannot put more on the disk than Plan added to
            // the total: with 100 bytes declared and 90 done, a block of 11 raises.
            if (n > entry.size - done)
                Fail(QStringLiteral("The archive entry \"%1\" is larger than the %2 bytes it "
                                    "declares")
                         .arg(entry.name)
                         .arg(entry.size));
            if (!writer.Write(buffer, n))
                Fail(QStringLiteral("Cannot write %1: %2").arg(entry.target, ErrnoText()));
            done += n;
            info.ItemPosition = Clamp32(done);
            info.TotalPosition += n;
            info.BytesWritten = info.TotalPosition;
            info.ItemPercent = entry.size ? static_cast<int32_t>(done * 100 / entry.size) : 100;
            info.TotalPercent =
                info.TotalSize ? static_cast<int32_t>(info.TotalPosition * 100 / info.TotalSize)
                               : 100;
            Report(info);
            // Asked after each block of at most 64 KB, so an abort also takes effect in the middle
            // of a large entry.
            CheckCancel();
        }
        // Together with the check in the loop this means that a committed file has exactly the
        // declared size.
        if (done != entry.size)
            Fail(QStringLiteral("The archive entry \"%1\" holds %2 of the %3 bytes it declares")
                     .arg(entry.name)
                     .arg(done)
                     .arg(entry.size));
        // The last step on purpose: an exception before it makes the writer's destructor remove
        // the temporary file, and an older file at the target stays as it was.
        if (!writer.Commit())
            Fail(QStringLiteral("Cannot write %1: %2").arg(entry.target, ErrnoText()));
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
        // The running job uses the members of this class, so the thread has to end before they are
        // destroyed; waiting in the base class would be too late.
        Terminate();
        WaitFor();
    }

    void AbortJob() {
        Terminate();
        // status_ is written here from the caller's thread and in Execute from the job's own,
        // hence the lock.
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
            // Called only after an entry was committed, so Files names complete files even when a
            // later entry fails.
            if (IsExtraction(job_.Kind))
                action.newFile = [this](const QString& file) { record_.Files.append(file); };
            // A job aborted before this point does no work and raises nothing; its status comes
            // from AbortJob.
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
            // The lock ends with this block, before the handler is called. A handler that calls
            // Abort takes the same lock again and would block on it otherwise.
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
    // The handlers of a running job hold a pointer to this object, so the worker has to end first.
    StopWorker();
}

void TJebZipClass::SetOnProgress(TJebZipProgressEvent Event) {
    onProgress_ = std::move(Event);
}
void TJebZipClass::SetOnComplete(TJebZipCompleteEvent Event) {
    onComplete_ = std::move(Event);
}

void TJebZipClass::StopWorker() {
    // Without a worker there is nothing to do, so callers need not check first.
    if (!worker_)
        return;
    worker_->AbortJob();
    // Four waits of half a second, then until its end.
    for (int i = 0; i < 4 && !worker_->Finished(); ++i)
        (void)worker_->WaitForEnd(500);
    // Has no time limit: a job that is slow to reach its next cancel check keeps the caller
    // waiting here.
    worker_->WaitFor();
    worker_ = nullptr;
}

// Works on the calling thread, where the progress handler runs as well. It neither stops a
// background job nor sends a completion event, and Abort does not reach it.
bool TJebZipClass::RunSync(Job job) {
    operation_ = job.Kind;
    // The job gets its own copy of the limits, so a later change applies only to jobs started
    // after it.
    job.Limits = limits_;
    TJebZipAction action;
    action.progress = onProgress_;
    try {
        return action.Run(job);
    } catch (const std::exception& e) {
        qCWarning(lcHolvane) << "Zip operation" << job.Kind << "failed:" << ExceptionMessage(e);
        return false;
    }
}

void TJebZipClass::RunAsync(Job job) {
    operation_ = job.Kind;
    job.Limits = limits_;
    // Can block the caller until the previous job has noticed its abort and ended.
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
    // worker_ is set before Resume starts the job, so a handler that calls Abort finds it.
    worker_ =
        IPtr<TJebZipThread>(CreateThreadObject<TJebZipThread>(std::move(job), progress, complete));
    worker_->Resume();
}

// Only gives the signal and returns without waiting; the completion event still comes from the
// worker. Without a worker it does nothing.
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
    // Comes last, because the default is derived from the kind and from the other names of the
    // job.
    ApplyDefaultName(job);
    return job;
}

}  // namespace

// Archive may come in empty and goes out as the name really used. It is set before the job starts,
// so the caller knows the file before it exists; the other zip and unzip methods follow the same
// pattern.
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
    // The folder to pack travels in FileName; the Folder field is only the destination of an
    // extraction.
    Job job = MakeJob(ZipAFolder, Archive, Folder, {});
    Archive = job.Archive;
    RunAsync(std::move(job));
}

// An empty Folder comes back as the folder of the archive: "/a/b.zip" gives "/a/".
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

// Returns when the archive is finished; false stands for an error, which is logged, or for no
// archive at the end.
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

// After false, entries extracted before the error stay in the folder; only the failing one is
// removed.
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
        // Assigned only once the whole list has been read, so a failure leaves the caller's list
        // unchanged.
        Entries = TJebZipAction::Entries(Archive);
        return true;
    } catch (const std::exception& e) {
        qCDebug(lcHolvane) << "Cannot list" << Archive << ":" << ExceptionMessage(e);
        return false;
    }
}
