#pragma once

// Filling the manager's list of supported services.

#include "VeyMicroBlogManagerIntf.h"

class QIODevice;

// Appends one entry; the icon's bytes are copied (none when icon is nil).
void AddMicroBlogServerInfo(TVeyMicroBlogProviderInfoArray& holder, int32_t serviceType,
                            const QString& name, const QString& url, const QString& registerUrl,
                            const QString& urlPattern,
                            const TVeyMicroBlogServerAdditionalInfoRec& additional,
                            QIODevice* icon);
