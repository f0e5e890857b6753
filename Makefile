# Convenience wrapper around CMake. Every target first installs whatever
# Debian packages are missing (scripts/setup-debian.sh).
#
#   make run       build and start the window
#   make test      everything below: check (in build-test/), wasm, web-test, sanitize, fuzz
#   make check     build and run the test suite
#   make wasm      build calc/, picture/, export/ and the template's geometry, CSV
#                  and DXF with their tests as WebAssembly (emscripten), run them
#                  under node and compare the case printers' outputs with the
#                  native build's
#   make web       build the browser page into build-web/site and serve it on
#                  http://127.0.0.1:8080 (WEB_PORT)
#   make web-site  build the page alone
#   make web-test  build the page and run its tests in Chromium, Firefox and WebKit
#                  against grifograf-cli
#   make sanitize  build with AddressSanitizer + UBSan and run the suite under it
#   make fuzz      run each libFuzzer target for FUZZ_SECONDS (clang)
#   make bench     run the benchmarks
BUILD ?= build
ASAN_BUILD ?= build-asan
WASM_BUILD ?= build-wasm
WEB_BUILD ?= build-web
WEB_PORT ?= 8080
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

# Sanitizer reports fail the run; leaks count as reports.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
                LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
                UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Debian's emscripten finds its JavaScript tools (acorn) only on this path,
# and runs on a node newer than its own only without fetch().
WASM_ENV = NODE_PATH=/usr/share/nodejs
WASM_RUNNER = node --no-experimental-fetch

.PHONY: setup configure build run test check wasm web web-core web-site web-test web-bench sanitize fuzz bench clean

# build.sh has run the set-up already when it sets GRIFOGRAF_SETUP_DONE.
setup:
	@[ -n "$${GRIFOGRAF_SETUP_DONE:-}" ] || scripts/setup-debian.sh

# A configured build folder reconfigures itself when a CMake file changes;
# delete it (or run cmake by hand) to change CMAKE_FLAGS.
configure: setup
	@[ -f $(BUILD)/build.ninja ] || \
	  cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD)

run: build
	$(BUILD)/ui/grifograf

# The test command builds the native tree in a folder of its own, without
# debugging information and with each target's files compiled together (a
# unity build): from a fresh clone that costs 323 s of CPU instead of 672 s.
# The working folder $(BUILD) stays file by file, so that a one-file change
# rebuilds in seconds. The WebAssembly stage and the browser's tests take
# the native programs from the test command's folder.
TEST_BUILD ?= build-test
TEST_BUILD_FLAGS = -DCMAKE_UNITY_BUILD=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG"

test: setup
	$(MAKE) --no-print-directory check wasm web-test GRIFOGRAF_SETUP_DONE=1 \
	  BUILD=$(TEST_BUILD) CMAKE_FLAGS='$(TEST_BUILD_FLAGS) $(CMAKE_FLAGS)'
	$(MAKE) --no-print-directory sanitize fuzz GRIFOGRAF_SETUP_DONE=1

check: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

WASM_CONFIGURE = $(WASM_ENV) emcmake cmake -S wasm -B $(WASM_BUILD) -G Ninja \
	  -DGRIFOGRAF_NATIVE_CALC_CASES=$(CURDIR)/$(BUILD)/tests/calc/calc_cases \
	  -DGRIFOGRAF_NATIVE_BUILD=$(CURDIR)/$(BUILD) \
	  -DGRIFOGRAF_DXFLIB_SOURCE=$(CURDIR)/.cache/dxflib -DCMAKE_UNITY_BUILD=ON \
	  "-DGRIFOGRAF_WASM_RUNNER=$(WASM_RUNNER)" >/dev/null

wasm: build
	$(WASM_CONFIGURE)
	$(WASM_ENV) cmake --build $(WASM_BUILD)
	ctest --test-dir $(WASM_BUILD) --output-on-failure -j$(JOBS)

# The page's core: the web/core target of the WebAssembly tree alone (which
# takes the picture's glyph table from the native build).
web-core: build
	@[ -f $(WASM_BUILD)/build.ninja ] || $(WASM_CONFIGURE)
	$(WASM_ENV) cmake --build $(WASM_BUILD) --target grifograf_core

web-site: web-core
	cd web && GRIFOGRAF_CORE_DIR=$(abspath $(WASM_BUILD))/web/core/site-core \
	  GRIFOGRAF_SITE_DIR=$(abspath $(WEB_BUILD))/site npm run --silent build

web: web-site
	node web/scripts/serve.mjs --dir $(WEB_BUILD)/site --port $(WEB_PORT)

# The page in Chromium, Firefox ESR and WebKitGTK against the batch command
# (tests/run.mjs: one server, the engines side by side; WEB_ENGINES picks
# some); screenshots stay in $(WEB_BUILD)/test-output.
WEB_ENGINES ?= chromium,firefox,webkit
web-test: build web-site
	cd web && GRIFOGRAF_SITE_DIR=$(abspath $(WEB_BUILD))/site \
	  GRIFOGRAF_WEB_OUTPUT=$(abspath $(WEB_BUILD))/test-output \
	  GRIFOGRAF_CLI=$(abspath $(BUILD))/cli/grifograf-cli \
	  GRIFOGRAF_PRINT_CHECK=$(abspath $(BUILD))/tests/templates/template_print_check \
	  GRIFOGRAF_ENGINES=$(WEB_ENGINES) node tests/run.mjs

web-bench: web-site
	cd web && GRIFOGRAF_SITE_DIR=$(abspath $(WEB_BUILD))/site node ../bench/web/page_bench.mjs

# The sanitizers find what they find at -O1 as well, and it compiles faster;
# line tables alone (-g1) still name each frame's file and line. The
# sanitizer and WebAssembly builds are made whole by the test command, never
# file by file in a working loop, so they compile each target's files
# together (a unity build): the sanitizer build then costs 419 s of CPU
# instead of 492 s with full debugging information and 813 s file by file,
# the WebAssembly build 202 s instead of 244 s.
sanitize: setup
	@[ -f $(ASAN_BUILD)/build.ninja ] || \
	  cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" -DCMAKE_UNITY_BUILD=ON \
	  -DGRIFOGRAF_SANITIZE=ON -DGRIFOGRAF_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD)
	$(SANITIZER_ENV) ctest --test-dir $(ASAN_BUILD) --output-on-failure -j$(JOBS) -LE package

fuzz: setup
	scripts/fuzz.sh $(FUZZ_SECONDS)

bench: build
	for b in $(BUILD)/bench/*/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(ASAN_BUILD) $(WASM_BUILD) $(WEB_BUILD) build-fuzz
