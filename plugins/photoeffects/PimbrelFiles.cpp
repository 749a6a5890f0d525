/*
 * Looks after the plug-in's private folder and what goes into it. PimbrelFolder makes or checks
 * the folder on each call, WritePimbrelFile puts finished files there, and IsInPimbrelFolder tells
 * by resolved location whether a file lies in it. PixelDigest derives a name from a picture's
 * content, and KeepText keeps strings alive for records that hold only pointers.
 */
#include "PimbrelFiles.h"

#include "Exception.h"
#include "PimbrelLog.h"

#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>

namespace {

// Whether path is a real folder of ours that nobody else may enter.
bool IsPrivateFolder(const QString& path) {
    // lstat looks at a link itself, so a link to a folder is refused. Mode 0700 passes; 0750
    // fails, as 0750 & 077 is 050.
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

QString FixedFolder() {
    return QDir::tempPath() + QStringLiteral("/pimbrel-") + QString::number(::getuid());
}

// Someone else holds the fixed name: a fresh folder per process and
// temporary path.
QString FallbackFolder() {
    static QHash<QString, QString> folders;
    const QString temp = QDir::tempPath();
    // A new entry is empty and stays so if mkdtemp fails, so the next call tries again. A
    // remembered folder that no longer passes the check is replaced.
    QString& folder = folders[temp];
    if (!folder.isEmpty() && IsPrivateFolder(folder))
        return folder;
    QByteArray pattern = QFile::encodeName(temp + QStringLiteral("/pimbrel-XXXXXX"));
    if (!::mkdtemp(pattern.data()))
        throw Exception(QStringLiteral("No private folder could be made in %1: %2")
                            .arg(temp, QString::fromLocal8Bit(std::strerror(errno))));
    folder = QFile::decodeName(pattern);
    qCWarning(lcPimbrel) << FixedFolder() << "is not the user's own; using" << folder;
    return folder;
}

}  // namespace

QString PimbrelFolder() {
    // An unusable TMPDIR leaves Qt's temporary path empty.
    const QString temp = QDir::tempPath();
    if (temp.isEmpty() || !QFileInfo(temp).isDir())
        throw Exception(QStringLiteral("The temporary folder is missing"));
    const QString fixed = FixedFolder();
    const QByteArray name = QFile::encodeName(fixed);
    // The chmod follows only a mkdir that succeeded, whose mode the umask may have cut. An
    // existing folder is not altered: it passes the check below or the fallback is used.
    if (::mkdir(name.constData(), S_IRWXU) == 0)
        (void)::chmod(name.constData(), S_IRWXU);
    return IsPrivateFolder(fixed) ? fixed : FallbackFolder();
}

bool IsInPimbrelFolder(const QString& file) {
    const QFileInfo info(file);
    const QString real = info.canonicalFilePath();
    if (real.isEmpty())
        return false;
    // Both sides are resolved, since the temporary path may itself run through a link. Only files
    // directly in the folder match, not those in subfolders.
    const QString folder = QFileInfo(PimbrelFolder()).canonicalFilePath();
    return !folder.isEmpty() && QFileInfo(real).absolutePath() == folder;
}

QString WritePimbrelFile(const QString& name, const QByteArray& data) {
    const QString folder = PimbrelFolder();
    const QString path = folder + u'/' + name;
    // The part file lies in the target folder so that rename stays within one file system, and a
    // reader finds either the old file or the whole new one. If a step fails, QTemporaryFile
    // removes the part file.
    QTemporaryFile file(folder + QStringLiteral("/.XXXXXX.part"));
    if (!file.open() || file.write(data) != data.size() || !file.flush())
        throw Exception(
            QStringLiteral("%1 could not be written: %2").arg(path, file.errorString()));
    // rename() replaces whatever has the name, a link included, without
    // following it.
    if (::rename(QFile::encodeName(file.fileName()).constData(),
                 QFile::encodeName(path).constData()) != 0)
        throw Exception(QStringLiteral("%1 could not be written: %2")
                            .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    file.setAutoRemove(false);
    return path;
}

const char16_t* KeepText(const QString& text) {
    // Set nodes never move, so their texts outlive every insertion.
    static std::set<std::u16string> texts;
    return texts.insert(text.toStdU16String()).first->c_str();
}

QString PixelDigest(const QImage& image) {
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                          &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1)
        throw Exception(QStringLiteral("MD5 is not available"));
    // Only pixel bytes count, not row padding: a grey row 101 pixels wide has 101 bytes, though
    // its scan line takes 104.
    const size_t rowBytes = size_t(image.width()) * size_t(image.depth()) / 8;
    for (int y = image.height() - 1; y >= 0; --y)
        EVP_DigestUpdate(context.get(), image.constScanLine(y), rowBytes);
    // Paletted rows hold indexes, so pictures that differ only in their colours are told apart by
    // the table.
    for (const QRgb entry : image.colorTable())
        EVP_DigestUpdate(context.get(), &entry, sizeof entry);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context.get(), digest, &length);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex().toUpper());
}
