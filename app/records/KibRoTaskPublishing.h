#pragma once

// The publish order that the publish wizard hands to the task manager.

#include "KibPublishRecords.h"

#include <cstdint>

struct TVeyNMPublishBlogToRec {
    TVeyArticleToPostArray Articles;
    TKibPublishTargetInfoArray Targets;
    int32_t PrimaryBlogId = 0;
    int32_t PrimaryIndex = -1;
    TKibPublishBlogListInfoArray BlogSettings;
    int32_t SignatureKind = 0;  // 0 no signature
    uint8_t WizardByte = 2;
    // 1 never open the post, 2 open it when the option says so, else always.
    uint8_t BrowseMode = 0;
    int32_t IntervalMinutes = 0;  // between the posts of successive articles
};
