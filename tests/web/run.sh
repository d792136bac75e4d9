#!/usr/bin/env bash
# Plays the browser build in Chromium (see play.mjs). Exit 77 (skipped) when there is no
# browser build to play; playwright-core is installed next to this script on first use.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
web="${1:?web build folder}"
out="${2:?output folder}"
if [ ! -f "$web/quillbop.html" ]; then
  echo "web test: no browser build in $web (make web builds it)"
  exit 77
fi
if [ ! -d "$here/node_modules/playwright-core" ]; then
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
fi
node "$here/play.mjs" "$web" "$out"
echo "web test: screenshots and measurements in $out"
