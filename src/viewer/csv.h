// The spreadsheet rows of a month's log: one per period and one per statistics day, and their CSV text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The calendar month a log covers (year in full, month 1-12); 0 when unknown.
struct LogMonth {
    int year = 0, month = 0;
};

// A date of the calendar; year 0 when the log did not tell it.
struct LogDate {
    int year = 0, month = 0, day = 0;
};

// One finished period of the log. The end's clock counts on past 24 hours
// when the period ended on a later date than it began ("24:30:00").
struct LogPeriodRow {
    LogDate date;                 // the date it began on
    int32_t startClock = 0;       // seconds after midnight of date
    int64_t endClock = 0;         // seconds after midnight of date
    int32_t seconds = 0;          // the length the log gives
    std::string startKind, endKind, user;  // Shift-JIS; the kinds left out of the log are "自動" and "自動"
};

// One statistics day: its heading's date, its periods and its use. A day
// without a summary yet (the running day) counts the finished lines it has.
struct LogDayRow {
    LogDate date;
    int32_t periods = 0;
    int64_t seconds = 0;
    bool closed = false;  // its summary line was found
};

// The rows of a log's text of that month. Headings date the lines after
// them; a period starting at an earlier clock than the one before it in the
// same day (past midnight) is dated a day on. Lines that are not a period,
// a heading or a summary (the aborted starts, damaged text) are passed over.
std::vector<LogPeriodRow> PeriodRowsOfLog(const char* text, size_t size, LogMonth month);
std::vector<LogDayRow> DayRowsOfLog(const char* text, size_t size, LogMonth month);

// The month an archive's name stands for ("log_2405.txt" gives 2024-05), 0s when none.
LogMonth MonthOfArchiveName(const std::string& name);
// The month of a running log whose month is not known from elsewhere: the
// latest month not after today's in which every day heading falls on its
// weekday; today's month when none in the last ten years fits.
LogMonth GuessMonthOfLog(const char* text, size_t size, int todayYear, int todayMonth);

// One CSV field as RFC 4180 quotes it; a text that a spreadsheet would take
// for a formula (= + - @ first) is kept as text by a leading apostrophe.
std::string CsvField(const std::string& text);
// The files' whole text: a header row, then the rows, each ended by CR LF.
std::string PeriodsCsv(const std::vector<LogPeriodRow>& rows);
std::string DaysCsv(const std::vector<LogDayRow>& rows);
// h:mm:ss of seconds, a minus in front when negative ("-0:00:59").
std::string CsvDuration(int64_t seconds);
// "2024/05/03", or "" for an unknown date.
std::string CsvDate(const LogDate& date);
