// Cost of the daily report over a settings file holding a year of statistics, on an ordinary day and at a change of month.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench_folder.h"
#include "year_settings.h"
#include "text/timefmt.h"
#include "platform/host/desktop.h"
#include "platform/host/host_files.h"
#include "platform/platform.h"
#include "report/report.h"
#include "core/app_state.h"

namespace {

SYSTEMTIME At(int year, int month, int day, int hour, int minute) {
    HostSetClock(year, month, day, hour, minute, 0);
    return HostClock();
}

// The report of the first start of 2024-12-02 (the log's month: no change of
// month) or of 2025-01-01 (December is archived and the snapshots are taken).
void ReportOfAYear(benchmark::State& state, const SYSTEMTIME& now, int archived) {
    const SecondStamp stt = ToSecondStamp(At(2024, 12, 1, 9, 0));
    const SecondStamp end = stt + 12347;
    const std::string settings = ShippedSettingSection() + YearOfStatistics(stt, end);
    ResetAppState();
    const std::filesystem::path folder = UseBenchFolder('R', settings);
    OsSetCurrentDirectory("R:\\");
    AppState.DayStartMinutes = 240;
    auto fresh = [&] {
        std::ofstream(folder / "vellumar.ini", std::ios::binary | std::ios::trunc) << settings;
    };

    // One report counted on its own: the file work does not depend on the timing.
    fresh();
    const uint64_t reads = HostFileReadOpenCalls(), writes = HostFileWriteOpenCalls();
    WriteAverageReport(now, end, archived);
    state.counters["settings_reads"] = static_cast<double>(HostFileReadOpenCalls() - reads);
    state.counters["file_writes"] = static_cast<double>(HostFileWriteOpenCalls() - writes);
    state.counters["settings_bytes"] = static_cast<double>(settings.size());
    const std::filesystem::path written = folder / (archived == 1 ? "avr_2412.txt" : "average.txt");
    state.counters["report_bytes"] = static_cast<double>(std::filesystem::file_size(written));

    for (auto _ : state) {
        state.PauseTiming();
        fresh();  // every run finds the month still to change
        state.ResumeTiming();
        WriteAverageReport(now, end, archived);
    }
}

void BM_WriteAverageReport(benchmark::State& state) {
    ReportOfAYear(state, At(2024, 12, 2, 9, 0), 0);
}
BENCHMARK(BM_WriteAverageReport)->Unit(benchmark::kMillisecond);

void BM_WriteAverageReportAtAChangeOfMonth(benchmark::State& state) {
    ReportOfAYear(state, At(2025, 1, 1, 9, 0), 1);
}
BENCHMARK(BM_WriteAverageReportAtAChangeOfMonth)->Unit(benchmark::kMillisecond);

}  // namespace
