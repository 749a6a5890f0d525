#pragma once

// The manager's own parts that its two units share; nothing outside this
// folder includes it.

#include "VeyMicroBlogManager.h"

struct TVeyMicroBlogManager::TEvents {
    std::mutex Lock;
#define VEY_MB_EVENT_FIELD(Name) TVeyMBOn##Name##Event On##Name;
    VEY_MICROBLOG_MANAGER_EVENTS(VEY_MB_EVENT_FIELD)
#undef VEY_MB_EVENT_FIELD
};

// A status group held back until the users it lacks are looked up.
struct TVeyMicroBlogManager::TPendingGroup {
    int32_t ServiceType = 0;
    TVeyMicroBlogBackupStatusGroupCompleteRec Record;
    int32_t Received = 0;
    int32_t Expected = 0;
    int32_t ProcessId = 0;
};
