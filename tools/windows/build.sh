#!/usr/bin/env bash
# Cross-builds Tarvel for Windows x86_64 on Debian 12 and packs build-win/Tarvel-<version>-setup.exe.
#   tools/windows/build.sh [--deps-only]
# The dependencies (SQLite, libcurl, Qt from Debian's source packages) are built once into the cache folder
# TARVEL_WIN_CACHE (default ~/.cache/tarvel-windows) and reused while their recipe is unchanged.
# JOBS sets the parallel jobs (default: the number of cores).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
cache=$(realpath -m "${TARVEL_WIN_CACHE:-$HOME/.cache/tarvel-windows}")
deps=$cache/deps
work=$cache/work
jobs=${JOBS:-$(nproc)}
host=x86_64-w64-mingw32
toolchain=$here/mingw-w64.cmake
out=$repo/build-win
log() { printf '[windows %(%H:%M:%S)T +%ss] %s\n' -1 "$SECONDS" "$*"; }

"$repo/tools/install-deps.sh" debian-packages.txt windows/packages.txt
# Wine takes the regional settings of its programs from the Unix locale (tools/windows/wine-run.sh).
locale -a | grep -qix 'ru_RU.utf8' || localedef -i ru_RU -f UTF-8 ru_RU.UTF-8

mkdir -p "$deps" "$work/src" "$deps/.stamps"

# A dependency is rebuilt when its recipe (the lines of this script between its markers, and for Qt the patches)
# changes; the stamp holds the recipe's hash.
recipe_hash() { { sed -n "/^# -- $1 begin/,/^# -- $1 end/p" "$here/build.sh"; [ "$1" != qt ] || cat "$here"/patches/*.patch; } | sha256sum | cut -c1-16; }
is_built() { [ "$(cat "$deps/.stamps/$1" 2>/dev/null)" = "$(recipe_hash "$1")" ]; }
mark_built() { recipe_hash "$1" >"$deps/.stamps/$1"; }

# apt-get source needs deb-src entries: without any, one is added for the same Debian mirror and removed after.
src_list=/etc/apt/sources.list.d/zz-tarvel-windows-src.sources
drop_src_list() { if [ -f "$src_list" ]; then rm -f "$src_list"; apt-get update -qq || true; fi; }
trap drop_src_list EXIT
src_dir() { find "$work/src" -maxdepth 1 -type d -name "$1-[0-9]*" | sort | tail -n1; }
fetch_source() {
  [ -z "$(src_dir "$1")" ] || return 0
  log "apt-get source $1"
  if ! (cd "$work/src" && apt-get source -qq "$1" >/dev/null 2>&1); then
    if [ ! -f "$src_list" ]; then
      for f in /etc/apt/sources.list.d/*.sources; do
        [ "$f" = "$src_list" ] && continue
        awk 'BEGIN{RS="";ORS="\n\n"} /Types:[^\n]*deb/ && /URIs:[^\n]*debian\.org/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f"
      done >"$src_list"
      if [ -f /etc/apt/sources.list ]; then
        grep -E '^deb [^ ]*debian\.org' /etc/apt/sources.list | while read -r _ uri suite comps; do
          printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n\n' "$uri" "$suite" "$comps"
        done >>"$src_list"
      fi
      apt-get update -qq
    fi
    (cd "$work/src" && apt-get source -qq "$1" >/dev/null)
  fi
}
if ! { is_built sqlite && is_built curl && is_built qt; }; then
  for p in sqlite3 curl qt6-base; do fetch_source "$p"; done
fi
drop_src_list

# -- sqlite begin
if ! is_built sqlite; then
  log "SQLite: configure, build, install"
  b=$work/build-sqlite; rm -rf "$b"; mkdir -p "$b"; cd "$b"
  # config_TARGET_EXEEXT=.exe makes configure choose the Windows OS layer; BEXE= and CROSS_BUILDING=yes build the
  # generator tools for the host (Debian's cross patch) and run them without a suffix.
  "$(src_dir sqlite3)/configure" --build="$(gcc -dumpmachine)" --host=$host CC=$host-gcc-posix BUILD_CC=gcc \
    --prefix="$deps" --disable-shared --enable-static --disable-tcl --disable-readline --disable-editline \
    --enable-threadsafe config_TARGET_EXEEXT=.exe >configure.log
  make -j"$jobs" CROSS_BUILDING=yes BEXE= >make.log
  make CROSS_BUILDING=yes BEXE= install >install.log
  mark_built sqlite
fi
# -- sqlite end

# -- curl begin
if ! is_built curl; then
  log "libcurl: configure, build, install"
  b=$work/build-curl; rm -rf "$b"
  # Static, TLS through Windows' own Schannel, HTTP(S) and the proxies (HTTP, SOCKS) only.
  cmake -G Ninja -S "$(src_dir curl)" -B "$b" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps" -DBUILD_SHARED_LIBS=OFF -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF \
    -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_WINDOWS_SSPI=ON -DHTTP_ONLY=ON -DCURL_DISABLE_PROXY=OFF \
    -DCURL_DISABLE_LDAP=ON -DCURL_DISABLE_LDAPS=ON -DUSE_WIN32_LDAP=OFF -DCURL_USE_LIBPSL=OFF \
    -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBSSH=OFF -DUSE_LIBIDN2=OFF -DUSE_WIN32_IDN=OFF -DCURL_ZLIB=OFF \
    -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DUSE_NGHTTP2=OFF -DENABLE_MANUAL=OFF -DENABLE_UNIX_SOCKETS=OFF \
    -DCURL_DISABLE_ALTSVC=ON -DPICKY_COMPILER=OFF >"$work/curl-configure.log"
  cmake --build "$b" -j "$jobs" >"$work/curl-build.log"
  cmake --install "$b" >"$work/curl-install.log"
  mark_built curl
fi
# -- curl end

# -- qt begin
# Host tools (moc, rcc, uic) are Debian's own Qt 6.4.2. Off: what the program does not use (sql, xml, dbus,
# concurrent, TLS in Qt: HTTP goes through libcurl); OpenGL and Vulkan (raster widgets); ICU, FreeType and
# fontconfig (Windows collates and draws fonts itself); gif, zstd; Direct2D (not the plugin we ship,
# patches 0001-0002); tablet events (Debian's source drops the wintab header); androiddeployqt (Debian's cross
# patch switches it on). Network stays: the tests' local servers and proxies use it. JPEG stays, from Qt's own
# copy of libjpeg: the skins' wallpapers are JPEG pictures, packed at build time and drawn by the program.
qt_configure() { # source, build tree
  cmake -G Ninja -S "$1" -B "$2" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=ON -DCMAKE_INSTALL_PREFIX="$deps/qt6" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_network=ON -DFEATURE_ssl=OFF -DFEATURE_openssl=OFF -DFEATURE_schannel=OFF -DFEATURE_libproxy=OFF \
    -DFEATURE_gssapi=OFF -DFEATURE_brotli=OFF \
    -DFEATURE_sql=OFF -DFEATURE_xml=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF \
    -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF -DFEATURE_icu=OFF -DFEATURE_freetype=OFF -DFEATURE_fontconfig=OFF \
    -DFEATURE_jpeg=ON -DFEATURE_system_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_zstd=OFF -DFEATURE_direct2d=OFF -DFEATURE_direct2d1_1=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_androiddeployqt=OFF \
    -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_printsupport=ON -DFEATURE_testlib=ON >"$work/qt-configure.log"
}
# -- qt end
if ! is_built qt; then
  src=$(src_dir qt6-base)
  case "$src" in *qt6-base-6.4.2*) ;; *) echo "the patches are for qt6-base 6.4.2, found $src" >&2; exit 1 ;; esac
  if [ ! -f "$src/.tarvel-patched" ]; then
    log "Qt: patching"
    for p in "$here"/patches/*.patch; do patch -d "$src" -p1 --forward --quiet <"$p"; done
    touch "$src/.tarvel-patched"
  fi
  b=$work/build-qt
  # A build cut short (a session's end, a machine needed for other work) goes on where it stopped while its
  # recipe is the same.
  if [ "$(cat "$b/.tarvel-recipe" 2>/dev/null)" != "$(recipe_hash qt)" ]; then
    rm -rf "$b"
    log "Qt: configure"
    qt_configure "$src" "$b"
    recipe_hash qt >"$b/.tarvel-recipe"
  else
    log "Qt: going on with the build in $b"
  fi
  log "Qt: build (about a quarter of an hour on two free cores; $work/qt-build.log)"
  cmake --build "$b" -j "$jobs" >"$work/qt-build.log"
  cmake --install "$b" >"$work/qt-install.log"
  mark_built qt
fi
# The calculations' wide integers are Boost headers only: the host's serve the cross build too.
mkdir -p "$deps/include"
ln -sfn /usr/include/boost "$deps/include/boost"
# The toolkit's Russian texts are Debian's (qt6-translations-l10n), where the cross-built Qt looks for them: the
# test programs run against this Qt.
mkdir -p "$deps/qt6/translations"
cp /usr/share/qt6/translations/qtbase_ru.qm "$deps/qt6/translations/"
log "dependencies ready in $deps"
[ "${1:-}" != --deps-only ] || exit 0

# The program, its command line tool and the test programs. Build-time tools (the skin packer, the shipped
# database's maker) and ctest run under Wine.
version=$(sed -n 's/^project(Tarvel VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")
log "Tarvel $version: configure and build in $out"
mkdir -p "$out"
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$repo} CCACHE_NOHASHDIR=1
cmake -G Ninja -S "$repo" -B "$out" -DCMAKE_BUILD_TYPE=Release -DTARVEL_WERROR=ON \
  -DCMAKE_TOOLCHAIN_FILE="$deps/qt6/lib/cmake/Qt6/qt.toolchain.cmake" -DQT_CHAINLOAD_TOOLCHAIN_FILE="$toolchain" \
  -DTARVEL_WIN_DEPS="$deps" -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$here/wine-run.sh;$deps;$out/wineprefix" >"$out/configure.log" ||
  { cat "$out/configure.log" >&2; exit 1; }
cmake --build "$out" -j "$jobs"

# The installed folder: the programs with the DLLs they import (read from their import tables), Qt's plugins,
# the toolkit's Russian texts, the shipped database, the help and the skins.
stage=$out/stage
log "staging into $stage"
rm -rf "$stage"
mkdir -p "$stage/plugins/platforms" "$stage/translations"
cp "$out/bin/tarvel.exe" "$out/bin/tarvel-cli.exe" "$stage/"
cp "$deps/qt6/plugins/platforms/qwindows.dll" "$stage/plugins/platforms/"
for kind in styles printsupport imageformats; do # the native look, the printers of the system, JPEG
  [ ! -d "$deps/qt6/plugins/$kind" ] || cp -r "$deps/qt6/plugins/$kind" "$stage/plugins/"
done
printf '[Paths]\nPrefix=.\n' >"$stage/qt.conf" # plugins/ and translations/ beside the program
cp /usr/share/qt6/translations/qtbase_ru.qm "$stage/translations/"
cp -r "$out/bin/data" "$out/bin/help" "$out/bin/skins" "$out/bin/Vendrick.chm" "$stage/"
[ ! -d "$out/bin/Lang" ] || cp -r "$out/bin/Lang" "$stage/"
rm -f "$stage"/data/*.db-* "$stage"/data/*.part
dll_dirs=("$deps/qt6/bin" /usr/lib/gcc/$host/12-posix /usr/$host/lib)
queue=("$stage"/*.exe "$stage"/plugins/*/*.dll)
declare -A seen=()
while [ ${#queue[@]} -gt 0 ]; do
  f=${queue[0]}
  queue=("${queue[@]:1}")
  for dll in $($host-objdump -p "$f" | sed -n 's/^\s*DLL Name: //p'); do
    [ -z "${seen[$dll]:-}" ] || continue
    seen[$dll]=1
    for d in "${dll_dirs[@]}"; do
      if [ -f "$d/$dll" ]; then
        cp "$d/$dll" "$stage/"
        queue+=("$stage/$dll")
        break
      fi
    done # a DLL found nowhere here is Windows' own
  done
done
$host-strip --strip-unneeded "$stage"/*.exe "$stage"/*.dll "$stage"/plugins/*/*.dll

log "installer"
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$out/Tarvel-$version-setup.exe" "$here/tarvel.nsi"
log "done: $out/Tarvel-$version-setup.exe ($(stat -c %s "$out/Tarvel-$version-setup.exe") bytes)"
