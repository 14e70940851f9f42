# The user's entry: make run, make test, make asan.

BUILD_DIR ?= build
ASAN_BUILD_DIR ?= build-asan
JOBS ?= $(shell nproc)
# CI sets WERROR=1 so that a warning fails the build.
WERROR ?= 0
CMAKE_FLAGS := -DMQ_WERROR=$(if $(filter 1,$(WERROR)),ON,OFF)

.PHONY: all deps configure build run test asan clean

all: build

deps:
	scripts/install-deps

$(BUILD_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

configure: deps $(BUILD_DIR)/CMakeCache.txt
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) >/dev/null

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The game and what it needs only: a new player waits for the game, not for
# every test and benchmark.
run: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target dunehowler
	./$(BUILD_DIR)/dunehowler

test: build
	scripts/run-tests $(BUILD_DIR)

asan: deps
	cmake -S . -B $(ASAN_BUILD_DIR) -DCMAKE_BUILD_TYPE=Debug -DMQ_SANITIZE=ON -DMQ_BUILD_BENCHMARKS=OFF $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD_DIR) -j $(JOBS)
	scripts/run-tests $(ASAN_BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(ASAN_BUILD_DIR)
