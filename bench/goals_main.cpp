// The benchmarks' main: the usual table, then the goals of the figures that matter and where each stands now.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

struct Figure {
    double seconds = 0;
    bool failed = false;
    std::map<std::string, double> counters;
};
std::map<std::string, Figure> figures;  // by name: the median when a benchmark is repeated

// The console's own table, and each run noted for the goals.
class GoalsReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, as the library's own table does by default.
    GoalsReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            Figure f;
            f.failed = r.error_occurred;
            f.seconds = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            for (const auto& [name, counter] : r.counters) f.counters[name] = counter.value;
            // By the benchmark's name and arguments, however often it was repeated.
            benchmark::BenchmarkName name = r.run_name;
            name.repetitions.clear();
            figures[name.str()] = f;
        }
    }
};

const Figure* Find(const char* name) {
    const auto it = figures.find(name);
    return it == figures.end() || it->second.failed ? nullptr : &it->second;
}

std::string Time(double seconds) {
    char text[32];
    if (seconds >= 1) std::snprintf(text, sizeof text, "%.2f s", seconds);
    else if (seconds >= 1e-3) std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    else if (seconds >= 1e-6) std::snprintf(text, sizeof text, "%.1f us", seconds * 1e6);
    else std::snprintf(text, sizeof text, "%.0f ns", seconds * 1e9);
    return text;
}

void Row(const char* figure, const std::string& now, const std::string& goal, bool met) {
    std::printf("| %s | %s | %s | %s |\n", figure, now.c_str(), goal.c_str(), met ? "met" : "MISSED");
}

// A time against its ceiling.
void TimeRow(const char* figure, const char* name, double most) {
    const Figure* f = Find(name);
    if (f == nullptr) return;  // not run (a filter) or failed
    Row(figure, Time(f->seconds), "<= " + Time(most), f->seconds <= most);
}

// How a time grows from one size to the next, against how the size grows.
void GrowthRow(const char* figure, const char* small, const char* large, const char* sizeCounter, double sizes) {
    const Figure* a = Find(small);
    const Figure* b = Find(large);
    if (a == nullptr || b == nullptr || a->seconds <= 0) return;
    const auto as = a->counters.find(sizeCounter), bs = b->counters.find(sizeCounter);
    if (as != a->counters.end() && bs != b->counters.end() && as->second > 0) sizes = bs->second / as->second;
    const double times = b->seconds / a->seconds;
    char now[64], goal[64];
    std::snprintf(now, sizeof now, "%s -> %s: %.1fx", Time(a->seconds).c_str(), Time(b->seconds).c_str(), times);
    std::snprintf(goal, sizeof goal, "<= %.1fx (linear)", sizes);
    Row(figure, now, goal, times <= sizes);
}

void PrintGoals() {
    double load[3] = {0, 0, 0};
    const bool loadKnown = getloadavg(load, 3) == 3;
    const char* tmp = std::getenv("TMPDIR");
    std::printf("\nGoals (real times; files in %s; load average %s%.2f %.2f %.2f):\n\n", tmp != nullptr ? tmp : "/tmp",
                loadKnown ? "" : "unknown ", load[0], load[1], load[2]);
    std::printf("| figure | now | goal | |\n|---|---|---|---|\n");
    if (const Figure* tick = Find("BM_TickWithoutCheckpoint")) {
        const auto allocs = tick->counters.find("heap_allocs_per_tick");
        const double heap = allocs != tick->counters.end() ? allocs->second : -1;
        char now[64];
        std::snprintf(now, sizeof now, "%s, %.0f allocations", Time(tick->seconds).c_str(), heap);
        Row("a tick without a checkpoint", now, "< 1 us, no allocation", tick->seconds < 1e-6 && heap == 0);
    }
    TimeRow("new-day start with its report, a year of statistics", "BM_NewDayStart/real_time", 2e-3);
    TimeRow("change-of-month start", "BM_MonthChangeStart/real_time", 3e-3);
    TimeRow("checkpoint, a year's settings", "BM_TickWithCheckpoint", 250e-6);
    // Beside it, what the disk itself takes for the same replace: no checkpoint can be faster.
    if (const Figure* floor = Find("BM_CheckpointFloorOnDisk")) {
        const std::string goal = floor->seconds > 250e-6 ? "above the checkpoint's goal of 250 us" : "(the disk's own)";
        std::printf("| the disk's floor for it: the same bytes to a temporary file and renamed, plain POSIX calls | %s | "
                    "%s | floor |\n",
                    Time(floor->seconds).c_str(), goal.c_str());
    }
    TimeRow("checkpoint at 1 MB of settings", "BM_TickWithCheckpointOfSettings/1048576", 5e-3);
    GrowthRow("checkpoint, 100 KB -> 1 MB of settings", "BM_TickWithCheckpointOfSettings/102400",
              "BM_TickWithCheckpointOfSettings/1048576", "settings_bytes", 10.24);
    if (const Figure* year = Find("BM_YearReplayedInTheSimulator/iterations:1/real_time")) {
        // With the CPU time of all its threads beside it, which a busy machine moves less.
        const auto cpu = year->counters.find("cpu_seconds");
        const std::string now = Time(year->seconds) + (cpu != year->counters.end() ? ", CPU " + Time(cpu->second) : "");
        Row("a year replayed in the simulator, 3 periods a day", now, "<= " + Time(10), year->seconds <= 10);
    }
    GrowthRow("the viewer with the chart, 10 -> 50 MB of log", "BM_LoadViewerFileWithTheChart/10",
              "BM_LoadViewerFileWithTheChart/50", "log_bytes", 5);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    GoalsReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintGoals();
    benchmark::Shutdown();
    return 0;
}
