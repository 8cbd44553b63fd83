# The two entry points. Both install what is missing first.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan

.PHONY: run test deps build build-asan

run: deps build
	@if [ -x $(BUILD)/host/varlo ]; then exec $(BUILD)/host/varlo; \
	else echo "The window is not built yet: only the libraries and their tests exist so far."; fi

test: deps build build-asan
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

deps:
	@bash scripts/install.sh

build:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

build-asan:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVARLO_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
