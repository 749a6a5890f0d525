#include "VeySitePages.h"

#include "JebHTTPIntf.h"

#include <QDateTime>

namespace vey_site_pages {

std::optional<QDateTime> ReadDashedDateTime(const QString& text) {
    QString rest = text.trimmed();
    const auto take = [&rest](QChar mark, qsizetype width, int& value) {
        const qsizetype at = rest.indexOf(mark);
        if (at < width)
            return false;
        bool ok = false;
        value = rest.mid(at - width, width).trimmed().toInt(&ok);
        rest = rest.mid(at + 1);
        return ok;
    };
    int year = 0, month = 0, day = 0, hour = 0;
    if (!take(u'-', 4, year) || !take(u'-', 2, month) || !take(u' ', 2, day))
        return std::nullopt;
    rest = rest.trimmed();
    if (!take(u':', 2, hour))
        return std::nullopt;
    bool ok = false;
    const int minute = rest.trimmed().toInt(&ok);
    const QDate date(year, month, day);
    const QTime time(hour, minute);
    if (!ok || !date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

void SetBrowserHeaders(IJebHTTPCaller& caller, const QString& referer, bool form,
                       const QString& accept) {
    caller.SetAccept(accept);
    caller.SetAcceptLanguage(QStringLiteral("zh-cn"));
    if (form)
        caller.SetContentType(kFormType);
    caller.SetAcceptEncoding(QStringLiteral("gzip, deflate"));
    caller.SetConnection(QStringLiteral("Keep-Alive"));
    caller.SetCacheControl(QStringLiteral("no-cache"));
    caller.SetReferer(referer);
}

void SetFlashUploadHeaders(IJebHTTPCaller& caller, const QString& contentType) {
    caller.SetAccept(QStringLiteral("text/*"));
    caller.SetContentType(contentType);
    caller.SetUserAgent(QStringLiteral("Shockwave Flash"));
    caller.SetConnection(QStringLiteral("Keep-Alive"));
    caller.SetCacheControl(QStringLiteral("no-cache"));
}

}  // namespace vey_site_pages
