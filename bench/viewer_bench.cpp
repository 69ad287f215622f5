// Cost of the viewer: loading a 1 MB log into its pane, opening it over a year of archives, and the chart's numbers over a year of statistics.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_folder.h"
#include "core/app_state.h"
#include "platform/host/desktop.h"
#include "platform/winconst.h"
#include "viewer/chart.h"
#include "viewer/popup.h"
#include "viewer/viewer.h"
#include "year_settings.h"

namespace {

// A month of a heavy user's log: every day a heading, many periods and the summary.
std::string MonthOfLog(size_t atLeast) {
    std::string log;
    for (int day = 1; log.size() < atLeast; day = day % 31 + 1) {
        char line[96];
        std::snprintf(line, sizeof line, "\r\n\r\n%-2d 金\r\n", day);
        log += line;
        for (int p = 0; p < 40; ++p) log += " 9:05:03 - 17:45:10   8:40:07  利用者  手動 / 自動\r\n";
        log += "40 / 346:44:40";
    }
    return log;
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A viewer made as OpenPopup makes it, without its modal loop.
WindowHandle MakeViewer() {
    OsRegisterClass({"NORMALDLG", nullptr, 0, nullptr, nullptr, nullptr});  // refused after the first time
    WindowHandle viewer = OsCreateWindow(0, "NORMALDLG", "viewer", WS_POPUP | WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                         CW_USEDEFAULT, 820, 400, nullptr, 0);
    OsSetWindowProc(viewer, ViewerWindowProc);
    OsSendMessage(viewer, WM_INITDIALOG, 0, 0);
    return viewer;
}

std::filesystem::path YearFolder() {
    ResetAppState();
    std::filesystem::path dir = UseBenchFolder('W', ShippedSettingSection() + YearOfStatistics(610189503, 610193103));
    std::filesystem::current_path(dir);
    static bool written = false;
    if (!written) {
        WriteText(dir / "log.txt", MonthOfLog(1 << 20));
        for (int m = 1; m <= 12; ++m) {
            char name[32];
            std::snprintf(name, sizeof name, "log_24%02d.txt", m);
            WriteText(dir / name, MonthOfLog(90 * 1024));
            std::snprintf(name, sizeof name, "avr_24%02d.txt", m);
            WriteText(dir / name, std::string(6000, 'x'));
        }
        written = true;
    }
    return dir;
}

void BM_LoadViewerFileOfAMegabyteLog(benchmark::State& state) {
    YearFolder();
    WindowHandle viewer = MakeViewer();
    for (auto _ : state) LoadViewerFile(LogSide, true);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (1 << 20));
    OsDestroyWindow(viewer);
}
BENCHMARK(BM_LoadViewerFileOfAMegabyteLog)->Unit(benchmark::kMillisecond);

// The current log of 1, 10 and 50 MB loaded into the pane with the chart on, as
// a pick of 現在 in the list does it: the pane's text and the chart's numbers.
void BM_LoadViewerFileWithTheChart(benchmark::State& state) {
    ResetAppState();
    const size_t bytes = static_cast<size_t>(state.range(0)) << 20;
    const std::filesystem::path dir = UseBenchFolder(state.range(0) < 10 ? 'E' : state.range(0) < 50 ? 'F' : 'G',
                                                     ShippedSettingSection() + YearOfStatistics(610189503, 610193103));
    std::filesystem::current_path(dir);
    const std::string log = MonthOfLog(bytes);
    WriteText(dir / "log.txt", log);
    AppState.ViewerGraph = 1;
    WindowHandle viewer = MakeViewer();
    for (auto _ : state) LoadViewerFile(LogSide, true);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(log.size()));
    state.counters["log_bytes"] = static_cast<double>(log.size());
    OsDestroyWindow(viewer);
    std::filesystem::remove(dir / "log.txt");
}
BENCHMARK(BM_LoadViewerFileWithTheChart)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

// Everything the viewer does before it shows: the lists of a year of archives, both panes, the chart.
void BM_OpenViewerOverAYearWithTheChart(benchmark::State& state) {
    YearFolder();
    AppState.ViewerGraph = 1;
    for (auto _ : state) {
        WindowHandle viewer = MakeViewer();
        OsDestroyWindow(viewer);
    }
}
BENCHMARK(BM_OpenViewerOverAYearWithTheChart)->Unit(benchmark::kMillisecond);

void BM_ChartModelOfAYear(benchmark::State& state) {
    YearFolder();
    const std::string log = MonthOfLog(1 << 20);
    for (auto _ : state) {
        ChartModel model;
        model.days = DayUseOfLog(log.data(), log.size());
        LoadUseBuckets(&model);
        ChartPicture picture = DrawChart(model, 1200, 900, 0, 0);
        benchmark::DoNotOptimize(picture.rects.data());
    }
}
BENCHMARK(BM_ChartModelOfAYear)->Unit(benchmark::kMillisecond);

}  // namespace
