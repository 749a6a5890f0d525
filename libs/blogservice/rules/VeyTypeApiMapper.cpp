#include "VeyTypeApiMapper.h"

namespace {

// Removes the first occurrence of scheme (any case); true when it did.
bool RemoveFirst(QString& text, QLatin1String scheme) {
    const qsizetype at = text.indexOf(scheme, 0, Qt::CaseInsensitive);
    if (at < 0)
        return false;
    text.remove(at, scheme.size());
    return true;
}

}  // namespace

bool SplitHostURL(const QString& address, QString& hostName, QString& path, bool& ssl,
                  int32_t& port) {
    QString text = address.trimmed();
    if (text.isEmpty()) {
        hostName.clear();
        path.clear();
        port = 0;
        ssl = false;
        return true;
    }
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    ssl = RemoveFirst(text, QLatin1String("https://"));
    if (!ssl)
        RemoveFirst(text, QLatin1String("http://"));
    path.clear();
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        path = text.mid(slash);
        text.truncate(slash);
    }
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        hostName = text;
        port = ssl ? 443 : 80;
        return true;
    }
    hostName = text.left(colon);
    bool ok = false;
    const int value = text.mid(colon + 1).toInt(&ok, 10);
    if (!ok)
        return false;
    port = value;
    return true;
}

void SetHostEndPoints(const QString& address, QString& hostName, TVeyEndPointArray& endPoints) {
    QString host;
    QString path;
    bool ssl = false;
    int32_t port = 0;
    if (!SplitHostURL(address, host, path, ssl, port))
        return;
    FillEndPointArray(port, ssl, path, endPoints);
    hostName = host;
}

TVeyHostRec MakeHostRec(const TVeyHostRecSource& source) {
    const TVeyHostInfoRec& info = source.HostInfo;
    TVeyHostRec host;
    host.TaskId = source.TaskId;
    host.TaskRef = source.TaskRef;
    host.HostId = info.HostId;
    host.HostKind = info.HostKind;
    host.BlogValue = source.BlogValue;
    host.ContentKinds = uint8_t(info.ContentKinds);
    host.Rules = info.Rules;
    host.HostName = info.HostName;
    host.EndPoints = info.EndPoints;
    host.UserName = source.Account.UserName;
    host.Password = source.Account.Password;
    host.AuthHeader = info.AuthHeader;
    host.BlogText = source.BlogText;
    host.AccessToken = source.Account.AccessToken;
    host.TokenSecret = source.Account.TokenSecret;
    host.BlogURL = source.BlogURL;
    host.Proxy = info.Proxy;
    return host;
}
