#pragma once

#include <QDateTime>

// Days since 1899-12-30 00:00 plus the fraction of the day, in local wall
// time, so that the date arithmetic of stored records holds as written.
using TDateTime = double;

constexpr TDateTime NoDateTime = -70000.0;    // "no date or time" in records
constexpr TDateTime UnixDateDelta = 25569.0;  // 1970-01-01 as a day count

[[nodiscard]] bool IsNoDateTime(TDateTime value);
[[nodiscard]] TDateTime DateTimeFromQDateTime(const QDateTime& value);  // to local wall time
[[nodiscard]] QDateTime QDateTimeFromDateTime(TDateTime value);         // local time
[[nodiscard]] TDateTime EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0,
                                       int second = 0, int msec = 0);
void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& minute,
                    int& second, int& msec);
[[nodiscard]] TDateTime Now();
[[nodiscard]] TDateTime Date();
// Minutes by which local time is behind UTC at the given local date-time,
// daylight saving included (UTC = local + bias).
[[nodiscard]] int LocalBiasMinutes(TDateTime localValue);
