/*
 * Turns the RRULE and EXDATE text of an event into a rule, writes a rule back as text, and lists
 * the occurrences that start inside a window. Parsing is all or nothing: one rule part that is not
 * understood discards the rule. Expansion walks whole periods (days, weeks, months or years) from
 * the start of the series, asks for each one's candidate days and gives every day the series'
 * start time. The functions keep no state between calls.
 */
#include "KibSchedulerRecurrence.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace {

// Monday stands first so that index plus one is Qt's day number; DayOfName and RecurrenceText both
// rely on this order.
const char* const kDayNames[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
constexpr const char* kStampFormat = "yyyyMMdd'T'HHmmss";
// A rule that can never match (the 31st of February) stops after this many
// periods instead of looping.
constexpr int kMaxPeriods = 50000;

// Eight characters are a bare date and take defaultTime; anything else has to match kStampFormat.
// A trailing Z is dropped without conversion, so 20240305T090000Z reads as 09:00 local time. Text
// that does not parse gives an invalid QDateTime.
QDateTime ParseStamp(const QString& text, const QTime& defaultTime) {
    QString t = text.trimmed();
    if (t.endsWith(QLatin1Char('Z')))
        t.chop(1);
    if (t.size() == 8) {
        const QDate d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
        return d.isValid() ? QDateTime(d, defaultTime) : QDateTime();
    }
    return QDateTime::fromString(t, QString::fromLatin1(kStampFormat));
}

int DayOfName(const QString& name) {
    for (int i = 0; i < 7; ++i) {
        if (name == QLatin1String(kDayNames[i]))
            return i + 1;
    }
    return 0;
}

// An empty value splits into one empty part and so fails. On failure out may already hold the
// earlier numbers, which does no harm because ParseRecurrence then discards the whole rule.
bool ParseInts(const QString& value, QList<int>& out, int limit) {
    for (const QString& part : value.split(QLatin1Char(','))) {
        bool ok = false;
        const int n = part.toInt(&ok);
        if (!ok || n == 0 || n > limit || n < -limit)
            return false;
        out.append(n);
    }
    return true;
}

bool ParseByDay(const QString& value, QList<TKibRecurrenceWeekday>& out) {
    for (const QString& part : value.split(QLatin1Char(','))) {
        if (part.size() < 2)
            return false;
        // The last two letters name the day and whatever precedes them is the ordinal: -1FR gives
        // ordinal -1 and day 5.
        const int day = DayOfName(part.right(2));
        int ordinal = 0;
        if (part.size() > 2) {
            bool ok = false;
            ordinal = part.left(part.size() - 2).toInt(&ok);
            if (!ok || ordinal == 0 || ordinal > 53 || ordinal < -53)
                return false;
        }
        if (day == 0)
            return false;
        out.append({ordinal, day});
    }
    return true;
}

bool ParseRule(const QString& line, TKibRecurrenceRule& rule) {
    bool hasFrequency = false;
    for (const QString& part : line.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq <= 0)
            return false;
        const QString key = part.left(eq).toUpper();
        const QString value = part.mid(eq + 1).toUpper();
        bool ok = true;
        if (key == QLatin1String("FREQ")) {
            static const QStringList names = {"DAILY", "WEEKLY", "MONTHLY", "YEARLY"};
            const qsizetype i = names.indexOf(value);
            if (i < 0)
                return false;
            // The names have to keep the order of the enum, as the index is cast straight to it;
            // freqs in RecurrenceText depends on the same order.
            rule.Frequency = static_cast<TKibRecurrenceFrequency>(i);
            hasFrequency = true;
        } else if (key == QLatin1String("INTERVAL")) {
            rule.Interval = value.toInt(&ok);
            ok = ok && rule.Interval > 0;
        } else if (key == QLatin1String("COUNT")) {
            rule.Count = value.toInt(&ok);
            ok = ok && rule.Count > 0;
        } else if (key == QLatin1String("UNTIL")) {
            // A bare date has to include its whole last day, so UNTIL=20240131 still admits an
            // occurrence at 18:00 on the 31st.
            rule.Until = ParseStamp(value, QTime(23, 59, 59));
            ok = rule.Until.isValid();
        } else if (key == QLatin1String("BYDAY")) {
            ok = ParseByDay(value, rule.ByDay);
        } else if (key == QLatin1String("BYMONTHDAY")) {
            ok = ParseInts(value, rule.ByMonthDay, 31);
        } else if (key == QLatin1String("BYMONTH")) {
            ok = ParseInts(value, rule.ByMonth, 12) &&
                 std::all_of(rule.ByMonth.begin(), rule.ByMonth.end(), [](int m) { return m > 0; });
        } else if (key != QLatin1String("WKST") || value != QLatin1String("MO")) {
            // WKST=MO passes without being stored because weekly expansion starts its weeks on
            // Monday anyway; another week start could change the result when INTERVAL is above 1.
            return false;  // a part this organizer does not expand
        }
        if (!ok)
            return false;
    }
    return hasFrequency;
}

// BYMONTHDAY proposes days and BYDAY narrows them, so BYMONTHDAY=13 with BYDAY=FR leaves just a
// Friday the 13th. BYDAY alone scans the month, and with neither the series' own day is used. The
// result may be unsorted and hold duplicates, which PeriodDays removes.
QList<QDate> DaysOfMonth(int year, int month, const TKibRecurrenceRule& rule, int defaultDay) {
    const QDate firstDay(year, month, 1);
    const int length = firstDay.daysInMonth();
    QList<QDate> days;
    auto matchesDay = [&](const QDate& d) {
        if (rule.ByDay.isEmpty())
            return true;
        // Gives the day's place among equal weekdays from both ends. In a month of 31 days the
        // 25th is 24 / 7 + 1 = 4 from the front and -(6 / 7 + 1) = -1 from the back, so it matches
        // either ordinal.
        const int nth = (d.day() - 1) / 7 + 1;
        const int nthFromEnd = -((length - d.day()) / 7 + 1);
        return std::any_of(rule.ByDay.begin(), rule.ByDay.end(), [&](const auto& w) {
            return w.Day == d.dayOfWeek() &&
                   (w.Ordinal == 0 || w.Ordinal == nth || w.Ordinal == nthFromEnd);
        });
    };
    if (!rule.ByMonthDay.isEmpty()) {
        for (const int md : rule.ByMonthDay) {
            // With 30 days, -1 becomes 30 - 1 + 1 = 30. A day outside the month, such as 31 in
            // April, is dropped rather than moved.
            const int day = md > 0 ? md : length + md + 1;
            if (day >= 1 && day <= length && matchesDay(QDate(year, month, day)))
                days.append(QDate(year, month, day));
        }
    } else if (!rule.ByDay.isEmpty()) {
        for (int day = 1; day <= length; ++day) {
            if (matchesDay(QDate(year, month, day)))
                days.append(QDate(year, month, day));
        }
    } else if (defaultDay <= length) {
        days.append(QDate(year, month, defaultDay));  // months without that day are skipped
    }
    return days;
}

// The candidate days of the period'th period of the series.
QList<QDate> PeriodDays(const TKibRecurrenceRule& rule, const QDate& start, int period) {
    const qint64 step = static_cast<qint64>(period) * rule.Interval;
    QList<QDate> days;
    switch (rule.Frequency) {
        case TKibRecurrenceFrequency::Daily: {
            const QDate d = start.addDays(step);
            const bool dayOk = rule.ByDay.isEmpty() ||
                               std::any_of(rule.ByDay.begin(), rule.ByDay.end(),
                                           [&](const auto& w) { return w.Day == d.dayOfWeek(); });
            const bool monthDayOk = rule.ByMonthDay.isEmpty() ||
                                    rule.ByMonthDay.contains(d.day()) ||
                                    rule.ByMonthDay.contains(d.day() - d.daysInMonth() - 1);
            if (dayOk && monthDayOk)
                days.append(d);
            break;
        }
        case TKibRecurrenceFrequency::Weekly: {
            // Weeks are counted from the Monday of the start's week. For a start on Wednesday 3
            // January 2024 with INTERVAL=2, period 0 begins on 1 January and period 1 on 15
            // January; days before the start are left for ExpandRecurrence to skip.
            const QDate monday = start.addDays(1 - start.dayOfWeek()).addDays(step * 7);
            if (rule.ByDay.isEmpty()) {
                days.append(monday.addDays(start.dayOfWeek() - 1));
                break;
            }
            for (int i = 0; i < 7; ++i) {
                const QDate d = monday.addDays(i);
                if (std::any_of(rule.ByDay.begin(), rule.ByDay.end(),
                                [&](const auto& w) { return w.Day == d.dayOfWeek(); }))
                    days.append(d);
            }
            break;
        }
        case TKibRecurrenceFrequency::Monthly: {
            const QDate month = QDate(start.year(), start.month(), 1).addMonths(step);
            days = DaysOfMonth(month.year(), month.month(), rule, start.day());
            break;
        }
        case TKibRecurrenceFrequency::Yearly: {
            const int year = start.year() + static_cast<int>(step);
            const QList<int> months =
                rule.ByMonth.isEmpty() ? QList<int>{start.month()} : rule.ByMonth;
            for (const int m : months)
                days += DaysOfMonth(year, m, rule, start.day());
            break;
        }
    }
    if (!rule.ByMonth.isEmpty()) {
        days.erase(
            std::remove_if(days.begin(), days.end(),
                           [&](const QDate& d) { return !rule.ByMonth.contains(d.month()); }),
            days.end());
    }
    // ExpandRecurrence stops at the first day past the end, so the days must ascend. A duplicate
    // would be counted twice: BYMONTHDAY=31,-1 names the same day of January two times.
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return days;
}

// The first day a period can hold.
QDate PeriodStart(const TKibRecurrenceRule& rule, const QDate& start, int period) {
    // Must step exactly as PeriodDays does and not lie after any of its days, or ExpandRecurrence
    // would stop too early. It also ends the walk when the periods hold no days at all.
    const qint64 step = static_cast<qint64>(period) * rule.Interval;
    switch (rule.Frequency) {
        case TKibRecurrenceFrequency::Daily:
            return start.addDays(step);
        case TKibRecurrenceFrequency::Weekly:
            return start.addDays(1 - start.dayOfWeek()).addDays(step * 7);
        case TKibRecurrenceFrequency::Monthly:
            return QDate(start.year(), start.month(), 1).addMonths(step);
        case TKibRecurrenceFrequency::Yearly:
            return QDate(start.year() + static_cast<int>(step), 1, 1);
    }
    return start;
}

}  // namespace

std::optional<TKibRecurrenceRule> ParseRecurrence(const QByteArray& text) {
    TKibRecurrenceRule rule;
    bool hasRule = false;
    const QString all = QString::fromUtf8(text);
    for (QString line :
         all.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        line = line.trimmed();
        if (line.startsWith(QLatin1String("RRULE:"), Qt::CaseInsensitive)) {
            if (hasRule || !ParseRule(line.mid(6), rule))
                return std::nullopt;
            hasRule = true;
        } else if (line.startsWith(QLatin1String("EXDATE"), Qt::CaseInsensitive)) {
            // Parameters such as ;VALUE=DATE stand before the colon and are passed over. Without a
            // colon the whole line is taken as the stamp, and parsing fails.
            const qsizetype colon = line.indexOf(QLatin1Char(':'));
            for (const QString& stamp : line.mid(colon + 1).split(QLatin1Char(','))) {
                const QDateTime d = ParseStamp(stamp, QTime(0, 0));
                if (!d.isValid())
                    return std::nullopt;
                rule.ExDates.append(d);
            }
        }
    }
    if (!hasRule)
        return std::nullopt;
    return rule;
}

// An interval of 1 is left out, and an UNTIL read as a bare date comes back with its time, as
// 20240131T235959. Each weekday must hold a Day from 1 to 7, since Day - 1 indexes kDayNames
// unchecked.
QByteArray RecurrenceText(const TKibRecurrenceRule& rule) {
    static const char* const freqs[] = {"DAILY", "WEEKLY", "MONTHLY", "YEARLY"};
    QStringList parts{QStringLiteral("FREQ=") +
                      QLatin1String(freqs[static_cast<int>(rule.Frequency)])};
    if (rule.Interval > 1)
        parts.append(QStringLiteral("INTERVAL=%1").arg(rule.Interval));
    if (rule.Count > 0)
        parts.append(QStringLiteral("COUNT=%1").arg(rule.Count));
    if (rule.Until.isValid())
        parts.append(QStringLiteral("UNTIL=") +
                     rule.Until.toString(QString::fromLatin1(kStampFormat)));
    auto ints = [](const QList<int>& list) {
        QStringList out;
        for (const int n : list)
            out.append(QString::number(n));
        return out.join(QLatin1Char(','));
    };
    if (!rule.ByDay.isEmpty()) {
        QStringList days;
        for (const auto& w : rule.ByDay)
            days.append((w.Ordinal ? QString::number(w.Ordinal) : QString()) +
                        QLatin1String(kDayNames[w.Day - 1]));
        parts.append(QStringLiteral("BYDAY=") + days.join(QLatin1Char(',')));
    }
    if (!rule.ByMonthDay.isEmpty())
        parts.append(QStringLiteral("BYMONTHDAY=") + ints(rule.ByMonthDay));
    if (!rule.ByMonth.isEmpty())
        parts.append(QStringLiteral("BYMONTH=") + ints(rule.ByMonth));
    QString text = QStringLiteral("RRULE:") + parts.join(QLatin1Char(';'));
    if (!rule.ExDates.isEmpty()) {
        QStringList stamps;
        for (const QDateTime& d : rule.ExDates)
            stamps.append(d.toString(QString::fromLatin1(kStampFormat)));
        text += QStringLiteral("\r\nEXDATE:") + stamps.join(QLatin1Char(','));
    }
    return text.toUtf8();
}

// Starts at period 0 even when first is years later, because COUNT includes the occurrences before
// the window. For a daily 09:00 series from 1 January with COUNT=5 and first on 4 January, three
// are counted unseen and two are returned.
QList<QDateTime> ExpandRecurrence(const TKibRecurrenceRule& rule, const QDateTime& start,
                                  const QDateTime& first, const QDateTime& last) {
    QList<QDateTime> result;
    int counted = 0;
    for (int period = 0; period < kMaxPeriods; ++period) {
        if (PeriodStart(rule, start.date(), period) > last.date())
            return result;
        const QList<QDate> days = PeriodDays(rule, start.date(), period);
        for (const QDate& day : days) {
            const QDateTime at(day, start.time());
            if (at < start)
                continue;
            // Tested before counting, so COUNT=1 lets one occurrence through. As the days ascend,
            // nothing after this one can qualify.
            if ((rule.Until.isValid() && at > rule.Until) ||
                (rule.Count > 0 && counted >= rule.Count) || at > last)
                return result;
            ++counted;
            // An excluded occurrence has already used up its place: COUNT=3 with one EXDATE hit
            // gives two results. The exclusion has to equal the occurrence in time as well as
            // date.
            if (at >= first && !rule.ExDates.contains(at))
                result.append(at);
        }
    }
    return result;
}
