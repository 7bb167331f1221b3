# make demo   build, then show the plug-in at work in the stand-in shell
# make test   build, then run every test under Wine
# make bench  build, then time the shipped DLL against baselines
BUILD := build

.PHONY: demo test bench build deps clean

deps:
	@scripts/install-deps.sh

build: deps
	@cmake --preset mingw >/dev/null
	@cmake --build --preset mingw

test: build
	@scripts/with-wine.sh $(abspath $(BUILD)) ctest --preset mingw

demo: build
	@scripts/with-wine.sh $(abspath $(BUILD)) scripts/demo.sh $(abspath $(BUILD))

bench: build
	@scripts/with-wine.sh $(abspath $(BUILD)) $(abspath $(BUILD))/wine-run $(abspath $(BUILD))/bin/clavonet_bench.exe

clean:
	rm -rf $(BUILD)
