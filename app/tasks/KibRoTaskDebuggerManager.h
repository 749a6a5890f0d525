#pragma once

#include <QList>

class QObject;

// The task manager's list of objects being watched while debugging: it
// does not own them, and nothing registers any in a normal run.
class TKibRoTaskDebuggerManager {
public:
    TKibRoTaskDebuggerManager() = default;
    TKibRoTaskDebuggerManager(const TKibRoTaskDebuggerManager&) = delete;
    TKibRoTaskDebuggerManager& operator=(const TKibRoTaskDebuggerManager&) = delete;

    void Add(QObject* object);
    void Remove(QObject* object);
    [[nodiscard]] int Count() const { return int(objects_.size()); }
    [[nodiscard]] QObject* Item(int index) const { return objects_.value(index); }

private:
    QList<QObject*> objects_;
};
