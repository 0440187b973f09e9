#!/usr/bin/env bash
# The libFuzzer targets of fuzz/, built with clang (ASan + UBSan) into their own tree.
#   scripts/fuzz.sh build DIR SIM             configure and build DIR; make the seed corpora, with
#                                             SIM (karvell-sim) writing real save files
#   scripts/fuzz.sh run DIR TARGET SECONDS    run TARGET for SECONDS from its corpus and seeds;
#                                             a crash, hang, sanitizer report or an allocation
#                                             over the cap fails, with the input kept in DIR/artifacts
# Exits 77 (skipped) when clang or libFuzzer is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cmd=$1 dir=$2

clang=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$clang" ] || [ ! -f "$("$clang" -print-resource-dir)/lib/linux/libclang_rt.fuzzer-x86_64.a" ]; then
  echo "fuzz: skipped, clang with libFuzzer is not installed (scripts/deps.sh installs clang and libclang-rt-14-dev)"
  exit 77
fi

case $cmd in
build)
  sim=$3
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$here/fuzz" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER="$clang" -DCMAKE_BUILD_TYPE= "${launcher[@]}" >/dev/null
  fi
  cmake --build "$dir"
  # Seeds: save files and a preference file as the game writes them, and the committed seeds.
  seeds=$dir/seeds
  rm -rf "$seeds" && mkdir -p "$seeds/save" "$seeds/prefs" "$seeds/content"
  data=$(mktemp -d)
  trap 'rm -rf "$data"' EXIT
  for start in "--group 0" "--group 3 --night" "--group 6 --difficulty 2" "--group 9 --sector 17"; do
    # shellcheck disable=SC2086
    "$sim" --new-campaign $start --seconds 3 --lang 1 --data-dir "$data" --out /dev/null 2>/dev/null
  done
  cp "$data"/savefileskv/*.kvf "$seeds/save/"
  cp "$data/prefs.json" "$seeds/prefs/"
  cp "$here"/fuzz/seeds/prefs/* "$seeds/prefs/"
  KARVELL_FUZZ_SEEDS="$seeds/content" "$dir/fuzz_content" >/dev/null 2>&1
  echo "fuzz: built in $dir; seeds: $(ls "$seeds/save" | wc -l) saves, $(ls "$seeds/prefs" | wc -l) preference files," \
    "$(ls "$seeds/content" | wc -l) content files"
  ;;
run)
  target=$3 seconds=$4
  case $target in
  fuzz_save_*) seeds=$dir/seeds/save max_len=65536 ;;
  fuzz_prefs) seeds=$dir/seeds/prefs max_len=16384 ;;
  fuzz_content) seeds=$dir/seeds/content max_len=131072 ;;
  *) echo "fuzz: no target $target" >&2; exit 2 ;;
  esac
  corpus=$dir/corpus/$target
  mkdir -p "$corpus" "$dir/artifacts"
  # No single allocation may reach the save reader's cap on a file's size.
  "$dir/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=64 \
    -max_len="$max_len" -print_final_stats=1 -artifact_prefix="$dir/artifacts/$target-" "$corpus" "$seeds"
  ;;
*)
  echo "usage: scripts/fuzz.sh build DIR SIM | run DIR TARGET SECONDS" >&2
  exit 2
  ;;
esac
