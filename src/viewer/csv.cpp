// The spreadsheet rows of a month's log, read from the log's own text, and the CSV text Excel opens by double-click.
#include "viewer/csv.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "text/civil_days.h"
#include "text/text.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The weekday (0 Sunday) of the two-byte name at p, -1 when none is there.
int WeekdayAt(const char* p, const char* end) {
    static const char* const kNames[7] = {"日", "月", "火", "水", "木", "金", "土"};
    if (end - p < 2) return -1;
    for (int w = 0; w < 7; ++w)
        if (std::memcmp(p, kNames[w], 2) == 0) return w;
    return -1;
}

// "3  金" or "25 金": a day of one or two digits, one or two blanks, a weekday.
bool ReadDayAndWeekday(const char*& p, const char* end, int* day, int* weekday) {
    const char* q = p;
    int d = 0, digits = 0;
    while (q < end && IsDigit(*q) && digits < 3) d = d * 10 + (*q++ - '0'), ++digits;
    if (digits == 0 || digits > 2 || d < 1 || d > 31) return false;
    int blanks = 0;
    while (q < end && *q == ' ' && blanks < 3) ++q, ++blanks;
    if (blanks == 0 || blanks > 2) return false;
    const int w = WeekdayAt(q, end);
    if (w < 0) return false;
    p = q + 2;
    *day = d;
    *weekday = w;
    return true;
}

// A number of at most six digits, with a minus when signed is allowed.
bool ReadNumber(const char*& p, const char* end, bool signedOk, int32_t* out) {
    const char* q = p;
    const bool negative = signedOk && q < end && *q == '-';
    if (negative) ++q;
    int digits = 0;
    int32_t v = 0;
    while (q < end && IsDigit(*q) && digits < 7) v = v * 10 + (*q++ - '0'), ++digits;
    if (digits == 0 || digits > 6) return false;
    p = q;
    *out = negative ? -v : v;
    return true;
}

// "H:MM:SS" after optional blanks: as a clock (0:00:00-23:59:59) or as a length (any sign in each field).
bool ReadHms(const char*& p, const char* end, bool clock, int32_t* seconds) {
    const char* q = p;
    while (q < end && *q == ' ') ++q;
    int32_t h = 0, m = 0, s = 0;
    if (!ReadNumber(q, end, !clock, &h) || q == end || *q++ != ':' || !ReadNumber(q, end, !clock, &m) || q == end ||
        *q++ != ':' || !ReadNumber(q, end, !clock, &s))
        return false;
    if (clock && (h > 23 || m > 59 || s > 59)) return false;
    if (!clock && (h < -99999 || h > 99999)) return false;
    p = q;
    *seconds = h * 3600 + m * 60 + s;
    return true;
}

bool OnlyBlanks(const char* p, const char* end) {
    while (p < end && IsBlank(*p)) ++p;
    return p == end;
}

// A day summary ending the line ("2  /  9:24:57", alone or behind the day's
// last line): its figures, and end moved to where the rest of the line ends.
bool CutSummary(const char* begin, const char*& end, int32_t* periods, int32_t* seconds) {
    const char* e = end;
    while (e > begin && IsBlank(e[-1])) --e;
    // The bytes looked at are all below 0x40, so none is the second byte of a Japanese character.
    const char* slash = e;
    while (slash > begin && slash[-1] != '/') --slash;
    if (slash == begin) return false;
    const char* p = slash;
    int32_t use = 0;
    if (!ReadHms(p, e, false, &use) || p != e) return false;
    const char* left = slash - 1;
    const char* countEnd = left;
    while (countEnd > begin && countEnd[-1] == ' ') --countEnd;
    if (countEnd == left || countEnd == begin || !IsDigit(countEnd[-1])) return false;
    const char* countBegin = countEnd;
    while (countBegin > begin && (IsDigit(countBegin[-1]) || countBegin[-1] == '-')) --countBegin;
    if (countBegin != begin && !IsBlank(countBegin[-1])) return false;  // the count stands on its own
    const char* c = countBegin;
    int32_t count = 0;
    if (!ReadNumber(c, countEnd, true, &count) || c != countEnd) return false;
    *periods = count;
    *seconds = use;
    while (countBegin > begin && IsBlank(countBegin[-1])) --countBegin;
    end = countBegin;
    return true;
}

int64_t DayNumber(const LogDate& d) { return FileTimeDayOfDate(d.year, static_cast<unsigned>(d.month), static_cast<unsigned>(d.day)); }

LogDate DateOfDayNumber(int64_t n) {
    const CivilDate c = DateOfFileTimeDay(n);
    return {c.year, static_cast<int>(c.month), static_cast<int>(c.day)};
}

int DaysInMonthOf(int year, int month) {
    if (month == 2) return (year % 400 == 0 || (year % 4 == 0 && year % 100 != 0)) ? 29 : 28;
    return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}

LogMonth NextMonth(LogMonth m) { return m.month == 12 ? LogMonth{m.year + 1, 1} : LogMonth{m.year, m.month + 1}; }

// The date of a day number in that month, or unknown when the month has no such day.
LogDate DateIn(LogMonth m, int day) {
    if (m.year < 1601 || m.month < 1 || m.month > 12 || day < 1 || day > DaysInMonthOf(m.year, m.month)) return {};
    return {m.year, m.month, day};
}

// One line of the log as the rows need it.
struct Line {
    bool heading = false;      // a day heading alone
    int day = 0, weekday = -1;  // the heading's, or the date at the head of a dated line
    bool period = false;       // a finished period
    bool open = false;         // a period still running (no end yet)
    bool dated = false;        // the period's line carries its dates
    int endDay = 0;
    int32_t start = 0, end = 0, length = 0;
    std::string startKind, endKind, user;
    bool summary = false;
    int32_t summaryPeriods = 0, summarySeconds = 0;
};

// The kinds piece "手動-解除 / 制限": two Japanese words around " / ".
bool SplitKinds(const std::string& piece, std::string* startKind, std::string* endKind) {
    const size_t at = piece.find(" / ");
    if (at == std::string::npos || at == 0 || at + 3 >= piece.size()) return false;
    const std::string a = piece.substr(0, at), b = piece.substr(at + 3);
    if (static_cast<unsigned char>(a[0]) < 0x80 || static_cast<unsigned char>(b[0]) < 0x80) return false;
    if (a.find(' ') != std::string::npos || b.find(' ') != std::string::npos) return false;
    *startKind = a;
    *endKind = b;
    return true;
}

// What follows the length: "  user", "  start / end", "  バージョンアップ 3.6.0", each after two blanks.
void ReadTail(const char* p, const char* end, Line* line) {
    std::vector<std::string> pieces;
    while (p < end) {
        while (p < end && *p == ' ') ++p;
        const char* q = p;
        while (q < end && !(q[0] == ' ' && q + 1 < end && q[1] == ' ')) ++q;
        if (q > p) pieces.emplace_back(p, q);
        p = q;
    }
    bool kinds = false, user = false;
    for (const std::string& piece : pieces) {
        if (!kinds && SplitKinds(piece, &line->startKind, &line->endKind)) {
            kinds = true;
        } else if (piece.rfind("バージョンアップ", 0) == 0) {
            // the upgrade note says nothing of the period
        } else if (!user && !kinds) {
            line->user = piece;
            user = true;
        }
    }
    // The kinds are left out of the log only for a period started automatically and ended with Windows.
    if (!kinds) line->startKind = line->endKind = "自動";
}

Line ReadLine(const char* begin, const char* end) {
    Line line;
    line.summary = CutSummary(begin, end, &line.summaryPeriods, &line.summarySeconds);
    const char* p = begin;
    int day = 0, weekday = -1;
    if (ReadDayAndWeekday(p, end, &day, &weekday)) {
        line.day = day;
        line.weekday = weekday;
        if (OnlyBlanks(p, end)) {
            line.heading = true;
            return line;
        }
        line.dated = true;
    } else {
        p = begin;
    }
    if (!ReadHms(p, end, true, &line.start) || end - p < 3 || std::memcmp(p, " - ", 3) != 0) {
        line.dated = false;
        return line;
    }
    p += 3;
    if (OnlyBlanks(p, end)) {
        line.open = true;
        return line;
    }
    if (line.dated) {
        int endWeekday = -1;
        if (!ReadDayAndWeekday(p, end, &line.endDay, &endWeekday)) return line;
        if (p < end && *p == ' ') ++p;
    }
    if (!ReadHms(p, end, true, &line.end) || end - p < 2 || p[0] != ' ' || p[1] != ' ') return line;
    p += 2;
    if (!ReadHms(p, end, false, &line.length)) return line;
    if (p < end && !(end - p >= 2 && p[0] == ' ' && p[1] == ' ')) return line;
    ReadTail(p, end, &line);
    line.period = true;
    return line;
}

// Walks the log's lines, handing each with its place in the text to visit.
template <typename Visit>
void EachLine(const char* text, size_t size, Visit visit) {
    const char* p = text;
    const char* const end = text + size;
    while (p < end) {
        const char* lineEnd = p;
        while (lineEnd < end && *lineEnd != '\r' && *lineEnd != '\n' && *lineEnd != '\0') ++lineEnd;
        visit(ReadLine(p, lineEnd));
        p = lineEnd;
        if (p < end && *p == '\r') ++p;
        if (p < end && (*p == '\n' || *p == '\0')) ++p;
    }
}

// Dates the lines of a log: the headings' days in the log's month, the
// dated lines by their own day numbers, a month on where the days start over.
struct Calendar {
    LogMonth month;
    int lastDay = 0;
    LogDate Date(int day) {
        if (lastDay != 0 && day + 20 < lastDay) month = NextMonth(month);
        lastDay = day;
        return DateIn(month, day);
    }
};

// The day a period line counts for, and the clock of its start.
struct DayBlock {
    LogDate heading;           // the statistics day's date (the heading's, or a dated line's)
    bool known = false;
    int32_t previousStart = -1;
    bool pastMidnight = false;
};

}  // namespace

std::vector<LogPeriodRow> PeriodRowsOfLog(const char* text, size_t size, LogMonth month) {
    std::vector<LogPeriodRow> rows;
    Calendar calendar{month};
    DayBlock block;
    EachLine(text, size, [&](const Line& line) {
        if (line.heading) {
            block = DayBlock{calendar.Date(line.day), true};
            return;
        }
        if (!line.period) return;
        LogPeriodRow row;
        row.startClock = line.start;
        row.seconds = line.length;
        row.startKind = line.startKind;
        row.endKind = line.endKind;
        row.user = line.user;
        int64_t endDays = 0;
        if (line.dated) {
            row.date = calendar.Date(line.day);
            if (row.date.year != 0) {
                Calendar ends = calendar;
                const LogDate endDate = ends.Date(line.endDay);
                if (endDate.year != 0) endDays = std::max<int64_t>(0, DayNumber(endDate) - DayNumber(row.date));
            }
        } else {
            // One statistics day spans at most one midnight: a start well before the
            // one before it (more than the hour a clock may be set back) is past it.
            if (block.previousStart >= 0 && !block.pastMidnight && line.start + 3600 < block.previousStart)
                block.pastMidnight = true;
            block.previousStart = line.start;
            if (block.known && block.heading.year != 0)
                row.date = block.pastMidnight ? DateOfDayNumber(DayNumber(block.heading) + 1) : block.heading;
            // The end lies on the date nearest to the start plus the length.
            const int64_t reach = int64_t(line.start) + line.length - line.end;
            endDays = std::max<int64_t>(0, (reach + 43200) / 86400);
        }
        row.endClock = endDays * 86400 + line.end;
        rows.push_back(row);
    });
    return rows;
}

std::vector<LogDayRow> DayRowsOfLog(const char* text, size_t size, LogMonth month) {
    std::vector<LogDayRow> rows;
    Calendar calendar{month};
    LogDate day;
    bool haveDay = false, dayOpen = false;
    int32_t openPeriods = 0;
    int64_t openSeconds = 0;
    EachLine(text, size, [&](const Line& line) {
        // As the chart counts it: a summary is the day of the last heading or dated line before it.
        if (line.heading || line.dated) {
            day = calendar.Date(line.day);
            haveDay = true;
            if (line.heading) dayOpen = true;
        }
        if (line.period) {
            ++openPeriods;
            openSeconds += line.length;
            dayOpen = true;
        }
        if (line.summary && haveDay) {
            rows.push_back({day, line.summaryPeriods, line.summarySeconds, true});
            openPeriods = 0;
            openSeconds = 0;
            dayOpen = false;
        }
    });
    if (haveDay && dayOpen) rows.push_back({day, openPeriods, openSeconds, false});
    return rows;
}

LogMonth MonthOfArchiveName(const std::string& name) {
    // "log_2405.txt", "app_2405.txt", "avr_2405.txt": four digits after the underscore.
    if (name.size() != 12 || name[3] != '_') return {};
    for (int i = 4; i < 8; ++i)
        if (!IsDigit(name[i])) return {};
    const int yy = (name[4] - '0') * 10 + (name[5] - '0'), mm = (name[6] - '0') * 10 + (name[7] - '0');
    if (mm < 1 || mm > 12) return {};
    return {2000 + yy, mm};
}

LogMonth GuessMonthOfLog(const char* text, size_t size, int todayYear, int todayMonth) {
    // The days the log names with their weekdays, up to where the days start over (the next month).
    std::vector<std::pair<int, int>> days;
    bool stop = false;
    EachLine(text, size, [&](const Line& line) {
        if (stop || !(line.heading || line.dated)) return;
        if (!days.empty() && line.day < days.back().first) {
            stop = true;
            return;
        }
        days.push_back({line.day, line.weekday});
    });
    LogMonth m{todayYear, todayMonth};
    if (m.month < 1 || m.month > 12 || m.year < 1602) return m;
    for (int back = 0; back < 120; ++back) {
        bool fits = true;
        for (const auto& [d, w] : days) {
            const LogDate date = DateIn(m, d);
            if (date.year == 0 || static_cast<int>(DateOfFileTimeDay(DayNumber(date)).weekday) != w) {
                fits = false;
                break;
            }
        }
        if (fits) return m;
        m = m.month == 1 ? LogMonth{m.year - 1, 12} : LogMonth{m.year, m.month - 1};
    }
    return {todayYear, todayMonth};
}

std::string CsvField(const std::string& text) {
    std::string t = text;
    if (!t.empty() && std::strchr("=+-@\t\r", t[0]) != nullptr) t.insert(t.begin(), '\'');
    // No second byte of a Japanese character is a quote, a comma, CR or LF, so bytes can be looked at one by one.
    if (t.find_first_of(",\"\r\n") == std::string::npos) return t;
    std::string quoted = "\"";
    for (char c : t) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string CsvDuration(int64_t seconds) {
    const bool negative = seconds < 0;
    const int64_t s = negative ? -seconds : seconds;
    char t[40];
    // The hours may pass 32 bits' worth of the log's own %d: the C library formats them.
    std::snprintf(t, sizeof t, "%s%lld:%02d:%02d", negative ? "-" : "", static_cast<long long>(s / 3600),
                  static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
    return t;
}

std::string CsvDate(const LogDate& date) {
    if (date.year == 0) return "";
    char t[24];
    return FormatInto(t, sizeof t, "%04d/%02d/%02d", date.year, date.month, date.day);
}

std::string PeriodsCsv(const std::vector<LogPeriodRow>& rows) {
    std::string out = "日付,開始,終了,秒,時間,開始の種類,終了の種類,ユーザー\r\n";
    char t[40];
    for (const LogPeriodRow& r : rows) {
        out += CsvDate(r.date) + "," + CsvDuration(r.startClock) + "," + CsvDuration(r.endClock) + "," +
               FormatInto(t, sizeof t, "%d", r.seconds) + "," + CsvDuration(r.seconds) + "," + CsvField(r.startKind) +
               "," + CsvField(r.endKind) + "," + CsvField(r.user) + "\r\n";
    }
    return out;
}

std::string DaysCsv(const std::vector<LogDayRow>& rows) {
    std::string out = "日付,回数,秒,時間\r\n";
    char t[40];
    for (const LogDayRow& r : rows) {
        out += CsvDate(r.date) + "," + FormatInto(t, sizeof t, "%d", r.periods) + "," +
               std::to_string(r.seconds) + "," + CsvDuration(r.seconds) +
               "\r\n";
    }
    return out;
}
