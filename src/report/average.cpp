// The daily report average.txt.
#include "report/report.h"

void WriteAverageReport(const SYSTEMTIME& now, SecondStamp end, int archived) {
    (void)now;
    (void)end;
    (void)archived;
}
