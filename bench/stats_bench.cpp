// Cost of the statistics of a period start on a new statistics day, over a settings file holding a year of statistics.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench_folder.h"
#include "log/timefmt.h"
#include "platform/host/desktop.h"
#include "platform/host/host_files.h"
#include "settings/settings.h"
#include "shell/app_state.h"
#include "stats/stats.h"

namespace {

// The SETTING section as the program ships it (dist/vellumar.ini beside the
// sources), or a short one when that file is not at hand.
std::string ShippedSettingSection() {
    const std::filesystem::path shipped = std::filesystem::path(__FILE__).parent_path().parent_path() / "dist" /
                                          "vellumar.ini";
    std::ifstream in(shipped, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t begin = text.find("[SETTING]");
    const size_t end = text.find("[ACTION]");
    if (begin == std::string::npos || end == std::string::npos || end < begin)
        return "[SETTING]\r\nVer=30600\r\nwW=230\r\nwH=92\r\nmLog=1\r\nmStt=1\r\nmSet=1\r\nmEnd=1\r\nmKhn=1\r\n";
    return text.substr(begin, end - begin);
}

// Every AVERAGE key a year of use leaves: the bookkeeping, the sums and their
// month snapshots, the 60 maxima and minima, and the buckets with theirs.
std::string YearOfStatistics(int32_t stt, int32_t end) {
    std::string file = "[AVERAGE]\r\n";
    char line[64];
    auto put = [&](const std::string& name, long long value) {
        std::snprintf(line, sizeof line, "%s=%lld\r\n", name.c_str(), value);
        file += line;
    };
    put("Start", stt - 364LL * 86400);
    put("Yar", 2024);
    put("Mnt", 12);
    put("SttFt", stt);
    put("EndFt", end);
    put("NxtDayFt", stt + 15 * 3600);
    put("TdyUse", 5400);
    put("TdyFrq", 2);
    put("Day", 301);
    for (const char* sum : {"Use", "Frq", "Fst", "Lst"}) put(sum, 301LL * 20000);
    for (const char* snapshot : {"DayM", "UseM", "FrqM", "FstM", "LstM"}) put(snapshot, 280LL * 20000);
    char name[20];
    for (int kind = 0; kind <= 8; ++kind)
        for (int variant = 0; variant < (kind <= 2 ? 4 : 8); ++variant)
            put(StatKeyName(kind, variant, name), variant % 2 == 0 ? 3600 + kind * 7 : stt - kind * 86400);
    struct Family {
        const char* prefix;
        int first, last;
    };
    for (const Family& f : {Family{"m", 1, 12}, Family{"s", 1, 6}, Family{"y", 0, 6}, Family{"d", 1, 31},
                            Family{"j", 0, 23}}) {
        for (int i = f.first; i <= f.last; ++i) {
            put(f.prefix + std::to_string(i), 400000LL + i * 1000);
            put(f.prefix + std::to_string(i) + "M", 300000LL + i * 1000);
        }
    }
    put("VerUp", 0);
    put("Splt", 600);
    put("Rendo", 0);
    return file;
}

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

void BM_NewDayStartStatistics(benchmark::State& state) {
    const SecondStamp stt = ToSecondStamp(At(2024, 12, 1, 9, 0));
    const std::string settings = ShippedSettingSection() + YearOfStatistics(stt, stt + 12347);
    ResetAppState();
    // Each run of the benchmark begins from the same year of statistics.
    std::ofstream(UseBenchFolder('S', settings) / "vellumar.ini", std::ios::binary | std::ios::trunc) << settings;
    AppState.DayStartMinutes = 240;

    // One start counted on its own: the file work does not depend on the timing.
    SYSTEMTIME now = At(2024, 12, 2, 9, 0);
    const uint64_t reads = HostFileReadOpenCalls(), writes = HostFileWriteOpenCalls();
    NewDayStart(now);
    state.counters["settings_reads"] = static_cast<double>(HostFileReadOpenCalls() - reads);
    state.counters["settings_writes"] = static_cast<double>(HostFileWriteOpenCalls() - writes);
    state.counters["settings_bytes"] = static_cast<double>(settings.size());

    for (auto _ : state) {
        state.PauseTiming();
        EndThePeriod();
        AddDays(&now, 1);  // each start is on the next day, so every key really changes
        state.ResumeTiming();
        NewDayStart(now);
    }
}
BENCHMARK(BM_NewDayStartStatistics)->Unit(benchmark::kMillisecond);

}  // namespace
