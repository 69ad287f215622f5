// A settings file as a year of use leaves it, for the benchmarks of the statistics and the report.
#pragma once

#include <cstdint>
#include <string>

// The SETTING section as the program ships it (dist/vellumar.ini beside the
// sources), or a short one when that file is not at hand.
std::string ShippedSettingSection();

// Every AVERAGE key a year of use leaves: the bookkeeping, the sums and their
// month snapshots, the 60 maxima and minima, and the buckets with theirs.
// stt and end are the last period's start and end; the log's month is December 2024.
std::string YearOfStatistics(int32_t stt, int32_t end);
