# The two entry points. Both install what is missing first.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
# How long each fuzz target runs: briefly in the tests, an hour in a soak.
FUZZ_SECONDS ?= 30
SOAK_SECONDS ?= 3600
# The soak's kills of varlo-ipc and postings of each of the two writers (the
# tests make 200 kills and 2 x 2,000 postings); for each whole-business
# apply, its kills at random moments and its rounds with a second program
# posting (the tests make 20 and 8), and a kill before every one of its
# writes (the tests: 12 of them).
SOAK_KILLS ?= 5000
SOAK_WRITER_DOCS ?= 20000
SOAK_TAKEOVER_KILLS ?= 1000
SOAK_TAKEOVER_ROUNDS ?= 200

.PHONY: run test deps build build-asan build-fuzz fuzz soak bench

# The window embeds the built interface, so it is built first, and again
# whenever one of its sources is newer than the page.
UI_SOURCES := $(filter-out %.test.ts %.test.tsx,$(shell find ui/src -type f 2>/dev/null)) \
	$(wildcard ui/index.html ui/package.json ui/package-lock.json ui/vite.config.ts ui/tsconfig.json)

run: deps build
	@if [ -x $(BUILD)/host/varlo ]; then exec $(BUILD)/host/varlo; \
	else echo "The window is not built yet: only the libraries and their tests exist so far."; fi

test: deps build build-asan build-fuzz
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)
	bash scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The long forms (not part of the tests): varlo-ipc killed SOAK_KILLS times,
# two writers of SOAK_WRITER_DOCS postings each, each whole-business apply
# killed SOAK_TAKEOVER_KILLS times and before each of its writes and run
# SOAK_TAKEOVER_ROUNDS times beside a second program, each fuzz target for
# SOAK_SECONDS. docs/reliability.md keeps the figures of the last run.
soak: deps build build-fuzz
	VARLO_CRASH_KILLS=$(SOAK_KILLS) $(BUILD)/app/varlo_app_tests --gtest_filter='CrashSafety.*'
	VARLO_WRITER_DOCS=$(SOAK_WRITER_DOCS) $(BUILD)/app/varlo_app_tests --gtest_filter='TwoWriters.*'
	VARLO_TAKEOVER_KILLS=$(SOAK_TAKEOVER_KILLS) VARLO_TAKEOVER_WRITES=0 \
	  $(BUILD)/app/varlo_app_tests --gtest_filter='TakeoverCrash.*'
	VARLO_TAKEOVER_ROUNDS=$(SOAK_TAKEOVER_ROUNDS) $(BUILD)/app/varlo_app_tests --gtest_filter='TakeoverWriters.*'
	bash scripts/fuzz.sh $(FUZZ_BUILD) $(SOAK_SECONDS)

fuzz: deps build-fuzz
	bash scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

deps:
	@bash scripts/install.sh

# The benchmark on a book of 100k documents (not part of the tests; see
# bench/README.md for the other sizes).
bench: deps
	bash bench/run.sh 100k

ui/dist/index.html: $(UI_SOURCES)
	cd ui && npm run build

build: ui/dist/index.html
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

build-asan: ui/dist/index.html
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVARLO_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# The fuzz targets only, with clang's libFuzzer and the sanitizers.
build-fuzz:
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARLO_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
