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
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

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

// Interrupts a script engine from its own thread once the limit has passed.
class TScriptWatchdog {
public:
    TScriptWatchdog(QJSEngine& engine, int limitMs)
        : thread_([this, &engine, limitMs] {
              std::unique_lock lock(mutex_);
              if (!wake_.wait_for(lock, std::chrono::milliseconds(limitMs),
                                  [this] { return done_; })) {
                  fired_ = true;
                  engine.setInterrupted(true);
              }
          }) {}
    TScriptWatchdog(const TScriptWatchdog&) = delete;
    TScriptWatchdog& operator=(const TScriptWatchdog&) = delete;
    ~TScriptWatchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    [[nodiscard]] bool Fired() {
        std::lock_guard lock(mutex_);
        return fired_;
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    bool fired_ = false;
    std::thread thread_;  // last: starts after the members it uses
};

void CheckScriptResult(QJSEngine& engine, const QJSValue& value, TScriptWatchdog& watchdog) {
    if (watchdog.Fired())
        throw EJebScriptError(QStringLiteral("The script ran too long and was stopped."));
    // A thrown value need not be an Error object ("throw 'x'").
    if (engine.hasError())
        throw EJebScriptError(engine.catchError().toString());
    if (value.isError())
        throw EJebScriptError(value.toString());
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
    // A bare engine: the page's script sees the language's own objects only.
    QJSEngine engine;
    TScriptWatchdog watchdog(engine, timeLimitMs);
    CheckScriptResult(engine, engine.evaluate(code), watchdog);
    const QJSValue result = engine.evaluate(expression);
    CheckScriptResult(engine, result, watchdog);
    return result.toString();
}

QString TJebLibUtils::EvalScriptCall(const QString& code, const QString& language,
                                     const QString& function, const QStringList& arguments,
                                     int timeLimitMs) {
    CheckScriptRun(language);
    QJSEngine engine;
    TScriptWatchdog watchdog(engine, timeLimitMs);
    CheckScriptResult(engine, engine.evaluate(code), watchdog);
    const QJSValue callee = engine.globalObject().property(function);
    if (!callee.isCallable())
        throw EJebScriptError(QStringLiteral("The script has no function \"%1\".").arg(function));
    // A fixed wrapper catches what the function throws, Error object or not.
    const QJSValue guard = engine.evaluate(QStringLiteral(
        "(function (f, args) { try { return { ok: true, value: f.apply(null, args) }; }"
        " catch (e) { return { ok: false, value: e }; } })"));
    CheckScriptResult(engine, guard, watchdog);
    QJSValue values = engine.newArray(uint(arguments.size()));
    for (qsizetype i = 0; i < arguments.size(); ++i)
        values.setProperty(quint32(i), QJSValue(arguments.at(i)));
    const QJSValue outcome = guard.call({callee, values});
    CheckScriptResult(engine, outcome, watchdog);
    const QJSValue value = outcome.property(QStringLiteral("value"));
    if (!outcome.property(QStringLiteral("ok")).toBool())
        throw EJebScriptError(value.toString());
    return value.toString();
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
