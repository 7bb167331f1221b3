# make demo   build, then show the plug-in at work in the stand-in shell
# make test   build, then run every test under Wine
BUILD := build

.PHONY: demo test build deps clean

deps:
	@scripts/install-deps.sh

build: deps
	@cmake --preset mingw >/dev/null
	@cmake --build --preset mingw

test: build
	@scripts/with-wine.sh $(abspath $(BUILD)) ctest --preset mingw

demo: build
	@scripts/with-wine.sh $(abspath $(BUILD)) scripts/demo.sh $(abspath $(BUILD))

clean:
	rm -rf $(BUILD)
