#!/usr/bin/env bash
# Load benchmark of the game server: a board of 10^6 players (all time and this week) seeded
# straight into a throwaway redis-server, then wrk against one quillbop-server:
#   1. report + rank: POST a score (the answer carries the player's new ranks), random players
#   2. board load: GET this week's top 4 with the caller's own rank
# Prints requests per second and the latency percentiles wrk measures (docs/server.md).
#   bench/server_load.sh SERVER_BINARY [PLAYERS] [SECONDS] [CONNECTIONS] [THREADS]
set -euo pipefail
server=${1:?usage: server_load.sh SERVER_BINARY [PLAYERS] [SECONDS] [CONNECTIONS] [THREADS]}
players=${2:-1000000}
seconds=${3:-20}
connections=${4:-12}
threads=${5:-4}
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../scripts/throwaway-redis.sh"

secret=$(head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n')
# The benchmark's players report far more often than a person: the limit is lifted here only
# (its check is the same INCR either way).
printf '{"secret":"%s","reportsPerMinute":1000000000}\n' "$secret" >"$dir/settings.json"

echo "seeding $players players ..."
start=$(date +%s.%N)
python3 "$here/server_seed.py" "$players" "$secret" "$dir/tokens.txt" |
  redis-cli -p "$redis_port" --pipe >"$dir/seed.log"
echo "seeded in $(echo "$(date +%s.%N) - $start" | bc) s: $(redis-cli -p "$redis_port" dbsize) keys," \
  "$(redis-cli -p "$redis_port" info memory | grep '^used_memory_human' | tr -d '\r')"

port=$(free_port)
"$server" --listen "127.0.0.1:$port" --redis "127.0.0.1:$redis_port" --settings "$dir/settings.json" \
  >"$dir/server.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do curl -sf "http://127.0.0.1:$port/v1/health" >/dev/null && break; sleep 0.1; done

export QB_TOKENS="$dir/tokens.txt"
for mode in report load; do
  echo
  echo "== $mode: $threads threads, $connections connections, $seconds s"
  QB_MODE=$mode wrk -t "$threads" -c "$connections" -d "${seconds}s" --latency \
    -s "$here/server_load.lua" "http://127.0.0.1:$port"
done
