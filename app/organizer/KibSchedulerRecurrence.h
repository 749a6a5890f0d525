#pragma once

// Recurring events: the RRULE and EXDATE lines of RFC 5545 kept in an
// event's RecurrenceInfo, and their expansion into occurrences. Times are
// local and floating, as the organizer shows them.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <optional>

enum class TKibRecurrenceFrequency { Daily, Weekly, Monthly, Yearly };

struct TKibRecurrenceWeekday {
    int Ordinal = 0;  // 0 every such day; 2 the second; -1 the last
    int Day = 1;      // Qt::DayOfWeek, 1 Monday
    bool operator==(const TKibRecurrenceWeekday&) const = default;
};

struct TKibRecurrenceRule {
    TKibRecurrenceFrequency Frequency = TKibRecurrenceFrequency::Daily;
    int Interval = 1;
    int Count = 0;    // 0 without a count
    QDateTime Until;  // invalid without an end; inclusive
    QList<TKibRecurrenceWeekday> ByDay;
    QList<int> ByMonthDay;  // negative from the month's end
    QList<int> ByMonth;
    QList<QDateTime> ExDates;
    bool operator==(const TKibRecurrenceRule&) const = default;
};

// Nothing for text that holds no RRULE line or one that is not understood.
[[nodiscard]] std::optional<TKibRecurrenceRule> ParseRecurrence(const QByteArray& text);
[[nodiscard]] QByteArray RecurrenceText(const TKibRecurrenceRule& rule);

// Starts of the occurrences of a series that begins at start, from first to
// last (both inclusive), excluded dates left out.
[[nodiscard]] QList<QDateTime> ExpandRecurrence(const TKibRecurrenceRule& rule,
                                                const QDateTime& start, const QDateTime& first,
                                                const QDateTime& last);
