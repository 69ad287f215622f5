// SecondStamp and the calendar operations, done the way Windows' file-time conversions do them, and the date and duration texts.
#include "text/timefmt.h"

#include <cstring>

#include "text/civil_days.h"
#include "text/text.h"

namespace {

// The file-time count: 100-nanosecond intervals from 1601-01-01 00:00:00.
// Everything below is 64-bit on purpose; the product build is 32-bit.
constexpr uint64_t kTicksPerMillisecond = 10'000;
constexpr uint64_t kTicksPerSecond = 10'000'000;
constexpr uint64_t kTicksPerDay = 864'000'000'000;
constexpr uint64_t kLargestFileTime = 0x7FFF'FFFF'FFFF'FFFF;  // FileTimeToSystemTime refuses more
constexpr int64_t kStampEpochSeconds = 12'749'011'200;  // 2005-01-01 counted from 1601-01-01
constexpr uint64_t kStampEpochTicks = static_cast<uint64_t>(kStampEpochSeconds) * kTicksPerSecond;

// SystemTimeToFileTime: false for a record it would refuse (the weekday is not looked at).
bool ToFileTime(const SYSTEMTIME& t, uint64_t* count) {
    if (t.wYear < 1601 || t.wYear > 30827) return false;
    if (t.wMonth < 1 || t.wMonth > 12) return false;
    if (t.wDay < 1 || t.wDay > DaysInMonth(t)) return false;
    if (t.wHour > 23 || t.wMinute > 59 || t.wSecond > 59 || t.wMilliseconds > 999) return false;
    const int64_t dayNumber = FileTimeDayOfDate(t.wYear, t.wMonth, t.wDay);
    *count = static_cast<uint64_t>(dayNumber) * kTicksPerDay +
             static_cast<uint64_t>(SecondsOfDay(t)) * kTicksPerSecond +
             static_cast<uint64_t>(t.wMilliseconds) * kTicksPerMillisecond;
    return true;
}

// FileTimeToSystemTime: false (out untouched) for a count with the top bit set.
bool FromFileTime(uint64_t count, SYSTEMTIME* out) {
    if (count > kLargestFileTime) return false;
    const uint64_t dayNumber = count / kTicksPerDay;
    const uint64_t rest = count % kTicksPerDay;
    const CivilDate date = DateOfFileTimeDay(static_cast<int64_t>(dayNumber));
    const uint64_t seconds = rest / kTicksPerSecond;
    out->wYear = static_cast<uint16_t>(date.year);
    out->wMonth = static_cast<uint16_t>(date.month);
    out->wDayOfWeek = static_cast<uint16_t>(date.weekday);
    out->wDay = static_cast<uint16_t>(date.day);
    out->wHour = static_cast<uint16_t>(seconds / 3600);
    out->wMinute = static_cast<uint16_t>(seconds / 60 % 60);
    out->wSecond = static_cast<uint16_t>(seconds % 60);
    out->wMilliseconds = static_cast<uint16_t>(rest % kTicksPerSecond / kTicksPerMillisecond);
    return true;
}

}  // namespace

SecondStamp ToSecondStamp(const SYSTEMTIME& t) {
    uint64_t count = 0;  // a refused record leaves it 0
    ToFileTime(t, &count);
    // Before 2005 the count is taken as it is; nothing relies on that value.
    if (count >= kStampEpochTicks) count = count / kTicksPerSecond - static_cast<uint64_t>(kStampEpochSeconds);
    return static_cast<SecondStamp>(static_cast<uint32_t>(count));
}

bool UsableStamp(const SYSTEMTIME& t, SecondStamp* stamp) {
    uint64_t count = 0;
    if (!ToFileTime(t, &count) || count < kStampEpochTicks) return false;
    const uint64_t seconds = count / kTicksPerSecond - static_cast<uint64_t>(kStampEpochSeconds);
    if (seconds > static_cast<uint64_t>(INT32_MAX)) return false;
    *stamp = static_cast<SecondStamp>(seconds);
    return true;
}

SYSTEMTIME* FromSecondStamp(int64_t stamp, SYSTEMTIME* out) {
    // Every 32-bit stamp lies in the file-time range; a wider value outside it
    // is refused, as FileTimeToSystemTime refuses such a count.
    constexpr int64_t kFirst = -kStampEpochSeconds;
    constexpr int64_t kLast = static_cast<int64_t>(kLargestFileTime / kTicksPerSecond) - kStampEpochSeconds;
    if (stamp < kFirst || stamp > kLast) return out;
    FromFileTime(static_cast<uint64_t>(stamp + kStampEpochSeconds) * kTicksPerSecond, out);
    return out;
}

SYSTEMTIME* AddDays(SYSTEMTIME* t, int32_t days) {
    uint64_t count = 0;  // as in ToSecondStamp, a refused record counts from 1601-01-01
    ToFileTime(*t, &count);
    // Unsigned arithmetic wraps exactly as the signed 64-bit product and sum
    // of the file-time arithmetic do; a result past the range is refused.
    count += static_cast<uint64_t>(static_cast<int64_t>(days)) * kTicksPerDay;
    FromFileTime(count, t);
    return t;
}

int32_t SecondsOfDay(const SYSTEMTIME& t) {
    return t.wHour * 3600 + t.wMinute * 60 + t.wSecond;
}

int32_t MinutesOfDay(const SYSTEMTIME& t) {
    return t.wHour * 60 + t.wMinute;
}

int32_t SecondsOfHour(const SYSTEMTIME& t) {
    return t.wMinute * 60 + t.wSecond;
}

int32_t StampSecondsOfDay(SecondStamp stamp) {
    SYSTEMTIME t{};
    FromSecondStamp(stamp, &t);
    return SecondsOfDay(t);
}

int WeekOfMonth(const SYSTEMTIME& t) {
    int first = t.wDayOfWeek - (t.wDay - 1) % 7;  // weekday of the 1st
    if (first < 0) first += 7;
    return (t.wDay + first - 1) / 7 + 1;
}

int DaysInMonth(const SYSTEMTIME& t) {
    switch (t.wMonth) {
    case 2: {
        const unsigned y = t.wYear;
        return (y % 400 == 0 || (y % 4 == 0 && y % 100 != 0)) ? 29 : 28;
    }
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

char* WeekdayName(int weekday, char* out) {
    static const char* const kNames[7] = {"日", "月", "火", "水", "木", "金", "土"};
    if (weekday < 0 || weekday > 6) return out;
    std::memcpy(out, kNames[weekday], 3);  // two bytes and the terminator
    return out;
}

char* FormatDateTime(const SYSTEMTIME& t, uint8_t mode, char* out) {
    char name[3] = "";  // a weekday out of range shows as nothing
    switch (mode) {
    case DateShort:
        return FormatInto(out, kValueTextCap, "%02d/%02d/%02d", t.wYear - 2000, t.wMonth, t.wDay);
    case DateTimeLong:
        return FormatInto(out, kValueTextCap, "%d/%02d/%02d %s %2d:%02d:%02d", t.wYear, t.wMonth, t.wDay,
                          WeekdayName(t.wDayOfWeek, name), t.wHour, t.wMinute, t.wSecond);
    case DayAndWeekday:
        return FormatInto(out, kValueTextCap, "%-2d %s", t.wDay, WeekdayName(t.wDayOfWeek, name));
    case ClockTime:
        return FormatInto(out, kValueTextCap, "%2d:%02d:%02d", t.wHour, t.wMinute, t.wSecond);
    case DayNumber:
        return FormatInto(out, kValueTextCap, "%2d", t.wDay);
    default:
        return out;
    }
}

char* FormatDuration(int32_t value, uint8_t mode, char* out) {
    // C division: quotient toward zero, remainder with the value's sign.
    switch (mode) {
    case HourMinFromMinutes:
        return FormatInto(out, kValueTextCap, "%2d:%2d", value / 60, value % 60);
    case HourMinSec:
        return FormatInto(out, kValueTextCap, "%2d:%02d:%02d", value / 3600, value / 60 % 60, value % 60);
    case HourMin:
        return FormatInto(out, kValueTextCap, "%2d:%02d", value / 3600, value / 60 % 60);
    case HourMinOrDash:
        if (value == 0) return FormatInto(out, kValueTextCap, "-");
        return FormatInto(out, kValueTextCap, "%2d:%02d", value / 3600, value / 60 % 60);
    default:
        return out;
    }
}

char* ReadUserName(char* out) {
    std::memset(out, 0, kUserNameCap);
    OsGetUserName(out, kUserNameCap);
    out[kUserNameCap - 1] = '\0';
    return out;
}
