# make demo   build the DLL and the stand-in shell, then show the plug-in at
#             work in it
# make build  build the DLL, the stand-in host and shell, and every test
#             with mingw-w64 GCC, in build/
# make test   build, then run every test under Wine, replay the fuzz targets'
#             seeds and run the exhaustive checks natively
# make test-clang  build everything with clang and lld in build-clang, then
#             run every test under Wine
# make dist   build the release DLL (clang's, in build-clang), run its tests
#             unless they passed on it, then write the release zip and its
#             checksum to dist/
# make shell  build the DLL and the stand-in shell, then start it in this
#             terminal; ARGS='-c "set _4ver=23" -c restart -i' passes arguments
# make bench  build the DLL and the benchmark, then time the DLL against
#             baselines
# make pictures  redraw the keyboard pictures of docs/ from the plug-in's list
# make fuzz-build  build the fuzz targets and the exhaustive checks natively
# make fuzz   build the fuzz targets natively, run each for FUZZ_SECONDS (300)
# make lint   check the layout (clang-format) and clang-tidy's findings over
#             all the C and C++ code (the plug-in, its tests, the stand-in
#             host, the benchmark and the fuzz targets), and the include layers
# make figures  measure (.ci/run on a clean clone of HEAD, the suite beside
#             two busy loops, the benchmark) and write docs/figures.md
# make clean  delete what the builds made, but not your Wine prefix
# make clean-prefix  delete your Wine prefix and the settings saved in it
BUILD := build
CLANG_BUILD := build-clang
FUZZ_BUILD := build-fuzz
DIST := dist
FUZZ_SECONDS ?= 300
# The build whose DLL make dist packages: a configure preset of
# CMakePresets.json and its binary folder.
RELEASE_PRESET := clang
RELEASE_BUILD := $(CLANG_BUILD)

# $(call locked,FOLDER,COMMANDS): the commands while no other make builds in
# the folder; every target that configures or builds one goes through it.
locked = scripts/locked.sh $(abspath $1) sh -c '$2'
# $(call configure-and-build,PRESET,FOLDER[,TARGETS]): the preset's folder,
# built: all of it, or only the targets named and what they need.
configure-and-build = $(call locked,$2,cmake --preset $1 >/dev/null && cmake --build --preset $1 $(if $3,--target $3))
# What make shell, demo and pictures run: the stand-in shell, which needs the
# DLL, the stand-in host and the clipboard holder. What make bench runs: the
# benchmark, which needs the DLL. No test program.
SHELL_TARGETS := standin-shell
BENCH_TARGETS := clavonet_bench

.PHONY: demo test test-clang dist shell bench pictures lint build build-shell build-bench deps clean clean-prefix

deps:
	@scripts/install-deps.sh

build: deps
	@$(call configure-and-build,mingw,$(BUILD))

build-shell: deps
	@$(call configure-and-build,mingw,$(BUILD),$(SHELL_TARGETS))

build-bench: deps
	@$(call configure-and-build,mingw,$(BUILD),$(BENCH_TARGETS))

test: build fuzz-build
	@scripts/run-suite.sh $(abspath $(BUILD))
	@fuzz/run.sh replay $(FUZZ_BUILD)
	@fuzz/run.sh exhaustive $(FUZZ_BUILD)

test-clang:
	@scripts/install-deps.sh clang
	@$(call configure-and-build,clang,$(CLANG_BUILD))
	@scripts/run-suite.sh $(abspath $(CLANG_BUILD))

# Only a DLL on which the whole suite passed is packaged: run-suite.sh runs
# the suite unless its record says it passed on these very bytes, and the
# dist target (scripts/dist.py) checks the record again.
dist: deps
	@[ $(RELEASE_PRESET) != clang ] || scripts/install-deps.sh clang
	@$(call configure-and-build,$(RELEASE_PRESET),$(RELEASE_BUILD))
	@scripts/run-suite.sh --unless-passed $(abspath $(RELEASE_BUILD))
	@$(call locked,$(RELEASE_BUILD),cmake --build --preset $(RELEASE_PRESET) --target dist)

demo: build-shell
	@scripts/demo.sh $(abspath $(BUILD))

# The shell runs in the user's prefix, build/wineprefix; everything else in
# the build's scratch prefix, build/scratch/wineprefix. make ends with 0 or 2
# only: 0 when the shell's exit code is 0.
shell: build-shell
	@scripts/terminal-keys.py $(abspath $(BUILD))/wine-run \
		$(abspath $(BUILD))/bin/standin-shell.exe $(ARGS)

bench: build-bench
	@$(abspath $(BUILD))/scratch/wine-run $(abspath $(BUILD))/bin/clavonet_bench.exe

pictures: build-shell
	@scripts/pictures.sh $(abspath $(BUILD))

# The figures that change with the code and the machine's load, measured on
# a clean clone of HEAD, with the date, the commit and the load.
.PHONY: figures
figures: deps
	@/usr/bin/python3 scripts/figures.py . docs/figures.md

# The fuzz targets: clang, AddressSanitizer and UBSan, on Linux itself; the
# preset fuzz of fuzz/CMakePresets.json.
.PHONY: fuzz fuzz-build
FUZZ_CONFIGURE := cmake -S fuzz --preset fuzz -B $(FUZZ_BUILD) >/dev/null
fuzz-build: deps
	@$(call locked,$(FUZZ_BUILD),$(FUZZ_CONFIGURE) && cmake --build $(FUZZ_BUILD) -j 2)

fuzz: fuzz-build
	@fuzz/run.sh fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

# clang-tidy reads the compile commands of build-clang and build-fuzz;
# configuring them is enough.
lint:
	@scripts/install-deps.sh clang
	@scripts/install-deps.sh lint
	@$(call locked,$(CLANG_BUILD),cmake --preset clang >/dev/null)
	@$(call locked,$(FUZZ_BUILD),$(FUZZ_CONFIGURE))
	@scripts/lint.sh $(CLANG_BUILD) $(FUZZ_BUILD)

# Your prefixes, build/wineprefix and build-clang/wineprefix, stay, with the
# settings saved in them; so does each folder's lock.
clean:
	@for folder in $(abspath $(BUILD) $(CLANG_BUILD) $(FUZZ_BUILD)); do \
		[ ! -d $$folder ] || scripts/locked.sh $$folder \
			find $$folder -mindepth 1 -maxdepth 1 ! -name wineprefix ! -name .lock -exec rm -rf {} + || exit; \
	done
	rm -rf $(DIST)

clean-prefix:
	@for folder in $(abspath $(BUILD) $(CLANG_BUILD)); do \
		[ ! -d $$folder ] || scripts/locked.sh $$folder rm -rf $$folder/wineprefix || exit; \
	done
