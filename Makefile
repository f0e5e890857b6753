# Convenience wrapper around CMake. Every target first installs whatever
# Debian packages are missing (scripts/setup-debian.sh).
#
#   make run       build and start the window
#   make test      everything below: check, sanitize, fuzz
#   make check     build and run the test suite
#   make sanitize  build with AddressSanitizer + UBSan and run the suite under it
#   make fuzz      run each libFuzzer target for FUZZ_SECONDS (clang)
#   make bench     run the benchmarks
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_SECONDS ?= 60
CMAKE_FLAGS ?=

# Sanitizer reports fail the run; leaks count as reports.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
                LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
                UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: setup configure build run test check sanitize fuzz bench clean

setup:
	scripts/setup-debian.sh

configure: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD)

run: build
	$(BUILD)/ui/grifograf

test: check sanitize fuzz

check: build
	ctest --test-dir $(BUILD) --output-on-failure -j2

sanitize: setup
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DGRIFOGRAF_SANITIZE=ON -DGRIFOGRAF_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD)
	$(SANITIZER_ENV) ctest --test-dir $(ASAN_BUILD) --output-on-failure -j2 -LE package

fuzz: setup
	scripts/fuzz.sh $(FUZZ_SECONDS)

bench: build
	for b in $(BUILD)/bench/*/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz
