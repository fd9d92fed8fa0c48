# Orvanel's two commands: `make run` and `make test`, and `make check`, the
# quick loop while working; `make windows` builds the Windows programs. All
# install whatever Debian package is missing first (scripts/install-deps.sh).
SHELL := /bin/bash
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
WERROR := $(if $(filter true,$(CI)),ON,OFF)

.PHONY: run build test check fuzz bench web web-build windows test-windows dist bare-debian clean

run: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	    echo "Orvanel needs a display, and neither DISPLAY nor WAYLAND_DISPLAY is set; to run it on a virtual one: xvfb-run -a make run" >&2; \
	    exit 1; \
	fi
	cd build && ./Orvanel

build:
	@scripts/install-deps.sh run
	cmake -S . -B build -DORVANEL_TESTS=OFF -DORVANEL_SANITIZE=OFF -DORVANEL_WERROR=$(WERROR)
	cmake --build build -j$(JOBS) --target Orvanel orvanel-snapshot shader_file

test:
	@scripts/install-deps.sh run test
	@scripts/run-tests.sh

# The quick loop: the unit and OpenGL suites of the plain build only, with
# only the packages they need.
check:
	@scripts/install-deps.sh check
	@scripts/run-tests.sh --check

# Orvanel.exe and orvanel-snapshot.exe in build-windows/, cross-compiled with
# MinGW-w64 (scripts/build-windows.sh).
windows:
	@scripts/install-deps.sh run windows
	@scripts/build-windows.sh

# The Windows build under Wine alone (make test runs it with the rest).
test-windows:
	@scripts/install-deps.sh run test windows
	@scripts/run-tests.sh --windows

# The release archives in dist/: the Windows zip, the page's zip and the
# source (scripts/make-dist.sh), from the three builds.
dist: build
	@scripts/install-deps.sh windows web
	@scripts/build-windows.sh
	@scripts/build-web.sh
	@scripts/make-dist.sh

# Every fuzzer for FUZZ_SECONDS each, one after another (scripts/fuzz.sh);
# make test runs them only briefly. What they find stays in build-fuzz/.
FUZZ_SECONDS ?= 60
fuzz:
	@scripts/install-deps.sh run test
	@scripts/fuzz.sh $(FUZZ_SECONDS)

# Speed, not correctness: Google Benchmark, outside the test suite.
bench:
	@scripts/install-deps.sh run test bench windows
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DORVANEL_TESTS=OFF -DORVANEL_BENCH=ON
	cmake --build build-bench -j$(JOBS) --target orvanel_bench Orvanel orvanel-snapshot
	@if [ -n "$$DISPLAY" ]; then build-bench/bench/orvanel_bench; \
	else xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" build-bench/bench/orvanel_bench; fi
	@scripts/build-windows.sh
	@if [ -n "$$DISPLAY" ]; then bench/WindowsBench.sh build-bench build-windows; \
	else xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bench/WindowsBench.sh build-bench build-windows; fi
	@scripts/build-web.sh
	ORVANEL_SITE=$(CURDIR)/build-web ORVANEL_WEB_MODULES=$(CURDIR)/web/node_modules node bench/PageBench.mjs

# The page: build-web/ is a static site; make web serves it on this machine
# only, by the project's own server (web/Serve.mjs: addresses of any length
# a browser sends), on port 8000 or the one given: make web PORT=8080.
PORT ?= 8000
web-build:
	@scripts/install-deps.sh web
	@scripts/build-web.sh

web: web-build
	exec node web/Serve.mjs build-web $(PORT)

# The README's commands on a bare Debian 12 root with only make in it
# (scripts/test-bare-debian.sh; as root, long, and not part of make test).
bare-debian:
	@scripts/test-bare-debian.sh

clean:
	rm -rf build build-asan build-fuzz build-bench build-web build-emscripten build-windows build-bare dist
