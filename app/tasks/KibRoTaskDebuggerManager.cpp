/*
 * Keeps a list of watched objects, with null and duplicates kept out.
 */
#include "KibRoTaskDebuggerManager.h"

void TKibRoTaskDebuggerManager::Add(QObject* object) {
    if (object && !objects_.contains(object))
        objects_.append(object);
}

void TKibRoTaskDebuggerManager::Remove(QObject* object) {
    objects_.removeAll(object);
}
