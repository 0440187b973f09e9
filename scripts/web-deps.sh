#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, SDL2_ttf with FreeType, SDL2_image with libpng,
# zlib and libjpeg-turbo, SDL2_mixer, Recast/Detour) for WebAssembly, from Debian's source packages, with
# Debian's emscripten. Emscripten's own ports download from the internet, which is why they are
# not used. What it builds is cached outside the clone, under a key made of the versions of the
# sources, of emscripten and of this script, so a fresh clone (CI) reuses it.
#
#   scripts/web-deps.sh            installs the tools, builds what is missing, prints the prefix
#   scripts/web-deps.sh --prefix   prints the prefix of a finished build; status 1 when there is none
#
# KARVELL_WEB_CACHE overrides the cache folder (default ${XDG_CACHE_HOME:-~/.cache}/karvell-web).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${KARVELL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/karvell-web}
mode=${1:-build}

sources=(zlib libpng1.6 libjpeg-turbo freetype libsdl2 libsdl2-ttf libsdl2-image libsdl2-mixer recastnavigation)
# Header-only libraries come from the desktop build's own Debian packages.
header_packages=(nlohmann-json3-dev)

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
as_root+=(env DEBIAN_FRONTEND=noninteractive)

log() { echo "web-deps: $*" >&2; }

install_tools() {
  local packages=(emscripten chromium dpkg-dev patch xz-utils bzip2 cmake ninja-build python3 nodejs npm
                  nlohmann-json3-dev fonts-dejavu-core)
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  # npm may come with a nodejs package of its own (not Debian's); the command is what counts.
  if command -v npm >/dev/null; then
    local kept=()
    for p in "${missing[@]}"; do [ "$p" = npm ] || [ "$p" = nodejs ] || kept+=("$p"); done
    missing=("${kept[@]}")
  fi
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null; then
    log "run as root, or install sudo, to install: ${missing[*]}"
    exit 1
  fi
  log "installing ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

codename() { . /etc/os-release && echo "${VERSION_CODENAME:-bookworm}"; }

# apt-get source needs deb-src entries. They are made from the system's own Debian entries (the
# suites of this release), so the same mirror and key serve the sources.
ensure_deb_src() {
  [ -n "$(apt-cache showsrc zlib 2>/dev/null | head -1)" ] && return 0
  local release
  release=$(codename)
  local out=/etc/apt/sources.list.d/karvell-deb-src.sources
  local text
  text=$(for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v rel="$release" '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && suites != "" && enabled != "no") {
          n = split(suites, s, " "); keep = ""
          for (i = 1; i <= n; i++) if (s[i] == rel || index(s[i], rel "-") == 1) keep = keep " " s[i]
          if (keep != "") {
            print "Types: deb-src"; print "URIs:" uris; print "Suites:" keep; print "Components:" comps
            if (signed != "") print "Signed-By:" signed
            print ""
          }
        }
        types = uris = suites = comps = signed = enabled = ""
      }
      /^[ \t]*$/ { flush(); next }
      /^#/ { next }
      /^Types:/ { sub(/^Types:[ \t]*/, ""); types = $0 }
      /^URIs:/ { sub(/^URIs:/, ""); uris = $0 }
      /^Suites:/ { sub(/^Suites:[ \t]*/, ""); suites = $0 }
      /^Components:/ { sub(/^Components:/, ""); comps = $0 }
      /^Signed-By:/ { sub(/^Signed-By:/, ""); signed = $0 }
      /^Enabled:/ { sub(/^Enabled:[ \t]*/, ""); enabled = $0 }
      END { flush() }' "$f"
  done
  if [ -f /etc/apt/sources.list ]; then
    grep -E "^deb[[:space:]]" /etc/apt/sources.list | awk -v rel="$release" '
      { for (i = 2; i <= NF; i++) if ($i == rel || index($i, rel "-") == 1) { sub(/^deb/, "deb-src"); print; next } }' |
      sed 's/^/#LIST /'
  fi)
  local list_lines deb822
  list_lines=$(printf '%s\n' "$text" | sed -n 's/^#LIST //p')
  deb822=$(printf '%s\n' "$text" | grep -v '^#LIST ' || true)
  [ -n "$deb822" ] && printf '%s\n' "$deb822" | "${as_root[@]}" tee "$out" >/dev/null
  [ -n "$list_lines" ] && printf '%s\n' "$list_lines" | "${as_root[@]}" tee /etc/apt/sources.list.d/karvell-deb-src.list >/dev/null
  if [ -z "$deb822" ] && [ -z "$list_lines" ]; then
    log "no Debian $release entry found in the apt sources to make deb-src entries from"
    exit 1
  fi
  log "added deb-src entries for $release"
  "${as_root[@]}" apt-get update -qq
}

# Every version of a source package apt knows, newest first.
source_versions() {
  apt-cache showsrc "$1" 2>/dev/null | awk -v p="$1" '/^Package:/ { ok = ($2 == p) } ok && /^Version:/ { print $2 }' |
    sort -u | sort -r -V
}

emcc_version() { emcc --version 2>/dev/null | head -1; }

cache_key() {
  {
    emcc_version
    for s in "${sources[@]}"; do echo "$s $(source_versions "$s" | tr '\n' ' ')"; done
    for p in "${header_packages[@]}"; do echo "$p $(dpkg-query -W -f='${Version}' "$p" 2>/dev/null)"; done
    cat "$here/web-deps.sh"
  } | sha256sum | cut -c1-16
}

if [ "$mode" = --prefix ]; then
  command -v emcc >/dev/null || exit 1
  prefix="$cache/$(cache_key)/prefix"
  [ -f "$prefix/.complete" ] || exit 1
  echo "$prefix"
  exit 0
fi
if [ "$mode" != build ]; then
  echo "usage: scripts/web-deps.sh [--prefix]" >&2
  exit 2
fi

install_tools
ensure_deb_src
# Debian's emscripten finds its JavaScript parser (node-acorn) in Debian's node folder, which a
# node from elsewhere does not search; some packages link programs, which needs it.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
key=$(cache_key)
top="$cache/$key"
prefix="$top/prefix"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

src="$top/src"
work="$top/build"
rm -rf "$src" "$work" "$prefix"
mkdir -p "$src" "$work" "$prefix"
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
cd "$top"

# Unpacks a source package whose .dsc could not be fetched but whose tarballs could (apt has
# checked their hashes against the signed index): the upstream tarball, Debian's folder, the
# patches of the series, as dpkg-source would for the "3.0 (quilt)" format.
unpack_without_dsc() {
  local dir=$1 orig debian
  orig=$(ls ./*.orig.tar.* 2>/dev/null | grep -v '\.asc$' | grep -v 'orig-' | head -1)
  debian=$(ls ./*.debian.tar.* 2>/dev/null | head -1)
  [ -n "$orig" ] || return 1
  mkdir -p "$dir"
  tar -xf "$orig" -C "$dir" --strip-components=1
  if [ -n "$debian" ]; then
    tar -xf "$debian" -C "$dir"
    if [ -f "$dir/debian/patches/series" ]; then
      local line patch_file level
      while read -r line; do
        line=${line%%#*}
        [ -n "${line// /}" ] || continue
        patch_file=${line%% *}
        level=-p1
        [[ "$line" == *" -p"* ]] && level=${line##* }
        patch -d "$dir" -s -f "$level" <"$dir/debian/patches/$patch_file"
      done <"$dir/debian/patches/series"
    fi
  fi
}

# Fetches and unpacks source package $1 into $src/$1, newest reachable version first. Some
# mirrors lack a version's files; the next older one is tried then, and for Recast/Detour, whose
# files are missing from some mirrors of this release, the development suite's package.
fetch_source() {
  local name=$1 dir="$src/$1" v
  local -a apt_opts=()
  for attempt in system unstable; do
    if [ "$attempt" = unstable ]; then
      [ "$name" = recastnavigation ] || break
      local alt="$top/apt-unstable"
      mkdir -p "$alt/lists/partial"
      local uri
      uri=$(apt-get source --print-uris "$name" 2>/dev/null | grep -o "'[a-z]*://[^']*/pool/" | head -1 | tr -d "'")
      uri=${uri%/pool/}
      [ -n "$uri" ] || uri=http://deb.debian.org/debian
      echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri unstable main" >"$alt/sources.list"
      apt_opts=(-o "Dir::Etc::SourceList=$alt/sources.list" -o "Dir::Etc::SourceParts=$alt/none"
                -o "Dir::State::Lists=$alt/lists")
      apt-get "${apt_opts[@]}" update -qq >/dev/null 2>&1 || continue
    fi
    local versions
    versions=$(apt-cache "${apt_opts[@]}" showsrc "$name" 2>/dev/null |
      awk -v p="$name" '/^Package:/ { ok = ($2 == p) } ok && /^Version:/ { print $2 }' | sort -u | sort -r -V)
    for v in $versions; do
      local dl="$src/.dl-$name"
      rm -rf "$dl" && mkdir -p "$dl"
      # The list first: once the files are there, apt no longer prints them.
      local uris
      uris=$(cd "$dl" && apt-get "${apt_opts[@]}" source --print-uris -qq "$name=$v" 2>/dev/null | grep "^'" || true)
      [ -n "$uris" ] || continue
      (cd "$dl" && apt-get "${apt_opts[@]}" source --download-only -qq "$name=$v" >/dev/null 2>&1) || true
      # Each file that arrived must match the signed index; the .dsc alone may be missing.
      local ok=1 have_dsc=0 file sum
      while read -r _ file _ sum; do
        sum=${sum#SHA256:}
        if [ -f "$dl/$file" ]; then
          echo "$sum  $dl/$file" | sha256sum -c --quiet - >/dev/null 2>&1 || ok=0
          [[ "$file" == *.dsc ]] && have_dsc=1
        elif [[ "$file" != *.dsc ]]; then
          ok=0
        fi
      done <<<"$uris"
      [ "$ok" = 1 ] || continue
      if [ "$have_dsc" = 1 ]; then
        (cd "$dl" && dpkg-source --no-check -x ./*.dsc "$dir" >/dev/null) || continue
      else
        (cd "$dl" && unpack_without_dsc "$dir") || continue
      fi
      echo "$name $v${apt_opts:+ (unstable)}" >>"$prefix/VERSIONS"
      rm -rf "$dl"
      return 0
    done
  done
  log "cannot fetch the source package $name from any configured mirror"
  exit 1
}

cmake_web() {
  local name=$1
  shift
  log "building $name"
  emcmake cmake -S "$src/$name" -B "$work/$name" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.log" 2>&1 ||
    { tail -40 "$work/$name.log" >&2; exit 1; }
  cmake --build "$work/$name" -j "$jobs" >>"$work/$name.log" 2>&1 || { tail -40 "$work/$name.log" >&2; exit 1; }
  cmake --install "$work/$name" >>"$work/$name.log" 2>&1 || { tail -40 "$work/$name.log" >&2; exit 1; }
}

: >"$prefix/VERSIONS"
echo "emscripten $(emcc_version)" >>"$prefix/VERSIONS"
for s in "${sources[@]}"; do fetch_source "$s"; done

# Debian's zlib source lacks the files its CMake build lists for Windows; its own configure
# script builds the static library alone.
log "building zlib"
(cd "$src/zlib" && emconfigure ./configure --static --prefix="$prefix" && emmake make -j "$jobs" libz.a &&
  emmake make install) >"$work/zlib.log" 2>&1 || { tail -40 "$work/zlib.log" >&2; exit 1; }
cmake_web libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF \
  -DPNG_HARDWARE_OPTIMIZATIONS=OFF -Dld-version-script=OFF -DZLIB_ROOT="$prefix"
# The maps are JPEG pictures; no SIMD in WebAssembly's build of it. CMake misreads the type sizes
# from WebAssembly objects, so they are given (wasm32: 4 bytes each).
cmake_web libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
  -DWITH_JAVA=OFF -DCMAKE_INSTALL_LIBDIR="$prefix/lib" -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE \
  -DUNSIGNED_LONG=4
# FreeType's own copy of zlib would clash with the one libpng links.
cmake_web freetype -DFT_REQUIRE_ZLIB=TRUE -DZLIB_ROOT="$prefix" -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE \
  -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE
cmake_web libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_UNINSTALL=ON
sdl=(-DSDL2_DIR="$prefix/lib/cmake/SDL2")
cmake_web libsdl2-ttf "${sdl[@]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
cmake_web libsdl2-image "${sdl[@]}" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SHARED=OFF \
  -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_JPG_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
  -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_GIF=OFF
# WAV, and Ogg Vorbis through the decoder that ships inside SDL2_mixer's own source.
cmake_web libsdl2-mixer "${sdl[@]}" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
cmake_web recastnavigation -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
  -DRECASTNAVIGATION_EXAMPLES=OFF

mkdir -p "$prefix/include"
cp -r /usr/include/nlohmann "$prefix/include/"
for p in "${header_packages[@]}"; do echo "$p $(dpkg-query -W -f='${Version}' "$p")" >>"$prefix/VERSIONS"; done

rm -rf "$src" "$work"
touch "$prefix/.complete"
# What an interrupted or failed build of another key left behind; finished builds stay, since
# another clone may still use them.
for other in "$cache"/*/; do
  [ -f "$other/prefix/.complete" ] || rm -rf "$other"
done
log "built into $prefix"
echo "$prefix"
