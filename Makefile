# make play   install what is missing, build a Release build, start the game
# make test   install what is missing, build with the sanitizers, run every test (a one-minute
#             fuzz run and a slice of the soak among them)
# make bench  install what is missing, build the benchmarks in Release, run them all
# make fuzz   build the fuzz target with clang and fuzz for FUZZ_SECONDS (an hour by default)
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 3600

.PHONY: play test bench fuzz build-release build-test build-bench clean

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

fuzz:
	@scripts/install-deps.sh test
	cmake -S fuzz -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build build/fuzz -j $(JOBS)
	fuzz/run.sh build/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build
