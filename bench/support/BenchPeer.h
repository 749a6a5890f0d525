#pragma once

// What a bench against a Python peer shares: the input written where the
// peer reads it, and the peer run on it.

#include "TestPaths.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>

// The bytes as a file of the bench's folder; its path.
inline QString WriteBenchFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    QFile file(dir.filePath(QLatin1String(name)));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return file.fileName();
}

// The words the peer script (a path under the source tree) printed; none
// when it could not run, its errors then on stderr after `who`.
inline QStringList RunPythonPeer(const QString& script, const QStringList& arguments, int waitMs,
                                 const char* who) {
    // Debian's own interpreter, which has Debian's Python packages.
    const QString interpreter = QFile::exists(QStringLiteral("/usr/bin/python3"))
                                    ? QStringLiteral("/usr/bin/python3")
                                    : QStringLiteral("python3");
    QProcess python;
    python.start(interpreter, QStringList{TestSourceDir() + script} + arguments);
    if (!python.waitForFinished(waitMs) || python.exitCode() != 0) {
        std::fprintf(stderr, "%s: %s\n", who, python.readAllStandardError().constData());
        return {};
    }
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed().split(u' ');
}
