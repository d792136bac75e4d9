#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang-14 under ASan+UBSan and runs each for
# FUZZ_SECONDS (30 by default, CI; longer on demand). Exits 1 on a crash, 77 when clang-14 is
# missing (ctest counts that as skipped). A crashing input is copied to build/fuzz/findings/;
# add it to tests/reliability/corpus/<target>/ once fixed so every build replays it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build/fuzz}"
seconds="${FUZZ_SECONDS:-30}"
jobs="${FUZZ_JOBS:-2}"
if ! command -v clang++-14 >/dev/null || ! command -v clang-14 >/dev/null; then
    echo "run-fuzzers: clang-14 not found (apt-get install clang-14 libclang-rt-14-dev); skipped"
    exit 77
fi
CC=clang-14 CXX=clang++-14 cmake -S "$root/fuzz" -B "$build" -G Ninja -DQB_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$build.configure.log" 2>&1 ||
    { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j "$jobs"
targets=(save_file plain_store protected_store notifications settings localization template script leaderboard)
if [ -n "${FUZZ_TARGETS:-}" ]; then read -r -a targets <<<"$FUZZ_TARGETS"; fi
mkdir -p "$build/findings"
failed=0
printf '%-16s %10s %8s %8s %s\n' target execs cov ft result
for t in "${targets[@]}"; do
    work="$build/corpus/$t"
    mkdir -p "$work"
    log="$build/$t.log"
    # The stored corpus seeds the run; new inputs go to the build tree, not the sources.
    set +e
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$build/fuzz_$t" -max_total_time="$seconds" -max_len=8192 -timeout=30 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/findings/$t-" \
        "$work" "$root/tests/reliability/corpus/$t" >"$log" 2>&1
    rc=$?
    set -e
    execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo '?')
    ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo '?')
    if [ $rc -eq 0 ]; then result=ok; else result="CRASH (see $log)"; failed=1; fi
    printf '%-16s %10s %8s %8s %s\n' "$t" "$execs" "$cov" "$ft" "$result"
    if [ $rc -ne 0 ]; then grep -m3 -E 'ERROR|what\(\)|SUMMARY' "$log" || true; fi
done
exit $failed
