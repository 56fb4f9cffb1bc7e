# The two commands of the README. Both install what is missing, configure and build.
JOBS ?= $(shell nproc)
BUILD ?= build/release
TEST_BUILD ?= build/asan

.PHONY: deps play build test bench fuzz assets clean

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

play: build
	@scripts/play.sh $(BUILD)

assets: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS) --target assets

test: deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DRUVANTA_SANITIZE=ON
	cmake --build $(TEST_BUILD) -j$(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j$(JOBS) --timeout 600
	$(MAKE) --no-print-directory fuzz FUZZ_TIME=20

bench: build
	cmake --build $(BUILD) -j$(JOBS) --target benchmarks
	@scripts/run-benchmarks.sh $(BUILD)
	@python3 bench/system/system_bench.py $(BUILD)

# Every libFuzzer target for FUZZ_TIME seconds with its seeds (clang, its own build folder).
FUZZ_BUILD ?= build/fuzz
FUZZ_TIME ?= 60
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUVANTA_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	tests/fuzz/run_fuzz.sh $(FUZZ_BUILD) $(FUZZ_TIME) $(JOBS)

clean:
	rm -rf build
