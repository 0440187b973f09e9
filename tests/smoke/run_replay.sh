#!/usr/bin/env bash
# Usage: run_replay.sh <karvell binary> <karvell-sim binary> <output folder>
# Records a session of the real window under Xvfb (a squad dragged to a new place with real X
# pointer events), then replays the recording headless: the replay must end in the state hash
# the session printed, and the same frames without their input must not (the drag mattered).
set -euo pipefail
game=$1 sim=$2 out=$3
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "run_replay: skipped, $tool is not installed"; exit 77; }
done
mkdir -p "$out"
if [ "${RUN_REPLAY_SESSION:-}" != 1 ]; then
  data=$(mktemp -d)
  trap 'rm -rf "$data"' EXIT
  export KARVELL_DATA_DIR="$data"
fi
replay="$out/session.kvr"
[ "${RUN_REPLAY_SESSION:-}" = 1 ] || rm -f "$replay"
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Seed 7, sector 0 in a 1280 x 720 window: once the camera has settled on the player's base, its
# warrior stands at about (388, 361). If the content moves it, the check below says so.
if [ "${RUN_REPLAY_SESSION:-}" = 1 ]; then
  "$game" --new-campaign --seed 7 --record "$replay" --screenshot "$out/replay_session.png" --screenshot-after 8 &
  pid=$!
  for _ in $(seq 100); do xdotool search --name Karvell >/dev/null 2>&1 && break; sleep 0.1; done
  sleep 3.5
  xdotool mousemove 388 361 mousedown 1 sleep 0.1 mousemove 420 380 sleep 0.1 mousemove 520 420 sleep 0.1 \
    mousemove 600 450 sleep 0.1 mouseup 1
  wait "$pid"
  exit
fi
printed=$(RUN_REPLAY_SESSION=1 timeout 120 xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@" | sed -n 's/^karvell: state hash \([0-9a-f]*\).*/\1/p')
[ -n "$printed" ] || { echo "run_replay: the session printed no state hash"; exit 1; }
test -s "$replay" || { echo "run_replay: no replay file"; exit 1; }
echo "run_replay: the session ended with state hash $printed ($(stat -c %s "$replay") bytes of replay)"

"$sim" replay "$replay" || { echo "run_replay: the replay did not reproduce the session"; exit 1; }
if "$sim" replay "$replay" --without-input >/dev/null; then
  echo "run_replay: without its input the session ends the same: the drag missed the warrior (see the screenshot $out/replay_session.png)"
  exit 1
fi
echo "run_replay: replayed to the same hash; without the input it differs"
