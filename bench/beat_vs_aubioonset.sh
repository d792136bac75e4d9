#!/bin/sh
# Times the game's beat detector against aubio's own command-line onset tool on the same
# generated track. Usage: bench/beat_vs_aubioonset.sh [build dir]   (default build/release)
set -eu
build=${1:-build/release}
track="$build/generated-assets/Audio/BGM/Pillar Hop.ogg"
[ -f "$track" ] || { echo "no generated track under $build (build the quillbop target)"; exit 1; }
command -v aubioonset >/dev/null || { echo "aubioonset missing: apt-get install aubio-tools"; exit 1; }
echo "== game detector (decode + 4 bands), per whole track and per second of audio"
"$build/bench/beat_detector_bench" --benchmark_min_time=1
echo "== aubioonset, one band (default method), same file"
start=$(date +%s.%N)
runs=5
i=0
while [ $i -lt $runs ]; do aubioonset -i "$track" >/dev/null; i=$((i + 1)); done
end=$(date +%s.%N)
echo "aubioonset: $(echo "($end - $start) * 1000 / $runs" | bc -l | cut -c1-7) ms per run"
