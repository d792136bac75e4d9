#!/usr/bin/env bash
# The browser build against the game server that serves it (see server.mjs): a throwaway
# redis-server and quillbop-server --web on free loopback ports. Exit 77 (skipped) when there
# is no browser build.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
web="${1:?web build folder}"
server="${2:?quillbop-server binary}"
if [ ! -f "$web/quillbop.html" ]; then
  echo "web server test: no browser build in $web (make web builds it)"
  exit 77
fi
if [ ! -d "$here/node_modules/playwright-core" ]; then
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
fi
source "$here/../../scripts/throwaway-redis.sh"
port=$(free_port)
QUILLBOP_SERVER_SECRET=$(head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n') \
  "$server" --listen "127.0.0.1:$port" --redis "127.0.0.1:$redis_port" --web "$web" \
  >"$dir/server.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do curl -sf "http://127.0.0.1:$port/v1/health" >/dev/null && break; sleep 0.1; done
node "$here/server.mjs" "http://127.0.0.1:$port" "$redis_port" "${QB_CHROMIUM:?set QB_CHROMIUM}"
