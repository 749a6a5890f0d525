#include "VeyMicroBlogServerList.h"

#include <QIODevice>

void AddMicroBlogServerInfo(TVeyMicroBlogProviderInfoArray& holder, int32_t serviceType,
                            const QString& name, const QString& url, const QString& registerUrl,
                            const QString& urlPattern,
                            const TVeyMicroBlogServerAdditionalInfoRec& additional,
                            QIODevice* icon) {
    TVeyMicroBlogProviderInfoRec entry;
    entry.ProviderId = serviceType;
    entry.ProviderName = name;
    entry.ProviderURL = url;
    entry.ProviderRegisterURL = registerUrl;
    entry.ProviderURLPattern = urlPattern;
    entry.AdditionalInfo = additional;
    if (icon && (icon->isOpen() || icon->open(QIODevice::ReadOnly))) {
        const qint64 at = icon->pos();
        icon->seek(0);
        entry.ProviderIcon = icon->readAll();
        icon->seek(at);
    }
    holder.append(entry);
}
