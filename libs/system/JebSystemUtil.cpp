/*
 * Collects facts about the system and its files, such as IPv4 addresses, folder listings, time
 * zones, file times and size texts. Results go out through reference parameters, and several
 * methods leave these untouched when there is nothing to report, so a caller has to preset them.
 * ListFolderFiles takes the times of its records from GetFileTimes, and GetFileSizeText leaves the
 * wording to the free function FormatFileSizeText.
 */
#include "JebSystemUtil.h"

#include "Guid.h"
#include "JebTimeZoneTables.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTimeZone>

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

namespace {

// "#.##": at most two decimals, a zero fraction dropped.
QString TwoDecimals(double value) {
    // Always formatted with two decimals first, then shortened: 1.50 becomes "1.5" and 2.00
    // becomes "2". The decimal point is cut by its own length because it depends on the locale.
    QString text = QLocale().toString(value, 'f', 2);
    const QString point = QLocale().decimalPoint();
    if (text.endsWith(QStringLiteral("00")))
        text.chop(2 + point.size());
    else if (text.endsWith(u'0'))
        text.chop(1);
    return text;
}

QString Bytes(int64_t size) {
    return QLocale().toString(static_cast<qlonglong>(size)) + QStringLiteral(" bytes");
}

}  // namespace

void FormatFileSizeText(int64_t size, QString& ShortText, QString& ExactText) {
    constexpr int64_t KB = 1024;
    constexpr int64_t MB = KB * 1024;
    constexpr int64_t GB = MB * 1024;
    ExactText = Bytes(size);
    // The comparisons are strict, so exactly 1024 bytes are still shown as bytes, while 1536 gives
    // 1536 / 1024 = "1.5 KB" in a locale with a decimal point.
    if (size > GB)
        ShortText = TwoDecimals(double(size) / GB) + QStringLiteral(" GB");
    else if (size > MB)
        ShortText = TwoDecimals(double(size) / MB) + QStringLiteral(" MB");
    else if (size > KB)
        ShortText = TwoDecimals(double(size) / KB) + QStringLiteral(" KB");
    else
        ShortText = ExactText;
}

void TJebSystemUtil::NewGuidText(bool WithoutHyphens, QString& Result) {
    // Drops the first character and keeps 36, the length of a GUID with its four hyphens; 32
    // remain without them.
    Result = TGUID::Create().ToString().mid(1, 36);
    if (WithoutHyphens)
        Result.remove(u'-');
}

void TJebSystemUtil::ResolveHostAddress(const QString& HostName, QString& Result) {
    Result.clear();
    addrinfo hints{};
    // Asking for IPv4 alone is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    // A name that does not resolve leaves Result empty; otherwise the first address of the list is
    // used.
    if (getaddrinfo(HostName.toUtf8().constData(), nullptr, &hints, &found) != 0 || !found)
        return;
    char text[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof(text)))
        Result = QString::fromLatin1(text);
    freeaddrinfo(found);
}

void TJebSystemUtil::ListFolderFiles(const QString& Folder, TVeyFileArray& Files) {
    // The folder is read through its own path: the process's current folder
    // is shared by every thread and stays as it is.
    QString folder = Folder;
    folder.replace(u'\\', u'/');
    if (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    TVeyFileArray found;
    for (const QFileInfo& entry : entries) {
        TVeyFileRec rec;
        rec.Name = entry.fileName();
        const qsizetype dot = rec.Name.lastIndexOf(u'.');
        // The extension keeps its dot and starts at the last one: "a.tar.gz" gives ".gz".
        rec.Extension = dot >= 0 ? rec.Name.mid(dot) : QString();
        rec.FullPath = folder + u'/' + rec.Name;
        rec.Size = entry.size();
        TDateTime accessed = 0;
        GetFileTimes(rec.FullPath, rec.Created, accessed, rec.LastWritten);
        found.append(rec);
    }
    // An empty or missing folder leaves the caller's list as it was.
    if (!found.isEmpty())
        Files = found;
}

uint8_t TJebSystemUtil::GetOSVersionKind() {
    // None of the Windows versions of the table.
    return 255;
}

bool TJebSystemUtil::GetTimeZone(TJebTimeZoneRec& Zone) {
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (!zone.isValid())
        return false;
    const QDateTime now = QDateTime::currentDateTime();
    // Qt counts seconds east of UTC, so a zone at UTC+1 gives 3600 / 60 = 60. Daylight saving is
    // not part of the standard offset.
    Zone.Bias = zone.standardTimeOffset(now) / 60;
    Zone.Name = zone.displayName(QTimeZone::StandardTime, QTimeZone::LongName).left(32);
    return true;
}

bool TJebSystemUtil::GetTimeZoneTable(uint8_t Kind, TJebTimeZoneTable& Table) {
    switch (Kind) {
        case 0:
        case 3:
            Table = EnglishTimeZoneTable();
            return true;
        case 1:
        case 2:
            Table = ChineseTimeZoneTable();
            return true;
        // An unknown kind leaves Table untouched.
        default:
            return false;
    }
}

bool TJebSystemUtil::IsThemeActive() {
    // Qt draws every window with the desktop's style.
    return true;
}

void TJebSystemUtil::GetFileTimes(const QString& FileName, TDateTime& Created,
                                  TDateTime& LastAccessed, TDateTime& LastWritten) {
    const QFileInfo info(FileName);
    // For a missing file or a folder all three times keep the values the caller gave them.
    if (!info.exists() || !info.isFile())
        return;
    const QDateTime modified = info.lastModified();
    if (!modified.isValid())
        return;
    // Not every file system records a birth time. The time of the last metadata change stands in
    // for it, and the modification time replaces whichever of the two other times is still
    // invalid.
    QDateTime created = info.birthTime();
    if (!created.isValid())
        created = info.metadataChangeTime();
    QDateTime accessed = info.lastRead();
    Created = DateTimeFromQDateTime(created.isValid() ? created : modified);
    LastAccessed = DateTimeFromQDateTime(accessed.isValid() ? accessed : modified);
    LastWritten = DateTimeFromQDateTime(modified);
}

void TJebSystemUtil::GetFileSizeText(const QString& FileName, QString& ShortText,
                                     QString& ExactText) {
    ShortText.clear();
    ExactText.clear();
    const QFileInfo info(FileName);
    if (!info.exists() || !info.isFile())
        return;
    FormatFileSizeText(info.size(), ShortText, ExactText);
}
