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

source bench/window_lib.sh
run() {
    window_run "$EXE" "$@"
}

for threads in 0 default; do
    echo "== LP_NUM_THREADS=$threads"
    # Play runs from 2.3 s; the row is at speed by 5.3 s and the first wall comes after 11 s.
    echo "play, capped:    $(run "$threads" --script "$work/play.txt" --stats-from 5.5 --quit-after 10.5)"
    uncapped=$(run "$threads" --script "$work/play.txt" --stats-from 5.5 --quit-after 10.5 --uncapped)
    echo "play, uncapped:  $uncapped"
    bare=$(run "$threads" --bare-loop --uncapped --stats-from 1 --quit-after 5)
    echo "bare loop:       $bare"
    echo "uncapped / bare: $(echo "scale=3; $(stat_field fps "$uncapped") / $(stat_field fps "$bare")" | bc -l)"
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
