#!/usr/bin/env bash
# The web build in headless Chromium with touch (web_test.js): serves build-web/bin on a free
# local port, makes a save with the desktop runner for the page to load, and checks that every
# screenshot shows something. Exits 77 (skipped) when Chromium, Node or the built page is missing.
# Usage: run_web_test.sh <build-web dir> <karvell-sim> <output dir>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
web_dir=$(cd "$1" 2>/dev/null && pwd || echo "$1")
sim=$2
out=$3

skip() { echo "skipped: $*"; exit 77; }
chromium=${KARVELL_CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
[ -n "$chromium" ] || skip "no Chromium (install Debian's chromium, or set KARVELL_CHROMIUM)"
command -v node >/dev/null && command -v npm >/dev/null || skip "no Node.js with npm"
[ -f "$web_dir/bin/karvell.html" ] ||
  skip "no web build in $web_dir (needs emscripten: scripts/web-deps.sh, then scripts/web-build.sh)"

rm -rf "$out"
mkdir -p "$out"
# puppeteer-core at the version the lock file pins, installed beside the build, not in the clone.
node_dir="$web_dir/test-node"
if ! cmp -s "$here/package-lock.json" "$node_dir/package-lock.json" || [ ! -d "$node_dir/node_modules" ]; then
  rm -rf "$node_dir"
  mkdir -p "$node_dir"
  cp "$here/package.json" "$here/package-lock.json" "$node_dir/"
  (cd "$node_dir" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error) || {
    echo "npm could not install puppeteer-core"
    exit 1
  }
fi

# A save written by the desktop build, to be copied into the page.
desktop_data="$out/desktop-data"
"$sim" --new-campaign --group 1 --seconds 1 --data-dir "$desktop_data" >/dev/null
desktop_save=$(ls "$desktop_data"/savefileskv/*.kvf | head -1)

server_pid=
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true; }
trap cleanup EXIT
python3 "$here/../../scripts/web-serve.py" --dir "$web_dir/bin" --port 0 >"$out/server.txt" 2>&1 &
server_pid=$!
url=
for _ in $(seq 100); do
  url=$(head -1 "$out/server.txt" 2>/dev/null || true)
  [ -n "$url" ] && break
  sleep 0.1
done
[ -n "$url" ] || { cat "$out/server.txt"; echo "the server did not start"; exit 1; }

NODE_PATH="$node_dir/node_modules" node "$here/web_test.js" --url "$url" --chromium "$chromium" \
  --shots "$out" --desktop-save "$desktop_save" --web-dir "$web_dir/bin"

for shot in "$out"/*.png; do
  python3 "$here/../smoke/check_png.py" "$shot" || { echo "blank screenshot: $shot"; exit 1; }
done
echo "screenshots show the game: $(ls "$out"/*.png | wc -l) checked"
