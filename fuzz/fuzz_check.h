// The check every fuzz target uses: a broken invariant names itself on stderr and stops the run at once.
#pragma once

#include <cstdio>

// __builtin_trap, not abort(): libFuzzer and the replay both see a crash, and no handler can swallow it.
#define FUZZ_REQUIRE(condition)                                                                   \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: broken: %s\n", __FILE__, __LINE__, #condition);          \
            __builtin_trap();                                                                     \
        }                                                                                         \
    } while (0)
