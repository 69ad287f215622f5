// The daily report average.txt and its monthly archive.
#pragma once

#include "log/timefmt.h"

void WriteAverageReport(const SYSTEMTIME& now, SecondStamp end, int archived);
