# make run: install what is missing, build Release, start the game.
# make test: install what is missing, build, run every test.
# make install: build Release and install under PREFIX (default /usr/local), staged under DESTDIR.
# make asan / make tsan: the test suite under AddressSanitizer with UndefinedBehaviorSanitizer, and
#   under ThreadSanitizer, each in a build directory of its own.
# make levels: every level in every weapon mode by the autoplay, reports in build/levels/.
# make fuzz: every fuzz target for FUZZ_SECONDS each (all at once); make soak: SOAK_FRAMES of play.
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
DESTDIR ?=
FUZZ_SECONDS ?= 60
SOAK_FRAMES ?= 200000
SANITIZER_SUPPRESSIONS := $(CURDIR)/tools/sanitizers
ASAN_ENV := ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1 \
	LSAN_OPTIONS=suppressions=$(SANITIZER_SUPPRESSIONS)/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Death tests fork; the threadsafe style re-runs the test binary instead, which the sanitizers follow.
TSAN_ENV := TSAN_OPTIONS=suppressions=$(SANITIZER_SUPPRESSIONS)/tsan.supp:halt_on_error=1:second_deadlock_stack=1 \
	GTEST_DEATH_TEST_STYLE=threadsafe

.PHONY: levels setup run test tsan-threads bench headless validate install asan tsan fuzz soak clean web-setup web web-serve web-test

setup:
	@tools/install-deps.sh

build/release/build.ninja: | setup
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKNOCKABOUT_TESTS=OFF

# The test and sanitizer builds keep line tables only (-g1): stacks still show file and line, and the
# compile and link are lighter than with full debug information. They compile 16 source files as one
# unit (a unity build), so the common headers are parsed once for the 16: a cold Debug build takes
# about 40 % of the compile time it took file by file. Names in a source file's anonymous namespace
# must therefore differ from those of the other files of its library or program.
TEST_BUILD := -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16

build/test/build.ninja: | setup
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKNOCKABOUT_BENCH=OFF $(TEST_BUILD)

run: setup build/release/build.ninja
	cmake --build build/release -j $(JOBS)
	build/release/knockabout

test: setup build/test/build.ninja
	cmake --build build/test -j $(JOBS)
	ctest --test-dir build/test --output-on-failure -j $(JOBS)

# The tests that hand work between threads (suites named *Threads*, and the level run over every
# ad stand-in), under ThreadSanitizer.
build/tsan-threads/build.ninja: | setup
	cmake -S . -B build/tsan-threads -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKNOCKABOUT_SANITIZE=thread -DKNOCKABOUT_BENCH=OFF

tsan-threads: setup build/tsan-threads/build.ninja
	cmake --build build/tsan-threads -j $(JOBS) --target knockabout_tests
	$(TSAN_ENV) build/tsan-threads/tests/knockabout_tests --gtest_filter='*Threads*:AdLevelRun*'

bench: setup build/release/build.ninja
	cmake --build build/release -j $(JOBS)
	@for b in build/release/bench/*Bench; do echo "== $$b"; $$b; done

headless: setup build/release/build.ninja
	cmake --build build/release -j $(JOBS)
	build/release/knockabout --headless --frames 600

validate: setup build/release/build.ninja
	cmake --build build/release -j $(JOBS)
	build/release/knockabout --validate

# Every level played by the autoplay in every weapon mode, each from a fresh store; the reports
# (CSV, one row per level) and each run's records go to build/levels/.
levels: setup build/release/build.ninja
	cmake --build build/release -j $(JOBS)
	tools/levels.sh build/release/knockabout build/levels

install: setup
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKNOCKABOUT_TESTS=OFF -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build build/release -j $(JOBS)
	DESTDIR=$(DESTDIR) cmake --install build/release

# The browser page in build/web, built by emscripten against SDL2 and Bullet from Debian's sources
# (built once, kept under build/web-libraries).
WEB_JOBS ?= $(JOBS)
WEB_PORT ?= 8080
# emscripten's JavaScript optimiser needs acorn, which Debian keeps here.
web: export NODE_PATH := /usr/share/nodejs

web-setup: setup
	@tools/web/install-deps.sh

web: web-setup
	@JOBS=$(WEB_JOBS) tools/web/build-libraries.sh build/web-libraries
	@[ -f build/web-cmake/build.ninja ] || emcmake cmake -S tools/web -B build/web-cmake -G Ninja \
	  -DCMAKE_BUILD_TYPE=Release -DKNOCKABOUT_WEB_LIBRARIES=$(CURDIR)/build/web-libraries/prefix \
	  -DKNOCKABOUT_WEB_OUTPUT=$(CURDIR)/build/web
	cmake --build build/web-cmake -j $(WEB_JOBS)

web-serve: web
	tools/web/serve.py build/web --port $(WEB_PORT)

# The page's physics step is compared with the same code run natively.
web-test: web build/release/build.ninja
	cmake --build build/release -j $(JOBS) --target DioramaStepBench
	tools/web/page_test.py build/web --out build/web-test --native-bench build/release/bench/DioramaStepBench

build/asan/build.ninja: | setup
	cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKNOCKABOUT_BENCH=OFF -DKNOCKABOUT_SANITIZE=address $(TEST_BUILD)

build/tsan/build.ninja: | setup
	cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKNOCKABOUT_BENCH=OFF -DKNOCKABOUT_SANITIZE=thread $(TEST_BUILD)

asan: setup build/asan/build.ninja
	cmake --build build/asan -j $(JOBS)
	$(ASAN_ENV) ctest --test-dir build/asan --output-on-failure -j $(JOBS)

tsan: setup build/tsan/build.ninja
	cmake --build build/tsan -j $(JOBS)
	$(TSAN_ENV) ctest --test-dir build/tsan --output-on-failure -j $(JOBS)

build/fuzz/build.ninja: | setup
	@tools/install-deps.sh fuzz
	CC=clang-14 CXX=clang++-14 cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DKNOCKABOUT_FUZZ=ON -DKNOCKABOUT_TESTS=OFF -DKNOCKABOUT_BENCH=OFF

fuzz: setup build/fuzz/build.ninja
	cmake --build build/fuzz -j $(JOBS) --target fuzz_targets
	tools/fuzz.sh build/fuzz $(FUZZ_SECONDS)

soak: setup build/test/build.ninja
	cmake --build build/test -j $(JOBS) --target knockabout_soak
	build/test/tests/knockabout_soak --frames $(SOAK_FRAMES)

clean:
	rm -rf build
