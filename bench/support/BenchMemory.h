#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstring>

// Resident-memory figures of this process, in kB, from /proc; 0 where the
// field cannot be read.
inline long long StatusKilobytes(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(std::strlen(key))).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Sets the high-water mark (VmHWM) back to the current resident size.
inline void ResetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}
