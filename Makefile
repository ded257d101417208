# make play       install what is missing, build a Release build of the game alone, start it
# make install    that build, installed under PREFIX (/usr/local), staged under DESTDIR if set
# make uninstall  remove what make install installed (with the same DESTDIR)
# make deb        the game's Debian package: build/release/zemmat_VERSION_ARCH.deb
# make test       install what is missing, build with the sanitizers, run every test (a
#                 one-minute fuzz run and a slice of the soak among them)
# make bench      install what is missing, build the benchmarks in Release, run them all
# make fuzz       build the fuzz target with clang and fuzz for FUZZ_SECONDS (an hour by default)
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 3600
PREFIX ?= /usr/local

.PHONY: play install uninstall deb test bench fuzz build-release build-test build-bench clean

play: build-release
	./build/release/src/zemmat

# The game alone: no headless backend, tools or tests, so no libpng or test packages either.
build-release:
	@scripts/install-deps.sh play
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DZEMMAT_TOOLS=OFF
	cmake --build build/release -j $(JOBS)

install: build-release
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

uninstall:
	DESTDIR="$(DESTDIR)" scripts/uninstall.sh build/release

deb:
	@scripts/install-deps.sh deb
	$(MAKE) build-release
	cd build/release && cpack -G DEB

build-test:
	@scripts/install-deps.sh test
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DZEMMAT_SANITIZE=ON
	cmake --build build/test -j $(JOBS)

test: build-test
	cd build/test && ctest --output-on-failure -j $(JOBS)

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

clean:
	rm -rf build
