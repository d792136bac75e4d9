# Entry points for a fresh machine: `make run` plays, `make test` runs every test.
JOBS ?= $(shell nproc)

.PHONY: deps run run-headless test build-release build-debug web-check bench bench-window format clean

deps:
	@bash scripts/install-deps.sh

build-release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

build-debug: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)

run: build-release
	./build/release/quillbop

run-headless: build-release
	./build/release/quillbop --headless --script assets/scripts/demo.txt

test: build-debug web-check
	ctest --preset debug -j $(JOBS)

web-check: deps
	cmake --preset web-check >/dev/null
	cmake --build --preset web-check -j $(JOBS)

bench: build-release
	./build/release/bench/quillbop_bench

bench-window: build-release
	bash bench/window_fps.sh build/release/quillbop

format:
	find src tests bench tools -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
