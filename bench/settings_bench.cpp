// Cost of one settings read and one settings write on a vellumar.ini of 400 keys (host file layer, temp folder).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_folder.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "core/app_state.h"

namespace {

constexpr int kKeys = 400;

// The file as a long-used installation has it: SETTING first, then the
// statistics keys of AVERAGE, an ACTION section at the end.
std::string SettingsOf400Keys() {
    std::string file = "[SETTING]\r\n";
    char line[64];
    int keys = 0;
    for (; keys < 35; ++keys) {
        std::snprintf(line, sizeof line, "s%d=%d\r\n", keys, keys * 11);
        file += line;
    }
    file += "[AVERAGE]\r\n";
    for (; keys < kKeys; ++keys) {
        std::snprintf(line, sizeof line, "a%d=%d\r\n", keys, keys * 3600);
        file += line;
    }
    file += "[ACTION]\r\n0\t30\t\t1\tmessage\r\n1\t120\t\t5\tnotepad.exe\r\n";
    return file;
}

void PrepareOnce() { UseBenchFolder('B', SettingsOf400Keys()); }

void BM_ReadSettingIntFirstKey(benchmark::State& state) {
    PrepareOnce();
    for (auto _ : state) benchmark::DoNotOptimize(ReadSettingInt(SETTING, "s0", -1));
}
BENCHMARK(BM_ReadSettingIntFirstKey);

void BM_ReadSettingIntLastKey(benchmark::State& state) {
    PrepareOnce();
    for (auto _ : state) benchmark::DoNotOptimize(ReadSettingInt(AVERAGE, "a399", -1));
}
BENCHMARK(BM_ReadSettingIntLastKey);

void BM_ReadSettingIntMissingKey(benchmark::State& state) {
    PrepareOnce();
    for (auto _ : state) benchmark::DoNotOptimize(ReadSettingInt(AVERAGE, "absent", -1));
}
BENCHMARK(BM_ReadSettingIntMissingKey);

void BM_WriteSettingIntMiddleKey(benchmark::State& state) {
    PrepareOnce();
    int32_t value = 0;
    for (auto _ : state) benchmark::DoNotOptimize(WriteSettingInt(AVERAGE, "a200", ++value));
}
BENCHMARK(BM_WriteSettingIntMiddleKey);

void BM_AddSettingIntLastKey(benchmark::State& state) {
    PrepareOnce();
    for (auto _ : state) AddSettingInt(AVERAGE, "a399", 1);
}
BENCHMARK(BM_AddSettingIntLastKey);

}  // namespace

// The lock every re-read and replace of the file takes, shared with the other program, on its own.
void BM_SharedLockTakeAndRelease(benchmark::State& state) {
    PrepareOnce();
    for (auto _ : state) {
        FileLockHandle lock = OsOpenFileLock(AppState.SettingsPath);
        benchmark::DoNotOptimize(OsTakeFileLock(lock, 5000));
        OsReleaseFileLock(lock);
        OsCloseFileLock(lock);
    }
}
BENCHMARK(BM_SharedLockTakeAndRelease);
