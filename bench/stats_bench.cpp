// Cost of the statistics of a period start on a new statistics day, over a settings file holding a year of statistics.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench_folder.h"
#include "year_settings.h"
#include "text/timefmt.h"
#include "platform/host/desktop.h"
#include "platform/host/host_files.h"
#include "settings/settings.h"
#include "core/app_state.h"
#include "stats/stats.h"

namespace {

SYSTEMTIME At(int year, int month, int day, int hour, int minute) {
    HostSetClock(year, month, day, hour, minute, 0);
    return HostClock();
}

// What StartPeriod does for the statistics when a new statistics day begins:
// the day test, the previous period's accounting, the closing of its day, the
// new day's counters, first start, boundary and gap. The log and the report are
// left out.
void NewDayStart(const SYSTEMTIME& now) {
    benchmark::DoNotOptimize(ReadSettingInt(AVERAGE, key::NxtDayFt, 0));
    const SecondStamp stt = ReadSettingInt(AVERAGE, key::SttFt, 0);
    const SecondStamp end = ReadSettingInt(AVERAGE, key::EndFt, 0);
    AddSettingInt(AVERAGE, key::TdyUse, end - stt);
    RecordPeriodLength(stt, end);
    AddCalendarBuckets(stt, end);
    AddHourBuckets(stt, end);
    RecordDayUse(end);
    RecordDayFrequency(stt);
    RecordLastEnd(end);
    BeginPeriodCounters(now, NewStatDay);
    RecordFirstStart(now);
    PlanNextDayStart(now);
    RecordGap(now, end);
}

// The period that the next start accounts: from its start to 3:25:47 later, as EndPeriod leaves it.
void EndThePeriod() {
    WriteSettingInt(AVERAGE, key::EndFt, ReadSettingInt(AVERAGE, key::SttFt, 0) + 12347);
}

// Each call straight to the file, as outside a transaction; with inTransaction
// the group is one read and one commit, as a period start makes it.
void NewDayStatistics(benchmark::State& state, bool inTransaction) {
    const SecondStamp stt = ToSecondStamp(At(2024, 12, 1, 9, 0));
    const std::string settings = ShippedSettingSection() + YearOfStatistics(stt, stt + 12347);
    ResetAppState();
    // Each run of the benchmark begins from the same year of statistics.
    std::ofstream(UseBenchFolder('S', settings) / "vellumar.ini", std::ios::binary | std::ios::trunc) << settings;
    AppState.DayStartMinutes = 240;

    // One start counted on its own: the file work does not depend on the timing.
    SYSTEMTIME now = At(2024, 12, 2, 9, 0);
    const uint64_t reads = HostFileReadOpenCalls(), writes = HostFileWriteOpenCalls();
    if (inTransaction) BeginSettingsTransaction();
    NewDayStart(now);
    if (inTransaction) CommitSettingsTransaction();
    state.counters["settings_reads"] = static_cast<double>(HostFileReadOpenCalls() - reads);
    state.counters["settings_writes"] = static_cast<double>(HostFileWriteOpenCalls() - writes);
    state.counters["settings_bytes"] = static_cast<double>(settings.size());

    for (auto _ : state) {
        state.PauseTiming();
        EndThePeriod();
        AddDays(&now, 1);  // each start is on the next day, so every key really changes
        state.ResumeTiming();
        if (inTransaction) BeginSettingsTransaction();
        NewDayStart(now);
        if (inTransaction) CommitSettingsTransaction();
    }
}

void BM_NewDayStartStatistics(benchmark::State& state) {
    NewDayStatistics(state, false);
}
BENCHMARK(BM_NewDayStartStatistics)->Unit(benchmark::kMillisecond);

void BM_NewDayStartStatisticsInATransaction(benchmark::State& state) {
    NewDayStatistics(state, true);
}
BENCHMARK(BM_NewDayStartStatisticsInATransaction)->Unit(benchmark::kMillisecond);

}  // namespace
