# The two commands of the README: `make run` and `make test`. Everything else here serves them.
BUILD_DIR    ?= build
SANITIZE_DIR ?= build-sanitize
WEB_DIR      ?= build-web
PORT         ?= 8080
SANITIZE_CXX ?= clang++
JOBS         ?= $(shell nproc 2>/dev/null || echo 2)
ARGS         ?=
FUZZ_SECONDS ?= 60
# No "Entering directory" lines, here nor in the makes the CMake builds run (they read MAKEFLAGS).
MAKEFLAGS    += --no-print-directory

.PHONY: run test setup check-format check-layers build configure-sanitize build-sanitize test-release test-sanitize fuzz \
	bench content content-check content-tools watch-content format clean web web-zip serve-web test-web

# Builds only the game, with one progress line (the whole build log when it fails), then starts it.
run: setup
	@BUILD_DIR=$(BUILD_DIR) JOBS=$(JOBS) scripts/run-game $(ARGS)

test: check-format check-layers build test-release build-sanitize test-sanitize web test-web

setup:
	@scripts/setup

# Every C++ file as .clang-format lays it out; `make format` mends what this finds.
check-format: setup
	@scripts/check-format

# The folders of engine/ and src/ as layers without loops, and each library and test linking what its files
# include.
check-layers:
	@scripts/check-layers

build: setup
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test-release:
	@status=0; ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) || status=$$?; \
		scripts/skipped-tests $(BUILD_DIR); exit $$status

# On clang, with AddressSanitizer and UBSan; the libFuzzer harnesses of tests/fuzz build there too. A folder
# configured before with another compiler is configured afresh (CMake keeps the compiler of a folder).
configure-sanitize: setup
	@if [ -f $(SANITIZE_DIR)/CMakeCache.txt ] && \
		! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=$(shell command -v $(SANITIZE_CXX))$$' $(SANITIZE_DIR)/CMakeCache.txt; then \
		rm -rf $(SANITIZE_DIR)/CMakeCache.txt $(SANITIZE_DIR)/CMakeFiles; fi
	@cmake -S . -B $(SANITIZE_DIR) -DCMAKE_CXX_COMPILER=$(SANITIZE_CXX) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DROOM_RUNNER_SANITIZE=ON -DROOM_RUNNER_BENCH=OFF >/dev/null

build-sanitize: configure-sanitize
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)

test-sanitize:
	@status=0; ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS) || status=$$?; \
		scripts/skipped-tests $(SANITIZE_DIR); exit $$status

# Every harness of tests/fuzz for FUZZ_SECONDS, all at once; one line per harness, failing when one found
# something (reproducers under $(SANITIZE_DIR)/fuzz-scratch/).
fuzz: configure-sanitize
	@cmake --build $(SANITIZE_DIR) --target fuzzers -j $(JOBS)
	@FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/fuzz $(SANITIZE_DIR)

bench: build web
	@scripts/web-test-tools
	@ROOM_RUNNER_WEB_DIR=$(abspath $(WEB_DIR))/web scripts/run-benchmarks

# Levels and rooms from content/*.xlsx through excel2json into assets/; writes only what changed.
GENERATE_CONTENT = /usr/bin/python3 tools/content/generate.py --excel2json $(BUILD_DIR)/bin/excel2json \
	--item-pictures $(BUILD_DIR)/bin/item-pictures

content-tools: setup
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD_DIR) --target excel2json item-pictures -j $(JOBS)

content: content-tools
	@$(GENERATE_CONTENT)

# Writes nothing; fails naming each checked-in file that the workbooks, interface_art.py or sounds.py
# would make otherwise.
content-check: content-tools
	@$(GENERATE_CONTENT) --check

# `make content` again whenever a workbook is saved; a game started with --watch then shows the change.
watch-content: content-tools
	@scripts/watch-content $(GENERATE_CONTENT) --quiet

# The browser build: build-web/web/index.html and the files it loads. Debian's emscripten tools run on a
# node that does not look in Debian's node modules by itself.
web: export NODE_PATH := /usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))
web: setup
	@emcmake cmake -S . -B $(WEB_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null 2>&1 || \
		emcmake cmake -S . -B $(WEB_DIR) -DCMAKE_BUILD_TYPE=Release
	@cmake --build $(WEB_DIR) --target room-runner -j $(JOBS)

# The page in the machine's headless chromium as a phone (tests/web); SCREENSHOT=FILE keeps its picture.
test-web:
	@ROOM_RUNNER_WEB_DIR=$(abspath $(WEB_DIR))/web scripts/test-web $(if $(SCREENSHOT),--screenshot $(SCREENSHOT))

# The page's folder packed for a static host: build-web/room-runner-web.zip.
web-zip: web
	@/usr/bin/python3 apps/room-runner/web/stamp.py zip $(WEB_DIR)/web $(WEB_DIR)/room-runner-web.zip

# Serves the page on 127.0.0.1, compressed as a host would, and prints its address; PORT=0 takes a free
# port. The page opened with ?watch=1 follows the files of assets/ as they change.
serve-web:
	@scripts/serve-web $(WEB_DIR)/web --port $(PORT) --busy-hint "make serve-web PORT=0" --live-assets assets

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	@rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(WEB_DIR)
