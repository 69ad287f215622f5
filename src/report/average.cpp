// The daily report average.txt: the measuring period, use and its shares, and the month change with its archive.
#include <string>

#include "log/logwriter.h"
#include "text/text.h"
#include "report/numbers.h"
#include "report/report.h"
#include "settings/settings.h"
#include "stats/stats.h"

namespace {

constexpr int32_t kDaySeconds = 86'400;
constexpr size_t kKeyCap = 20;
constexpr size_t kArchiveNameCap = 40;
// An ordinary report takes about 5,100 bytes.
constexpr size_t kReportReserve = 6'000;

struct Totals {
    int32_t start, day, use, frq, dayM, useM, frqM;
};

Totals ReadTotals() {
    Totals t{};
    t.start = ReadSettingInt(AVERAGE, key::Start, 0);
    t.day = ReadSettingInt(AVERAGE, key::Day, 1);
    t.use = ReadSettingInt(AVERAGE, key::Use, 1);
    t.frq = ReadSettingInt(AVERAGE, key::Frq, 1);
    t.dayM = ReadSettingInt(AVERAGE, key::DayM, 0);
    t.useM = ReadSettingInt(AVERAGE, key::UseM, 0);
    t.frqM = ReadSettingInt(AVERAGE, key::FrqM, 0);
    return t;
}

char* LongDate(const SYSTEMTIME& t, char* out) {
    return FormatDateTime(t, DateTimeLong, out);
}

// The figures of the first sections, and the texts of the month's start and end.
struct Measures {
    MeasureTable table;
    char monthStart[kValueTextCap];
    char monthEnd[kValueTextCap];
};

// monthOf names the statistics month the figures are for: its year and month
// are used, and for a running month it is E itself.
Measures Measure(const Totals& t, const SYSTEMTIME& s, const SYSTEMTIME& e, const SYSTEMTIME& monthOf,
                 SecondStamp end, int archived) {
    Measures m{};
    MeasureFigures& all = m.table.total;
    all.spanSeconds = WrappedDifference(end, t.start);
    // The calendar dates from the start's to the end's, both counted.
    all.spanDays = static_cast<int32_t>(static_cast<uint32_t>(all.spanSeconds) + static_cast<uint32_t>(SecondsOfDay(s))) /
                       kDaySeconds +
                   1;
    all.usedDays = t.day;
    all.usedSeconds = t.use;
    all.usedPeriods = t.frq;

    MeasureFigures& month = m.table.month;
    const bool sameMonth = s.wYear == monthOf.wYear && s.wMonth == monthOf.wMonth;
    const bool whole = archived == 1;  // the report of a month that has just ended covers all of it
    if (sameMonth) {
        month = all;
        if (whole) {
            month.spanDays = DaysInMonth(monthOf) - s.wDay + 1;
            month.spanSeconds = month.spanDays * kDaySeconds;
        }
        LongDate(s, m.monthStart);
    } else {
        month.spanDays = whole ? DaysInMonth(monthOf) : e.wDay;
        // The running month counts from its first statistics day's start, the
        // day start of the 1st, as its start text says.
        month.spanSeconds = whole ? month.spanDays * kDaySeconds
                                  : (e.wDay - 1) * kDaySeconds + SecondsOfDay(e) - StatDayStartMinutes() * 60;
        month.usedDays = WrappedDifference(t.day, t.dayM);
        month.usedSeconds = WrappedDifference(t.use, t.useM);
        month.usedPeriods = WrappedDifference(t.frq, t.frqM);
        MonthEdgeText(monthOf, 1, m.monthStart);
    }
    if (whole) MonthEdgeText(monthOf, 0, m.monthEnd);
    else LongDate(e, m.monthEnd);
    return m;
}

// The month that a report at a change of month closes: that of the closed
// statistics day, the day of its last period's start. The period's end may
// already lie in the next month (an evening past midnight, or the small hours
// before the day start), and the closed month must not be taken for that one.
SYSTEMTIME ClosedMonth(const SYSTEMTIME& e, SecondStamp end) {
    const SecondStamp lastStart = ReadSettingInt(AVERAGE, key::SttFt, 0);
    if (lastStart <= 0 || lastStart > end) return e;  // no period to go by
    SYSTEMTIME day{};
    FromSecondStamp(static_cast<int64_t>(lastStart) - int64_t{StatDayStartMinutes()} * 60, &day);
    return day;
}

void AppendMeasuringPeriod(const Measures& m, const SYSTEMTIME& s, const SYSTEMTIME& e, std::string& report) {
    char from[kValueTextCap], to[kValueTextCap], span[kValueTextCap], monthSpan[kValueTextCap];
    const MeasureFigures& all = m.table.total;
    const MeasureFigures& month = m.table.month;
    AppendFormatTo(report, "■計測期間\r\n\r\n総計  │%s - %s (%4d日 / %8s)\r\n今月  │%s - %s (%4d日 / %8s)\r\n\r\n\r\n",
                   LongDate(s, from), LongDate(e, to), static_cast<int>(all.spanDays),
                   FormatDuration(all.spanSeconds, HourMin, span), m.monthStart, m.monthEnd,
                   static_cast<int>(month.spanDays), FormatDuration(month.spanSeconds, HourMin, monthSpan));
}

void AppendUseAndShares(const MeasureTable& table, std::string& report) {
    const MeasureFigures& all = table.total;
    const MeasureFigures& month = table.month;
    char dayShare[kValueTextCap], monthDayShare[kValueTextCap];
    char use[kValueTextCap], useShare[kValueTextCap], monthUse[kValueTextCap], monthUseShare[kValueTextCap];
    AppendFormatTo(report,
                   "■使用状況と割合\r\n\r\n%6s│総計%8s％  │今月%4s％\r\n───┼────────┼──────\r\n"
                   "日数  │%10d%6s│%6d%6s\r\n時間  │%10s%6s│%6s%6s\r\n回数  │%10d%6s│%6d\r\n",
                   "", "", "", static_cast<int>(all.usedDays), FormatShare(all.usedDays, all.spanDays, dayShare),
                   static_cast<int>(month.usedDays), FormatShare(month.usedDays, month.spanDays, monthDayShare),
                   FormatDuration(all.usedSeconds, HourMin, use), FormatShare(all.usedSeconds, all.spanSeconds, useShare),
                   FormatDuration(month.usedSeconds, HourMin, monthUse),
                   FormatShare(month.usedSeconds, month.spanSeconds, monthUseShare), static_cast<int>(all.usedPeriods),
                   "", static_cast<int>(month.usedPeriods));
}

void WriteSnapshot(const char* family, int index, int32_t value) {
    char name[kKeyCap];
    FormatInto(name, sizeof name, "%s%dM", family, index);
    WriteSettingInt(AVERAGE, name, value);
}

// The month that has ended goes to its archive, its figures into the
// statistics, and the snapshots that the next month's figures rest on are taken.
void ChangeMonth(const SYSTEMTIME& now, SecondStamp end, int32_t month, int32_t year, const Totals& t,
                 const MeasureFigures& ended, const BucketTotals& buckets) {
    WriteSettingInt(AVERAGE, key::Mnt, now.wMonth);
    if (year < now.wYear) WriteSettingInt(AVERAGE, key::Yar, now.wYear);  // a year ahead of the clock stays

    char archive[kArchiveNameCap];
    // Yar comes from the file: the two-digit year is taken without overflow.
    const int32_t shortYear = static_cast<int32_t>(static_cast<uint32_t>(year) - 2000u);
    FormatInto(archive, sizeof archive, "avr_%02d%02d.txt", static_cast<int>(shortYear), static_cast<int>(month));
    // The report just built goes to the archive (an older one of the name is
    // replaced) and no average.txt stays until the next day's report.
    OweReportArchive(archive);

    AccumulateStat(0, end, ended.usedDays);
    AccumulateStat(1, end, ended.usedSeconds);
    AccumulateStat(2, end, ended.usedPeriods);

    WriteSettingInt(AVERAGE, key::DayM, t.day);
    WriteSettingInt(AVERAGE, key::UseM, t.use);
    WriteSettingInt(AVERAGE, key::FrqM, t.frq);
    if (now.wMonth >= 1 && now.wMonth <= 12) WriteSnapshot("m", now.wMonth, buckets.m[now.wMonth]);
    for (int i = 1; i <= 6; ++i) WriteSnapshot("s", i, buckets.s[i]);
    for (int i = 0; i <= 6; ++i) WriteSnapshot("y", i, buckets.y[i]);
    for (int i = 1; i <= 31; ++i) WriteSnapshot("d", i, buckets.d[i]);
    for (int i = 0; i <= 23; ++i) WriteSnapshot("j", i, buckets.j[i]);

    char name[kKeyCap];
    for (int kind = 3; kind <= 8; ++kind)
        for (int variant = 4; variant <= 7; ++variant) DeleteSettingKey(AVERAGE, StatKeyName(kind, variant, name));
    WriteSettingInt(AVERAGE, key::FstM, ReadSettingInt(AVERAGE, key::Fst, 0));
    WriteSettingInt(AVERAGE, key::LstM, ReadSettingInt(AVERAGE, key::Lst, 0));
    DeleteSettingKey(AVERAGE, key::VerUp);
}

}  // namespace

char* MonthEdgeText(const SYSTEMTIME& date, uint8_t day, char* out) {
    const int32_t dayStart = StatDayStartMinutes();
    SYSTEMTIME moment{};
    moment.wYear = date.wYear;
    moment.wMonth = date.wMonth;
    if (day > 0 || dayStart > 0) {
        moment.wDay = day > 0 ? day : 1;
        moment.wHour = static_cast<uint16_t>(dayStart / 60);
        moment.wMinute = static_cast<uint16_t>(dayStart % 60);
        if (day == 0) {  // the next statistics month begins
            if (moment.wMonth >= 12) {
                moment.wMonth = 1;
                ++moment.wYear;
            } else {
                ++moment.wMonth;
            }
        }
    } else {
        moment.wDay = static_cast<uint16_t>(DaysInMonth(date));
        moment.wHour = 23;
        moment.wMinute = 59;
        moment.wSecond = 59;
    }
    SYSTEMTIME withWeekday{};
    return LongDate(*FromSecondStamp(ToSecondStamp(moment), &withWeekday), out);
}

void WriteAverageReport(const SYSTEMTIME& now, SecondStamp end, int archived) {
    const bool own = !SettingsTransactionOpen();
    if (own) BeginSettingsTransaction();
    const Totals totals = ReadTotals();
    SYSTEMTIME s{}, e{};
    FromSecondStamp(totals.start, &s);
    FromSecondStamp(end, &e);
    const SYSTEMTIME monthOf = archived == 1 ? ClosedMonth(e, end) : e;
    const Measures measures = Measure(totals, s, e, monthOf, end, archived);

    // Built in a text that grows, so that extreme figures widen their fields
    // rather than run past the end.
    std::string report;
    report.reserve(kReportReserve);
    AppendMeasuringPeriod(measures, s, e, report);
    AppendUseAndShares(measures.table, report);
    const int32_t verUpUse = ReadSettingInt(AVERAGE, key::VerUp, 0) == 1 ? measures.table.month.usedSeconds : 0;
    BucketTotals buckets{};
    WriteReportTables(measures.table, s, monthOf, verUpUse, report, &buckets);
    // The file ends with the carriage return of the hour table's last line.
    if (!report.empty()) report.pop_back();
    // Staged whole now and put in place after the commit, so that a cut never
    // leaves a torn report; a report that cannot be written is left out.
    OweReport(report);

    const int32_t month = ReadSettingInt(AVERAGE, key::Mnt, 0);
    const int32_t year = ReadSettingInt(AVERAGE, key::Yar, 0);
    if (month != now.wMonth || year < now.wYear)
        ChangeMonth(now, end, month, year, totals, measures.table.month, buckets);
    if (own) CommitSettingsAndWork(true);
}
