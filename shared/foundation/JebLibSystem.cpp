#include "CodePage.h"
#include "Guid.h"
#include "JebLibUtils.h"
#include "JebWinErrors.h"
#include "Library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QStringList>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>

// Content types, time, files, resources, scripts and GUID texts of TJebLibUtils.

namespace {

const QString kOctetStream = QStringLiteral("application/octet-stream");

// The first extension of a row ("xdm, xdma" lists two).
QString FirstExtension(const char* extensions) {
    return QString::fromLatin1(extensions).section(u',', 0, 0).trimmed();
}

bool RowHasExtension(const char* extensions, const QString& extension) {
    const QStringList parts = QString::fromLatin1(extensions).split(u',', Qt::SkipEmptyParts);
    for (const QString& part : parts)
        if (part.trimmed().compare(extension, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Three characters of the prefix, safe as part of a file name.
QString NamePrefix(const QString& prefix) {
    QString p = prefix.left(3);
    p.replace(u'/', u'_');
    return p;
}

QString WithSlash(const QString& path) {
    return path.endsWith(u'/') ? path : path + u'/';
}

// What a script child may use beyond what it had at its start.
constexpr rlim_t kScriptMemory = rlim_t(256) * 1024 * 1024;
// Time for the child to start, before the script's own time begins.
constexpr int kScriptStartMs = 5000;
// The most of an answer a script may hand back.
constexpr qsizetype kScriptAnswerLimit = 16 * 1024 * 1024;

void CheckScriptResult(QJSEngine& engine, const QJSValue& value) {
    // A thrown value need not be an Error object ("throw 'x'").
    if (engine.hasError())
        throw EJebScriptError(engine.catchError().toString());
    if (value.isError())
        throw EJebScriptError(value.toString());
}

void WriteAll(int fd, const QByteArray& bytes) {
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        at += n;
        left -= n;
    }
}

rlim_t AddressSpaceInUse() {
    char text[64] = {};
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return 0;
    return rlim_t(std::strtoull(text, nullptr, 10)) * rlim_t(::sysconf(_SC_PAGESIZE));
}

// In the child: no further files, no writes to any, a bounded address space
// and processor time, and none of the parent's descriptors but the answer's.
void ConfineScriptChild(int answer, int timeLimitMs) {
    ::close_range(3, unsigned(answer) - 1, 0);
    ::close_range(unsigned(answer) + 1, ~0U, 0);
    const rlim_t used = AddressSpaceInUse();
    if (used > 0) {
        const rlimit space{used + kScriptMemory, used + kScriptMemory};
        ::setrlimit(RLIMIT_AS, &space);
    }
    const rlim_t seconds = rlim_t(timeLimitMs / 1000 + 2);
    const rlimit cpu{seconds, seconds};
    ::setrlimit(RLIMIT_CPU, &cpu);
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_FSIZE, &none);
    ::setrlimit(RLIMIT_NOFILE, &none);
    ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
}

// Runs the script work in a child process of its own, so that neither its
// memory nor its time can reach the program: the child is killed at the time
// limit, and dies on its own at the memory limit. The child says 'r' when it
// starts the work, then answers with a mark ('1' a value, '0' the script's
// error) and the text.
QString RunScriptChild(const std::function<QString()>& work, int timeLimitMs) {
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw EJebScriptError(QStringLiteral("The script could not be started: %1")
                                  .arg(QString::fromLocal8Bit(std::strerror(errno))));
    const pid_t child = ::fork();
    if (child < 0) {
        const int code = errno;
        ::close(ends[0]);
        ::close(ends[1]);
        throw EJebScriptError(QStringLiteral("The script could not be started: %1")
                                  .arg(QString::fromLocal8Bit(std::strerror(code))));
    }
    if (child == 0) {
        ::close(ends[0]);
        ConfineScriptChild(ends[1], timeLimitMs);
        WriteAll(ends[1], QByteArrayLiteral("r"));
        QByteArray answer;
        try {
            answer = '1' + work().toUtf8();
        } catch (const EJebScriptError& e) {
            answer = '0' + e.Message().toUtf8();
        } catch (const std::bad_alloc&) {
            ::_exit(3);
        } catch (...) {
            answer = QByteArrayLiteral("0The script failed.");
        }
        WriteAll(ends[1], answer.left(kScriptAnswerLimit));
        ::_exit(0);
    }
    ::close(ends[1]);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kScriptStartMs);
    bool started = false;
    QByteArray answer;
    bool ended = false;
    bool late = false;
    while (!ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            late = true;
            break;
        }
        pollfd wait{ends[0], POLLIN, 0};
        const int ready = ::poll(&wait, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue;
        char buffer[65536];
        const ssize_t n = ::read(ends[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || answer.size() + n > kScriptAnswerLimit + 2) {
            ended = true;
            continue;
        }
        answer.append(buffer, n);
        if (!started) {
            started = true;
            deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitMs);
        }
    }
    ::close(ends[0]);
    if (late)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (late || (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU))
        throw EJebScriptError(QStringLiteral("The script ran too long and was stopped."));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer.size() < 2)
        throw EJebScriptError(
            QStringLiteral("The script used more memory than it may (%1 MB) and was stopped.")
                .arg(kScriptMemory / (1024 * 1024)));
    const QString text = QString::fromUtf8(answer.mid(2));
    if (answer.at(1) != '1')
        throw EJebScriptError(text);
    return text;
}

void CheckScriptRun(const QString& language) {
    const QString lang = language.trimmed().toLower();
    if (lang != QLatin1StringView("javascript") && lang != QLatin1StringView("jscript"))
        throw EJebScriptError(
            QStringLiteral("The script language \"%1\" is not supported.").arg(language));
    // The engine aborts the process without an application object.
    if (!QCoreApplication::instance())
        throw EJebScriptError(
            QStringLiteral("Scripts cannot run before the application has started."));
}

QString DecodeResourceBytes(const QByteArray& bytes) {
    if (std::optional<QString> text = DecodeByByteOrderMark(bytes))
        return *std::move(text);
    return DecodeFromCodePage(bytes);
}

// Every line ended by CR LF, the last one included.
QString WithCrLfLines(const QString& text) {
    QString normal = text;
    normal.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n"));
    normal.replace(u'\r', u'\n');
    if (normal.isEmpty())
        return {};
    if (normal.endsWith(u'\n'))
        normal.chop(1);
    QString out;
    out.reserve(normal.size() * 2);
    for (const QStringView line : QStringView(normal).split(u'\n')) {
        out += line;
        out += QLatin1StringView("\r\n");
    }
    return out;
}

}  // namespace

// --- Content types

QString TJebLibUtils::GetExtByContentType(const QString& contentType) {
    const QString type = contentType.toLower();
    for (const TVeyContentTypeRec& row : ContentTypeTable())
        if (type == QLatin1StringView(row.ContentType))
            return FirstExtension(row.Extension);
    return {};
}

QString TJebLibUtils::GetContentTypeByExt(const QString& extension) {
    QString ext = extension;
    if (const qsizetype dot = ext.indexOf(u'.'); dot >= 0)
        ext.remove(dot, 1);
    ext = ext.trimmed();
    if (ext.isEmpty())
        return kOctetStream;
    for (const TVeyContentTypeRec& row : ContentTypeTable())
        if (RowHasExtension(row.Extension, ext))
            return QString::fromLatin1(row.ContentType);
    return kOctetStream;
}

// --- Time

void TJebLibUtils::DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour,
                                  int& minute, int& second, int& msec) {
    ::DecodeDateTime(value, year, month, day, hour, minute, second, msec);
}

int64_t TJebLibUtils::DateTimeToUnixMs(TDateTime value) {
    // The local zone's offset at that instant, daylight saving included.
    return QDateTimeFromDateTime(value).toMSecsSinceEpoch();
}

QString TJebLibUtils::DateTimeToUnixMsStr(TDateTime value) {
    return QString::number(DateTimeToUnixMs(value));
}

QString TJebLibUtils::NowUnixMsStr() {
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}

int64_t TJebLibUtils::DateTimeToUnix(TDateTime value) {
    return DateTimeToUnixMs(value) / 1000;
}

QString TJebLibUtils::DateTimeToUnixStr(TDateTime value) {
    return QString::number(DateTimeToUnix(value));
}

QString TJebLibUtils::NowUnixStr() {
    return QString::number(QDateTime::currentSecsSinceEpoch());
}

TDateTime TJebLibUtils::UnixStrToDateTime(const QString& text) {
    bool ok = false;
    const qint64 seconds = text.left(10).toLongLong(&ok);
    if (!ok)
        return Now();
    return DateTimeFromQDateTime(QDateTime::fromSecsSinceEpoch(seconds));
}

bool TJebLibUtils::DateTimeLess(TDateTime a, TDateTime b) {
    return int64_t(a * 1000000.0) < int64_t(b * 1000000.0);
}

// --- Files and folders

QString TJebLibUtils::GetTempFileNameExt(const QString& prefix, const QString& extension) {
    QTemporaryFile file(WithSlash(QDir::tempPath()) + NamePrefix(prefix) +
                        QStringLiteral("XXXXXX") + extension);
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    return file.fileName();
}

QString TJebLibUtils::ProductTempFolder() {
    return WithSlash(QDir::tempPath()) + QStringLiteral("Lumivo");
}

QString TJebLibUtils::CreateTempName(const QString& prefix, bool asFolder) {
    const QString folder = ProductTempFolder();
    if (!QDir().mkpath(folder))
        return {};
    const QString pattern = folder + u'/' + NamePrefix(prefix) + QStringLiteral("XXXXXX");
    if (asFolder) {
        QTemporaryDir dir(pattern);
        if (!dir.isValid())
            return {};
        dir.setAutoRemove(false);
        return dir.path() + u'/';
    }
    QTemporaryFile file(pattern + QStringLiteral(".tmp"));
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    return file.fileName();
}

QString TJebLibUtils::CreateFolder(const QString& path) {
    if (path.isEmpty() || !QDir().mkpath(path))
        return {};
    return WithSlash(path);
}

bool TJebLibUtils::RemoveFolder(const QString& path) {
    QString folder = path.trimmed();
    while (folder.endsWith(u'/'))
        folder.chop(1);
    if (folder.isEmpty())
        return false;
    const QFileInfo info(folder);
    // A link is removed itself; its target is not touched.
    if (info.isSymLink())
        return QFile::remove(folder);
    if (!info.isDir())
        return false;
    const QString canonical = info.canonicalFilePath();
    if (canonical == QStringLiteral("/") ||
        canonical == QFileInfo(QDir::homePath()).canonicalFilePath())
        return false;
    return QDir(canonical).removeRecursively();
}

// --- Resources, scripts and system

QString TJebLibUtils::LoadResourceText(const QString& resName, const QString& resType,
                                       const QString& moduleFile) {
    HMODULE module = 0;
    if (!moduleFile.isEmpty()) {
        module = LoadLibraryW(moduleFile);
        if (module == 0)
            return {};
    }
    QFile file(QStringLiteral(":/%1/%2").arg(resType.toLower(), resName.toLower()));
    QString text;
    if (file.open(QIODevice::ReadOnly))
        text = WithCrLfLines(DecodeResourceBytes(file.readAll()));
    file.close();
    if (module != 0)
        FreeLibrary(module);
    return text;
}

QString TJebLibUtils::EvalScript(const QString& code, const QString& language,
                                 const QString& expression, int timeLimitMs) {
    CheckScriptRun(language);
    return RunScriptChild(
        [&] {
            // A bare engine: the page's script sees the language's own objects only.
            QJSEngine engine;
            CheckScriptResult(engine, engine.evaluate(code));
            const QJSValue result = engine.evaluate(expression);
            CheckScriptResult(engine, result);
            return result.toString();
        },
        timeLimitMs);
}

QString TJebLibUtils::EvalScriptCall(const QString& code, const QString& language,
                                     const QString& function, const QStringList& arguments,
                                     int timeLimitMs) {
    CheckScriptRun(language);
    return RunScriptChild(
        [&] {
            QJSEngine engine;
            CheckScriptResult(engine, engine.evaluate(code));
            const QJSValue callee = engine.globalObject().property(function);
            if (!callee.isCallable())
                throw EJebScriptError(
                    QStringLiteral("The script has no function \"%1\".").arg(function));
            // A fixed wrapper catches what the function throws, Error object or not.
            const QJSValue guard = engine.evaluate(QStringLiteral(
                "(function (f, args) { try { return { ok: true, value: f.apply(null, args) }; }"
                " catch (e) { return { ok: false, value: e }; } })"));
            CheckScriptResult(engine, guard);
            QJSValue values = engine.newArray(uint(arguments.size()));
            for (qsizetype i = 0; i < arguments.size(); ++i)
                values.setProperty(quint32(i), QJSValue(arguments.at(i)));
            const QJSValue outcome = guard.call({callee, values});
            CheckScriptResult(engine, outcome);
            const QJSValue value = outcome.property(QStringLiteral("value"));
            if (!outcome.property(QStringLiteral("ok")).toBool())
                throw EJebScriptError(value.toString());
            return value.toString();
        },
        timeLimitMs);
}

QString TJebLibUtils::GetSystemErrorText(uint32_t code) {
    const QString text = FindWindowErrorText(code);
    if (!text.isEmpty())
        return text;
    return QStringLiteral("System Error: %1").arg(code);
}

// --- GUID texts

QString TJebLibUtils::NewGUIDText(bool noDashes) {
    QString text = TGUID::Create().ToString().mid(1, 36);
    if (noDashes)
        text.remove(u'-');
    return text;
}

QString TJebLibUtils::GUIDToHex(const QString& guidText) {
    if (guidText.isEmpty())
        return NewGUIDText(true);
    (void)TGUID::FromString(guidText);  // raises "Invalid GUID string format."
    return guidText.mid(1, 36).remove(u'-');
}
