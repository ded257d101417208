# make play   install what is missing, build a Release build, start the game
# make test   install what is missing, build with the sanitizers, run every test
# make bench  install what is missing, build the benchmarks in Release, run them all
JOBS ?= $(shell nproc)

.PHONY: play test bench build-release build-test build-bench clean

play: build-release
	./build/release/src/zemmat

build-release:
	@scripts/install-deps.sh play
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DZEMMAT_TESTS=OFF
	cmake --build build/release -j $(JOBS)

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

clean:
	rm -rf build
