// Sections 3 to 8 of average.txt: averages, maxima and minima with their dates, and the five distribution tables.
#include "text/text.h"
#include "report/numbers.h"
#include "report/report.h"
#include "settings/settings.h"
#include "stats/stats.h"

namespace {

constexpr int kKinds = 9;
constexpr int kVariants = 8;
constexpr size_t kKeyCap = 20;

// The kinds of the statistics, as the table rows name them.
enum Kind : uint8_t { MonthDays, MonthUse, MonthPeriods, DayUse, DayPeriods, FirstStart, LastEnd, PeriodLength, Pause };

// Every figure comes from the settings file, so a divisor may be 0 or the
// quotient may not fit: such an entry is shown as 0, and INT32_MIN / -1 wraps.
int32_t Quotient(int32_t dividend, int32_t divisor) {
    if (divisor == 0) return 0;
    if (divisor == -1) return static_cast<int32_t>(0u - static_cast<uint32_t>(dividend));
    return dividend / divisor;
}

double Ratio(int32_t dividend, int32_t divisor) {
    return divisor == 0 ? 0.0 : static_cast<double>(dividend) / static_cast<double>(divisor);
}

int32_t ReadAverage(const char* name) {
    return ReadSettingInt(AVERAGE, name, 0);
}

int32_t ReadBucket(const char* family, int index, bool snapshot) {
    char name[kKeyCap];
    FormatInto(name, sizeof name, snapshot ? "%s%dM" : "%s%d", family, index);
    return ReadAverage(name);
}

// Calendar months from the month of the start to the month of the end, both counted.
int32_t MonthCount(const SYSTEMTIME& start, const SYSTEMTIME& end) {
    const uint16_t years = static_cast<uint16_t>(end.wYear - start.wYear);
    return static_cast<int32_t>(years) * 12 + end.wMonth - start.wMonth + 1;
}

struct Averages {
    int32_t total[kKinds];
    int32_t month[kKinds];
};

Averages AverageTable(const MeasureTable& figures, int32_t monthCount) {
    const MeasureFigures& all = figures.total;
    const MeasureFigures& now = figures.month;
    Averages a{};
    a.total[MonthUse] = Quotient(all.usedSeconds, monthCount);
    a.total[DayUse] = Quotient(all.usedSeconds, all.usedDays);
    a.month[DayUse] = Quotient(now.usedSeconds, now.usedDays);
    const int32_t firsts = ReadAverage(key::Fst), lasts = ReadAverage(key::Lst);
    a.total[FirstStart] = Quotient(firsts, all.usedDays);
    a.month[FirstStart] = Quotient(WrappedDifference(firsts, ReadAverage(key::FstM)), now.usedDays);
    a.total[LastEnd] = Quotient(lasts, all.usedDays);
    a.month[LastEnd] = Quotient(WrappedDifference(lasts, ReadAverage(key::LstM)), now.usedDays);
    a.total[PeriodLength] = Quotient(all.usedSeconds, all.usedPeriods);
    a.month[PeriodLength] = Quotient(now.usedSeconds, now.usedPeriods);
    // The average pause: the time without use over the gaps between periods.
    if (all.usedPeriods > 1)
        a.total[Pause] = Quotient(WrappedDifference(all.spanSeconds, all.usedSeconds), all.usedPeriods - 1);
    if (now.usedPeriods > 1)
        a.month[Pause] = Quotient(WrappedDifference(now.spanSeconds, now.usedSeconds), now.usedPeriods - 1);
    return a;
}

const char* const kLabels[kKinds] = {
    "1月あたり\r\n  日数%4s", "  時間%4s", "  回数%4s", "1日あたり\r\n  時間%4s", "  回数%4s",
    "%2s開始時刻",            "%2s終了時刻", "1回あたり\r\n  時間%4s", "  間隔%4s",
};

// One row of section 3; closedMonths is the most used days of a closed month
// (mDayB), 0 until the first month has closed.
void AppendStatRow(int k, const int32_t (&stat)[kVariants], int32_t closedMonths, const MeasureTable& figures,
                   const Averages& averages, int32_t monthCount, int32_t verUpUse, std::string& report) {
    char label[40];
    FormatInto(label, sizeof label, kLabels[k], "");
    const bool perMonth = k <= MonthPeriods;
    if ((k == Pause && figures.total.usedPeriods < 2) || (perMonth && closedMonths == 0)) {
        // Nothing to average yet: the per-month rows wait for the first closed month.
        AppendFormatTo(report, "%s│データ集計中\r\n", label);
        return;
    }
    char average[kValueTextCap], top[kValueTextCap], bottom[kValueTextCap];
    char monthAverage[kValueTextCap] = "", monthTop[kValueTextCap] = "", monthBottom[kValueTextCap] = "";
    if (k == MonthDays || k == MonthPeriods) {
        const int32_t count = k == MonthDays ? figures.total.usedDays : figures.total.usedPeriods;
        FormatDecimal(Ratio(count, monthCount), 1, average);
        FormatInto(top, sizeof top, "%d", static_cast<int>(stat[0]));
        FormatInto(bottom, sizeof bottom, "%d", static_cast<int>(stat[2]));
    } else if (k == DayPeriods) {
        FormatDecimal(Ratio(figures.total.usedPeriods, figures.total.usedDays), 1, average);
        FormatDecimal(Ratio(figures.month.usedPeriods, figures.month.usedDays), 1, monthAverage);
        FormatInto(top, sizeof top, "%d", static_cast<int>(stat[0]));
        FormatInto(bottom, sizeof bottom, "%d", static_cast<int>(stat[2]));
        FormatInto(monthTop, sizeof monthTop, "%d", static_cast<int>(stat[4]));
        FormatInto(monthBottom, sizeof monthBottom, "%d", static_cast<int>(stat[6]));
    } else {
        FormatDuration(averages.total[k], HourMin, average);
        FormatDuration(averages.month[k], HourMin, monthAverage);
        FormatDuration(stat[0], HourMin, top);
        FormatDuration(stat[2], HourMin, bottom);
        FormatDuration(stat[4], HourMin, monthTop);
        FormatDuration(stat[6], HourMin, monthBottom);
    }
    char topDate[kValueTextCap], bottomDate[kValueTextCap];
    AppendFormatTo(report, "%s│%8s│%8s%10s│%8s%10s│", label, average, top, StampDateText(stat[1], DateShort, topDate),
                   bottom, StampDateText(stat[3], DateShort, bottomDate));
    if (perMonth || (verUpUse > 0 && (k == FirstStart || k == LastEnd))) {
        report += "\r\n";
        return;
    }
    AppendFormatTo(report, "%8s│%8s%4s│%8s%4s\r\n", monthAverage, monthTop, StampDateText(stat[5], DayNumber, topDate),
                   monthBottom, StampDateText(stat[7], DayNumber, bottomDate));
}

void AppendSection3(const MeasureTable& figures, const SYSTEMTIME& start, const SYSTEMTIME& end, int32_t verUpUse,
                    std::string& report) {
    AppendFormatTo(report,
                   "\r\n\r\n■単位あたりの平均/最大/最小とその日付\r\n\r\n%10s│総計%44s│今月\r\n"
                   "%10s│平均%4s│最大%6s年月日  │最小%6s年月日  │平均%4s│最大%6s日│最小%6s日\r\n"
                   "─────┼────┼─────────┼─────────┼────┴──────┴──────\r\n",
                   "", "", "", "", "", "", "", "", "");
    const int32_t monthCount = MonthCount(start, end);
    const Averages averages = AverageTable(figures, monthCount);
    int32_t stat[kKinds][kVariants];
    char name[kKeyCap];
    for (int k = 0; k < kKinds; ++k)
        for (int v = 0; v < kVariants; ++v) stat[k][v] = ReadAverage(StatKeyName(k, v, name));
    for (int k = 0; k < kKinds; ++k)
        AppendStatRow(k, stat[k], stat[MonthDays][0], figures, averages, monthCount, verUpUse, report);
}

void AppendShareRow(const char* first, int32_t total, int32_t totalBase, int32_t right, int32_t rightBase,
                    std::string& report) {
    char totalText[kValueTextCap], totalShare[kValueTextCap], rightText[kValueTextCap], rightShare[kValueTextCap];
    AppendFormatTo(report, "%-6s│%10s%6s│%6s%6s\r\n", first, FormatDuration(total, HourMinOrDash, totalText),
                   FormatShare(total, totalBase, totalShare), FormatDuration(right, HourMinOrDash, rightText),
                   FormatShare(right, rightBase, rightShare));
}

// One distribution table after its heading: the rows first..last of the
// family, each with its total, the total's share, the part since the
// snapshot and its share. The totals read go to totals[index].
void AppendDistribution(const char* family, int first, int last, int32_t totalBase, int32_t rightBase,
                        int32_t* totals, std::string& report) {
    char name[kValueTextCap];
    for (int i = first; i <= last; ++i) {
        totals[i] = ReadBucket(family, i, false);
        const int32_t right = WrappedDifference(totals[i], ReadBucket(family, i, true));
        if (*family == 'y') WeekdayName(i, name);  // the weekday table names its rows
        else FormatInto(name, sizeof name, "%d", i);
        AppendShareRow(name, totals[i], totalBase, right, rightBase, report);
    }
}

constexpr const char* kHeadingTail = "総計%8s％  │今月%4s％  \r\n───┼────────┼──────\r\n";

void AppendHeading(const char* title, std::string& report) {
    report += "\r\n\r\n";
    report += title;
    AppendFormatTo(report, kHeadingTail, "", "");
}

}  // namespace

char* StampDateText(SecondStamp stamp, uint8_t mode, char* out) {
    if (stamp == 0) return FormatInto(out, kValueTextCap, "*");
    SYSTEMTIME t{};
    return FormatDateTime(*FromSecondStamp(stamp, &t), mode, out);
}

void WriteReportTables(const MeasureTable& figures, const SYSTEMTIME& start, const SYSTEMTIME& end,
                       int32_t verUpUse, std::string& report, BucketTotals* read) {
    AppendSection3(figures, start, end, verUpUse, report);

    const int32_t used = figures.total.usedSeconds;
    const int32_t monthUse = figures.month.usedSeconds;
    // While the month still holds use from before an upgrade, its shares have no base.
    const int32_t monthBase = verUpUse > 0 ? 0 : monthUse;
    BucketTotals totals{};

    // Months: the past year is every month's use since its own last change of month.
    AppendFormatTo(report,
                   "\r\n\r\n■単位別の使用時間とその割合\r\n\r\n月    │総計%8s％  │過去1年 ％\r\n"
                   "───┼────────┼──────\r\n",
                   "");
    int32_t pastYear[13] = {};
    int32_t pastYearTotal = 0;
    for (int m = 1; m <= 12; ++m) {
        totals.m[m] = ReadBucket("m", m, false);
        pastYear[m] = WrappedDifference(totals.m[m], ReadBucket("m", m, true));
        pastYearTotal = static_cast<int32_t>(static_cast<uint32_t>(pastYearTotal) + static_cast<uint32_t>(pastYear[m]));
    }
    char number[kValueTextCap];
    for (int m = 1; m <= 12; ++m)
        AppendShareRow(FormatInto(number, sizeof number, "%d", m), totals.m[m], used, pastYear[m], pastYearTotal, report);

    AppendHeading("週    │", report);
    AppendDistribution("s", 1, 6, used, monthBase, totals.s, report);
    AppendHeading("曜日  │", report);
    AppendDistribution("y", 0, 6, used, monthBase, totals.y, report);

    // The day keys leave out the use counted before UseV360 was taken.
    const int32_t beforeDays = ReadAverage(key::UseV360);
    const int32_t monthSnapshot = ReadAverage(key::UseM);
    const int32_t monthBeforeDays = monthSnapshot <= beforeDays ? WrappedDifference(beforeDays, monthSnapshot) : 0;
    AppendHeading("日    │", report);
    AppendDistribution("d", 1, 31, WrappedDifference(used, beforeDays), WrappedDifference(monthUse, monthBeforeDays),
                       totals.d, report);
    AppendHeading("時刻  │", report);
    AppendDistribution("j", 0, 23, used, monthBase, totals.j, report);
    if (read != nullptr) *read = totals;
}
