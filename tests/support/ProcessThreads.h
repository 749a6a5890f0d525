#pragma once

// The threads of this process, for tests that check a component joins every
// thread it started. The first count starts and joins one thread, so that
// what the runtime starts on a process's first thread (the thread
// sanitizer's helper) is there before the count a test compares with.

#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <thread>

// The threads by id, with their names.
inline QMap<QString, QString> ProcessThreads() {
    static const bool started = [] {
        std::thread([] {}).join();
        return true;
    }();
    (void)started;
    QMap<QString, QString> threads;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& id : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(id + QStringLiteral("/comm")));
        threads[id] = comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.readAll()).trimmed()
                                                     : QString();
    }
    return threads;
}

inline int ProcessThreadCount() {
    return static_cast<int>(ProcessThreads().size());
}

// "name,name,..." for a failure's message.
inline std::string ProcessThreadNames() {
    return QStringList(ProcessThreads().values()).join(u',').toStdString();
}
