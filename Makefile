# make demo   build, then show the plug-in at work in the stand-in shell
# make test   build, then run every test under Wine
# make shell  build, then start the stand-in shell with the plug-in in this
#             terminal; ARGS='-c "set _4ver=23" -c restart -i' passes arguments
# make bench  build, then time the shipped DLL against baselines
# make pictures  redraw the keyboard pictures of docs/ from the plug-in's list
# make fuzz   build the fuzz targets natively, run each for FUZZ_SECONDS (300)
BUILD := build
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 300

.PHONY: demo test shell bench pictures build deps clean

deps:
	@scripts/install-deps.sh

build: deps
	@cmake --preset mingw >/dev/null
	@cmake --build --preset mingw

test: build fuzz-build
	@scripts/with-wine.sh $(abspath $(BUILD)) ctest --preset mingw
	@fuzz/run.sh replay $(FUZZ_BUILD)

demo: build
	@scripts/with-wine.sh $(abspath $(BUILD)) scripts/demo.sh $(abspath $(BUILD))

# Without a sound card, the sounds go to ALSA's null device.
shell: build
	@$(if $(wildcard /dev/snd/pcm*),,ALSA_CONFIG_PATH=$(abspath scripts/alsa-null.conf)) \
	  scripts/with-wine.sh $(abspath $(BUILD)) $(abspath $(BUILD))/wine-run $(abspath $(BUILD))/bin/standin-shell.exe $(ARGS)

bench: build
	@scripts/with-wine.sh $(abspath $(BUILD)) $(abspath $(BUILD))/wine-run $(abspath $(BUILD))/bin/clavonet_bench.exe

pictures: build
	@scripts/with-wine.sh $(abspath $(BUILD)) scripts/pictures.sh $(abspath $(BUILD))

# The fuzz targets: clang, AddressSanitizer and UBSan, on Linux itself.
.PHONY: fuzz fuzz-build
fuzz-build: deps
	@cmake -S fuzz -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(FUZZ_BUILD) -j 2

fuzz: fuzz-build
	@fuzz/run.sh fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
