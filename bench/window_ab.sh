#!/usr/bin/env bash
# Two builds of the windowed game measured in turn, round after round, so that this machine's
# changing speed (it moves by half with other work) falls on both alike: capped play (frames
# per second, 99th percentile and longest frame), uncapped play, and the CPU of the still home
# and result screens at their 20 fps, all with a single-threaded rasteriser. Prints each run,
# then each build's range of every figure.
#   bench/window_ab.sh OLD_EXE NEW_EXE [ROUNDS]   (3 rounds unless said)
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 2 ] || { echo "usage: bench/window_ab.sh OLD_EXE NEW_EXE [ROUNDS]" >&2; exit 2; }
exes=("$1" "$2")
rounds=${3:-3}
for exe in "${exes[@]}"; do
    [ -x "$exe" ] || { echo "window_ab: $exe is not a built game" >&2; exit 2; }
done
command -v xvfb-run >/dev/null || { echo "window_ab: xvfb-run is missing" >&2; exit 2; }
source bench/window_lib.sh

figures=(capped_fps capped_p99_ms capped_max_ms uncapped_fps home_cpu result_cpu)
declare -A seen
for ((r = 1; r <= rounds; r++)); do
    for b in 0 1; do
        exe=${exes[$b]}
        capped=$(window_run "$exe" 0 --script "$work/play.txt" --stats-from 5.5 --quit-after 10.5)
        uncapped=$(window_run "$exe" 0 --script "$work/play.txt" --stats-from 5.5 \
            --quit-after 10.5 --uncapped)
        home=$(window_run "$exe" 0 --stats-from 2 --quit-after 8)
        result=$(window_run "$exe" 0 --script "$work/result.txt" --stats-from 12 --quit-after 18)
        values=("$(stat_field fps "$capped")" "$(stat_field p99Ms "$capped")"
            "$(stat_field maxMs "$capped")" "$(stat_field fps "$uncapped")"
            "$(stat_field cpuPerSecond "$home")" "$(stat_field cpuPerSecond "$result")")
        line="round $r, $exe:"
        for i in "${!figures[@]}"; do
            line+=" ${figures[$i]} ${values[$i]:-?}"
            seen[$b,$i]+="${values[$i]:-} "
        done
        # The splash's frame rate check decides whether the post effect is on; runs without
        # it are not comparable with runs with it.
        echo "$line post effect $(stat_field postEffect "$home") load $(cut -d' ' -f1 /proc/loadavg)"
    done
done
# The smallest and largest of a list of numbers.
range() { tr ' ' '\n' <<<"$1" | grep . | sort -g | sed -n '1p;$p' | paste -sd' ' | sed 's/ / to /'; }
echo "== ranges over $rounds rounds (old | new)"
for i in "${!figures[@]}"; do
    printf '%-14s %-20s | %s\n' "${figures[$i]}" "$(range "${seen[0,$i]}")" "$(range "${seen[1,$i]}")"
done
