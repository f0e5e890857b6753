# Convenience wrapper around CMake. `make run` and `make test` each install
# whatever Debian packages are missing first (scripts/setup-debian.sh).
BUILD ?= build
CMAKE_FLAGS ?=

.PHONY: setup configure build run test bench clean

setup:
	scripts/setup-debian.sh

configure: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD)

run: build
	$(BUILD)/ui/grifograf

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j2

bench: build
	for b in $(BUILD)/bench/*/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD)
