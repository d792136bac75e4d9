#!/usr/bin/env bash
# Soak: the game plays by itself headless for a long simulated time while its resident memory
# is sampled from outside (/proc/PID/status VmRSS). Each game draws a skill between
# SOAK_SKILL_MIN and SOAK_SKILL, so short games and long ones mix, and finished runs are
# continued while coins last: result screens, continues, GIF saves and leaderboard writes come
# often. Prints a table of memory against simulated time (read from the trace) and what was
# played, and fails when the highest RSS after the 20% mark exceeds the highest before it by
# more than SOAK_MAX_GROWTH_KB (the peaks include the GIF worker's transient buffers), or when
# the run crashes or a sanitizer reports.
#   scripts/soak.sh [EXE] [SIMULATED_SECONDS]     (defaults: build/release/quillbop, 7200)
# SOAK_SEED, SOAK_SKILL (0.9), SOAK_SKILL_MIN (0.4), SOAK_MAX_GROWTH_KB (2048), SOAK_TABLE (file
# for the table), SOAK_TWICE=1 (run again with the same seed and compare the traces).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
exe="${1:-$root/build/release/quillbop}"
seconds="${2:-7200}"
seed="${SOAK_SEED:-7}"
limit="${SOAK_MAX_GROWTH_KB:-2048}"
skill="${SOAK_SKILL:-0.9}"
skill_min="${SOAK_SKILL_MIN:-0.4}"
work="$(mktemp -d "${TMPDIR:-/tmp}/qb-soak-XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config"

run() {  # $1: trace file, $2: samples file
    "$exe" --headless --autoplay --autoplay-continue --skill "$skill" --skill-min "$skill_min" \
        --seed "$seed" --now 2026-05-01T09:00:00 \
        --data-dir "$work/data" --config-dir "$work/config" --max-seconds "$seconds" \
        --trace "$1" >"$work/out.txt" 2>&1 &
    local pid=$! start
    start=$(date +%s.%N)
    while kill -0 "$pid" 2>/dev/null; do
        local rss
        rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
        # The last complete trace line tells how far the game has got in simulated time.
        local t
        t=$(tail -c 400 "$1" 2>/dev/null | grep -o '"t":[0-9.]*' | tail -1 | cut -d: -f2 || true)
        [ -n "$rss" ] && [ -n "$t" ] && echo "$t $rss $(echo "$(date +%s.%N) - $start" | bc)" >>"$2"
        sleep 0.05
    done
    wait "$pid"
}

set +e
run "$work/trace.jsonl" "$work/samples.txt"
rc=$?
set -e
if [ $rc -ne 0 ] || grep -q -E 'ERROR: (Address|Leak)Sanitizer|runtime error' "$work/out.txt"; then
    echo "soak: the run failed (exit $rc)"; tail -n 30 "$work/out.txt"; exit 1
fi
[ -s "$work/samples.txt" ] || { echo "soak: no samples (run too short?)"; exit 1; }

# Written to a file first: /dev/stdout opened for writing would cut a log it goes to.
table="${SOAK_TABLE:-$work/table.txt}"
awk -v total="$seconds" -v limit="$limit" '
    { t[NR] = $1; r[NR] = $2; w[NR] = $3 }
    END {
        printf "| simulated s | share | VmRSS KB | wall s |\n| ---: | ---: | ---: | ---: |\n"
        next_mark = 0.1
        for (i = 1; i <= NR; i++) {
            if (t[i] / total >= next_mark - 1e-9 || i == NR) {
                printf "| %d | %d%% | %d | %.1f |\n", t[i], 100 * t[i] / total, r[i], w[i]
                while (t[i] / total >= next_mark - 1e-9) next_mark += 0.1
            }
            # The peak up to the 20% mark already holds every transient buffer (the GIF
            # worker frames); a later peak above it by more than the limit is growth.
            if (t[i] / total < 0.2 && r[i] > base) base = r[i]
            if (t[i] / total >= 0.2 && r[i] > peak) peak = r[i]
        }
        if (base == "") base = r[1]
        growth = peak - base
        printf "\nPeak RSS up to 20%%: %d KB, peak after it: %d KB, growth %d KB (limit %d KB)\n", base, peak, growth, limit
        exit growth > limit ? 3 : 0
    }' "$work/samples.txt" >"$table" || { cat "$table" 2>/dev/null; echo "soak: memory grew"; exit 1; }
cat "$table"
count() { grep -c "$1" "$work/trace.jsonl" || true; }
plays=$(count '"state":"PlayBegin"')
games=$(count '"state":"HomeEnd"')
# A continue is a play that begins without a game from home before it.
echo "games from home: $games, continues: $((plays - games)), result screens:" \
     "$(count '"state":"Result"'), GIF saves: $(count '"ev":"gif"'), leaderboard reports:" \
     "$(count '"action":"report"'), trace lines: $(wc -l <"$work/trace.jsonl")"
if [ "${SOAK_TWICE:-0}" = 1 ]; then
    rm -rf "$work/data"
    run "$work/trace2.jsonl" "$work/samples2.txt"
    cmp -s "$work/trace.jsonl" "$work/trace2.jsonl" && echo "same seed, same trace" ||
        { echo "soak: the repeated run's trace differs"; exit 1; }
fi
