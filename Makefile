# The two commands of the README. Both install what is missing, configure and build.
JOBS ?= $(shell nproc)
BUILD ?= build/release
TEST_BUILD ?= build/asan
WEB_OUT ?= build/web
# The game's static FFmpeg (scripts/build-ffmpeg-native.sh: built once into ~/.cache/ruvanta and
# reused by every build folder and worktree; the `ffmpeg` step builds it or finds it cached).
# FFMPEG_PREFIX=DIR links a static FFmpeg of your own instead (THIRD-PARTY-NOTICES says how).
FFMPEG_PREFIX ?=
ifeq ($(FFMPEG_PREFIX),)
FFMPEG = -DRUVANTA_FFMPEG_PREFIX="$$(scripts/build-ffmpeg-native.sh --prefix)"
else
FFMPEG = -DRUVANTA_FFMPEG_PREFIX="$(abspath $(FFMPEG_PREFIX))"
endif
# `make install` puts the game under PREFIX (PREFIX/games, PREFIX/share/games/ruvanta, ...).
PREFIX ?= /usr/local
DEB_BUILD ?= build/deb

.PHONY: deps ffmpeg play build test bench fuzz assets clean web serve-web install deb

deps:
	@scripts/install-deps.sh

ffmpeg: deps
	@$(if $(FFMPEG_PREFIX),true,scripts/build-ffmpeg-native.sh >/dev/null)

build: ffmpeg
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(FFMPEG)
	cmake --build $(BUILD) -j$(JOBS)

play: build
	@scripts/play.sh $(BUILD)

install: build
	cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

# The Debian package, build/ruvanta_<version>_<arch>.deb: its own build folder, configured for
# /usr with Debian's hardening flags, packed by CPack (packaging/Packaging.cmake).
deb: ffmpeg
	@scripts/build-deb.sh $(DEB_BUILD) $(JOBS) $(FFMPEG)

assets: ffmpeg
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(FFMPEG)
	cmake --build $(BUILD) -j$(JOBS) --target assets

test: ffmpeg
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DRUVANTA_SANITIZE=ON $(FFMPEG)
	cmake --build $(TEST_BUILD) -j$(JOBS)
	@# The browser test needs the page built (assets from this build); where the browser's
	@# packages cannot be installed the test reports itself skipped.
	@if scripts/install-web-deps.sh; then scripts/build-web.sh $(TEST_BUILD) $(WEB_OUT); \
	  else echo "web: cannot install the browser build's packages; the browser tests will be skipped"; fi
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

# The browser version in build/web (libraries built once and cached, see the README), and a local
# server for it; HOST=0.0.0.0 lets a phone on the same network open it.
web: assets
	@scripts/build-web.sh $(BUILD) $(WEB_OUT)

serve-web: web
	@scripts/serve-web.py $(WEB_OUT)

clean:
	rm -rf build
