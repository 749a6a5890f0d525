/*
 * Converts dates and text between the forms XML-RPC documents carry and the program's own values.
 * Date text goes to one of two readers, picked by whether it holds a comma, and both end in
 * MakeDate, which checks the ranges before a value is made. No state is kept between calls.
 */
#include "JebXmlRpcCommon.h"

#include <QStringList>

#include <cmath>

namespace {

// Skips non-digits from pos, then reads up to width digits.
bool ReadNumber(const QString& text, qsizetype& pos, int width, int& value) {
    // With widths 4, 2 and 2, "2024-01-31" and "20240131" both give 2024, 1 and 31: separators are
    // skipped here, and the width ends a number where none stands.
    while (pos < text.size() && !text[pos].isDigit())
        ++pos;
    if (pos >= text.size())
        return false;
    value = 0;
    int taken = 0;
    while (pos < text.size() && taken < width && text[pos].isDigit()) {
        value = value * 10 + text[pos].digitValue();
        ++pos;
        ++taken;
    }
    return taken > 0;
}

bool MakeDate(int y, int mo, int d, int h, int mi, int s, TDateTime& value) {
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60)
        return false;
    const QDate date(y, mo, d);
    if (!date.isValid())
        return false;
    // A leap second, 60, passes the check above and is stored as 59.
    value = EncodeDateTime(y, mo, d, h, mi, s == 60 ? 59 : s);
    return true;
}

int MonthFromName(const QString& name) {
    static const char* const names[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};
    const QString lower = name.left(3).toLower();
    for (int i = 0; i < 12; ++i) {
        if (lower == QLatin1String(names[i]))
            return i + 1;
    }
    return 1;  // an unknown month name reads as January
}

bool ReadRfc822(const QString& text, TDateTime& value) {
    // "Tue, 31 Jan 2024 08:05:09 GMT": the part after the first blank.
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    // Without a blank the index is -1 and the whole text is split. The example gives "31", "Jan",
    // "2024", "08:05:09" and "GMT"; the zone is not read.
    const QStringList parts = text.mid(blank + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() < 3)
        return false;
    bool ok = false;
    const int day = parts[0].toInt(&ok);
    if (!ok)
        return false;
    const int month = MonthFromName(parts[1]);
    const int year = parts[2].toInt(&ok);
    if (!ok)
        return false;
    int h = 0, mi = 0, s = 0;
    if (parts.size() > 3) {
        // Missing pieces are empty strings and read as zero, so "08:05" has second 0.
        const QStringList t = parts[3].split(QLatin1Char(':'));
        h = t.value(0).toInt();
        mi = t.value(1).toInt();
        s = t.value(2).toInt();
    }
    return MakeDate(year, month, day, h, mi, s, value);
}

bool ReadIso(const QString& text, TDateTime& value) {
    qsizetype pos = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!ReadNumber(text, pos, 4, y) || !ReadNumber(text, pos, 2, mo) ||
        !ReadNumber(text, pos, 2, d))
        return false;
    // Searched from behind the date digits. A text without "T" is a plain date and gets midnight;
    // with one, hour and minute are required and seconds may be missing.
    const qsizetype t = text.indexOf(QLatin1Char('T'), pos, Qt::CaseInsensitive);
    if (t >= 0) {
        pos = t + 1;
        if (!ReadNumber(text, pos, 2, h) || !ReadNumber(text, pos, 2, mi))
            return false;
        ReadNumber(text, pos, 2, s);
    }
    return MakeDate(y, mo, d, h, mi, s, value);
}

}  // namespace

TDateTime TJebXmlRpcCommon::LocalToUtc(TDateTime local) {
    if (IsNoDateTime(local))
        return local;
    // The bias is in minutes and a day is 1.0, so a bias of -60 takes 1/24 off.
    return local + double(LocalBiasMinutes(local)) / (24.0 * 60.0);
}

TDateTime TJebXmlRpcCommon::UtcToLocal(TDateTime utc) {
    if (IsNoDateTime(utc))
        return utc;
    // Built from the day count directly: a UTC time may fall in a local gap.
    const double days = std::floor(utc);
    // Rounding down keeps the time part positive before the epoch: -0.25 is day -1 plus 0.75, or
    // 64800000 milliseconds.
    const qint64 ms = std::llround((utc - days) * 86400000.0);
    const QDateTime instant(QDate(1899, 12, 30).addDays(qint64(days)), QTime(0, 0), Qt::UTC);
    return DateTimeFromQDateTime(instant.addMSecs(ms));
}

QString TJebXmlRpcCommon::DateTimeToISO8601(TDateTime value) {
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(value, y, mo, d, h, mi, s, ms);
    return QString::asprintf("%04d%02d%02dT%02d:%02d:%02dZ", y, mo, d, h, mi, s);
}

bool TJebXmlRpcCommon::TryISO8601ToDateTime(const QString& text, TDateTime& value) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    if (trimmed.contains(QLatin1Char(',')))
        return ReadRfc822(trimmed, value);
    return ReadIso(trimmed, value);
}

TDateTime TJebXmlRpcCommon::ISO8601ToDateTime(const QString& text) {
    TDateTime value = 0;
    return TryISO8601ToDateTime(text, value) ? value : Now();
}

QString TJebXmlRpcCommon::GetTagValue(const QString& document, const QString& tagName) {
    // The tag must match exactly, letter case included and without attributes. A missing start tag
    // gives an empty text, a missing end tag gives everything up to the end.
    const QString open = QLatin1Char('<') + tagName + QLatin1Char('>');
    const qsizetype start = document.indexOf(open);
    if (start < 0)
        return {};
    const qsizetype from = start + open.size();
    const qsizetype end = document.indexOf(QLatin1String("</") + tagName + QLatin1Char('>'), from);
    return end < 0 ? document.mid(from) : document.mid(from, end - from);
}

QString TJebXmlRpcCommon::EscapeText(const QString& text) {
    QString r = text;
    // The ampersand goes first; later it would also hit the references just made and turn "&lt;"
    // into "&amp;lt;".
    r.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    r.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    r.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    r.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    r.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    return r;
}

QString TJebXmlRpcCommon::UnescapeText(const QString& text) {
    QString r = text;
    r.replace(QLatin1String("&lt;"), QLatin1String("<"));
    r.replace(QLatin1String("&gt;"), QLatin1String(">"));
    r.replace(QLatin1String("&quot;"), QLatin1String("\""));
    r.replace(QLatin1String("&apos;"), QLatin1String("'"));
    // The ampersand goes last, so that "&amp;lt;" becomes the text "&lt;" and is not decoded a
    // second time into "<".
    r.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return r;
}
