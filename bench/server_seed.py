#!/usr/bin/env python3
"""Seeds a board of N players as Redis protocol on standard output (for redis-cli --pipe),
with the keys the game server uses, and writes tokens of the first players for wrk.
   server_seed.py PLAYERS SECRET TOKENS_FILE"""
import hashlib
import hmac
import random
import sys
import time

players, secret, tokens_file = int(sys.argv[1]), sys.argv[2], sys.argv[3]
board = "quillbop.score"
now = int(time.time())
day = now // 86400
week_start = (day - (day + 4) % 7) * 86400
week = time.strftime("%Y-%m-%d", time.gmtime(week_start))
keys = {
    "all": f"qb:board:{{{board}}}:all",
    "week": f"qb:board:{{{board}}}:week:{week}",
}
out = sys.stdout.buffer


def command(*args):
    parts = [b"*%d\r\n" % len(args)]
    for a in args:
        a = a if isinstance(a, bytes) else str(a).encode()
        parts.append(b"$%d\r\n%s\r\n" % (len(a), a))
    out.write(b"".join(parts))


random.seed(7)
batch = 1000
for first in range(0, players, batch):
    ids = [f"p:bench{i:07d}" for i in range(first, min(players, first + batch))]
    for key in keys.values():
        args = ["ZADD", key]
        for pid in ids:
            args += [random.randint(0, 1_000_000), pid]
        command(*args)
    args = ["HSET", "qb:names"]
    for pid in ids:
        args += [pid, "Bench " + pid[7:]]
    command(*args)
command("EXPIRE", keys["week"], week_start + 7 * 86400 + 3600 - now)
command("SET", "qb:players", players)
out.flush()

# Tokens as the server issues them: "id~expiry~hex(HMAC-SHA-256(secret, 'id~expiry'))".
expiry = now + 86400
with open(tokens_file, "w") as f:
    for i in range(min(players, 10000)):
        payload = f"p:bench{i:07d}~{expiry}"
        mac = hmac.new(secret.encode(), payload.encode(), hashlib.sha256).hexdigest()
        f.write(f"{payload}~{mac}\n")
