# Thin wrapper over CMake presets.
#   make play ARGS="--autoplay expert"       arguments for the game
#   make install PREFIX=~/games/botyard      the game and its content (PREFIX/bin, PREFIX/share/botyard)
#   make package                             build/release/botyard-VERSION-*.tar.gz (and a .deb on Debian)
#   CONFIGURE="-DBOTYARD_WERROR=ON"          extra CMake options for every desktop configure (CI sets this one)
.PHONY: all bootstrap build play test bench asan fuzz fuzz-long levels-report levels-bake crash-test monkey install package clang \
        clean web serve-web web-test web-figures

PREFIX ?= /usr/local

all: build

bootstrap:
	bash scripts/bootstrap

build: bootstrap
	cmake --preset release $(CONFIGURE) >/dev/null
	cmake --build --preset release

# The game alone, then its window: the tests and benchmarks are built by `make test` (or `make build`).
play: bootstrap
	cmake --preset release $(CONFIGURE) >/dev/null
	cmake --build --preset release --target botyard
	bash scripts/play $(ARGS)

test: build
	ctest --preset release

bench: build
	bash scripts/bench

# How hard each level is: the autoplayer plays every level of the game scene, and the generated levels 13 to
# 60, 20 times per skill, in parallel, and writes docs/levels/report.md and docs/levels/winrates.png.
levels-report: build
	build/release/botyard --levels-report --runs 20 --from 13 --to 60 --out docs/levels

# The generated levels 13 to 200, each tuned by the autoplayer until it plays in the band the difficulty curve
# asks for (app/LevelBake.h), baked into content/levels/generated. Resumes: levels already there are kept
# (remove a file to bake its level again).
levels-bake: build
	build/release/botyard --levels-bake --from 13 --to 200 --runs 20 --out content/levels/generated

# The long crash-consistency run: the game killed with SIGKILL a thousand times while it stores progress, a
# thousand times while a player buys skins and 250 times just after keys are bought (the test suite runs forty,
# forty and ten).
crash-test: build
	BOTYARD_CRASH_KILLS=1000 build/release/botyard_tests --gtest_filter='SettingsCrashTest*'

# Random play over every shipped level, generated levels and the screens under the sanitizers: a million frames (the test suite plays 2×10⁵),
# each run played again by the release build, whose trace must be the same.
monkey: build
	cmake --preset asan $(CONFIGURE) >/dev/null
	cmake --build --preset asan
	BOTYARD_MONKEY_FRAMES=1000000 BOTYARD_MONKEY_OTHER=$(CURDIR)/build/release/botyard \
	  build/asan/botyard_tests --gtest_filter='*MonkeyTest.*'

# The whole suite under the sanitizers; when a release build is there (CI builds it first), the monkey's runs
# are played again by it and must give the same traces.
asan: bootstrap
	cmake --preset asan $(CONFIGURE) >/dev/null
	cmake --build --preset asan
	BOTYARD_MONKEY_OTHER=$$([ -x build/release/botyard ] && echo $(CURDIR)/build/release/botyard) ctest --preset asan

install: build
	cmake --install build/release --prefix "$(PREFIX)"

package: build
	cd build/release && cpack

# The same build with clang (warnings differ between compilers); builds everything, runs nothing.
clang: bootstrap
	cmake --preset clang $(CONFIGURE) >/dev/null
	cmake --build --preset clang

# Replays a generated corpus of broken content through the loader, and of broken levels (from the shipped and
# generated ones) through the game scene, under ASan + UBSan (see fuzz/README.md for coverage-guided runs with
# clang's libFuzzer). The sanitizer suite (`make asan`, so CI) replays them too.
fuzz: bootstrap
	cmake --preset asan $(CONFIGURE) >/dev/null
	cmake --build --preset asan --target content_fuzz content_fuzz_game level_fuzz input_fuzz settings_fuzz botyard
	ctest --preset asan -R '^fuzz_'

# Ten minutes of coverage-guided fuzzing per harness with clang's libFuzzer under the sanitizers (FUZZ_SECONDS
# sets another length); prints executions and findings.
fuzz-long: bootstrap
	bash scripts/fuzz-long

# The browser build, the `web` preset of the one CMake project (see platform/web/README.md): build/web/ holds
# the site (the page, its manifest and service worker, the program, its JavaScript, the packed content and the
# icons under hashed names, each with .br and .gz). The libraries are built once from Debian's sources into
# build/web-deps; the desktop game draws the icons.
web:
	bash scripts/bootstrap --web
	bash scripts/web-deps
	cmake --preset release $(CONFIGURE) >/dev/null
	cmake --build --preset release --target botyard
	@# A build tree of the browser build's former project of its own (platform/web) is made again.
	@if grep -qs '^CMAKE_HOME_DIRECTORY:INTERNAL=.*/platform/web$$' build/web-cmake/CMakeCache.txt; then rm -rf build/web-cmake; fi
	cmake --preset web >/dev/null
	cmake --build --preset web -j 8

# Serves build/web on http://localhost:8080 as a host should (scripts/serve-web: precompressed files,
# cache headers); HOST=0.0.0.0 opens it to the local network (a phone on the same Wi-Fi), PORT=N picks another port.
serve-web: web
	python3 scripts/serve-web $(if $(HOST),--host $(HOST)) $(if $(PORT),--port $(PORT))

# The browser build's layering probes, then the page in headless chromium with a phone's screen and touch
# (tests/web/README.md); its screenshots and figures go to build/web-test/shots.
web-test: web
	ctest --preset web
	bash scripts/web-test

# The figures of docs/web/README.md: the site's sizes (raw, gzip, brotli) and its first frame on an emulated
# 9 Mbit/s link with 150 ms round trips, cold and warm (median of 5).
web-figures: web
	bash scripts/web-test --figures

clean:
	rm -rf build
