# shellcheck shell=bash
# Shared by the window benchmarks (sourced, not run): one windowed run of the game under a
# virtual X server with Mesa's software rasteriser, printing the statistics line the game
# writes at exit. Sets `work` (a scratch folder removed at exit) and the two play scripts in it.

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Play begins at 2 s (late enough for the home screen on a busy machine); the cube dies at 5 s
# in the result run, whose screen has settled, and the GIF of the run been encoded on its idle
# worker, by 12 s.
printf '2.0 call StartHomeEndState\n' >"$work/play.txt"
printf '2.0 call StartHomeEndState\n5.0 call StartPlayDeadBeginState\n' >"$work/result.txt"
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe ASAN_OPTIONS=detect_leaks=0

# window_run EXE THREADS [game options...]: THREADS is Mesa's LP_NUM_THREADS, or "default".
window_run() {
    local exe=$1 threads=$2
    shift 2
    local envs=()
    [ "$threads" = default ] || envs=(LP_NUM_THREADS="$threads")
    local assets=()
    [ -z "${QB_ASSETS:-}" ] || assets=(--assets-dir "$QB_ASSETS")
    # A fresh data folder each run: every run starts as the same first game.
    rm -rf "$work/data" "$work/config"
    env -u LP_NUM_THREADS "${envs[@]}" xvfb-run -a -s "-screen 0 1080x1920x24" "$exe" \
        "${assets[@]}" --seed 5 --now 2026-05-01T09:00:00 --data-dir "$work/data" \
        --config-dir "$work/config" "$@" 2>&1 >/dev/null | grep '^{"frames"' | tail -1
}

# stat_field NAME LINE: one number (or word) of a statistics line.
stat_field() {
    sed -n "s/.*\"$1\":\([0-9.a-z]*\).*/\1/p" <<<"$2"
}
