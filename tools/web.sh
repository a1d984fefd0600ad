#!/usr/bin/env bash
# Builds the browser version of the game into build/web/ (index.html, the .wasm, the packed
# assets). Installs what is missing with apt-get (as root), builds the C libraries the game links
# from Debian's source packages for WebAssembly once into a cache folder outside the tree, then
# builds the game. `tools/web.sh --serve [PORT]` also serves the result on localhost.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cache="${BRAINSQUEEZE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brainsqueeze-web}"
prefix="$cache/prefix"
serve=0
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
  --serve)
    serve=1
    if [ $# -gt 1 ] && [[ "$2" =~ ^[0-9]+$ ]]; then
      port="$2"
      shift
    fi
    ;;
  -h | --help)
    sed -n '2,5p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
    ;;
  *)
    echo "web.sh: unknown argument '$1' (try --help)" >&2
    exit 2
    ;;
  esac
  shift
done
jobs="${BRAINSQUEEZE_WEB_JOBS:-$(nproc)}"
step() { printf '\n== %s (%ds)\n' "$*" "$SECONDS"; }

# -- Packages: the desktop build's headers (glm, nlohmann-json, stb), emscripten, tclsh and make for
#    SQLite's one-file source, and Python for the server.
"$root/tools/install-deps.sh"
need=()
for package in emscripten python3 dpkg-dev xz-utils make tcl; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || need+=("$package")
done
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing: ${need[*]}. Run: sudo apt-get install -y --no-install-recommends ${need[*]}" >&2
    exit 1
  fi
  step "Installing ${need[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}"
fi
# emcc's links at -O1 and above run Debian's node modules.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs:/usr/lib/nodejs}"
export EM_CACHE="${EM_CACHE:-$cache/emcache}"
mkdir -p "$cache/src" "$prefix/include" "$prefix/lib" "$EM_CACHE"
# Debian's emscripten keeps a read-only prebuilt system cache: start ours from it once.
if [ ! -e "$EM_CACHE/.seeded" ] && [ -d /usr/share/emscripten/cache ]; then
  cp -r /usr/share/emscripten/cache/. "$EM_CACHE/" 2>/dev/null || true
  touch "$EM_CACHE/.seeded"
fi

# -- Sources: an apt source for the mirror the machine already uses, then `apt-get source`.
fetch_source() { # NAME VERSION-GLOB -> echoes the unpacked folder
  local name="$1" version="$2"
  local dir
  dir="$(find "$cache/src" -maxdepth 1 -type d -name "$3" | head -n1)"
  if [ -n "$dir" ]; then
    echo "$dir"
    return
  fi
  (cd "$cache/src" && apt-get source -q "$name${version:+=$version}" >&2)
  find "$cache/src" -maxdepth 1 -type d -name "$3" | head -n1
}
lib_done() { [ -e "$prefix/.built-$1" ]; }
all_built=1
for lib in sdl2 bullet freetype sqlite recast; do lib_done "$lib" || all_built=0; done
if [ "$all_built" = 0 ] && ! apt-get source --print-uris -q libsdl2 >/dev/null 2>&1; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "No deb-src entry for apt: add one for your Debian mirror (Types: deb-src, Suites: bookworm), then run this again." >&2
    exit 1
  fi
  step "Adding a deb-src entry for the configured Debian mirror"
  uri="$(grep -hE '^\s*URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null | grep -v security | head -n1 | awk '{print $2}')"
  if [ -z "$uri" ]; then
    uri="$(grep -hE '^\s*deb\s' /etc/apt/sources.list 2>/dev/null | grep -v security | head -n1 | awk '{print $2}')"
  fi
  [ -n "$uri" ] || { echo "web.sh: cannot find the machine's Debian mirror in /etc/apt" >&2; exit 1; }
  printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' "$uri" \
    >/etc/apt/sources.list.d/brainsqueeze-src.sources
  apt-get update -qq
fi

# -- The libraries, each built once into the cache's prefix.
mark_done() { touch "$prefix/.built-$1"; }
cmake_lib() { # SOURCE-DIR NAME extra cmake args...
  local src="$1" name="$2"
  shift 2
  emcmake cmake -S "$src" -B "$cache/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_POLICY_DEFAULT_CMP0074=NEW "$@" >"$cache/build-$name.log" 2>&1 || { tail -30 "$cache/build-$name.log"; exit 1; }
  cmake --build "$cache/build/$name" -j "$jobs" >>"$cache/build-$name.log" 2>&1 || { tail -30 "$cache/build-$name.log"; exit 1; }
  cmake --install "$cache/build/$name" >>"$cache/build-$name.log" 2>&1
}

if ! lib_done sdl2; then
  step "SDL2 for WebAssembly"
  src="$(fetch_source libsdl2 "" 'libsdl2-2*')"
  cmake_lib "$src" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
  mark_done sdl2
fi
if ! lib_done bullet; then
  step "Bullet for WebAssembly"
  src="$(fetch_source bullet "" 'bullet-3*')"
  cmake_lib "$src" bullet -DBUILD_SHARED_LIBS=OFF -DBUILD_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON \
    -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_DOUBLE_PRECISION=OFF
  mark_done bullet
fi
if ! lib_done freetype; then
  step "FreeType for WebAssembly"
  src="$(fetch_source freetype "" 'freetype-2*')"
  cmake_lib "$src" freetype -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  mark_done freetype
fi
if ! lib_done sqlite; then
  step "SQLite for WebAssembly"
  src="$(fetch_source sqlite3 "" 'sqlite3-3*')"
  # One translation unit: the amalgamation Debian's build makes with its own tclsh-free script.
  out="$cache/build/sqlite"
  mkdir -p "$out"
  if [ -e "$src/sqlite3.c" ]; then
    amalgamation="$src/sqlite3.c"
  else
    (cd "$out" && "$src/configure" --disable-tcl >/dev/null 2>&1 && make sqlite3.c >/dev/null 2>&1) ||
      { echo "web.sh: cannot make SQLite's amalgamation (needs tclsh)" >&2; exit 1; }
    amalgamation="$out/sqlite3.c"
  fi
  emcc -O2 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_MEMSTATUS=0 -c "$amalgamation" -o "$out/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$out/sqlite3.o"
  cp "$(dirname "$amalgamation")/sqlite3.h" "$prefix/include/"
  mark_done sqlite
fi
if ! lib_done recast; then
  step "Recast/Detour for WebAssembly"
  # The version the desktop build links (a later suite's entry may name a missing .dsc).
  src="$(fetch_source recastnavigation "$(dpkg-query -W -f='${source:Version}' librecast-dev)" 'recastnavigation-*')"
  out="$cache/build/recast"
  mkdir -p "$out" "$prefix/include/recastnavigation"
  for part in Recast Detour DetourCrowd DetourTileCache; do
    objects=()
    for file in "$src/$part"/Source/*.cpp; do
      object="$out/$part-$(basename "$file" .cpp).o"
      em++ -O2 -I"$src/Recast/Include" -I"$src/Detour/Include" -I"$src/DetourCrowd/Include" -I"$src/DetourTileCache/Include" \
        -c "$file" -o "$object"
      objects+=("$object")
    done
    emar rcs "$prefix/lib/lib$part.a" "${objects[@]}"
    cp "$src/$part"/Include/*.h "$prefix/include/recastnavigation/"
  done
  mark_done recast
fi
if ! lib_done headers; then
  step "Header-only libraries from the desktop build's packages"
  cp -r /usr/include/glm "$prefix/include/"
  cp -r /usr/include/nlohmann "$prefix/include/"
  mkdir -p "$prefix/include/stb"
  cp /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h "$prefix/include/stb/"
  mark_done headers
fi

# -- The game.
step "The game for WebAssembly"
build="$root/build/web-objects"
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRAINSQUEEZE_TESTS=OFF -DBRAINSQUEEZE_BENCH=OFF \
  -DBRAINSQUEEZE_WEB_PREFIX="$prefix" -DBRAINSQUEEZE_PCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target brainsqueeze
out="$root/build/web"
mkdir -p "$out"
cp "$build/app/brainsqueeze.js" "$build/app/brainsqueeze.wasm" "$build/app/brainsqueeze.data" "$out/"
cp "$root/tools/web/index.html" "$out/index.html"
wasm_kb=$(($(gzip -c "$out/brainsqueeze.wasm" | wc -c) / 1024))
data_kb=$(($(gzip -c "$out/brainsqueeze.data" | wc -c) / 1024))
step "Done: $out (gzip: wasm ${wasm_kb} KB, data ${data_kb} KB)"

if [ "$serve" = 1 ]; then
  echo "Serving on http://localhost:$port/ (http://127.0.0.1:$port/; Ctrl-C stops)"
  cd "$out"
  exec python3 -m http.server "$port" --bind 127.0.0.1
fi
