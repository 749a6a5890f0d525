/*
 * Keeps an INI file in memory as its list of lines and answers lookups by scanning them, so that
 * saving writes back even rows it does not understand. Reads take a shared immutable snapshot and
 * search it without a lock. Writes go through Edit, which copies the snapshot, changes the copy,
 * saves it and only then makes it the current one. Objects with the same absolute path share one
 * State, whose lock and file stamp decide when the file is parsed again. Two functions at the end
 * create folders and files limited to their owner.
 */
#include "IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// One row of the file. Only text is saved; section and key are parsed out of it for lookups. A row
// with neither flag set is blank, a comment or unrecognized, and passes through edits unchanged.
struct Line {
    QString text;     // the line as read or written
    QString section;  // set for a section header
    QString key;      // set for a key line
    bool isSection = false;
    bool isKey = false;
};

// Classifies by the first character after trimming. "[Main] x" and the unclosed "[Main" both give
// the section "Main". A row without "=", or with nothing before it ("=5"), stays a plain row.
Line ParseLine(const QString& raw) {
    Line line;
    line.text = raw;
    const QString trimmed = raw.trimmed();
    if (trimmed.startsWith(u'[')) {
        const qsizetype close = trimmed.indexOf(u']');
        line.isSection = true;
        line.section = (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
        return line;
    }
    if (trimmed.isEmpty() || trimmed.startsWith(u';'))
        return line;
    const qsizetype eq = trimmed.indexOf(u'=');
    if (eq <= 0)
        return line;
    line.isKey = true;
    line.key = trimmed.left(eq).trimmed();
    return line;
}

// Takes the value from the text on each read, for key lines only. For name = "a=b" the cut is at
// the first "=" and the quotes go, leaving a=b. The size check keeps a single quote character from
// counting as both ends of a pair.
QString ValueOf(const Line& line) {
    const QString trimmed = line.text.trimmed();
    QString value = trimmed.mid(trimmed.indexOf(u'=') + 1).trimmed();
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

// Lookups return an index into lines, or -1. An insertion or removal shifts the indexes after it,
// so look them up again after a change.
struct TIniFile::Data {
    std::vector<Line> lines;

    // Index of the section header, -1 when absent.
    qsizetype FindSection(const QString& section) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].isSection && SameName(lines[i].section, section))
                return qsizetype(i);
        return -1;
    }
    // One past the last line of the section that starts at header.
    qsizetype SectionEnd(qsizetype header) const {
        qsizetype i = header + 1;
        while (i < qsizetype(lines.size()) && !lines[size_t(i)].isSection)
            ++i;
        return i;
    }
    // Searches only the first section of that name, and the first matching key in it wins. Key
    // lines above the first header belong to no section and are not found.
    qsizetype FindKey(const QString& section, const QString& key) const {
        const qsizetype header = FindSection(section);
        if (header < 0)
            return -1;
        const qsizetype end = SectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i)
            if (lines[size_t(i)].isKey && SameName(lines[size_t(i)].key, key))
                return i;
        return -1;
    }
};

namespace {

// What tells one version of the file from another. A save replaces the file,
// so its inode changes even within one tick of the clock. Read with stat():
// the file times of Qt go through the local time zone, whose state the C
// library shares between threads.
struct TIniStamp {
    // A file that stat() cannot reach gets the default stamp. Two such stamps are equal, so the
    // empty snapshot of a missing file is reused until the file appears.
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    int64_t seconds = 0;
    int64_t nanoseconds = 0;
    int64_t size = -1;
    bool operator==(const TIniStamp&) const = default;
};

TIniStamp IniStampOf(const QString& fileName) {
    struct stat st {};
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0)
        return {};
    return TIniStamp{true, st.st_dev, st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_size};
}

void ParseIni(const QString& fileName, std::vector<Line>& lines) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QString text = QString::fromUtf8(bytes);
    QStringList rows = text.split(u'\n');
    // Text that ends in a line break splits into one empty row too many: "a\n" gives "a" and "".
    // Kept, it would add a blank line to the file with each save.
    if (!rows.isEmpty() && rows.back().isEmpty())
        rows.removeLast();
    for (QString& row : rows) {
        // SaveIni ends each line with "\r\n" itself, so a "\r" left here would be doubled.
        if (row.endsWith(u'\r'))
            row.chop(1);
        lines.push_back(ParseLine(row));
    }
}

// QSaveFile writes to a temporary file that commit() renames over the target, so a failure on the
// way leaves the old file as it was. Lines end in "\r\n" whatever they ended in when read, and a
// byte-order mark is not written back.
bool SaveIni(const QString& fileName, const std::vector<Line>& lines, bool ownerOnly) {
    QByteArray bytes;
    for (const Line& line : lines) {
        bytes += line.text.toUtf8();
        bytes += "\r\n";
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Set before the first byte is written, so that the contents are never in a file with wider
    // rights.
    if (ownerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    return file.write(bytes) == bytes.size() && file.commit();
}

}  // namespace

struct TIniFile::State {
    std::mutex lock;  // guards stamp and snapshot; held through a whole write
    TIniStamp stamp;
    std::shared_ptr<const Data> snapshot;

    // With lock held.
    std::shared_ptr<const Data> Current(const QString& fileName) {
        // The stamp is taken before the file is read. If the file changes in between, the stored
        // stamp is already out of date and the next call reads again; taken afterwards, it could
        // mark old lines as current.
        const TIniStamp now = IniStampOf(fileName);
        // A new State holds the default stamp, which equals that of a missing file, hence the test
        // for a snapshot as well.
        if (snapshot && now == stamp)
            return snapshot;
        auto data = std::make_shared<Data>();
        if (now.exists)
            ParseIni(fileName, data->lines);
        stamp = now;
        snapshot = std::move(data);
        return snapshot;
    }
};

// Finds the State by absolute, cleaned path, so "x.ini" and "./x.ini" give the same one. The table
// holds weak pointers: a State lives as long as some TIniFile or caller owns it.
std::shared_ptr<TIniFile::State> TIniFile::StateOf(const QString& fileName) {
    struct TTable {
        std::mutex lock;
        QHash<QString, std::weak_ptr<State>> states;
    };
    // Never destroyed, so that objects in statics may outlive it.
    static auto* table = new TTable;
    const QString path = QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
    const std::lock_guard guard(table->lock);
    std::shared_ptr<State> state = table->states.value(path).lock();
    if (state)
        return state;
    // Expired entries are swept only when a new State is about to be added, which keeps the table
    // from growing with each file ever opened.
    for (auto it = table->states.begin(); it != table->states.end();)
        it = it->expired() ? table->states.erase(it) : std::next(it);
    state = std::make_shared<State>();
    table->states.insert(path, state);
    return state;
}

// fileName_ must stay declared before state_: members are initialized in that order, and StateOf
// reads the name already moved into place.
TIniFile::TIniFile(QString fileName)
    : fileName_(std::move(fileName)), state_(StateOf(fileName_)) {}

TIniFile::~TIniFile() = default;

// The lock covers only the check and a possible parse. The caller then owns a share of the
// snapshot, which stays valid and unchanged while others write.
std::shared_ptr<const TIniFile::Data> TIniFile::Snapshot() const {
    const std::lock_guard lock(state_->lock);
    return state_->Current(fileName_);
}

// The lock is held from reading the current lines to publishing the new ones, so two edits in this
// process cannot both start from the same lines and lose one. If the save fails, the shared
// snapshot stays as it was.
bool TIniFile::Edit(TEdit edit, const QString& section, const QString& key, const QString& value) {
    const std::lock_guard lock(state_->lock);
    auto next = std::make_shared<Data>(*state_->Current(fileName_));
    // An edit that returns false had nothing to change. The file is not written, and the call
    // still counts as a success, as when deleting a key that is absent.
    if (!edit(*next, section, key, value))
        return true;
    if (!SaveIni(fileName_, next->lines, ownerOnly_))
        return false;
    // Stamps the file just saved, so that the next read uses this snapshot instead of parsing it
    // again.
    state_->stamp = IniStampOf(fileName_);
    state_->snapshot = std::move(next);
    return true;
}

// The default stands in only for a missing key; a line "key=" gives an empty string.
QString TIniFile::ReadString(const QString& section, const QString& key,
                             const QString& defaultValue) const {
    const auto data = Snapshot();
    const qsizetype i = data->FindKey(section, key);
    return i < 0 ? defaultValue : ValueOf(data->lines[size_t(i)]);
}

// Accepts decimal or "0x" numbers: "0x1F" gives 31. A missing key arrives as empty text, which
// fails to convert and so gives the default, as does a number outside the range of int.
int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    const QString text = ReadString(section, key, QString());
    bool ok = false;
    int value = 0;
    if (text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
        value = text.mid(2).toInt(&ok, 16);
    else
        value = text.toInt(&ok);
    return ok ? value : defaultValue;
}

// Any number other than 0 is true. A word such as "yes" is no number and gives the default.
bool TIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const QString& section, const QString& key, double defaultValue) const {
    bool ok = false;
    const double value = ReadString(section, key, QString()).toDouble(&ok);
    return ok ? value : defaultValue;
}

bool TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    // TEdit is a plain function pointer, so the lambda cannot capture; Edit hands the arguments
    // through to it.
    return Edit(
        [](Data& data, const QString& section, const QString& key, const QString& value) {
            // A line break in a value would start a new key on reading.
            QString clean = value;
            clean.replace(u'\r', u' ').replace(u'\n', u' ');
            Line line = ParseLine(key.trimmed() + u'=' + clean);
            line.isKey = true;
            line.key = key.trimmed();
            const qsizetype existing = data.FindKey(section, key);
            if (existing >= 0) {
                // Replaces the whole row, including its spacing and the case of the key: "Name =
                // 1" becomes "name=2" when written as "name".
                data.lines[size_t(existing)] = line;
                return true;
            }
            qsizetype header = data.FindSection(section);
            if (header < 0) {
                Line head;
                head.text = u'[' + section + u']';
                head.isSection = true;
                head.section = section;
                data.lines.push_back(head);
                header = qsizetype(data.lines.size()) - 1;
            }
            // Puts a new key before the blank lines that close the section, so they go on
            // separating it from the next header. With the header at 0, a key at 1, a blank at 2
            // and the next header at 3, at moves from 3 to 2.
            qsizetype at = data.SectionEnd(header);
            while (at > header + 1 && data.lines[size_t(at - 1)].text.trimmed().isEmpty())
                --at;
            data.lines.insert(data.lines.begin() + at, line);
            return true;
        },
        section, key, value);
}

bool TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
    return WriteString(section, key, QString::number(value));
}

bool TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// Fifteen significant digits keep 0.1 as "0.1"; a double that needs more digits is read back
// rounded.
bool TIniFile::WriteFloat(const QString& section, const QString& key, double value) {
    return WriteString(section, key, QString::number(value, 'g', 15));
}

bool TIniFile::SectionExists(const QString& section) const {
    return Snapshot()->FindSection(section) >= 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
    return Snapshot()->FindKey(section, key) >= 0;
}

// Names that differ only in case are listed once, in the spelling of the first header, which is
// the one lookups find.
QStringList TIniFile::ReadSections() const {
    const auto data = Snapshot();
    QStringList result;
    for (const Line& line : data->lines)
        if (line.isSection && !result.contains(line.section, Qt::CaseInsensitive))
            result << line.section;
    return result;
}

QStringList TIniFile::ReadSection(const QString& section) const {
    const auto data = Snapshot();
    QStringList result;
    const qsizetype header = data->FindSection(section);
    if (header < 0)
        return result;
    const qsizetype end = data->SectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i)
        if (data->lines[size_t(i)].isKey)
            result << data->lines[size_t(i)].key;
    return result;
}

// Values are given as ReadString gives them, so the row a = "1" is listed as "a=1".
QStringList TIniFile::ReadSectionValues(const QString& section) const {
    const auto data = Snapshot();
    QStringList result;
    const qsizetype header = data->FindSection(section);
    if (header < 0)
        return result;
    const qsizetype end = data->SectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const Line& line = data->lines[size_t(i)];
        if (line.isKey)
            result << line.key + u'=' + ValueOf(line);
    }
    return result;
}

bool TIniFile::EraseSection(const QString& section) {
    return Edit(
        [](Data& data, const QString& section, const QString&, const QString&) {
            bool erased = false;
            // Removes every section of this name, since a later one would otherwise become visible
            // to lookups. Each round searches anew because the erase shifted the indexes. Comments
            // and blank lines up to the next header go too.
            for (qsizetype header = data.FindSection(section); header >= 0;
                 header = data.FindSection(section)) {
                const qsizetype end = data.SectionEnd(header);
                data.lines.erase(data.lines.begin() + header, data.lines.begin() + end);
                erased = true;
            }
            return erased;
        },
        section, QString(), QString());
}

bool TIniFile::DeleteKey(const QString& section, const QString& key) {
    return Edit(
        [](Data& data, const QString& section, const QString& key, const QString&) {
            const qsizetype i = data.FindKey(section, key);
            if (i < 0)
                return false;
            data.lines.erase(data.lines.begin() + i);
            return true;
        },
        section, key, QString());
}

namespace {

// Returns false so that callers can report and leave in one statement. The code is passed by
// value, as later calls may change errno.
bool Fail(QString* error, int code) {
    if (error)
        *error = QString::fromLocal8Bit(std::strerror(code));
    return false;
}

}  // namespace

bool MakeOwnerOnlyPath(const QString& folder, QString* error) {
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QStringList missing;
    QString at = path;
    // Walks up to the nearest existing folder, collecting the missing ones with the topmost first.
    // If only /a exists, /a/b/c gives /a/b and then /a/b/c, the order mkdir() needs. The root is
    // its own parent, which ends the loop.
    while (!at.isEmpty() && !QFileInfo(at).exists()) {
        missing.prepend(at);
        const QString parent = QFileInfo(at).absolutePath();
        if (parent == at)
            break;
        at = parent;
    }
    for (const QString& each : missing) {
        // EEXIST is accepted because another process may have created the folder since the check
        // above.
        if (::mkdir(QFile::encodeName(each).constData(), S_IRWXU) != 0 && errno != EEXIST)
            return Fail(error, errno);
        // mkdir() leaves out what the umask takes; owner rights never need it.
        (void)::chmod(QFile::encodeName(each).constData(), S_IRWXU);
    }
    // Reached with nothing created when path already exists, which may be as a file.
    if (!QFileInfo(path).isDir())
        return Fail(error, ENOTDIR);
    return true;
}

bool MakeOwnerOnlyFile(const QString& path, QString* error) {
    const QByteArray name = QFile::encodeName(path);
    // Without O_TRUNC an existing file keeps its contents. The mode given here applies only to a
    // file being created, and the umask may reduce it, so fchmod() sets the exact rights in both
    // cases.
    const int fd = ::open(name.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return Fail(error, errno);
    const int result = ::fchmod(fd, S_IRUSR | S_IWUSR);
    // Saved before close(), which may overwrite errno.
    const int code = errno;
    ::close(fd);
    return result == 0 || Fail(error, code);
}
