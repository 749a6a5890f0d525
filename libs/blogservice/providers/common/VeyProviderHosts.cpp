#include "VeyProviderHosts.h"

#include "OskelleLog.h"
#include "Registry.h"
#include "VeySiteRegistration.h"

namespace {

const QString kKey = QStringLiteral("Software\\Tesmar\\Pennolo\\SiteHosts");

}  // namespace

QString DefaultProviderHost(const char* role) {
    for (const TVeySiteProviderRow* row : SiteProviderRows())
        for (const TProviderHostDefault& host : row->Hosts)
            if (qstrcmp(host.Role, role) == 0)
                return QString::fromLatin1(host.Host);
    return {};
}

QString ProviderHost(const char* role) {
    QString host = DefaultProviderHost(role);
    try {
        TRegistry registry(KEY_READ);
        const QString name = QString::fromLatin1(role);
        if (registry.OpenKeyReadOnly(kKey) && registry.ValueExists(name)) {
            const QString value = registry.ReadString(name).trimmed();
            if (!value.isEmpty())
                host = value;
        }
    } catch (const std::exception& e) {
        // The built-in host serves when the setting cannot be read.
        qCDebug(lcOskelle, "site host %s unread: %s", role, e.what());
    }
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host;
}
