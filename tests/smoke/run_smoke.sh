#!/usr/bin/env bash
# Usage: run_smoke.sh <karvell binary> <output folder>
# Runs the game with a fresh data folder and no sound device, takes its screenshot into the output
# folder and checks that the picture is not blank.
set -euo pipefail
bin=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shot="$out/screenshot.png"
rm -f "$shot"

export SDL_AUDIODRIVER=dummy
# In a sanitizer build, the X server's GL and D-Bus libraries leave allocations behind at exit
# that are none of the game's; the unit tests check the game's own memory.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export KARVELL_DATA_DIR="$data"
args=(--seed 1 --screenshot "$shot" --screenshot-after 2)
if command -v xvfb-run >/dev/null 2>&1; then
  timeout 90 xvfb-run -a -s "-screen 0 1600x1000x24" "$bin" "${args[@]}"
else
  echo "run_smoke: xvfb-run not found, using SDL's dummy video driver"
  SDL_VIDEODRIVER=dummy timeout 90 "$bin" "${args[@]}"
fi
test -s "$shot" || { echo "run_smoke: no screenshot at $shot"; exit 1; }
python3 "$here/check_png.py" "$shot"
echo "run_smoke: screenshot kept at $shot"
