// Cost of the schedule: building a period's list from a 100-line ACTION section, planning over it, and a tick that starts a worker.
#include <benchmark/benchmark.h>

#include <string>

#include "schedule/schedule.h"
#include "bench_folder.h"
#include "core/app_state.h"
#include "platform/host/desktop.h"
#include "platform/winconst.h"
#include "shell/shell.h"

namespace {

// A hundred lines of every timing and many kinds, as a busy user's schedule.
std::string HundredLines() {
    std::string file = "[SETTING]\r\nVer=30600\r\n[ACTION]\r\n";
    const char* const dayLists[] = {"", "月水金", "1,15,28", "土日"};
    for (int i = 0; i < 100; ++i) {
        const int mode = i % 3;
        const int minutes = mode == 2 ? (i * 37) % 1440 : 5 + i * 7;
        const int kind = i % 10 == 9 ? 10 : (i % 5 == 0 ? 3 : i % 19);
        file += std::to_string(mode) + "\t" + std::to_string(minutes) + "\t" + dayLists[i % 4] + "\t" +
                std::to_string(kind) + "\t" + (kind == 3 ? "C:\\Tools\\backup.exe\"/quiet" : "お知らせ " + std::to_string(i)) +
                "\r\n";
    }
    return file;
}

void Prepare() {
    ResetAppState();
    UseBenchFolder('A', HundredLines());
    HostSetClock(2024, 5, 3, 10, 5, 3);
    AppState.PeriodNumber = 2;
    AppState.TodayUsedSeconds = 3600;
}

void BM_LoadActions100Lines(benchmark::State& state) {
    Prepare();
    LoadActions();
    state.counters["list_bytes"] = static_cast<double>(ScheduleListText().size());
    for (auto _ : state) {
        FreeScheduleList();
        LoadActions();
    }
    FreeScheduleList();
}
BENCHMARK(BM_LoadActions100Lines)->Unit(benchmark::kMicrosecond);

void BM_PlanNextActionOverTheList(benchmark::State& state) {
    Prepare();
    LoadActions();
    for (auto _ : state) {
        PlanNextAction();
        benchmark::DoNotOptimize(AppState.NextActionDue);
    }
    FreeScheduleList();
}
BENCHMARK(BM_PlanNextActionOverTheList)->Unit(benchmark::kMicrosecond);

// The tick at an action's due second: it starts the worker (here with an
// empty list, so the worker only looks and ends) and goes on.
void BM_TickWithAnActionDue(benchmark::State& state) {
    Prepare();
    OsRegisterClass({"BENCHDUE", nullptr, 0, nullptr, nullptr, nullptr});
    AppState.MainWindow = OsCreateWindow(0, "BENCHDUE", "bench", WS_POPUP, 0, 0, 149, 67, nullptr, 0);
    OsCreateWindow(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 1, 1, 100, 12, AppState.MainWindow, kStatusTextControlId);
    HostRunWorkersConcurrently(true);
    int ticks = 0;
    for (auto _ : state) {
        AppState.ElapsedSeconds = 10;
        AppState.NextActionDue = 11;  // this tick reaches it
        OnTick();
        if (++ticks % 64 == 0) {
            state.PauseTiming();
            HostJoinWorkers();
            state.ResumeTiming();
        }
    }
    HostJoinWorkers();
    HostRunWorkersConcurrently(false);
    OsDestroyWindow(AppState.MainWindow);
}
BENCHMARK(BM_TickWithAnActionDue)->Unit(benchmark::kMicrosecond);

}  // namespace
