# Front door: `make test` (every test) and `make run` (the program under Wine). Both set up the machine first.
SHELL := /bin/bash
ROOT := $(CURDIR)
HOST_BUILD := $(ROOT)/build/host
WIN_BUILD := $(ROOT)/build/win32
BENCH_BUILD := $(ROOT)/build/bench
FUZZ_BUILD := $(ROOT)/build/fuzz
TSAN_BUILD := $(ROOT)/build/tsan
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all setup host win32 unit e2e test run bench sim dist fuzz tsan clean

all: host win32

setup:
	@$(ROOT)/scripts/setup.sh

host: setup
	@cmake -S $(ROOT) -B $(HOST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVELLUMAR_SANITIZE=ON >/dev/null
	@cmake --build $(HOST_BUILD) -j$(JOBS)

win32: setup
	@cmake -S $(ROOT) -B $(WIN_BUILD) -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_TOOLCHAIN_FILE=$(ROOT)/cmake/mingw-i686.cmake >/dev/null
	@cmake --build $(WIN_BUILD) -j$(JOBS)

unit: host
	@cd $(HOST_BUILD) && ctest --output-on-failure -j$(JOBS)

e2e: win32
	@$(ROOT)/tests/e2e/run.sh $(WIN_BUILD)

test: unit e2e dist

run: win32
	@$(ROOT)/scripts/run.sh $(WIN_BUILD)

# What a user gets: build/dist/vellumar/ and build/dist/vellumar-3.6.0.zip (see scripts/dist.sh).
dist: win32
	@$(ROOT)/scripts/dist.sh $(WIN_BUILD)

sim: host
	@echo "$(HOST_BUILD)/vellumar-sim"

bench: setup
	@cmake -S $(ROOT) -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DVELLUMAR_SANITIZE=OFF -DVELLUMAR_BENCH=ON >/dev/null
	@cmake --build $(BENCH_BUILD) -j$(JOBS) --target benchmarks
	@$(BENCH_BUILD)/benchmarks

# libFuzzer targets (clang), each run FUZZ_SECONDS seconds; new inputs stay in build/fuzz/corpus/.
fuzz: setup
	@cmake -S $(ROOT)/fuzz -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(FUZZ_BUILD) -j$(JOBS)
	@$(ROOT)/fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The unit tests under ThreadSanitizer (instead of ASan and UBSan).
tsan: setup
	@cmake -S $(ROOT) -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVELLUMAR_SANITIZE=OFF -DVELLUMAR_TSAN=ON >/dev/null
	@cmake --build $(TSAN_BUILD) -j$(JOBS)
	@cd $(TSAN_BUILD) && ctest --output-on-failure -j$(JOBS)

clean:
	rm -rf $(ROOT)/build
