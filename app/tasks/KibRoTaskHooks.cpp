// Handlers and callbacks of the operations built on top of the module
// (publishing, deletions, micro-blog, photos, accounts, comments). Until
// those are in, each takes its message or record and changes nothing.

#include "KibRoTaskManager_p.h"

void OnGetPublishPostPingList(TdmRoTaskManager&) {}

bool ReadPostPropertyRecord(int32_t, int32_t, TJovPostPropertyInfoRec&) {
    return false;
}
