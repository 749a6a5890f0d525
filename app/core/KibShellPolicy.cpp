/*
 * Decides what may be handed to the desktop shell, from a process-wide set of file paths guarded
 * by one lock. Code that writes a file records it in the set, and a later open request is split by
 * scheme into a web address check or a lookup there. Entries stay until the program ends.
 */
#include "KibShellPolicy.h"

#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QUrl>

namespace {

QMutex gLock;

// The caller must hold gLock.
QSet<QString>& WrittenFiles() {
    static QSet<QString> files;
    return files;
}

// Brings different spellings of one file to the same key, so "/tmp/a/../b.txt" matches
// "/tmp/b.txt". Links are resolved only for a file that exists, so remember a file after writing
// it.
QString Canonical(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

}  // namespace

void KibRememberWrittenFile(const QString& path) {
    const QMutexLocker lock(&gLock);
    WrittenFiles().insert(Canonical(path));
}

bool KibIsWebAddress(const QString& url) {
    const QUrl address(url.trimmed(), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    return address.isValid() && !address.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool KibShellMayOpen(const QString& target) {
    const QString text = target.trimmed();
    if (text.isEmpty())
        return false;
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"))
        return KibIsWebAddress(text);
    // A plain path or a file address names a file; it must be one of ours
    // and must still be a plain file.
    QString path;
    if (scheme == QStringLiteral("file"))
        path = url.toLocalFile();
    else if (scheme.isEmpty() || text.startsWith(u'/'))
        path = text;
    else
        return false;
    if (!QFileInfo(path).isFile())
        return false;
    const QMutexLocker lock(&gLock);
    return WrittenFiles().contains(Canonical(path));
}
