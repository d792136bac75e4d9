#!/usr/bin/env bash
# A contact sheet of the game as a player sees it: home, the skins, the daily rewards, play
# with the first wall approaching and the result, on phone shapes 9:16, 9:20 and 3:4 and in a
# 16:9 landscape window, under a virtual X server with Mesa's software rasteriser.
#   scripts/screenshots.sh [BUILD_DIR]   (default build/release)
# Writes BUILD_DIR/screenshots/<shape>-<screen>.png and BUILD_DIR/screenshots/contact-sheet.png.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build/release}
EXE=$BUILD/quillbop
SHEET=$BUILD/qb_contact_sheet
for f in "$EXE" "$SHEET"; do
    [ -x "$f" ] || { echo "screenshots: build $f first (make build-release)" >&2; exit 2; }
done
command -v xvfb-run >/dev/null || { echo "screenshots: xvfb-run is missing" >&2; exit 2; }
FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
OUT=$BUILD/screenshots
mkdir -p "$OUT"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe ASAN_OPTIONS=detect_leaks=0

# Real seconds since launch. The first wall of this seed comes into view about 13.8 s in and
# is reached about 2 s later, when the run ends on it.
cat >"$work/tour.txt" <<'TOUR'
2.5 tap Bottom Menu/Character Btn
4.0 tap Back Btn
5.0 tap Bottom Menu/Daily Reward Btn
6.5 tap Back Btn
7.5 tap Play Btn
TOUR
shots=(home:2.2 characters:3.6 daily-rewards:6.1 play:14.6 result:18.6)

cells=()
for shape in 9x16:540x960 9x20:540x1200 3x4:720x960 16x9:960x540; do
    name=${shape%%:*}
    size=${shape#*:}
    args=()
    for s in "${shots[@]}"; do
        args+=(--screenshot "$OUT/$name-${s%%:*}.png" --screenshot-at "${s#*:}")
        cells+=("${name/x/:}|${s%%:*}|$OUT/$name-${s%%:*}.png")
    done
    rm -rf "$work/data" "$work/config"
    echo "screenshots: $name ($size)"
    xvfb-run -a -s "-screen 0 1920x1920x24" "$EXE" --seed 5 --now 2026-05-01T09:00:00 \
        --data-dir "$work/data" --config-dir "$work/config" --window-size "$size" \
        --script "$work/tour.txt" "${args[@]}" --quit-after 19 >/dev/null 2>&1 || true
done
"$SHEET" "$OUT/contact-sheet.png" "$FONT" 480 "${cells[@]}"
echo "screenshots: $OUT/contact-sheet.png"
