#!/usr/bin/env bash
# Usage: run_playthrough.sh <karvell binary> <output folder> ru|en
# A new player's first session in a real window under Xvfb, driven by real X clicks, drags and
# keys (playthrough.py): language, consent, a new campaign, a squad moved and a local captured,
# the inventory, PDA and pause menu, a save, back to the menu and on with the campaign. Every
# step is checked against the state the window reports and leaves a screenshot in the output
# folder. Skipped (77) where Xvfb, xdotool or ImageMagick is missing.
set -euo pipefail
game=$1 out=$2 lang=$3
here=$(cd "$(dirname "$0")" && pwd)
for tool in xvfb-run xdotool import python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "run_playthrough: skipped, $tool is not installed"; exit 77; }
done
help=$("$game" --help)
[[ $help == *--state-file* ]] || {
  echo "run_playthrough: skipped, this build of the game has no --state-file (a release build)"
  exit 77
}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export KARVELL_DATA_DIR="$data"
export SDL_AUDIODRIVER=dummy
# In a sanitizer build the X server's GL and D-Bus libraries leave allocations behind at exit
# that are none of the game's; the unit tests check the game's own memory.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# A sanitizer build runs several times slower: every wait gets longer, the whole run stays bounded.
slow=1
[ -n "${KARVELL_SLOW:-}" ] && slow=$KARVELL_SLOW
budget=$((150 * slow))
timeout $((budget + 60)) xvfb-run -a -s "-screen 0 1280x720x24" \
  python3 "$here/playthrough.py" --game "$game" --out "$out/playthrough-$lang" --lang "$lang" --slow "$slow" --budget "$budget"
