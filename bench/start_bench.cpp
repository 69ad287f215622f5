// Cost of a whole period start as the program makes it (a new day, a change of month) and of a checkpoint, over a year of statistics.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench_folder.h"
#include "year_settings.h"
#include "core/app_state.h"
#include "text/timefmt.h"
#include "platform/host/desktop.h"
#include "platform/host/host_files.h"
#include "platform/winconst.h"
#include "sim/sim.h"

namespace {

namespace fs = std::filesystem;

SecondStamp StampAt(int year, int month, int day, int hour, int minute) {
    HostSetClock(year, month, day, hour, minute, 0);
    return ToSecondStamp(HostClock());
}

// A program folder whose settings hold a year of statistics, the log's month
// December 2024, and the day to close ending 2024-12-01 12:25:47.
struct Folder {
    fs::path path;
    std::string settings;
    std::string log;
};

Folder YearFolder(char drive) {
    const SecondStamp stt = StampAt(2024, 12, 1, 9, 0);
    Folder f;
    f.settings = ShippedSettingSection() + YearOfStatistics(stt, stt + 12347);
    std::string log = "1  日\r\n 9:00:00 - 12:25:47   3:25:47  user";
    for (int i = 0; i < 400; ++i) log = "\r\n 8:00:00 -  8:10:00   0:10:00  user" + log;
    f.log = log;
    f.path = UseBenchFolder(drive, f.settings);
    HostSetProgramFolder(f.path.string(), drive);
    InstallProgramOnDesktop();
    return f;
}

void Fresh(const Folder& f) {
    std::ofstream(f.path / "vellumar.ini", std::ios::binary | std::ios::trunc) << f.settings;
    std::ofstream(f.path / "log.txt", std::ios::binary | std::ios::trunc) << f.log;
    std::error_code ignored;
    fs::remove(f.path / "average.txt", ignored);
    fs::remove(f.path / "avr_2412.txt", ignored);
    fs::remove(f.path / "log_2412.txt", ignored);
}

// The program runs on a thread of its own, so the times are wall-clock times.
// The first start of a day: the accounting of the last period, the day's
// close with its summary, archive and report, the new period, its first
// checkpoint. The program is started anew for each, as at a power-on.
void StartOfADay(benchmark::State& state, int year, int month, int day, char drive) {
    const Folder f = YearFolder(drive);
    Fresh(f);
    HostSetClock(year, month, day, 9, 0, 0);
    const HostFileTally before = HostTallyOf("vellumar.ini");
    HostStartProgram("-s");
    const HostFileTally after = HostTallyOf("vellumar.ini");
    HostKillProgram();
    state.counters["ini_reads"] = static_cast<double>(after.readOpens - before.readOpens);
    state.counters["ini_rewrites"] = static_cast<double>(after.renamedOnto - before.renamedOnto);
    state.counters["settings_bytes"] = static_cast<double>(f.settings.size());
    for (auto _ : state) {
        state.PauseTiming();
        HostKillProgram();
        Fresh(f);
        HostSetClock(year, month, day, 9, 0, 0);
        state.ResumeTiming();
        HostStartProgram("-s");
    }
    HostKillProgram();
}

void BM_NewDayStart(benchmark::State& state) {
    StartOfADay(state, 2024, 12, 2, 'N');
}
BENCHMARK(BM_NewDayStart)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MonthChangeStart(benchmark::State& state) {
    StartOfADay(state, 2025, 1, 1, 'M');
}
BENCHMARK(BM_MonthChangeStart)->Unit(benchmark::kMillisecond)->UseRealTime();

// A minute of the running period: 60 ticks and the checkpoint that ends it.
void BM_MinuteWithCheckpoint(benchmark::State& state) {
    const Folder f = YearFolder('C');
    Fresh(f);
    HostSetClock(2024, 12, 1, 13, 0, 0);  // the same day: no report
    HostStartProgram("-s");
    HostRunSeconds(59);  // up to just before the first checkpoint of the ticks
    const HostFileTally before = HostTallyOf("vellumar.ini");
    HostRunSeconds(60);
    const HostFileTally after = HostTallyOf("vellumar.ini");
    state.counters["ini_reads"] = static_cast<double>(after.readOpens - before.readOpens);
    state.counters["ini_rewrites"] = static_cast<double>(after.renamedOnto - before.renamedOnto);
    for (auto _ : state) HostRunSeconds(60);
    HostKillProgram();
}
BENCHMARK(BM_MinuteWithCheckpoint)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
