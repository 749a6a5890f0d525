#include "KibWizardBlogAccountChecks.h"

#include <QUrl>

namespace KibAccountChecks {

namespace {

QString Encoded(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// Every occurrence of the marker, in any letter case.
QString ReplaceAll(const QString& text, const QString& marker, const QString& value, int& firstAt) {
    firstAt = static_cast<int>(text.indexOf(marker, 0, Qt::CaseInsensitive));
    if (firstAt < 0)
        return text;
    QString result = text;
    for (qsizetype at = result.indexOf(marker, 0, Qt::CaseInsensitive); at >= 0;
         at = result.indexOf(marker, at + value.size(), Qt::CaseInsensitive))
        result.replace(at, marker.size(), value);
    return result;
}

}  // namespace

TUrlCheck NormalizeUrl(QString& url) {
    url = url.trimmed();
    if (url.isEmpty())
        return TUrlCheck::Empty;
    const qsizetype scheme = url.indexOf(QLatin1String("://"));
    if (scheme < 0) {
        url.prepend(QLatin1String("http://"));
        return TUrlCheck::Ok;
    }
    const bool known = url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                       url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    return known && url.size() > scheme + 3 ? TUrlCheck::Ok : TUrlCheck::Invalid;
}

QString StripScheme(const QString& url) {
    for (const QLatin1String scheme : {QLatin1String("http://"), QLatin1String("https://")})
        if (url.startsWith(scheme, Qt::CaseInsensitive))
            return url.mid(scheme.size());
    return url;
}

QString HomepageHost(const QString& homepage) {
    const qsizetype scheme = homepage.indexOf(QLatin1String("://"));
    QString rest = scheme < 0 ? homepage : homepage.mid(scheme + 3);
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    return slash < 0 ? rest : rest.left(slash);
}

QString DomainPath(const QString& homepage) {
    const qsizetype scheme = homepage.indexOf(QLatin1String("://"));
    QString rest = scheme < 0 ? homepage : homepage.mid(scheme + 3);
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        const qsizetype last = rest.lastIndexOf(QLatin1Char('/'));
        if (rest.mid(last + 1).contains(QLatin1Char('.')))
            rest.truncate(last + 1);
    }
    if (rest.endsWith(QLatin1Char('/')))
        rest.chop(1);
    return rest;
}

TPlaceholderRec ReplacePlaceholders(const QString& endPoint, bool commonServer,
                                    const QString& homepage, const QString& userName) {
    TPlaceholderRec rec{endPoint, 0, -1};
    if (commonServer) {
        const QString marker = QStringLiteral("..domainpath..");
        const qsizetype at = endPoint.indexOf(marker);
        if (at >= 0) {
            const QString path = DomainPath(homepage);
            rec.Text = QString(endPoint).replace(at, marker.size(), path);
            rec.SelStart = static_cast<int>(at);
            rec.SelLength = static_cast<int>(path.size());
        }
        return rec;
    }
    int at = -1;
    rec.Text = ReplaceAll(endPoint, QStringLiteral("..username.."), userName, at);
    if (at >= 0) {
        rec.SelStart = at;
        rec.SelLength = static_cast<int>(userName.size());
        return rec;
    }
    const QString blogName = QLatin1String(kBlogNameMarker);
    rec.Text = ReplaceAll(endPoint, QStringLiteral("..blogname.."), blogName, at);
    if (at >= 0) {
        rec.SelStart = at;
        rec.SelLength = static_cast<int>(blogName.size());
        return rec;
    }
    const QString hostMarker = QStringLiteral("..bloghost..");
    const qsizetype hostAt = endPoint.indexOf(hostMarker);
    if (hostAt >= 0) {
        QString host = HomepageHost(homepage);
        if (host.endsWith(QLatin1Char('/')))
            host.chop(1);
        rec.Text = QString(endPoint).replace(hostAt, hostMarker.size(), host);
        rec.SelStart = static_cast<int>(hostAt);
        rec.SelLength = static_cast<int>(host.size());
    }
    return rec;
}

QString CheckAccountFields(QString& name, QString& userName, const QString& password,
                           bool webAuthorization, int& focus) {
    name = name.trimmed();
    userName = userName.trimmed();
    focus = 0;
    if (name.isEmpty())
        return QStringLiteral("Please enter a valid %1.").arg(QStringLiteral("Blog Account Name"));
    if (name.size() > kMaxNameLength)
        return QStringLiteral("Blog account names cannot exceed 50 characters.");
    if (webAuthorization)
        return {};
    focus = 1;
    if (userName.isEmpty())
        return QStringLiteral("Please enter a valid %1.").arg(QStringLiteral("Username"));
    if (userName.size() > kMaxUserNameLength)
        return QStringLiteral("Usernames cannot exceed 100 characters.");
    focus = 2;
    if (password.size() > kMaxPasswordLength)
        return QStringLiteral("Password cannot exceed 50 characters.");
    focus = 0;
    return {};
}

QString SupportMailAddress(const QString& supportAddress, const QString& homepage,
                           const TVeyApiInfoArray& apis) {
    const QString newLine = QStringLiteral("%0A");
    QString body = Encoded(QStringLiteral("My blog server has the following details:")) + newLine +
                   Encoded(QStringLiteral("My Blog Homepage: %1").arg(homepage)) + newLine +
                   newLine;
    for (const TVeyApiInfoRec& api : apis) {
        const QString link = (api.ApiSSL ? QStringLiteral("https://") : QStringLiteral("http://")) +
                             api.ApiHost + api.ApiPath;
        body += Encoded(QStringLiteral("API Name: %1").arg(api.ApiName)) + newLine +
                Encoded(QStringLiteral("API Link: ") + link) + newLine + newLine;
    }
    return QStringLiteral("mailto:%1?subject=%2&Body=%3")
        .arg(Encoded(supportAddress), Encoded(QStringLiteral("New Blog Server Support Needed")),
             body);
}

}  // namespace KibAccountChecks
