#!/usr/bin/env bash
# Installs every Debian package Quillbop needs to build, run and test.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  build-essential g++ cmake ninja-build pkg-config ccache clang-format python3
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libsodium-dev libcli11-dev libfmt-dev libglm-dev
  emscripten fonttools
  libsdl2-dev libegl-dev libgles-dev libstb-dev fonts-dejavu-core
  xvfb xauth libgl1-mesa-dri libegl1-mesa libgles2
  desktop-file-utils appstream
  libopenal-dev libopenal1 libvorbis-dev libogg-dev libaubio-dev aubio-tools
  clang-14 libclang-rt-14-dev bc
  libsqlite3-dev libgif-dev ffmpeg xdg-utils
  node-acorn tcl chromium
  libcurl4-openssl-dev libcpp-httplib-dev libhiredis-dev redis-server wrk
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -ne 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  # Lists may be missing on a fresh image; refresh them when apt knows none of our packages.
  if ! apt-cache show "${missing[0]}" >/dev/null 2>&1 || [ -z "$(ls -A /var/lib/apt/lists 2>/dev/null | grep -v lock)" ]; then
    $SUDO apt-get update -q
  fi
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The browser test drives Chromium with playwright-core from npm; Node.js usually comes with
# the machine (its npm too). Only when npm is missing altogether does Debian's npm come in.
if ! command -v npm >/dev/null 2>&1; then
  $SUDO apt-get install -y -q --no-install-recommends npm
fi
