# make play   install what is missing, build a Release build, start the game
# make test   install what is missing, build with the sanitizers, run every test
JOBS ?= $(shell nproc)

.PHONY: play test build-release build-test clean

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

clean:
	rm -rf build
