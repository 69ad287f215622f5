// The daily report average.txt. For now only the month test and the move of the running month.
#include "report/report.h"

#include "settings/settings.h"

void WriteAverageReport(const SYSTEMTIME& now, SecondStamp end, int archived) {
    (void)end;
    (void)archived;
    // The running month moves on at a change of month, so that the next
    // archive of the log gets the new month's name and never replaces the old.
    const int32_t month = ReadSettingInt(AVERAGE, key::Mnt, 0);
    const int32_t year = ReadSettingInt(AVERAGE, key::Yar, 0);
    if (month == now.wMonth && year >= now.wYear) return;
    WriteSettingInt(AVERAGE, key::Mnt, now.wMonth);
    if (year < now.wYear) WriteSettingInt(AVERAGE, key::Yar, now.wYear);
}
