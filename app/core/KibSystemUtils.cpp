/*
 * Wraps the system service for hashing, encryption, folders and unique names, and adds static
 * helpers for file names, dates, versions and update addresses that need no object. The
 * constructor binds the service or throws, so the other methods use the pointer without a check.
 * Most results come back through a reference parameter. The second class keeps a job record
 * together with its own copy of the task data, so the record stays usable after the source data is
 * gone.
 */
#include "KibSystemUtils.h"

#include "CoreLog.h"
#include "Exception.h"
#include "HolvaneIntf.h"
#include "JebRegEdit.h"
#include "KibLibSys.h"
#include "KibLibraryGetters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIODevice>

namespace {

// The invalid name characters, in the order of their display text.
const QString kInvalidChars = QStringLiteral("<>|\"'\\/:*?");

bool IsSeparator(QChar c) {
    return c == u'/' || c == u'\\';
}

bool IsInvalidChar(QChar c) {
    return c.unicode() <= 255 && kInvalidChars.contains(c);
}

const QString kUpdateKey = QStringLiteral("\\Software\\Tesmar\\Pennolo\\Update");
// The update service's host is not known here; the default is a placeholder
// that the setting replaces.
const QString kUpdateBase = QStringLiteral("https://update.tesmar.example/");

}  // namespace

TKibSystemUtils::TKibSystemUtils() {
    GetSystemService(systemService_);
    if (!systemService_)
        throw Exception(QStringLiteral("Holvane.dll cannot be loaded."));
}

TKibSystemUtils::~TKibSystemUtils() = default;

// Rewinds first, so a stream that was just written or partly read reaches the service at position
// 0. A null stream is passed on as it is.
void TKibSystemUtils::GetStreamSHA1(QIODevice* Stream, QString& Hash) {
    if (Stream)
        Stream->seek(0);
    systemService_->GetStreamSHA1(Stream, Hash);
}

void TKibSystemUtils::DecryptText(const QString& Text, const QString& Key, QString& Result) {
    // Cleared up front, so no text of an earlier call is left in Result before the service runs,
    // whose success flag is dropped below.
    Result.clear();
    if (!Key.isEmpty())
        (void)systemService_->DecryptTextWithKey(Text, Key, Result);
    else
        (void)systemService_->DecryptText(Text, Result);
}

void TKibSystemUtils::EncryptText(const QString& Text, const QString& Key, QString& Result) {
    Result.clear();
    if (!systemService_->EncryptTextWithKey(Text, Key, Result))
        throw Exception(QStringLiteral("The text could not be encrypted."));
}

void TKibSystemUtils::TextSHA1(const QString& Text, bool UseUTF8, QString& Hash) {
    systemService_->GetTextSHA1(Text, UseUTF8, Hash);
}

// Lowers the text before hashing and the hex digits afterwards, so texts that differ only in case
// give the same hash, and hashes can be compared as plain strings.
void TKibSystemUtils::LowerCaseTextSHA1(const QString& Text, QString& Hash) {
    systemService_->GetTextSHA1(Text.toLower(), true, Hash);
    Hash = Hash.toLower();
}

void TKibSystemUtils::GetFileVersionText(const QString& FileName, int Kind, QString& Text) {
    Text = TKibLibSys::GetFileVersionText(FileName, Kind);
    // The library reports a missing version as a translated text, so the comparison must use the
    // same context and source string as the translation; otherwise that text would show instead of
    // "N/A".
    if (Text == QCoreApplication::translate("Tarnwick", "Version Unknown"))
        Text = QStringLiteral("N/A");
}

void TKibSystemUtils::GetFileVersion(const QString& FileName, QString& Text) {
    GetFileVersionText(FileName, 1, Text);
}

TDateTime TKibSystemUtils::GetFileDateTime(const QString& FileName) {
    const QFileInfo info(FileName);
    // A missing file yields an invalid time, so it raises the same error as a file without a
    // usable one.
    const QDateTime written = info.exists() ? info.lastModified() : QDateTime();
    if (!written.isValid())
        throw Exception(QStringLiteral("File not found!"));
    return DateTimeFromQDateTime(written);
}

// Accepts both kinds of slash on every platform and cuts at the last dot only: "C:\docs\a.tar.gz"
// gives "a.tar", and ".profile" gives an empty name.
void TKibSystemUtils::GetFileNameWithoutExtension(const QString& Path, QString& Name) {
    qsizetype start = Path.size();
    while (start > 0 && !IsSeparator(Path[start - 1]))
        --start;
    Name = Path.mid(start);
    const qsizetype dot = Name.lastIndexOf(u'.');
    if (dot >= 0)
        Name.truncate(dot);
}

// Puts a space between the characters for display: "<>|" would become "< > |".
void TKibSystemUtils::GetInvalidFileNameCharsText(QString& Text) {
    Text.clear();
    for (const QChar c : kInvalidChars) {
        if (!Text.isEmpty())
            Text += u' ';
        Text += c;
    }
}

void TKibSystemUtils::GetInvalidPathCharsText(QString& Text) {
    GetInvalidFileNameCharsText(Text);
}

// Rejects separators too, so pass a bare name, not a path. An empty name returns true.
bool TKibSystemUtils::IsValidFileName(const QString& Name) {
    return std::none_of(Name.begin(), Name.end(), IsInvalidChar);
}

bool TKibSystemUtils::IsValidPath(const QString& Path) {
    // Positions from 1: examined from P + 2, P the drive prefix's ":" or 0.
    qsizetype prefix = Path.indexOf(QStringLiteral(":\\"));
    if (prefix < 0)
        prefix = Path.indexOf(QStringLiteral(":/"));
    // Starts behind the drive prefix so that its colon is not tested. For "C:\a<b" the prefix is
    // at 1, the scan starts at 3 and stops at the "<" at 4.
    const qsizetype from = prefix < 0 ? 1 : prefix + 2;
    for (qsizetype i = from; i < Path.size(); ++i) {
        // Both slashes are in the invalid list, so a path has to let them through here. A further
        // colon, as in "C:\a:b", still fails.
        if (IsInvalidChar(Path[i]) && !IsSeparator(Path[i]))
            return false;
    }
    return true;
}

// Without a folder the name is a bare GUID; with one it is a full path, and the folder is created
// when missing.
void TKibSystemUtils::NewUniqueFileName(const QString& Folder, QString& Name) {
    QString guid;
    systemService_->NewGuidText(true, guid);
    if (Folder.isEmpty()) {
        Name = guid;
        return;
    }
    NewUniqueFileNameInFolder(Folder, Name);
}

// Only the folder is created, with its missing parents; the file itself is left to the caller.
void TKibSystemUtils::NewUniqueFileNameInFolder(const QString& Folder, QString& Name) {
    if (!QFileInfo(Folder).isDir() && !QDir().mkpath(Folder))
        throw EOSError(QStringLiteral("Unable to create directory \"%1\"").arg(Folder),
                       QStringLiteral("EInOutError"));
    QString guid;
    systemService_->NewGuidText(true, guid);
    // Avoids a doubled separator: "/tmp/x" and "/tmp/x/" both give "/tmp/x/" plus the GUID.
    const bool separated = !Folder.isEmpty() && IsSeparator(Folder.back());
    Name = separated ? Folder + guid : Folder + u'/' + guid;
}

void TKibSystemUtils::GetMicroblogPostFolder(QString& Folder) {
    systemService_->GetTempWorkFolder(Folder);
    Folder += QStringLiteral("/Microblog Post");
    (void)systemService_->ForceFolder(Folder);
}

// A folder that could not be made above goes unreported there, but NewUniqueFileName tries again
// and raises EOSError.
void TKibSystemUtils::NewMicroblogPostFileName(QString& Name) {
    QString folder;
    GetMicroblogPostFolder(folder);
    NewUniqueFileName(folder, Name);
}

void TKibSystemUtils::GetCacheFolder(QString& Folder) {
    systemService_->GetCacheFolder(Folder);
}

void TKibSystemUtils::VideoToEmbedHtml(const QString& Text, TKibValidateVideoResultRec& Result) {
    systemService_->VideoToEmbedHtml(Text, 0, 0, Result);
}

// Any value other than 0 selects the second file. An empty setting counts as missing, and so does
// one that raises a registry error.
QString TKibSystemUtils::GetVersionFileURL(int Which) {
    const bool pennolo = Which == 0;
    const QString name =
        pennolo ? QStringLiteral("PennoloVersionFileURL") : QStringLiteral("VersionFileURL");
    QString url;
    try {
        TJebRegEdit registry;
        if (registry.ReadString(HKEY_CURRENT_USER, kUpdateKey, name, url) && !url.isEmpty())
            return url;
    } catch (const ERegistryException& e) {
        // A value of another type falls back to the default.
        qCDebug(lcCore) << "version file address unreadable:" << e.what();
    }
    return kUpdateBase + (pennolo ? QStringLiteral("pennololatestfree.txt")
                                  : QStringLiteral("versionlatestfree.txt"));
}

TKibRoTaskTaskInfo::TKibRoTaskTaskInfo(const TKibRoTaskTaskInfoRec& Rec) {
    Assign(Rec);
}

TKibRoTaskTaskInfo::~TKibRoTaskTaskInfo() = default;

void TKibRoTaskTaskInfo::Assign(const TKibRoTaskTaskInfoRec& Rec) {
    info_ = Rec;
    // The plain copy took over the caller's pointer. It is cleared before anything can throw, so a
    // failed Assign leaves the record without task data rather than pointing at data it does not
    // own.
    info_.SpecializeData = nullptr;
    data_.reset();
    TKibRoTaskSpecializeDataInfo* source = Rec.SpecializeData;
    if (!source)
        return;
    // The copy must have the source's concrete type to understand its text, so a new kind of task
    // data needs its own branch here.
    std::unique_ptr<TKibRoTaskSpecializeDataInfo> copy;
    if (dynamic_cast<TKibRoTaskPublishBlogPostDataInfo*>(source))
        copy = std::make_unique<TKibRoTaskPublishBlogPostDataInfo>();
    else if (dynamic_cast<TKibRoTaskDeleteBlogPostDataInfo*>(source))
        copy = std::make_unique<TKibRoTaskDeleteBlogPostDataInfo>();
    else
        throw Exception(QStringLiteral("Invalid DataInfo type."));
    // The data travels as text, so whatever GetDataText leaves out is not copied.
    copy->SetDataText(source->GetDataText());
    data_ = std::move(copy);
    info_.SpecializeData = data_.get();
}
