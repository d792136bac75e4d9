# Entry points for a fresh machine: `make run` plays, `make test` runs every test.
JOBS ?= $(shell nproc)
PORT ?= 8080
# Under CI (CI set and not "false") warnings are errors in every native tree, also one that was
# configured before without it.
CI_FLAGS := $(if $(filter-out false,$(CI)),-DQB_WERROR=ON)

.PHONY: deps run run-headless server bench-server test build-game build-release build-debug web-check web web-deps web-only serve bench bench-window screenshots format clean

deps:
	@bash scripts/install-deps.sh

build-release: deps
	cmake --preset release $(CI_FLAGS) >/dev/null
	cmake --build --preset release -j $(JOBS)

# Only what playing needs: the game and the sounds and images it loads at run time.
build-game: deps
	cmake --preset release >/dev/null
	cmake --build --preset release --target quillbop qb_generated_assets -j $(JOBS)

build-debug: deps
	cmake --preset debug $(CI_FLAGS) >/dev/null
	cmake --build --preset debug -j $(JOBS)

run: build-game
	./build/release/quillbop

run-headless: build-game
	./build/release/quillbop --headless --script assets/scripts/demo.txt

# The shared game server with a throwaway redis-server beside it, both on free loopback ports
# (docs/server.md). LISTEN=127.0.0.1:8080 chooses the server's address.
server: build-release
	bash scripts/run-server.sh build/release/quillbop-server $(LISTEN)

# Reports per second and latency of the game server on a board of 10^6 players (docs/server.md).
bench-server: build-release
	bash bench/server_load.sh build/release/quillbop-server

# The browser build is part of the tests: ctest plays it in Chromium. Its generated sounds
# and images come from the debug tree just built. The release tree runs its tests too: the
# optimiser raises warnings of its own, and memory is soaked (soak_short) only there.
test: build-debug build-release
	$(MAKE) web-only GENERATED=build/debug/generated-assets
	ctest --preset debug -j $(JOBS)
	ctest --preset release -j $(JOBS)

# The game for phones' browsers: build/web/quillbop.html (+ .js, .wasm, .data).
GENERATED ?= build/release/generated-assets
web: deps
	cmake --preset release >/dev/null
	cmake --build --preset release --target qb_generated_assets -j $(JOBS)
	$(MAKE) web-only

web-deps: deps
	JOBS=$(JOBS) bash scripts/build-web-deps.sh

web-only: web-deps
	cmake --preset web -DQB_HOST_GENERATED_ASSETS=$(CURDIR)/$(GENERATED) >/dev/null
	cmake --build --preset web -j $(JOBS)

# Serves the browser build on the local network, for a phone on the same network (https with
# CERT=cert.pem KEY=key.pem; see docs/web.md for installing it on a phone).
serve: web
	python3 scripts/serve-web.py build/web $(PORT) $(if $(CERT),--cert $(CERT) --key $(KEY))

web-check: deps
	cmake --preset web-check >/dev/null
	cmake --build --preset web-check -j $(JOBS)

bench: build-release
	./build/release/bench/quillbop_bench

bench-window: build-release
	bash bench/window_fps.sh build/release/quillbop

# A contact sheet of every screen at several screen shapes: build/release/screenshots/.
screenshots: build-release
	bash scripts/screenshots.sh build/release

format:
	find src tests bench tools -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
