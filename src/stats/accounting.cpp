// Accounting of a finished period and of a closed day: sums, maxima, minima and buckets.
#include <cstdio>

#include "settings/settings.h"
#include "stats/stats.h"

namespace {

constexpr int kKinds = 9;
constexpr int kVariants = 8;  // B .. MSD; the sum has no suffix
constexpr size_t kKeyCap = 20;
constexpr int32_t kDaySeconds = 86'400;
constexpr int32_t kHourSeconds = 3'600;

const char* const kBases[kKinds] = {"mDay", "mUse", "mFrq", "Use", "Frq", "Fst", "Lst", "One", "Spn"};
const char* const kSuffixes[kVariants] = {"B", "BD", "S", "SD", "MB", "MBD", "MS", "MSD"};

// Seconds after midnight, with the small hours before the day start counted as
// late hours of the day before.
int32_t DayTime(int32_t secondsOfDay) {
    return secondsOfDay < StatDayStartMinutes() * 60 ? secondsOfDay + kDaySeconds : secondsOfDay;
}

// One maximum and one minimum with their dates: variant is 0 (overall) or 4 (month).
void KeepExtremes(int kind, int variant, SecondStamp date, int32_t value) {
    char top[kKeyCap], topDate[kKeyCap], bottom[kKeyCap], bottomDate[kKeyCap];
    StatKeyName(kind, variant, top);
    StatKeyName(kind, variant + 1, topDate);
    StatKeyName(kind, variant + 2, bottom);
    StatKeyName(kind, variant + 3, bottomDate);
    // Ties go to the newer value, so an equal value moves the date on.
    if (value >= ReadSettingInt(AVERAGE, top, 0)) {
        WriteSettingInt(AVERAGE, top, value);
        WriteSettingInt(AVERAGE, topDate, date);
    }
    const int32_t smallest = ReadSettingInt(AVERAGE, bottom, -1);
    if (value <= smallest || smallest == -1) {
        WriteSettingInt(AVERAGE, bottom, value);
        WriteSettingInt(AVERAGE, bottomDate, date);
    }
}

void AddToBucket(const char* format, int index, int32_t seconds) {
    char name[kKeyCap];
    std::snprintf(name, sizeof name, format, index);
    AddSettingInt(AVERAGE, name, seconds);
}

// A period of a day or more: every second goes to the clock hour it falls in,
// each whole day giving a full hour to all 24, the rest split from the start's
// hour on. Every key is written once, starting with the start's hour.
void SpreadOverWholeDays(int startHour, int32_t startSecondOfHour, int32_t length) {
    int32_t credit[24];
    const int32_t wholeDays = length / kDaySeconds;
    for (int32_t& c : credit) c = wholeDays * kHourSeconds;
    int32_t rest = length % kDaySeconds;
    int32_t room = kHourSeconds - startSecondOfHour;  // what is left of the start's hour
    for (int step = 0; rest > 0; ++step) {
        const int32_t part = rest < room ? rest : room;
        credit[(startHour + step) % 24] += part;
        rest -= part;
        room = kHourSeconds;
    }
    for (int step = 0; step < 24; ++step) {
        const int hour = (startHour + step) % 24;
        AddToBucket("j%d", hour, credit[hour]);
    }
}

}  // namespace

void AccumulateStat(int kind, SecondStamp date, int32_t value) {
    if (kind < 0 || kind >= kKinds) return;
    if (kind >= 3 && kind <= 6) AddSettingInt(AVERAGE, kBases[kind], value);  // the sum
    KeepExtremes(kind, 0, date, value);
    // The month totals of kinds 0 to 2 are themselves monthly: no month variants.
    if (kind >= 3) KeepExtremes(kind, 4, date, value);
}

char* StatKeyName(int kind, int variant, char* buffer) {
    const char* base = kind >= 0 && kind < kKinds ? kBases[kind] : "";
    const char* suffix = variant >= 0 && variant < kVariants ? kSuffixes[variant] : "";
    std::snprintf(buffer, kKeyCap, "%s%s", base, suffix);
    return buffer;
}

void RecordPeriodLength(SecondStamp stt, SecondStamp end) {
    AccumulateStat(7, end, WrappedDifference(end, stt));
}

void RecordDayFrequency(SecondStamp stt) {
    AccumulateStat(4, stt, ReadSettingInt(AVERAGE, key::TdyFrq, 0));
}

void RecordDayUse(SecondStamp end) {
    AccumulateStat(3, end, ReadSettingInt(AVERAGE, key::TdyUse, 0));
}

void RecordLastEnd(SecondStamp end) {
    AccumulateStat(6, end, DayTime(StampSecondsOfDay(end)));
}

void RecordFirstStart(const SYSTEMTIME& now) {
    AccumulateStat(5, ToSecondStamp(now), DayTime(SecondsOfDay(now)));
}

void RecordGap(const SYSTEMTIME& now, SecondStamp end) {
    const SecondStamp start = ToSecondStamp(now);
    AccumulateStat(8, start, WrappedDifference(start, end));
}

void AddCalendarBuckets(SecondStamp stt, SecondStamp end) {
    const int32_t length = WrappedDifference(end, stt);
    SYSTEMTIME t{};
    FromSecondStamp(stt, &t);  // every 32-bit stamp is a valid date
    AddToBucket("m%d", t.wMonth, length);
    AddToBucket("s%d", WeekOfMonth(t), length);
    AddToBucket("y%d", t.wDayOfWeek, length);
    AddToBucket("d%d", t.wDay, length);
}

void AddHourBuckets(SecondStamp stt, SecondStamp end) {
    SYSTEMTIME a{}, b{};
    FromSecondStamp(stt, &a);
    FromSecondStamp(end, &b);
    const int ha = a.wHour, hb = b.wHour;
    const int32_t sa = SecondsOfHour(a), sb = SecondsOfHour(b);
    const int32_t length = WrappedDifference(end, stt);
    // Only the hours of day are compared below, which holds for less than a day.
    if (length >= kDaySeconds) {
        SpreadOverWholeDays(ha, sa, length);
        return;
    }
    if (ha == hb) {
        AddToBucket("j%d", ha, sb - sa);
        return;
    }
    AddToBucket("j%d", ha, kHourSeconds - sa);
    AddToBucket("j%d", hb, sb);
    const int wrap = ha > hb ? 24 : 0;
    for (int h = ha + 1; h <= hb - 1 + wrap; ++h) AddToBucket("j%d", h >= 24 ? h - 24 : h, kHourSeconds);
}
