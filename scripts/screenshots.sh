#!/usr/bin/env bash
# A contact sheet of every screen a player meets, on phone shapes 9:16, 9:20 and 3:4 and in a
# 16:9 landscape window, in English and German, under a virtual X server with Mesa's software
# rasteriser. One tour per shape and language: home, the skins, the daily rewards, settings,
# the coin shop, play paused and with the first wall approaching, the result with a coin
# continue on offer, the result after that continue, the continue video, the result after the
# video continue, and the sudden reward offer on the way home.
#   scripts/screenshots.sh [BUILD_DIR]   (default build/release)
#   LANGS="en de" (the languages toured), JOBS=4 (tours run at once; each is about 50 s)
# Writes BUILD_DIR/screenshots/<lang>-<shape>-<screen>.png and a sheet per language:
# BUILD_DIR/screenshots/contact-sheet.png (English) and contact-sheet-<lang>.png (the others).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build/release}
LANGS=${LANGS:-en de}
JOBS=${JOBS:-4}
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
# One rasteriser thread per tour: several tours share the machine.
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe LP_NUM_THREADS=1 ASAN_OPTIONS=detect_leaks=0

# Seconds at the game's pace since launch. The daily rewards pay for the coin continue. The
# settings pause the game's clock while they are open. Play starts 13.4 s in; the pause holds it for 1.4 s; the first wall of this seed comes
# into view about 21 s in and the run ends on it at about 22.8 s (the result from 24.1 s on,
# its parts all in by 26 s). The continued runs are ended by the script.
cat >"$work/shots.txt" <<'TOUR'
2.5 tap Bottom Menu/Character Btn
4.0 tap Back Btn
5.0 tap Bottom Menu/Daily Reward Btn
6.0 tap Reward Content Item 0/Content Btn
6.2 tap Reward Content Item 1/Content Btn
6.4 tap Reward Content Item 2/Content Btn
7.0 tap Back Btn
7.5 tap Settings Btn
9.3 tap Back Btn
10.3 tap Navigation Bar/Coin Container/Shop Btn
12.1 tap Back Btn
13.1 tap Play Btn
16.1 back
17.5 tap Play Panel/Pause
27.0 tap Continue Container/Coin Btn
30.5 call StartPlayDeadBeginState
35.5 tap Continue Container/Reward Video Btn
37.5 ad complete
41.0 call StartPlayDeadBeginState
46.0 tap Continue Container/Close Btn
TOUR
shots=(home:2.2 characters:3.6 daily-rewards:5.9 settings:8.8 shop:11.6 paused:17.0 play:21.6
    result:26.6 result-2:35.2 video:36.8 result-3:45.6 sudden-reward:47.8)

# A short second tour: the result with this week's top three, the longest names and scores
# other players can bring beside a long score of this player's.
cat >"$work/top3.txt" <<'TOUR'
2.0 tap Play Btn
4.0 call ZuDataManager.AddCurrentScore 9999999 wall
4.5 call StartPlayDeadBeginState
TOUR
printf 'quillbop.score\tp:w\t%s\t9223372036854775807\t2026-04-30T18:00:00\n' \
    "$(printf 'W%.0s' {1..64})" >"$work/top3.tsv"
printf 'quillbop.score\tp:m\tMaximilian Mustermann-Oberhuber von Hohenlohe\t1234567890123\t2026-04-29T10:00:00\n' \
    >>"$work/top3.tsv"
top3=(result-top3:8.0)
shapes=(9x16:540x960 9x20:540x1200 3x4:720x960 16x9:960x540)

tour() {  # LANG SHAPE SIZE NAME SECONDS [IMPORT]: script NAME.txt, shots in the array NAME
    local lang=$1 name=$2 size=$3 script=$4 quit=$5 import=${6:-} dir="$work/$1-$2-$4" args=()
    local -n list=$script
    for s in "${list[@]}"; do
        args+=(--screenshot "$OUT/$lang-$name-${s%%:*}.png" --screenshot-at "${s#*:}")
    done
    mkdir -p "$dir"
    [ -z "$import" ] || "$EXE" --import-scores "$import" --data-dir "$dir/data" >/dev/null
    xvfb-run -a -s "-screen 0 1920x1920x24" "$EXE" --seed 5 --now 2026-05-01T09:00:00 \
        --lang "$lang" --data-dir "$dir/data" --config-dir "$dir/config" --window-size "$size" \
        --script "$work/$script.txt" "${args[@]}" --quit-after "$quit" >"$dir/log" 2>&1 || true
    echo "screenshots: $lang $name ($size) $script done"
}

running=0
run() {  # tour's arguments; at most JOBS at once
    tour "$@" &
    running=$((running + 1))
    if [ "$running" -ge "$JOBS" ]; then
        wait -n
        running=$((running - 1))
    fi
}
for lang in $LANGS; do
    for shape in "${shapes[@]}"; do
        rm -f "$OUT/$lang-${shape%%:*}-"*.png
        run "$lang" "${shape%%:*}" "${shape#*:}" shots 48.5
        run "$lang" "${shape%%:*}" "${shape#*:}" top3 8.5 "$work/top3.tsv"
    done
done
wait

for lang in $LANGS; do
    cells=()
    for shape in "${shapes[@]}"; do
        name=${shape%%:*}
        for s in "${shots[@]}" "${top3[@]}"; do
            cells+=("${name/x/:}|${s%%:*}|$OUT/$lang-$name-${s%%:*}.png")
        done
    done
    sheet=$OUT/contact-sheet.png
    [ "$lang" = en ] || sheet=$OUT/contact-sheet-$lang.png
    "$SHEET" "$sheet" "$FONT" 480 "${cells[@]}"
    echo "screenshots: $sheet"
done
