/*
 * Checks recurrence rules by expanding each one twice, with the program's parser and expander and
 * with python-dateutil in a child process, then comparing the two lists of date texts. Both sides
 * get the same start and window and write dates in one pattern, so plain string lists can be
 * compared. The second test needs no Python: it writes a parsed rule back to text and feeds the
 * parser rules it must refuse.
 */
#include "KibSchedulerRecurrence.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QStringList>

namespace {

// Matches what Python's isoformat() prints for a time without zone or fraction, and what
// fromisoformat() reads back.
constexpr const char* kStamp = "yyyy-MM-ddTHH:mm:ss";

// The same rule text expanded by python-dateutil's rrule, the reference.
QStringList DateutilExpansion(const QByteArray& rule, const QDateTime& start,
                              const QDateTime& first, const QDateTime& last) {
    // The three dates come as arguments and the rule on standard input, as it may span two lines.
    // With inc=True a date that falls exactly on either end of the window is kept, so
    // ExpandRecurrence must keep it too.
    const char* script = R"(
import sys
from datetime import datetime
from dateutil.rrule import rrulestr
start, first, last = (datetime.fromisoformat(a) for a in sys.argv[1:4])
rules = rrulestr(sys.stdin.read(), dtstart=start, forceset=True)
for d in rules.between(first, last, inc=True):
    print(d.isoformat())
)";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromLatin1(script), start.toString(kStamp),
                  first.toString(kStamp), last.toString(kStamp)});
    python.write(rule);
    // The script reads up to the end of its input; with the channel left open it would wait until
    // the timeout below.
    python.closeWriteChannel();
    EXPECT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QString::fromLatin1(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

QStringList OurExpansion(const QByteArray& text, const QDateTime& start, const QDateTime& first,
                         const QDateTime& last) {
    const auto rule = ParseRecurrence(text);
    EXPECT_TRUE(rule.has_value()) << text.toStdString();
    QStringList out;
    // The expectation above does not stop the function, so an unread rule has to leave here before
    // it is dereferenced.
    if (!rule)
        return out;
    for (const QDateTime& d : ExpandRecurrence(*rule, start, first, last))
        out.append(d.toString(kStamp));
    return out;
}

struct RecurrenceCase {
    const char* Name;
    const char* Text;
    QDateTime Start;
    int WindowStartDays;  // the shown range, in days from the start
    int WindowDays;
};

TEST(SchedulerRecurrence, ExpansionAgreesWithDateutil) {
    const QDateTime jan31(QDate(2027, 1, 31), QTime(9, 30));
    const QDateTime mon(QDate(2027, 1, 4), QTime(8, 0));
    const QDateTime leap(QDate(2028, 2, 29), QTime(12, 0));
    // COUNT runs from the start, not from the window: eight weekly dates end on day 49, so a
    // window opening on day 30 holds only days 35, 42 and 49. Months without the day are skipped:
    // five monthly dates from 31 January fall in January, March, May, July and August.
    const RecurrenceCase cases[] = {
        {"daily every other day", "RRULE:FREQ=DAILY;INTERVAL=2;COUNT=6", mon, 0, 60},
        {"daily on weekends", "RRULE:FREQ=DAILY;BYDAY=SA,SU;UNTIL=20270220T235959", mon, 0, 90},
        {"weekly on days", "RRULE:FREQ=WEEKLY;BYDAY=MO,WE,FR;COUNT=10", mon, 0, 60},
        {"fortnightly with exceptions",
         "RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH\r\nEXDATE:20270105T080000,20270121T080000", mon,
         0, 50},
        {"monthly on the 31st", "RRULE:FREQ=MONTHLY;BYMONTHDAY=31;COUNT=7", jan31, 0, 800},
        {"monthly from the 31st", "RRULE:FREQ=MONTHLY;COUNT=5", jan31, 0, 800},
        {"monthly last friday", "RRULE:FREQ=MONTHLY;BYDAY=-1FR", mon, 0, 200},
        {"monthly second to last day", "RRULE:FREQ=MONTHLY;BYMONTHDAY=-2;COUNT=4", jan31, 0, 200},
        {"yearly from a leap day", "RRULE:FREQ=YEARLY;COUNT=3", leap, 0, 5000},
        {"yearly second tuesday of march and september",
         "RRULE:FREQ=YEARLY;BYMONTH=3,9;BYDAY=2TU;COUNT=5", mon, 0, 2000},
        {"count reached before the shown range", "RRULE:FREQ=WEEKLY;COUNT=8", mon, 30, 60},
        {"shown range in the middle", "RRULE:FREQ=DAILY;BYDAY=MO,FR", mon, 100, 30},
    };
    for (const RecurrenceCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QDateTime first = c.Start.addDays(c.WindowStartDays);
        const QDateTime last = first.addDays(c.WindowDays);
        const QStringList ours = OurExpansion(c.Text, c.Start, first, last);
        // Two empty lists would agree and prove nothing, so a window that opens at the start must
        // hold a date.
        EXPECT_FALSE(ours.isEmpty() && c.WindowStartDays == 0);
        EXPECT_EQ(ours, DateutilExpansion(c.Text, c.Start, first, last));
    }
}

TEST(SchedulerRecurrence, TextRoundTripsAndUnknownRulesAreRefused) {
    const QByteArray text =
        "RRULE:FREQ=MONTHLY;INTERVAL=3;COUNT=4;BYDAY=1MO,-1FR;BYMONTH=1,4\r\nEXDATE:"
        "20270104T090000";
    const auto rule = ParseRecurrence(text);
    ASSERT_TRUE(rule.has_value());
    // The comparison is byte for byte, so the writer has to keep this order of parts and the line
    // break before EXDATE.
    EXPECT_EQ(RecurrenceText(*rule), text);
    EXPECT_EQ(ParseRecurrence(RecurrenceText(*rule)), rule);

    for (const char* bad : {"", "FREQ=DAILY", "RRULE:FREQ=HOURLY", "RRULE:FREQ=DAILY;INTERVAL=0",
                            "RRULE:FREQ=WEEKLY;BYDAY=XX", "RRULE:FREQ=MONTHLY;BYMONTHDAY=32",
                            "RRULE:FREQ=MONTHLY;BYSETPOS=1", "\x01\x02binary recurrence"}) {
        EXPECT_FALSE(ParseRecurrence(bad).has_value()) << bad;
    }
}

}  // namespace
