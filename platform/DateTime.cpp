#include "DateTime.h"

#include <QTimeZone>
#include <cmath>

namespace {

const QDate kEpoch(1899, 12, 30);
constexpr qint64 kMsPerDay = 86400000;

TDateTime FromParts(qint64 days, qint64 msOfDay) {
    const double fraction = double(msOfDay) / double(kMsPerDay);
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

}  // namespace

bool IsNoDateTime(TDateTime value) {
    return value == NoDateTime;
}

TDateTime DateTimeFromQDateTime(const QDateTime& value) {
    if (!value.isValid())
        return NoDateTime;
    const QDateTime local = value.toLocalTime();
    const qint64 days = kEpoch.daysTo(local.date());
    return FromParts(days, local.time().msecsSinceStartOfDay());
}

QDateTime QDateTimeFromDateTime(TDateTime value) {
    // A negative value keeps its fraction as a positive time of day.
    const double days = std::trunc(value);
    qint64 msOfDay = std::llround(std::fabs(value - days) * double(kMsPerDay));
    if (msOfDay >= kMsPerDay)
        msOfDay = kMsPerDay - 1;
    return QDateTime(kEpoch.addDays(qint64(days)), QTime::fromMSecsSinceStartOfDay(int(msOfDay)),
                     Qt::LocalTime);
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec) {
    const qint64 days = kEpoch.daysTo(QDate(year, month, day));
    const qint64 msOfDay = ((qint64(hour) * 60 + minute) * 60 + second) * 1000 + msec;
    return FromParts(days, msOfDay);
}

void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& minute,
                    int& second, int& msec) {
    const QDateTime dt = QDateTimeFromDateTime(value);
    year = dt.date().year();
    month = dt.date().month();
    day = dt.date().day();
    hour = dt.time().hour();
    minute = dt.time().minute();
    second = dt.time().second();
    msec = dt.time().msec();
}

TDateTime Now() {
    return DateTimeFromQDateTime(QDateTime::currentDateTime());
}

TDateTime Date() {
    return std::trunc(Now());
}

int LocalBiasMinutes(TDateTime localValue) {
    const QDateTime local = QDateTimeFromDateTime(localValue);
    return -local.offsetFromUtc() / 60;
}
