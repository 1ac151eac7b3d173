#!/usr/bin/env bash
# Builds dashcourse for the web (WebAssembly + WebGL 2) into build-web/ and serves it on
# 127.0.0.1, printing the URL.
#
# Usage: scripts/web.sh [--build-only | --test] [--port N]
#   --build-only   build and stop (the web tests' first step)
#   --test         build, then run the web tests (ctest label "web" in build/: the page in
#                  headless chromium, the same traces as the native build); installs chromium too
#   --port N       serve on port N (default 8080)
#
# Emscripten (Debian's 3.1.6) has no ports in its frozen cache, so the libraries the game needs
# (SDL2, freetype, SDL2_ttf, SDL2_mixer, Bullet) are built from Debian's source packages, once,
# into a cache outside the clone keyed by their versions and the options they were built with:
#   ${DASH_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/dashcourse-web}/<key>/
# The source packages come through apt with a private deb-src list, state and cache (the
# system's own lists are not touched); apt checks them against the signed archive index.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_only=0
run_tests=0
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=1 ;;
    --test) build_only=1; run_tests=1 ;;
    --port)
      shift
      [[ "${1:-}" =~ ^[0-9]+$ ]] || { echo "web: --port needs a number" >&2; exit 2; }
      port=$1
      ;;
    -h|--help) sed -n '2,16p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web: unknown option '$1' (try --help)" >&2; exit 2 ;;
  esac
  shift
done

packages=(emscripten dpkg-dev cmake python3 nodejs fonts-dejavu-core fonts-league-spartan libglm-dev
  nlohmann-json3-dev libstb-dev)
# The tests' browser and npm client: any on the PATH will do (a node from elsewhere brings its own
# npm, which Debian's package would conflict with).
if [ "$run_tests" -eq 1 ]; then
  command -v chromium >/dev/null || packages+=(chromium)
  command -v npm >/dev/null || packages+=(npm)
fi
# shellcheck source=scripts/packages.sh
source "$root/scripts/packages.sh"
install_missing web "${packages[@]}"

# emcc's JavaScript tools need Debian's acorn, which a node from elsewhere does not find.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Debian's emscripten keeps its cache (the system libraries) read-only and complete.
export EM_FROZEN_CACHE=1

# The Debian source packages: name=version and the options each is built with. The cache key
# covers both, and the compiler's version.
sources=(libsdl2=2.26.5+dfsg-1 freetype=2.12.1+dfsg-5+deb12u4 libsdl2-ttf=2.20.1+dfsg-2
  libsdl2-mixer=2.6.2+dfsg-2 bullet=3.24+dfsg-2)
common=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF)
sdl_options=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF)
freetype_options=(-DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON
  -DFT_DISABLE_BROTLI=ON)
ttf_options=(-DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF)
# Only the decoders built into SDL2_mixer: WAV, and Ogg Vorbis through stb_vorbis.
mixer_options=(-DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_DEPS_SHARED=OFF)
bullet_options=(-DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF
  -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DINSTALL_LIBS=ON
  -DUSE_GLUT=OFF -DBUILD_PYBULLET=OFF)
compiler=$(emcc --version | head -1)
key=$(printf '%s\n' "$compiler" "${sources[*]}" "${common[*]}" "${sdl_options[*]}" "${freetype_options[*]}" \
  "${ttf_options[*]}" "${mixer_options[*]}" "${bullet_options[*]}" | sha256sum | cut -c1-16)
cache_root=${DASH_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/dashcourse-web}
prefix=$cache_root/$key
jobs=${DASH_JOBS:-$(( $(nproc) < 6 ? $(nproc) : 6 ))}

build_dependencies() {
  local work=$prefix.work
  rm -rf "$work" "$prefix"
  mkdir -p "$work/lists/partial" "$work/archives/partial" "$work/parts" "$work/src"
  # A private deb-src list, with its own lists and archive folders.
  local apt=(-o "Dir::Etc::SourceList=$work/sources.list" -o "Dir::Etc::SourceParts=$work/parts"
    -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work" -o "Dir::Cache::archives=$work/archives"
    -o "APT::Sandbox::User=root")
  printf 'deb-src http://deb.debian.org/debian bookworm main\ndeb-src http://deb.debian.org/debian-security bookworm-security main\n' \
    >"$work/sources.list"
  echo "web: fetching the Debian source packages ${sources[*]}"
  apt-get "${apt[@]}" -qq update
  (cd "$work/src" && apt-get "${apt[@]}" -qq source --download-only "${sources[@]}" >/dev/null)
  local dsc
  for dsc in "$work"/src/*.dsc; do
    # The uploaders' keys are not on the machine: dpkg-source warns that it cannot check
    # the .dsc signatures. apt has already checked every file against the signed index.
    (cd "$work/src" && dpkg-source -x "$dsc" >/dev/null 2>&1)
  done
  local src=$work/src
  # One library: configure with the cross toolchain, build, install into the prefix.
  dep() {
    local name=$1 dir=$2
    shift 2
    echo "web: building $name"
    emcmake cmake -S "$dir" -B "$work/build-$name" -DCMAKE_INSTALL_PREFIX="$prefix" \
      -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" "${common[@]}" "$@" >"$work/$name.log" 2>&1 ||
      { tail -30 "$work/$name.log" >&2; return 1; }
    cmake --build "$work/build-$name" -j "$jobs" >>"$work/$name.log" 2>&1 &&
      cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 ||
      { tail -30 "$work/$name.log" >&2; return 1; }
  }
  dep sdl2 "$(echo "$src"/libsdl2-2.*/)" "${sdl_options[@]}"
  dep freetype "$(echo "$src"/freetype-2.*/)" "${freetype_options[@]}"
  dep sdl2_ttf "$(echo "$src"/libsdl2-ttf-2.*/)" "${ttf_options[@]}"
  dep sdl2_mixer "$(echo "$src"/libsdl2-mixer-2.*/)" "${mixer_options[@]}"
  dep bullet "$(echo "$src"/bullet-3.*/)" "${bullet_options[@]}"
  printf '%s\n' "${sources[@]}" >"$prefix/VERSIONS"
  rm -rf "$work"
}

# One build of the libraries at a time (two clones, or a test and a developer, may ask at once).
mkdir -p "$cache_root"
exec 9>"$cache_root/.lock"
flock 9
if [ ! -f "$prefix/VERSIONS" ]; then
  time_start=$SECONDS
  build_dependencies
  echo "web: dependencies built in $((SECONDS - time_start)) s into $prefix"
else
  echo "web: dependencies from $prefix"
fi
flock -u 9

# The game: its own build dir, configured for the web (see the DASH_WEB part of CMakeLists.txt).
out=$root/build-web
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
emcmake cmake -S "$root" -B "$out" -DDASH_WEB=ON -DDASH_WEB_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release \
  -DDASH_WERROR="${DASH_WERROR:-OFF}" "${launcher[@]}" >"$out.configure.log" 2>&1 ||
  { cat "$out.configure.log" >&2; exit 1; }
rm -f "$out.configure.log"
cmake --build "$out" -j "$jobs"

if [ "$run_tests" -eq 1 ]; then
  # The native build gives the traces to compare with; setup.sh installs and builds it.
  [ -x "$root/build/dashcourse" ] || "$root/scripts/setup.sh" "$root/build" -DDASH_WERROR="${DASH_WERROR:-OFF}"
  cmake --build "$root/build" -j "$jobs" --target dashcourse
  cd "$root/build" && exec ctest --output-on-failure -L web </dev/null
fi
[ "$build_only" -eq 1 ] && exit 0
echo "web: serving $out/web"
echo "web: open http://127.0.0.1:$port/ (Ctrl-C stops the server)"
exec python3 -m http.server --bind 127.0.0.1 --directory "$out/web" "$port"
