#!/usr/bin/env bash
# Runs the game server for trying it out: a throwaway redis-server on a free loopback port (in a
# temporary folder, nothing kept) and quillbop-server beside it, until Ctrl-C.
#   scripts/run-server.sh SERVER_BINARY [LISTEN_HOST:PORT]
set -euo pipefail
server=${1:?usage: run-server.sh SERVER_BINARY [HOST:PORT]}
listen=${2:-127.0.0.1:8080}

source "$(dirname "$0")/throwaway-redis.sh"
echo "run-server: redis-server on 127.0.0.1:$redis_port (data in $dir, removed at exit)"

# A fresh secret for this run unless one is given: tokens do not outlive it.
if [ -z "${QUILLBOP_SERVER_SECRET:-}" ]; then
  QUILLBOP_SERVER_SECRET=$(head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n')
  export QUILLBOP_SERVER_SECRET
fi
echo "run-server: play against it with: quillbop --game-services http://$listen"
"$server" --listen "$listen" --redis "127.0.0.1:$redis_port"
