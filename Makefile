# make demo   build, then show the plug-in at work in the stand-in shell
# make test   build, then run every test under Wine
# make test-clang  build everything with clang and lld in build-clang, then
#             run every test under Wine
# make dist   build the DLL, then write the release zip and its checksum to dist/
# make shell  build, then start the stand-in shell with the plug-in in this
#             terminal; ARGS='-c "set _4ver=23" -c restart -i' passes arguments
# make bench  build, then time the shipped DLL against baselines
# make pictures  redraw the keyboard pictures of docs/ from the plug-in's list
# make fuzz   build the fuzz targets natively, run each for FUZZ_SECONDS (300)
# make lint   check the layout (clang-format), clang-tidy's findings over the
#             plug-in and its tests, and the include layers
BUILD := build
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 300

.PHONY: demo test test-clang dist shell bench pictures lint build deps clean

deps:
	@scripts/install-deps.sh

build: deps
	@cmake --preset mingw >/dev/null
	@cmake --build --preset mingw

test: build fuzz-build
	@scripts/with-wine.sh $(abspath $(BUILD)) ctest --preset mingw
	@fuzz/run.sh replay $(FUZZ_BUILD)

test-clang:
	@scripts/install-deps.sh clang
	@cmake --preset clang >/dev/null
	@cmake --build --preset clang
	@scripts/with-wine.sh $(abspath build-clang) ctest --preset clang

dist: deps
	@cmake --preset mingw >/dev/null
	@cmake --build --preset mingw --target dist

demo: build
	@scripts/with-wine.sh $(abspath $(BUILD)) scripts/demo.sh $(abspath $(BUILD))

# The shell runs in the user's prefix, build/wineprefix; everything else in
# the build's scratch prefix, build/scratch/wineprefix.
shell: build
	@scripts/with-wine.sh $(abspath $(BUILD)) $(abspath $(BUILD))/wine-run $(abspath $(BUILD))/bin/standin-shell.exe $(ARGS)

bench: build
	@scripts/with-wine.sh $(abspath $(BUILD)) $(abspath $(BUILD))/scratch/wine-run $(abspath $(BUILD))/bin/clavonet_bench.exe

pictures: build
	@scripts/with-wine.sh $(abspath $(BUILD)) scripts/pictures.sh $(abspath $(BUILD))

# The fuzz targets: clang, AddressSanitizer and UBSan, on Linux itself.
.PHONY: fuzz fuzz-build
fuzz-build: deps
	@cmake -S fuzz -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j 2

fuzz: fuzz-build
	@fuzz/run.sh fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

# clang-tidy reads build-clang's compile commands; configuring it is enough.
lint:
	@scripts/install-deps.sh clang
	@scripts/install-deps.sh lint
	@cmake --preset clang >/dev/null
	@scripts/lint.sh build-clang

clean:
	rm -rf $(BUILD) build-clang dist $(FUZZ_BUILD)
