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
# Each build is a preset of CMakePresets.json, in build/<preset>; the presets stop at a warning in
# the project's own code. WERROR=OFF builds on through warnings.
WERROR ?=
PRESET_FLAGS := $(if $(WERROR),-DVELLUMAR_WERROR=$(WERROR))

.PHONY: all setup host win32 unit e2e test run bench sim dist fuzz tsan clean

all: host win32

setup:
	@$(ROOT)/scripts/setup.sh

host: setup
	@cd $(ROOT) && cmake --preset host $(PRESET_FLAGS) >/dev/null
	@cd $(ROOT) && cmake --build --preset host -j$(JOBS)

win32: setup
	@cd $(ROOT) && cmake --preset win32 $(PRESET_FLAGS) >/dev/null
	@cd $(ROOT) && cmake --build --preset win32 -j$(JOBS)

unit: host
	@cd $(ROOT) && ctest --preset host -j$(JOBS)

e2e: win32
	@$(ROOT)/tests/e2e/run.sh $(WIN_BUILD)

# Every test: the host suite under AddressSanitizer and UBSan, the Wine cases, the download and
# its reproducibility, and the host suite again under ThreadSanitizer.
test: unit e2e dist tsan

run: win32
	@$(ROOT)/scripts/run.sh $(WIN_BUILD)

# What a user gets: build/dist/vellumar/ and build/dist/vellumar-3.6.0.zip (see scripts/dist.sh).
dist: win32
	@JOBS=$(JOBS) $(ROOT)/scripts/dist.sh $(WIN_BUILD)

sim: host
	@echo "$(HOST_BUILD)/vellumar-sim"

bench: setup
	@cd $(ROOT) && cmake --preset bench $(PRESET_FLAGS) >/dev/null
	@cd $(ROOT) && cmake --build --preset bench -j$(JOBS)
	@$(BENCH_BUILD)/benchmarks

# libFuzzer targets (clang), each run FUZZ_SECONDS seconds; new inputs stay in build/fuzz/corpus/.
# A folder configured from fuzz/ alone, as it once was, is configured anew (its corpus stays).
fuzz: setup
	@! grep -qx 'CMAKE_HOME_DIRECTORY:INTERNAL=$(ROOT)/fuzz' $(FUZZ_BUILD)/CMakeCache.txt 2>/dev/null || \
	    rm -rf $(FUZZ_BUILD)/CMakeCache.txt $(FUZZ_BUILD)/CMakeFiles
	@cd $(ROOT) && cmake --preset fuzz $(PRESET_FLAGS) >/dev/null
	@cd $(ROOT) && cmake --build --preset fuzz -j$(JOBS)
	@$(ROOT)/fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The unit tests under ThreadSanitizer (instead of ASan and UBSan).
tsan: setup
	@cd $(ROOT) && cmake --preset tsan $(PRESET_FLAGS) >/dev/null
	@cd $(ROOT) && cmake --build --preset tsan -j$(JOBS)
	@cd $(ROOT) && ctest --preset tsan -j$(JOBS)

clean:
	rm -rf $(ROOT)/build
