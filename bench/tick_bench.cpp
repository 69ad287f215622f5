// Cost of one tick of a running period: without a checkpoint (no file, no heap) and with one (the settings file rewritten).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "alloc_count.h"
#include "bench_folder.h"
#include "platform/host/desktop.h"
#include "platform/host/host_files.h"
#include "platform/winconst.h"
#include "core/app_state.h"
#include "shell/shell.h"

namespace {

// A settings file as a year of use leaves it: every SETTING key, a few hundred
// statistics keys in AVERAGE and a short ACTION list.
std::string YearOfSettings() {
    std::string file = "[SETTING]\r\nVer=30600\r\nwDsp=0\r\nLUsr=1\r\nLKuu=1\r\nLKai=1\r\n";
    char line[64];
    for (int k = 0; k < 30; ++k) {
        std::snprintf(line, sizeof line, "opt%d=%d\r\n", k, k);
        file += line;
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
void Prepare() {
    ResetAppState();
    std::filesystem::current_path(UseBenchFolder('K', YearOfSettings()));  // where log.txt goes
    HostSetClock(2024, 5, 3, 10, 5, 3);
    OsRegisterClass({"BENCHMAIN", nullptr, 0, nullptr, nullptr, nullptr});  // refused after the first time
    AppState.MainWindow = OsCreateWindow(0, "BENCHMAIN", "bench", WS_POPUP, 0, 0, 149, 67, nullptr, 0);
    OsCreateWindow(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 1, 1, 100, 12, AppState.MainWindow, kStatusTextControlId);
    AppState.PeriodNumber = 2;
    AppState.TodayUsedSeconds = 3600;
    AppState.LUsr = 1;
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

void BM_TickWithCheckpoint(benchmark::State& state) {
    Prepare();
    const uint64_t allocations = AllocationsSoFar(), opens = HostFileOpenCalls();
    int second = 0;
    for (auto _ : state) {
        // A minute later each time, so that every checkpoint really changes the file.
        ++second;
        HostSetClock(2024, 5, 3, 10 + second / 3600 % 12, second / 60 % 60, second % 60);
        AppState.ElapsedSeconds = 59;  // this tick counts the 60th second
        OnTick();
    }
    Finish(state, AllocationsSoFar() - allocations, HostFileOpenCalls() - opens);
}
BENCHMARK(BM_TickWithCheckpoint);

}  // namespace
