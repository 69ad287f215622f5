// Cost of one release-password check in the hashed form at the count a stored password carries.
#include <benchmark/benchmark.h>

#include <string>

#include "restriction/password.h"

namespace {

void BM_HashedPasswordCheck(benchmark::State& state) {
    std::string stored;
    HashReleasePassword("ダンナの秘密", 12, kPasswordIterations, &stored);
    state.counters["iterations"] = static_cast<double>(kPasswordIterations);
    for (auto _ : state) benchmark::DoNotOptimize(ReleasePasswordMatches(stored.c_str(), "guess", 5));
}
BENCHMARK(BM_HashedPasswordCheck)->Unit(benchmark::kMillisecond);

}  // namespace
