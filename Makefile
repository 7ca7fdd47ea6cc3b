# Thin wrapper over CMake presets.
.PHONY: all bootstrap build play test bench asan clean

all: build

bootstrap:
	bash scripts/bootstrap

build: bootstrap
	cmake --preset release >/dev/null
	cmake --build --preset release

play: build
	bash scripts/play

test: build
	ctest --preset release

bench: build
	bash scripts/bench

asan: bootstrap
	cmake --preset asan >/dev/null
	cmake --build --preset asan
	ctest --preset asan

clean:
	rm -rf build
