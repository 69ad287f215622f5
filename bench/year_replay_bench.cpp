// A year of use replayed in the simulator: 365 days of three periods each, as `vellumar-sim --memory` runs a script.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include "sim/sim.h"

namespace {

namespace fs = std::filesystem;

// Every day of 2025 the machine is used three times, 2 h 10 min each: about
// 390 counted minutes a day, each with its checkpoint.
std::string YearScript() {
    std::string script;
    char line[64];
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= kDays[month - 1]; ++day) {
            for (const char* at : {"08:00:00", "12:30:00", "19:00:00"}) {
                std::snprintf(line, sizeof line, "clock 2025-%02d-%02d %s\n", month, day, at);
                script += line;
                script += "start -s\nrun 2:10:00\nendsession\n";
            }
        }
    }
    return script;
}

// User and system time of the whole process, every thread: less moved by a
// busy machine than the time on the clock.
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Swallows what the simulator prints.
struct NullBuffer : std::streambuf {
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

void BM_YearReplayedInTheSimulator(benchmark::State& state) {
    const fs::path shipped = fs::path(__FILE__).parent_path().parent_path() / "dist" / "vellumar.ini";
    std::ifstream in(shipped, std::ios::binary);
    const std::string settings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string script = YearScript();
    const fs::path dir = fs::temp_directory_path() / ("vellumar-bench-year-" + std::to_string(::getpid()));
    NullBuffer nothing;
    std::ostream out(&nothing);
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "vellumar.ini", std::ios::binary) << settings;
        std::istringstream lines(script);
        const double before = ProcessCpuSeconds();
        state.ResumeTiming();
        if (RunSimScriptInMemory(lines, dir.string(), out, out) != 0) state.SkipWithError("the script did not run to its end");
        state.PauseTiming();
        cpu += ProcessCpuSeconds() - before;
        state.ResumeTiming();
    }
    // The program runs on a thread of its own: the table's CPU column counts the benchmark's thread only.
    state.counters["cpu_seconds"] = cpu / static_cast<double>(state.iterations());
    std::error_code ignored;
    state.counters["log_bytes"] = static_cast<double>(fs::file_size(dir / "log.txt", ignored));
    state.counters["settings_bytes"] = static_cast<double>(fs::file_size(dir / "vellumar.ini", ignored));
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(dir, ignored);
}
BENCHMARK(BM_YearReplayedInTheSimulator)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
