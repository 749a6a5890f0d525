#include "VeySitePages.h"

#include "JebHTTPIntf.h"
#include "JebMultiPartFormDataStream.h"

#include <QDateTime>
#include <QRegularExpression>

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

std::optional<std::pair<QDate, QTime>> ReadDateFields(const QString& text, const TDateRule& rule) {
    TDateFields fields(text);
    int value[6] = {};
    int count = 0;
    for (const char* separator = rule.Separators; *separator != 0 && count < 5; ++separator)
        value[count++] = fields.Take(QLatin1Char(*separator), int(fields.Rest.size()));
    bool number = rule.LooseLast;
    value[count] = rule.LooseLast ? fields.Rest.left(2).toInt() : fields.Rest.toInt(&number);
    if (!fields.Ok || !number)
        return std::nullopt;
    return std::pair{QDate(value[0], value[1], value[2]), QTime(value[3], value[4], value[5])};
}

std::optional<std::pair<QDate, QTime>> MatchDateFields(const QString& text,
                                                       const QRegularExpression& form) {
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    return std::pair{QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()),
                     QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt())};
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

void AddFlashPicture(TJebMultiPartFormDataStream& body, const QString& field,
                     const QString& fileName, QIODevice& file) {
    body.AddFile(field, fileName, &file, QStringLiteral("application/octet-stream"));
    body.AddFormField(QStringLiteral("Upload"), QStringLiteral("Submit Query"));
    body.Finish();
}

void SetFlashUploadHeaders(IJebHTTPCaller& caller, const QString& contentType) {
    caller.SetAccept(QStringLiteral("text/*"));
    caller.SetContentType(contentType);
    caller.SetUserAgent(QStringLiteral("Shockwave Flash"));
    caller.SetConnection(QStringLiteral("Keep-Alive"));
    caller.SetCacheControl(QStringLiteral("no-cache"));
}

}  // namespace vey_site_pages
