#include "VeyGetProxy.h"

#include "Exception.h"

#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

namespace {

// The Internet options' own default when an address names no port.
constexpr int DefaultProxyPort = 1080;

int StrToInt(const QString& text) {
    bool ok = !text.isEmpty() &&
              std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    const int value = ok ? text.toInt(&ok, 10) : 0;
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

QString Environment(const char* lower, const char* upper) {
    const QString value = qEnvironmentVariable(lower);
    return value.isEmpty() ? qEnvironmentVariable(upper) : value;
}

// "scheme://user:password@host:port/path" -> "host:port" and the account.
QString HostPortOf(QString address, TVeyAccountAuthenticationRec& account) {
    address = address.trimmed();
    const qsizetype scheme = address.indexOf(QStringLiteral("://"));
    if (scheme >= 0)
        address = address.mid(scheme + 3);
    const qsizetype slash = address.indexOf(u'/');
    if (slash >= 0)
        address.truncate(slash);
    const qsizetype at = address.lastIndexOf(u'@');
    if (at >= 0) {
        const QString userInfo = address.left(at);
        address = address.mid(at + 1);
        const qsizetype colon = userInfo.indexOf(u':');
        account.UserName = QUrl::fromPercentEncoding(userInfo.left(colon).toUtf8());
        if (colon >= 0)
            account.Password = QUrl::fromPercentEncoding(userInfo.mid(colon + 1).toUtf8());
    }
    if (!address.isEmpty() && !address.contains(u':'))
        address += u':' + QString::number(DefaultProxyPort);
    return address;
}

QString Unquote(QString value) {
    value = value.trimmed();
    if (value.size() >= 2 && value.startsWith(u'\'') && value.endsWith(u'\''))
        value = value.mid(1, value.size() - 2);
    return value;
}

std::optional<QString> RunProgram(const QString& program, const QStringList& args) {
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(path, args);
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

QMutex gReaderLock;
std::function<TVeySystemProxySettings()> gReader;

const char* const kPrefixes[TVeyGetProxy::EntryCount] = {
    "ftp=", "gopher=", "http=", "https=", "socks="};
const TVeyGetProxy::TEntry kPrefixEntries[TVeyGetProxy::EntryCount] = {
    TVeyGetProxy::FTP, TVeyGetProxy::Gopher, TVeyGetProxy::HTTP, TVeyGetProxy::HTTPS,
    TVeyGetProxy::Socks};

}  // namespace

TVeySystemProxySettings ReadEnvironmentProxySettings() {
    TVeySystemProxySettings settings;
    const struct {
        const char* lower;
        const char* upper;
        const char* prefix;
    } variables[] = {{"http_proxy", "HTTP_PROXY", "http"},
                     {"https_proxy", "HTTPS_PROXY", "https"},
                     {"ftp_proxy", "FTP_PROXY", "ftp"}};
    QStringList pieces;
    for (const auto& v : variables) {
        const QString value = Environment(v.lower, v.upper);
        if (value.trimmed().isEmpty())
            continue;
        TVeyAccountAuthenticationRec account;
        const QString hostPort = HostPortOf(value, account);
        if (hostPort.isEmpty())
            continue;
        pieces << QString::fromLatin1(v.prefix) + u'=' + hostPort;
        if (!account.UserName.isEmpty())
            settings.Accounts.insert(QString::fromLatin1(v.prefix), account);
    }
    settings.Bypass = Environment("no_proxy", "NO_PROXY");
    if (pieces.isEmpty())
        return settings;
    settings.HasEnable = true;
    settings.Enabled = true;
    settings.Server = pieces.join(u';');
    return settings;
}

bool ReadDesktopProxySettings(const TVeyRunCommand& Run, TVeySystemProxySettings& Settings) {
    const std::optional<QString> output =
        Run(QStringLiteral("gsettings"),
            {QStringLiteral("list-recursively"), QStringLiteral("org.gnome.system.proxy")});
    if (!output)
        return false;
    QString mode;
    QHash<QString, QString> hosts, ports;
    QStringList ignore;
    for (const QString& line : output->split(u'\n', Qt::SkipEmptyParts)) {
        const QString schema = line.section(u' ', 0, 0);
        const QString key = line.section(u' ', 1, 1);
        const QString value = Unquote(line.section(u' ', 2));
        const QString protocol = schema.section(u'.', 4, 4);
        if (schema == QLatin1StringView("org.gnome.system.proxy") &&
            key == QLatin1StringView("mode"))
            mode = value;
        else if (key == QLatin1StringView("host"))
            hosts.insert(protocol, value);
        else if (key == QLatin1StringView("port"))
            ports.insert(protocol, value);
        else if (key == QLatin1StringView("ignore-hosts"))
            ignore << value;
    }
    if (mode.isEmpty())
        return false;
    QStringList pieces;
    for (const char* protocol : {"http", "https", "ftp", "socks"}) {
        const QString name = QString::fromLatin1(protocol);
        const QString host = hosts.value(name);
        if (!host.isEmpty())
            pieces << name + u'=' + host + u':' + ports.value(name);
    }
    Settings = {};
    Settings.HasEnable = true;
    Settings.Enabled = mode == QLatin1StringView("manual");
    Settings.Server = pieces.join(u';');
    Settings.Bypass = ignore.join(u',');
    return true;
}

TVeySystemProxySettings ReadSystemProxySettings() {
    TVeySystemProxySettings settings = ReadEnvironmentProxySettings();
    if (settings.HasEnable)
        return settings;
    TVeySystemProxySettings desktop;
    if (ReadDesktopProxySettings(&RunProgram, desktop)) {
        desktop.Bypass = settings.Bypass.isEmpty() ? desktop.Bypass : settings.Bypass;
        return desktop;
    }
    return settings;
}

void SetSystemProxyReader(std::function<TVeySystemProxySettings()> Reader) {
    QMutexLocker lock(&gReaderLock);
    gReader = std::move(Reader);
}

TVeyGetProxy::TVeyGetProxy() {
    std::function<TVeySystemProxySettings()> reader;
    {
        QMutexLocker lock(&gReaderLock);
        reader = gReader;
    }
    Read(reader ? reader() : ReadSystemProxySettings());
}

TVeyGetProxy::TVeyGetProxy(const TVeySystemProxySettings& Settings) {
    Read(Settings);
}

void TVeyGetProxy::Read(const TVeySystemProxySettings& Settings) {
    enabled_ = Settings.HasEnable && Settings.Enabled;
    bypass_ = Settings.Bypass;
    const QString text = Settings.HasEnable ? Settings.Server : QString();
    if (text.contains(u'=')) {
        const QStringList pieces = text.split(u';');
        for (int i = 0; i < EntryCount; ++i) {
            const QString prefix = QString::fromLatin1(kPrefixes[i]);
            if (!text.contains(prefix))
                continue;
            const auto piece = std::find_if(pieces.begin(), pieces.end(), [&](const QString& p) {
                return p.trimmed().startsWith(prefix);
            });
            if (piece == pieces.end())
                continue;
            const QString rest = piece->trimmed().mid(prefix.size());
            const qsizetype colon = rest.indexOf(u':');
            TVeyUseProxyRec& entry = entries_[kPrefixEntries[i]];
            entry.Proxy.Host = rest.left(colon < 0 ? rest.size() : colon);
            entry.Proxy.Port = StrToInt(colon < 0 ? QString() : rest.mid(colon + 1));
            entry.UseProxy = enabled_;
        }
    } else if (!text.isEmpty() && text.contains(u':')) {
        const qsizetype colon = text.indexOf(u':');
        const QString host = text.left(colon);
        const int port = StrToInt(text.mid(colon + 1, 5));
        for (TVeyUseProxyRec& entry : entries_) {
            entry.Proxy.Host = host;
            entry.Proxy.Port = port;
            entry.UseProxy = enabled_;
        }
    }
    for (int i = 0; i < EntryCount; ++i) {
        const QString prefix = QString::fromLatin1(kPrefixes[i]).chopped(1);
        const auto account = Settings.Accounts.constFind(prefix);
        TVeyUseProxyRec& entry = entries_[kPrefixEntries[i]];
        if (account == Settings.Accounts.cend() || entry.Proxy.Host.isEmpty())
            continue;
        entry.Proxy.Account = *account;
        entry.Proxy.NeedAuthentication = true;
    }
}
