# Two entry points: `make run` and `make test`. Both install what is missing first: `make run`
# only what the program needs, `make test` also what the tests, fuzzers and benchmarks need.
PROGRAM_PACKAGES := g++ make cmake pkg-config libwxgtk3.2-dev libmuparser-dev libglib2.0-dev \
                    libgtk-3-dev libpango1.0-dev libcairo2-dev
TEST_PACKAGES    := libgtest-dev libbenchmark-dev xvfb xauth xdotool clang libclang-rt-14-dev \
                    openbox x11-utils desktop-file-utils libxml2-utils shared-mime-info \
                    libglib2.0-bin chromium poppler-utils imagemagick
PACKAGES := $(PROGRAM_PACKAGES) $(TEST_PACKAGES)
# What `make run` builds: the program and its command-line tools.
PROGRAM  := trackscope trackscope-export trackscope-lapgen
BUILD    := build
ASAN     := build-asan
DEMO     := $(BUILD)/demo
# Every core the machine has; `make JOBS=-j2` holds a build to two.
JOBS     := -j$(shell nproc 2>/dev/null || echo 2)
# A compiler cache, when the machine has one, makes rebuilds after small changes quick; the
# build does not need it.
LAUNCHER := $(if $(shell command -v ccache 2>/dev/null),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# The libFuzzer targets: built with clang in their own directory; `make fuzz` runs each for
# FUZZ_SECONDS, `make test` for FUZZ_TEST_SECONDS.
FUZZ              := build-fuzz
FUZZ_SECONDS      ?= 600
FUZZ_TEST_SECONDS := 30

.PHONY: deps deps-program program build build-asan build-fuzz fuzz test demo run bench clean

# Installs whichever of the packages given are missing.
define install_missing
	@missing=""; for p in $(1); do \
	    dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	    sudo=""; [ "$$(id -u)" -eq 0 ] || sudo=sudo; \
	    echo "Installing:$$missing"; \
	    $$sudo apt-get update && \
	    DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y --no-install-recommends $$missing; \
	fi
endef

deps-program:
	$(call install_missing,$(PROGRAM_PACKAGES))

deps:
	$(call install_missing,$(PACKAGES))

# The program and its tools alone: no test, fuzzing or benchmark target, nor their packages.
program: deps-program
	cmake -S . -B $(BUILD) $(LAUNCHER) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
	    -DTSC_BENCH=OFF
	cmake --build $(BUILD) $(JOBS) --target $(PROGRAM)

build: deps
	cmake -S . -B $(BUILD) $(LAUNCHER) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
	    -DTSC_BENCH=ON
	cmake --build $(BUILD) $(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN) $(LAUNCHER) -DCMAKE_BUILD_TYPE=Debug -DTSC_SANITIZE=ON -DTSC_BENCH=OFF
	cmake --build $(ASAN) $(JOBS)

build-fuzz: deps
	cmake -S . -B $(FUZZ) $(LAUNCHER) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DTSC_FUZZ=ON -DTSC_BENCH=OFF
	cmake --build $(FUZZ) $(JOBS) --target tsc_fuzzers

# Every saved crash reproducer and seed once, then every target for FUZZ_SECONDS.
fuzz: build-fuzz
	cd $(FUZZ) && ctest -L fuzz --output-on-failure $(JOBS)
	fuzz/run.sh $(FUZZ) $(FUZZ_SECONDS)

# Every test, once in the release build and once under the sanitizers; GUI tests need a display.
test: build build-asan build-fuzz
	cd $(BUILD) && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure $(JOBS)
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	    xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure $(JOBS)
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(FUZZ_TEST_SECONDS)

demo: program
	$(BUILD)/tools/trackscope-lapgen $(DEMO)

run: demo
	@laps=$$(ls $(DEMO)/raf/*.raf); first=$$(echo "$$laps" | head -n 1); \
	sock="$${XDG_RUNTIME_DIR:-}/trackscope/handover"; \
	[ -n "$${XDG_RUNTIME_DIR:-}" ] && [ -d "$$XDG_RUNTIME_DIR" ] || sock=/tmp/trackscope-$$(id -u)/handover; \
	echo "Opening $$first"; $(BUILD)/trackscope "$$first" & pid=$$!; \
	for i in $$(seq 100); do [ -S "$$sock" ] && break; sleep 0.1; done; \
	for f in $$(echo "$$laps" | tail -n +2); do \
	    echo "Handing $$f over to the running Trackscope"; $(BUILD)/trackscope "$$f"; done; \
	wait $$pid

bench: build
	$(BUILD)/bench/tsc_bench

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ)
