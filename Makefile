# make play       install what is missing, build a Release build of the game alone, start it
# make install    that build, installed under PREFIX (/usr/local), staged under DESTDIR if set;
#                 build/installed.txt lists what it put where. It overwrites no file it did
#                 not install itself (a package's, or one already there) unless FORCE=1
# make uninstall  remove what make install installed, and the folders it created
# make deb        the game's Debian source and binary packages, built by dpkg-buildpackage
#                 from debian/ (its tests included), all in build/deb/:
#                 zemmat_VERSION-REVISION_ARCH.deb, the same bytes from any clone
# make test       install what is missing, build with the sanitizers, run every test (a
#                 one-minute fuzz run and a slice of the soak among them)
# make check      the same build, then only the fast tests that need no window, browser, X
#                 server, sound recording or package tools (ctest label "check")
# make bench      install what is missing, build the benchmarks in Release, run them all
# make fuzz       build the fuzz targets with clang and fuzz each for FUZZ_SECONDS (an hour by
#                 default): the game from keys and rolls, then the kept game's loader
# make web        install what is missing, build the page into build/web (index.html, lang.js,
#                 howto.js, zemmat.js, zemmat.wasm): a static folder any web server can serve
# make serve      build the page and serve it on http://localhost:WEB_PORT/ (8000 by default)
# getconf knows the processors on Linux and macOS alike (macOS has no nproc).
JOBS ?= $(shell getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 3600
PREFIX ?= /usr/local
WEB_PORT ?= 8000
# Debian's emscripten runs its JavaScript tools with whatever node is first on the PATH; a node
# not built by Debian does not look in Debian's module folder by itself.
WEB_ENV = NODE_PATH=/usr/share/nodejs

.PHONY: play install uninstall deb test check bench fuzz web serve build-release build-test \
        build-bench clean

play: build-release
	./build/release/src/zemmat

# The game alone: no headless backend, tools or tests, so no libpng or test packages either.
build-release:
	@scripts/install-deps.sh play
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DZEMMAT_TOOLS=OFF
	cmake --build build/release -j $(JOBS)

# The paths reach the script through the environment, whatever characters they hold.
install: export PREFIX := $(PREFIX)
install: export DESTDIR := $(DESTDIR)
install: build-release
	scripts/install.sh $(if $(FORCE),--force) build/release "$$PREFIX" build/installed.txt

uninstall:
	scripts/uninstall.sh build/installed.txt

deb:
	@scripts/install-deps.sh deb
	scripts/build-deb.sh build/deb $(JOBS)

build-test:
	@scripts/install-deps.sh test
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DZEMMAT_SANITIZE=ON
	cmake --build build/test -j $(JOBS)

test: build-test
	cd build/test && ctest --output-on-failure -j $(JOBS)

check: build-test
	cd build/test && ctest --output-on-failure -j $(JOBS) -L '^check$$'

build-bench:
	@scripts/install-deps.sh bench
	cmake -S bench -B build/release-bench -DCMAKE_BUILD_TYPE=Release
	cmake --build build/release-bench -j $(JOBS)

bench: build-bench
	bench/run.sh build/release-bench

fuzz:
	@scripts/install-deps.sh test
	cmake -S fuzz -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build build/fuzz -j $(JOBS)
	fuzz/run.sh build/fuzz $(FUZZ_SECONDS)
	FUZZ_TARGET=kept fuzz/run.sh build/fuzz $(FUZZ_SECONDS)

web:
	@scripts/install-deps.sh web
	$(WEB_ENV) emcmake cmake -S . -B build/web-cmake -DCMAKE_BUILD_TYPE=Release \
	    -DZEMMAT_WEB_DIR=$(CURDIR)/build/web
	$(WEB_ENV) cmake --build build/web-cmake -j $(JOBS)

# Pages that load WebAssembly must come from a web server, not from a file.
serve: web
	@echo "Zemmat in the browser: http://localhost:$(WEB_PORT)/   (Ctrl+C stops the server)"
	cd build/web && python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

clean:
	rm -rf build
