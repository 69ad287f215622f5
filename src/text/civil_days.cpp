// Day counting for the file-time conversions, done by <chrono>'s civil calendar.
#include "text/civil_days.h"

#include <chrono>

namespace {

using std::chrono::day;
using std::chrono::days;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::weekday;
using std::chrono::year;
using std::chrono::year_month_day;

constexpr sys_days kFileTimeEpoch{year{1601} / 1 / 1};
// 2005-01-01, the SecondStamp epoch, lies 12,749,011,200 seconds after it.
static_assert((sys_days{year{2005} / 1 / 1} - kFileTimeEpoch).count() * int64_t{86'400} == 12'749'011'200);

}  // namespace

int64_t FileTimeDayOfDate(int y, unsigned m, unsigned d) {
    const year_month_day date{year{y}, month{m}, day{d}};
    return static_cast<int64_t>((sys_days{date} - kFileTimeEpoch).count());
}

CivilDate DateOfFileTimeDay(int64_t dayNumber) {
    const sys_days date = kFileTimeEpoch + days{dayNumber};
    const year_month_day civil{date};
    return CivilDate{static_cast<int>(civil.year()), static_cast<unsigned>(civil.month()),
                     static_cast<unsigned>(civil.day()), weekday{date}.c_encoding()};
}
