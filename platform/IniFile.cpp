#include "IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

struct Line {
    QString text;     // the line as read or written
    QString section;  // set for a section header
    QString key;      // set for a key line
    bool isSection = false;
    bool isKey = false;
};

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

struct TIniFile::Data {
    std::vector<Line> lines;
    QDateTime modified;
    qint64 size = -1;
    bool loaded = false;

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

TIniFile::TIniFile(QString fileName) : fileName_(std::move(fileName)), data_(new Data) {}

TIniFile::~TIniFile() = default;

void TIniFile::Refresh() const {
    const QFileInfo info(fileName_);
    if (!info.exists()) {
        data_->lines.clear();
        data_->loaded = true;
        data_->size = -1;
        return;
    }
    if (data_->loaded && info.lastModified() == data_->modified && info.size() == data_->size)
        return;
    data_->lines.clear();
    QFile file(fileName_);
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray bytes = file.readAll();
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        const QString text = QString::fromUtf8(bytes);
        QStringList rows = text.split(u'\n');
        if (!rows.isEmpty() && rows.back().isEmpty())
            rows.removeLast();
        for (QString& row : rows) {
            if (row.endsWith(u'\r'))
                row.chop(1);
            data_->lines.push_back(ParseLine(row));
        }
    }
    data_->modified = info.lastModified();
    data_->size = info.size();
    data_->loaded = true;
}

bool TIniFile::Save() const {
    QByteArray bytes;
    for (const Line& line : data_->lines) {
        bytes += line.text.toUtf8();
        bytes += "\r\n";
    }
    QSaveFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (ownerOnly_ && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    if (file.write(bytes) != bytes.size() || !file.commit())
        return false;
    const QFileInfo info(fileName_);
    data_->modified = info.lastModified();
    data_->size = info.size();
    return true;
}

QString TIniFile::ReadString(const QString& section, const QString& key,
                             const QString& defaultValue) const {
    std::lock_guard lock(mutex_);
    Refresh();
    const qsizetype i = data_->FindKey(section, key);
    return i < 0 ? defaultValue : ValueOf(data_->lines[size_t(i)]);
}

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

bool TIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const QString& section, const QString& key, double defaultValue) const {
    bool ok = false;
    const double value = ReadString(section, key, QString()).toDouble(&ok);
    return ok ? value : defaultValue;
}

bool TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    std::lock_guard lock(mutex_);
    Refresh();
    // A line break in a value would start a new key on reading.
    QString clean = value;
    clean.replace(u'\r', u' ').replace(u'\n', u' ');
    Line line = ParseLine(key.trimmed() + u'=' + clean);
    line.isKey = true;
    line.key = key.trimmed();
    const qsizetype existing = data_->FindKey(section, key);
    if (existing >= 0) {
        data_->lines[size_t(existing)] = line;
        return Save();
    }
    qsizetype header = data_->FindSection(section);
    if (header < 0) {
        Line head;
        head.text = u'[' + section + u']';
        head.isSection = true;
        head.section = section;
        data_->lines.push_back(head);
        header = qsizetype(data_->lines.size()) - 1;
    }
    qsizetype at = data_->SectionEnd(header);
    while (at > header + 1 && data_->lines[size_t(at - 1)].text.trimmed().isEmpty())
        --at;
    data_->lines.insert(data_->lines.begin() + at, line);
    return Save();
}

bool TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
    return WriteString(section, key, QString::number(value));
}

bool TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::WriteFloat(const QString& section, const QString& key, double value) {
    return WriteString(section, key, QString::number(value, 'g', 15));
}

bool TIniFile::SectionExists(const QString& section) const {
    std::lock_guard lock(mutex_);
    Refresh();
    return data_->FindSection(section) >= 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
    std::lock_guard lock(mutex_);
    Refresh();
    return data_->FindKey(section, key) >= 0;
}

QStringList TIniFile::ReadSections() const {
    std::lock_guard lock(mutex_);
    Refresh();
    QStringList result;
    for (const Line& line : data_->lines)
        if (line.isSection && !result.contains(line.section, Qt::CaseInsensitive))
            result << line.section;
    return result;
}

QStringList TIniFile::ReadSection(const QString& section) const {
    std::lock_guard lock(mutex_);
    Refresh();
    QStringList result;
    const qsizetype header = data_->FindSection(section);
    if (header < 0)
        return result;
    const qsizetype end = data_->SectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i)
        if (data_->lines[size_t(i)].isKey)
            result << data_->lines[size_t(i)].key;
    return result;
}

QStringList TIniFile::ReadSectionValues(const QString& section) const {
    std::lock_guard lock(mutex_);
    Refresh();
    QStringList result;
    const qsizetype header = data_->FindSection(section);
    if (header < 0)
        return result;
    const qsizetype end = data_->SectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const Line& line = data_->lines[size_t(i)];
        if (line.isKey)
            result << line.key + u'=' + ValueOf(line);
    }
    return result;
}

bool TIniFile::EraseSection(const QString& section) {
    std::lock_guard lock(mutex_);
    Refresh();
    bool erased = false;
    for (qsizetype header = data_->FindSection(section); header >= 0;
         header = data_->FindSection(section)) {
        const qsizetype end = data_->SectionEnd(header);
        data_->lines.erase(data_->lines.begin() + header, data_->lines.begin() + end);
        erased = true;
    }
    return !erased || Save();
}

bool TIniFile::DeleteKey(const QString& section, const QString& key) {
    std::lock_guard lock(mutex_);
    Refresh();
    const qsizetype i = data_->FindKey(section, key);
    if (i < 0)
        return true;
    data_->lines.erase(data_->lines.begin() + i);
    return Save();
}

namespace {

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
    while (!at.isEmpty() && !QFileInfo(at).exists()) {
        missing.prepend(at);
        const QString parent = QFileInfo(at).absolutePath();
        if (parent == at)
            break;
        at = parent;
    }
    for (const QString& each : missing) {
        if (::mkdir(QFile::encodeName(each).constData(), S_IRWXU) != 0 && errno != EEXIST)
            return Fail(error, errno);
        // mkdir() leaves out what the umask takes; owner rights never need it.
        (void)::chmod(QFile::encodeName(each).constData(), S_IRWXU);
    }
    if (!QFileInfo(path).isDir())
        return Fail(error, ENOTDIR);
    return true;
}

bool MakeOwnerOnlyFile(const QString& path, QString* error) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return Fail(error, errno);
    const int result = ::fchmod(fd, S_IRUSR | S_IWUSR);
    const int code = errno;
    ::close(fd);
    return result == 0 || Fail(error, code);
}
