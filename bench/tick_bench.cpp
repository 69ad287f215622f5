// Cost of one tick of a running period: without a checkpoint (no file, no heap) and with one (the settings file rewritten); time per program on and off.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "alloc_count.h"
#include "bench_folder.h"
#include "platform/host/desktop.h"
#include "platform/host/host_files.h"
#include "platform/winconst.h"
#include "core/app_state.h"
#include "log/apps.h"
#include "shell/shell.h"
#include "text/timefmt.h"

namespace {

// A settings file as a year of use leaves it: every SETTING key, a few hundred
// statistics keys in AVERAGE and a short ACTION list. atLeast > 0: sections of
// other tools stand between SETTING and AVERAGE until the file is that big.
std::string YearOfSettings(bool apps = false, size_t atLeast = 0) {
    std::string file = "[SETTING]\r\nVer=30600\r\nwDsp=0\r\nLUsr=1\r\nLKuu=1\r\nLKai=1\r\n";
    if (apps) file += "App=1\r\n";
    char line[64];
    for (int k = 0; k < 30; ++k) {
        std::snprintf(line, sizeof line, "opt%d=%d\r\n", k, k);
        file += line;
    }
    for (int section = 0; file.size() < atLeast; ++section) {
        std::snprintf(line, sizeof line, "[TOOL%d]\r\n", section);
        file += line;
        for (int k = 0; k < 40 && file.size() < atLeast; ++k) {
            std::snprintf(line, sizeof line, "entry%d=%d,%d\r\n", k, section, k * 7919);
            file += line;
        }
    }
    file += "[AVERAGE]\r\nSttFt=610189503\r\nEndFt=610189503\r\nTdyUse=3600\r\nTdyFrq=2\r\n";
    for (int k = 0; k < 360; ++k) {
        std::snprintf(line, sizeof line, "d%d=%d\r\n", k, k * 97);
        file += line;
    }
    file += "BuLog=A 9:05:03   0:00:00  user  自動 / 異常\r\n[ACTION]\r\n2\t720\t\t0\tひと休み\r\n";
    return file;
}

// A status window with its text control, the program's state as a running
// period has it, and the settings file in a folder of its own.
void Prepare(bool apps = false, char drive = 0, size_t settingsBytes = 0) {
    ResetAppState();
    // App on, or a bigger file, in a folder of its own: a folder's settings are written once.
    if (drive == 0) drive = apps ? 'P' : 'K';
    std::filesystem::current_path(UseBenchFolder(drive, YearOfSettings(apps, settingsBytes)));  // where log.txt goes
    HostSetClock(2024, 5, 3, 10, 5, 3);
    OsRegisterClass({"BENCHMAIN", nullptr, 0, nullptr, nullptr, nullptr});  // refused after the first time
    AppState.MainWindow = OsCreateWindow(0, "BENCHMAIN", "bench", WS_POPUP, 0, 0, 149, 67, nullptr, 0);
    OsCreateWindow(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 1, 1, 100, 12, AppState.MainWindow, kStatusTextControlId);
    AppState.PeriodNumber = 2;
    AppState.TodayUsedSeconds = 3600;
    AppState.LUsr = 1;
    // As the period's start leaves it: the start's stamp is known, so the end
    // line reads nothing from the file.
    AppState.PeriodStartKnown = 1;
    SYSTEMTIME now{};
    OsGetLocalTime(&now);
    AppState.PeriodStartStamp = ToSecondStamp(now);  // the period began at this clock and tick
    AppState.PeriodStartTick = OsGetTickCount();
    AppState.UpgradeNoted = 0;
    if (apps) {
        HostSetForeground("chrome.exe");
        OpenAppDay(now, true);
    }
}

void Finish(benchmark::State& state, uint64_t allocations, uint64_t opens) {
    const double ticks = static_cast<double>(state.iterations());
    state.counters["heap_allocs_per_tick"] = static_cast<double>(allocations) / ticks;
    state.counters["file_opens_per_tick"] = static_cast<double>(opens) / ticks;
    OsDestroyWindow(AppState.MainWindow);
}

void BM_TickWithoutCheckpoint(benchmark::State& state) {
    Prepare();
    AppState.ElapsedSeconds = 1;
    OnTick();  // the first formatting of the text sizes the control's buffer
    const uint64_t allocations = AllocationsSoFar(), opens = HostFileOpenCalls();
    for (auto _ : state) {
        if (AppState.ElapsedSeconds >= 58) AppState.ElapsedSeconds = 1;
        OnTick();
    }
    Finish(state, AllocationsSoFar() - allocations, HostFileOpenCalls() - opens);
}
BENCHMARK(BM_TickWithoutCheckpoint);

// The same with Idle set: each tick also reads the last input time.
void BM_TickWithoutCheckpointIdleOn(benchmark::State& state) {
    Prepare();
    AppState.AwaySeconds = 300;
    HostInput();  // the tick count stands still here: the input stays fresh
    AppState.ElapsedSeconds = 1;
    OnTick();
    const uint64_t allocations = AllocationsSoFar(), opens = HostFileOpenCalls();
    for (auto _ : state) {
        if (AppState.ElapsedSeconds >= 58) AppState.ElapsedSeconds = 1;
        OnTick();
    }
    Finish(state, AllocationsSoFar() - allocations, HostFileOpenCalls() - opens);
    AppState.AwaySeconds = 0;
}
BENCHMARK(BM_TickWithoutCheckpointIdleOn);

void Checkpoints(benchmark::State& state, char drive, size_t settingsBytes) {
    Prepare(false, drive, settingsBytes);
    const uint64_t allocations = AllocationsSoFar(), opens = HostFileOpenCalls();
    // The wall clock and the tick count move on together, as a running period
    // sees them: a wall clock that ran ahead of the ticks would be taken for a
    // clock set by the user, and end the period. A second later each time, so
    // that every checkpoint really changes the file; from 10:05, the day's end
    // lies far beyond the iterations of a run.
    const SecondStamp started = AppState.PeriodStartStamp;
    const int64_t startTick = OsGetTickCount();
    int second = 0;
    for (auto _ : state) {
        ++second;
        const int at = 10 * 3600 + 5 * 60 + 3 + second;  // Prepare's 10:05:03, a second on
        HostSetClock(2024, 5, 3, at / 3600, at / 60 % 60, at % 60);
        HostSetTickCount(startTick + int64_t{second} * 1000);
        AppState.ElapsedSeconds = 59;  // this tick counts the 60th second
        OnTick();
    }
    // A clock taken for one set by hand would have begun a period of its own.
    if (AppState.PeriodStartStamp != started) state.SkipWithError("a period began: not a checkpoint's path");
    Finish(state, AllocationsSoFar() - allocations, HostFileOpenCalls() - opens);
    std::error_code ignored;
    state.counters["settings_bytes"] = static_cast<double>(std::filesystem::file_size(
        std::filesystem::current_path() / "vellumar.ini", ignored));
}

void BM_TickWithCheckpoint(benchmark::State& state) {
    Checkpoints(state, 'K', 0);
}
// The disk's time moves from one moment to the next: each figure of it the median of five runs.
BENCHMARK(BM_TickWithCheckpoint)->Repetitions(5)->ReportAggregatesOnly(true);

// The disk's own floor for that checkpoint: the bytes it leaves written to a
// temporary file and renamed over a file beside it, in the same folder, with
// plain POSIX calls and nothing else (no lock, no read, no flush: the host's
// flush does not force the data to the disk either).
void BM_CheckpointFloorOnDisk(benchmark::State& state) {
    Prepare(false, 'K');
    std::ifstream in("vellumar.ini", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string target = "floor.ini", temporary = "floor.ini.~1.tmp";
    std::ofstream(target, std::ios::binary) << bytes;
    size_t digit = bytes.find_last_of("0123456789");
    if (digit == std::string::npos) {
        bytes += '0';
        digit = bytes.size() - 1;
    }
    for (auto _ : state) {
        bytes[digit] = bytes[digit] == '9' ? '0' : static_cast<char>(bytes[digit] + 1);  // new bytes, as a checkpoint's
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::close(fd) != 0 ||
            ::rename(temporary.c_str(), target.c_str()) != 0) {
            state.SkipWithError("the plain write and rename failed");
            break;
        }
    }
    state.counters["settings_bytes"] = static_cast<double>(bytes.size());
    std::remove(target.c_str());
    OsDestroyWindow(AppState.MainWindow);
}
BENCHMARK(BM_CheckpointFloorOnDisk)->Repetitions(5)->ReportAggregatesOnly(true);

// The same with the settings file grown by other sections to the argument's size.
void BM_TickWithCheckpointOfSettings(benchmark::State& state) {
    const int64_t bytes = state.range(0);
    Checkpoints(state, bytes < (100 << 10) ? 'Q' : bytes < (1 << 20) ? 'U' : 'X', static_cast<size_t>(bytes));
}
BENCHMARK(BM_TickWithCheckpointOfSettings)
    ->Arg(10 << 10)
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

namespace {

// App = 1 and the same program in the foreground: a process id asked, a second added.
void BM_TickWithoutCheckpointAppOn(benchmark::State& state) {
    Prepare(true);
    AppState.ElapsedSeconds = 1;
    OnTick();
    const uint64_t allocations = AllocationsSoFar(), opens = HostFileOpenCalls();
    const int lookups = HostProcessNameLookups();
    for (auto _ : state) {
        if (AppState.ElapsedSeconds >= 58) AppState.ElapsedSeconds = 1;
        OnTick();
    }
    // Taken before any counter is set: the counters' map allocates.
    const uint64_t made = AllocationsSoFar() - allocations, opened = HostFileOpenCalls() - opens;
    state.counters["name_lookups_per_tick"] =
        static_cast<double>(HostProcessNameLookups() - lookups) / static_cast<double>(state.iterations());
    Finish(state, made, opened);
}
BENCHMARK(BM_TickWithoutCheckpointAppOn);

// The counting alone, App on and off, with the foreground unchanged.
void BM_CountForegroundSecond(benchmark::State& state) {
    Prepare(state.range(0) != 0);
    CountForegroundSecond();
    const uint64_t allocations = AllocationsSoFar();
    for (auto _ : state) CountForegroundSecond();
    const uint64_t made = AllocationsSoFar() - allocations;
    const std::vector<AppProgram> counted = AppDayPrograms();
    state.counters["seconds_counted"] = counted.empty() ? 0.0 : static_cast<double>(counted[0].seconds);
    state.counters["heap_allocs_per_tick"] = static_cast<double>(made) / static_cast<double>(state.iterations());
    OsDestroyWindow(AppState.MainWindow);
}
BENCHMARK(BM_CountForegroundSecond)->Arg(0)->Arg(1);

// The foreground process changes at every tick among a day of range(0) programs:
// the name is asked and found in the day's table each time.
void BM_CountForegroundChange(benchmark::State& state) {
    Prepare(true);
    const int programs = static_cast<int>(state.range(0));
    char name[32];
    for (int i = 0; i < programs; ++i) {
        std::snprintf(name, sizeof name, "p%04d.exe", i);
        HostSetForeground(name);
        CountForegroundSecond();
    }
    int i = 0;
    for (auto _ : state) {
        std::snprintf(name, sizeof name, "p%04d.exe", i);
        i = (i + 7) % programs;
        HostSetForeground(name);
        CountForegroundSecond();
    }
    OsDestroyWindow(AppState.MainWindow);
}
BENCHMARK(BM_CountForegroundChange)->Arg(2)->Arg(1000);

}  // namespace
