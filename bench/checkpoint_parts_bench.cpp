// The parts of a simulated second that a year's replay repeats most: the status text, and a checkpoint's edits of the file's text.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "settings/profile.h"
#include "text/status_text.h"
#include "year_settings.h"

namespace {

// A layout's text at a second of a long period, the clock moving on with it.
void BM_FormatStatusText(benchmark::State& state) {
    const int layout = static_cast<int>(state.range(0));
    SYSTEMTIME now{2025, 3, 2, 12, 10, 0, 0, 0};
    char text[128] = "";
    int32_t e = 3600;
    for (auto _ : state) {
        ++e;
        now.wSecond = static_cast<uint16_t>(e % 60);
        FormatStatusText(layout, 2, e, e + 7200, now, text, sizeof text);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_FormatStatusText)->Arg(0)->Arg(2)->Arg(5);

// The edits of one checkpoint (the end stamp and the log's line set, the owed
// steps removed, none of them there) on a year's settings file, in memory.
void BM_CheckpointEditsOfAYear(benchmark::State& state) {
    const std::string file = ShippedSettingSection() + "[ACTION]\r\n" + YearOfStatistics(662670000, 662677800) +
                             "BuLog=A 9:05:03   2:10:00  user\r\n";
    std::vector<ProfileEdit> edits = {
        {"AVERAGE", "EndFt", "662677860", false}, {"AVERAGE", "BuLog", "A 9:05:03   2:11:00  user", false},
        {"AVERAGE", "OwLog", "", true},           {"AVERAGE", "OwArc", "", true},
        {"AVERAGE", "OwNew", "", true},           {"AVERAGE", "OwAvr", "", true},
        {"AVERAGE", "OwApp", "", true},
    };
    for (auto _ : state) benchmark::DoNotOptimize(ProfileApplyEdits(file, edits));
    state.counters["settings_bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_CheckpointEditsOfAYear);

}  // namespace
