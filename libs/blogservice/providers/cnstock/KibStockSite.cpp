#include "KibStockSite.h"

#include <QRegularExpression>

TDateTime TKibStockSite::ReadListDate(const QString& text, const QRegularExpression& form) {
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return NowValue();
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    return DateTimeOrNow(date, time);
}
