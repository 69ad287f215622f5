// Cost of the settings program's load and save over a settings file a year of use leaves, with a busy schedule.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_folder.h"
#include "core/app_state.h"
#include "editor/form.h"
#include "editor/words.h"
#include "year_settings.h"

namespace {

std::string YearFileWithSchedule() {
    std::string file = ShippedSettingSection() + YearOfStatistics(2'000'000'000, 2'000'003'600) + "[ACTION]\r\n";
    for (int i = 0; i < 60; ++i)
        file += std::to_string(i % 3) + "\t" + std::to_string(10 + i * 20) + "\t" + (i % 2 ? "月水金" : "") + "\t" +
                std::to_string(i % 19) + "\tお知らせ " + std::to_string(i) + "\r\n";
    return file;
}

void BM_LoadTheForm(benchmark::State& state) {
    ResetAppState();
    const std::string file = YearFileWithSchedule();
    UseBenchFolder('S', file);
    state.counters["file_bytes"] = static_cast<double>(file.size());
    for (auto _ : state) {
        SettingsForm form;
        std::string why;
        benchmark::DoNotOptimize(LoadSettingsForm(&form, &why));
    }
}
BENCHMARK(BM_LoadTheForm)->Unit(benchmark::kMicrosecond);

// An OK after one value and one schedule line changed: the crash-safe replace of the whole file.
void BM_SaveOneChange(benchmark::State& state) {
    ResetAppState();
    UseBenchFolder('S', YearFileWithSchedule());
    SettingsForm form;
    std::string why;
    LoadSettingsForm(&form, &why);
    int n = 0;
    for (auto _ : state) {
        SetFormInt(&form, "wW", 100 + (n & 1));
        form.actions[0] = "0\t" + std::to_string(10 + (n & 1)) + "\t\t0\tお茶";
        ++n;
        if (!SaveSettingsForm(&form, &why)) state.SkipWithError(why.c_str());
    }
}
BENCHMARK(BM_SaveOneChange)->Unit(benchmark::kMicrosecond);

void BM_ScheduleListInWords(benchmark::State& state) {
    ResetAppState();
    UseBenchFolder('S', YearFileWithSchedule());
    SettingsForm form;
    std::string why;
    LoadSettingsForm(&form, &why);
    for (auto _ : state)
        for (const std::string& line : form.actions) benchmark::DoNotOptimize(DescribeLine(line));
}
BENCHMARK(BM_ScheduleListInWords)->Unit(benchmark::kMicrosecond);

}  // namespace
