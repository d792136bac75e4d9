#!/usr/bin/env bash
# Frames per second of the windowed game under a virtual X server with Mesa's software
# rasteriser: play (capped at the game's 50 and uncapped, with the 50th and 99th percentile
# frame times), the bare loop (clear and present only) and uncapped play as a share of it, and
# the CPU cost of the still home and result screens at their 20 fps. Single-threaded
# rasterising (LP_NUM_THREADS=0) and Mesa's default threads; then each drawing pass's cost.
#   bench/window_fps.sh [path/to/quillbop]   (default: build/release/quillbop)
#   QB_ASSETS=DIR bench/window_fps.sh         (another assets folder)
set -euo pipefail
cd "$(dirname "$0")/.."
EXE=${1:-build/release/quillbop}
[ -x "$EXE" ] || { echo "window_fps: build $EXE first (make build-release)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "window_fps: xvfb-run is missing" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Play begins at 2 s (late enough for the home screen on a busy machine); the cube dies at 5 s
# in the result run, whose screen has settled, and the GIF of the run been encoded on its idle
# worker, by 12 s.
printf '2.0 call StartHomeEndState\n' >"$work/play.txt"
printf '2.0 call StartHomeEndState\n5.0 call StartPlayDeadBeginState\n' >"$work/result.txt"
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe ASAN_OPTIONS=detect_leaks=0

# One windowed run; prints the statistics line the game writes at exit.
run() {
    local threads=$1
    shift
    local envs=()
    [ "$threads" = default ] || envs=(LP_NUM_THREADS="$threads")
    local assets=()
    [ -z "${QB_ASSETS:-}" ] || assets=(--assets-dir "$QB_ASSETS")
    env -u LP_NUM_THREADS "${envs[@]}" xvfb-run -a -s "-screen 0 1080x1920x24" "$EXE" \
        "${assets[@]}" --seed 5 --now 2026-05-01T09:00:00 --data-dir "$work/data" --config-dir "$work/config" \
        "$@" 2>&1 >/dev/null | grep '^{"frames"' | tail -1
}

for threads in 0 default; do
    echo "== LP_NUM_THREADS=$threads"
    # Play runs from 2.3 s; the row is at speed by 5.3 s and the first wall comes after 11 s.
    echo "play, capped:    $(run "$threads" --script "$work/play.txt" --stats-from 5.5 --quit-after 10.5)"
    uncapped=$(run "$threads" --script "$work/play.txt" --stats-from 5.5 --quit-after 10.5 --uncapped)
    echo "play, uncapped:  $uncapped"
    bare=$(run "$threads" --bare-loop --uncapped --stats-from 1 --quit-after 5)
    echo "bare loop:       $bare"
    fps() { sed -n 's/.*"fps":\([0-9.]*\).*/\1/p' <<<"$1"; }
    echo "uncapped / bare: $(echo "scale=3; $(fps "$uncapped") / $(fps "$bare")" | bc -l)"
    echo "home at 20 fps:  $(run "$threads" --stats-from 2 --quit-after 8)"
    echo "result at 20:    $(run "$threads" --script "$work/result.txt" --stats-from 12 --quit-after 18)"
done
# Where a single-threaded frame's drawing goes, pass by pass (each pass finished before the next,
# so these frames run a little slower than the ones above).
echo "== passes, LP_NUM_THREADS=0 (milliseconds of CPU per frame)"
echo "home:            $(run 0 --pass-times --stats-from 2 --quit-after 8)"
echo "play:            $(run 0 --pass-times --script "$work/play.txt" --stats-from 5.5 --quit-after 10.5)"
echo "result:          $(run 0 --pass-times --script "$work/result.txt" --stats-from 12 --quit-after 18)"
echo "(cpuPerSecond: CPU seconds of the game's process per real second; the X server's share"
echo " of presenting each frame is not included. postEffect: whether the camera's effect was on;"
echo " the splash's frame rate check decides it, so compare runs with the same value. On X11 the"
echo " window presents through GLX, which costs almost nothing, so the bare loop is fast; run with"
echo " SDL_VIDEO_X11_FORCE_EGL=1 to present through EGL. This machine's speed moves with its load:"
echo " compare builds back to back)"
