#!/usr/bin/env bash
# Builds the libraries of the Windows programs (64-bit, MinGW-w64, static) from
# Debian 12's own source packages into a cache outside the clone, and prints the
# prefix on standard output:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/olvaren/windows-deps/<key>
# <key> is a hash of this script and of cmake/mingw-w64.cmake, so changing either
# builds a new prefix; a finished prefix is never rebuilt (delete it to force that).
#
# Installs only the missing Debian packages it needs (sudo when not root). The
# sources come through a private apt sources list and state folder: the machine's
# apt configuration is never changed. apt checks the archive's signature, and each
# file is checked here against the SHA-256 pinned below before it is used.
# Debian's patches (security fixes among them) are applied when the mirror has
# them; when it has not, the upstream tarball is built alone and a line says so.
# Each library's licence is kept in <prefix>/licenses/<library>, the seconds each
# build took in <prefix>/build-times.txt.
set -euo pipefail

# Standard output carries the prefix and nothing else: callers capture it. Every
# other line (apt, downloads, builds) goes to standard error.
exec 3>&1 1>&2
prefix_out() { echo "$1" >&3; }

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
toolchain=$root/cmake/mingw-w64.cmake
host=x86_64-w64-mingw32
jobs=${OV_BUILD_JOBS:-2}

# source package, version, then each file and its SHA-256 (.dsc, upstream, Debian).
pins=(
  "libpng1.6 1.6.39-2+deb12u5
   libpng1.6_1.6.39-2+deb12u5.dsc 7b86211030a34deb6b0a2cd7e1d9db0fe92443fd30cab537fb89b1e7f7c9f188
   libpng1.6_1.6.39.orig.tar.gz a00e9d2f2f664186e4202db9299397f851aea71b36a35e74910b8820e380d441
   libpng1.6_1.6.39-2+deb12u5.debian.tar.xz ab14906eda9fddf14cbb1e589b9ba7439c22e233dc3c5e3cf9356c9625565a82"
  "libsdl2 2.26.5+dfsg-1
   libsdl2_2.26.5+dfsg-1.dsc 95b9a18130d98164e7856eca8ac1a2eb65d822ac4872ef8862ceed2cb1662136
   libsdl2_2.26.5+dfsg.orig.tar.gz b3f2c822151804125d08db94c65852f711c2e5df2145a59da120748dc32eb9c3
   libsdl2_2.26.5+dfsg-1.debian.tar.xz 45a0454e18b1bea85960d090e691c39216442610e600a6aec7cc99de525f4158"
  "lib3ds 1.3.0-10
   lib3ds_1.3.0-10.dsc 3fa1c84949c38b9dbe13f4cd13910708f5ebb813371269c170d6b077b888dc11
   lib3ds_1.3.0.orig.tar.gz 0c0340d587fe9a8ac054cc3e6b1eac43973a85ba85aff716a85038d2f0f7a6c0
   lib3ds_1.3.0-10.debian.tar.xz 1176c5d14a78ef3e673b1826cddd6cbd649a7fc15476266b9fd7d25f72cf5de4"
  "libopenmpt 0.6.9-1
   libopenmpt_0.6.9-1.dsc f0504c2883443edfe81df5a8940b281707a223304f68dc2d53b37b617cc1e557
   libopenmpt_0.6.9.orig.tar.gz 479e975abb7dc0fa9cad41bdd31f255d78d43e0726546208058d3c3fcf7b6e5a
   libopenmpt_0.6.9-1.debian.tar.xz 10b160e5686d7e2370dce941434c843b0baaa1bbb410061ecf769eeda3063e0f"
  "libsndfile 1.2.0-1+deb12u1
   libsndfile_1.2.0-1+deb12u1.dsc 74686b038b925f4b238d0a37e36671e5b924fe1678083037494923140403fa8e
   libsndfile_1.2.0.orig.tar.gz 62dc4e2bcd45f6f0e89cbc3522cc90eb174dca0eef0a0d19ead289833b390cd7
   libsndfile_1.2.0-1+deb12u1.debian.tar.xz 77b8c1c5fc6d110f08535ccb76f65c284a441e544a0698e3dee65c5bda882eee"
  "googletest 1.12.1-0.2
   googletest_1.12.1-0.2.dsc cc90251040c145be18d5090787d9ec79e48217c6cef3ae78eb20f0e31551404c
   googletest_1.12.1.orig.tar.gz 81964fe578e9bd7c94dfdb09c8e4d6e6759e19967e397dbea48d1c10e45d0df2
   googletest_1.12.1-0.2.debian.tar.xz 03dca2d4c5d2add5afcca67a09c5664b04998ef2063b6bec0cb84563e6eef422"
)
archive="http://deb.debian.org/debian bookworm main"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg

packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  mingw-w64-x86-64-dev mingw-w64-tools libz-mingw-w64-dev
  wine wine64
  dpkg-dev debian-archive-keyring patch xz-utils bzip2 cmake make pkg-config util-linux
)

say() { if [ -t 2 ]; then echo "windows-deps: $*" >&2; fi; }
fail() { echo "windows-deps: $*" >&2; exit 1; }

install_missing() {
  local missing=() p
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then missing+=("$p"); fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "windows-deps: installing ${missing[*]}" >&2
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  DEBIAN_FRONTEND=noninteractive $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

install_missing

cache=${XDG_CACHE_HOME:-$HOME/.cache}/olvaren/windows-deps
key=$(cat "${BASH_SOURCE[0]}" "$toolchain" | sha256sum | cut -c1-16)
prefix=$cache/$key
if [ -f "$prefix/.complete" ]; then
  prefix_out "$prefix"
  exit 0
fi

downloads=$cache/sources
mkdir -p "$downloads"
# One build of a prefix at a time; whoever waited finds it finished.
exec 9>"$cache/$key.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  prefix_out "$prefix"
  exit 0
fi
rm -rf "$prefix"
mkdir -p "$prefix/licenses"
work=$(mktemp -d "$cache/build.XXXXXX")
trap 'rm -rf "$work"' EXIT

# --- Sources -----------------------------------------------------------------

apt_options=()
apt_ready=0
private_apt() {
  if [ $apt_ready -eq 0 ]; then
    local dir=$work/apt
    mkdir -p "$dir/lists/partial" "$dir/parts" "$dir/cache/archives/partial"
    echo "deb-src [signed-by=$keyring] $archive" >"$dir/sources.list"
    apt_options=(-o "Dir::Etc::SourceList=$dir/sources.list" -o "Dir::Etc::SourceParts=$dir/parts"
                 -o "Dir::State::Lists=$dir/lists" -o "Dir::Cache=$dir/cache" -o "APT::Sandbox::User=$(id -un)")
    apt-get "${apt_options[@]}" -qq update >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get update failed"; }
    apt_ready=1
  fi
}

verified() {  # file sha256
  [ -f "$downloads/$1" ] && echo "$2  $downloads/$1" | sha256sum --quiet -c - >/dev/null 2>&1
}

# Fetches one pinned source package into the downloads folder (unless it is there
# already) and unpacks it as $work/src/<package>, with Debian's patches if it can.
fetch() {
  local package=$1 version=$2 dsc=$3 dsc_sum=$4 orig=$5 orig_sum=$6 debian=$7 debian_sum=$8
  if ! verified "$orig" "$orig_sum" || ! verified "$dsc" "$dsc_sum" || ! verified "$debian" "$debian_sum"; then
    private_apt
    say "fetching $package $version"
    # A missing Debian tarball fails the command; the checks below decide.
    (cd "$downloads" && apt-get "${apt_options[@]}" -qq source --download-only "$package=$version") \
      >>"$work/apt.log" 2>&1 || true
  fi
  if ! verified "$orig" "$orig_sum"; then
    tail -n 20 "$work/apt.log" >&2
    fail "$orig: missing or not the pinned file"
  fi
  local into=$work/src/$package
  mkdir -p "$work/src"
  if verified "$dsc" "$dsc_sum" && verified "$debian" "$debian_sum"; then
    if ! dpkg-source --no-copy -x "$downloads/$dsc" "$into" >>"$work/apt.log" 2>&1; then
      tail -n 20 "$work/apt.log" >&2
      fail "$dsc: dpkg-source could not unpack it"
    fi
  else
    [ -f "$downloads/$debian" ] && fail "$debian: not the pinned file"
    echo "windows-deps: $package: Debian's patches are not on the mirror; building the upstream source alone" >&2
    mkdir -p "$into"
    tar -xf "$downloads/$orig" -C "$into" --strip-components=1
  fi
}

for entry in "${pins[@]}"; do
  # shellcheck disable=SC2086
  fetch $entry
done

# --- Builds ------------------------------------------------------------------

export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:/usr/$host/lib/pkgconfig
export OV_WINDOWS_DEPS=$prefix
cc=$host-gcc-posix
cxx=$host-g++-posix
# Optimised, without debugging information (with it libopenmpt alone is 130 MB).
flags="-O2"

# Runs one library's build with its output in a log; on failure shows the log's end.
build() {
  local name=$1; shift
  local log=$work/$name.log start=$SECONDS
  say "building $name"
  if ! ( set -e; "$@" ) >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    fail "$name: the build failed"
  fi
  say "$name built in $((SECONDS - start)) s"
  echo "$name $((SECONDS - start)) s" >>"$prefix/build-times.txt"
}

licence() {  # library file...
  mkdir -p "$prefix/licenses/$1"
  local name=$1; shift
  cp "$@" "$prefix/licenses/$name/"
}

autotools() {  # source folder, configure arguments...
  local src=$1; shift
  mkdir -p "$src/_build" && cd "$src/_build"
  CC=$cc CXX=$cxx CFLAGS=$flags CXXFLAGS=$flags CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" \
    ../configure --host=$host --prefix="$prefix" --enable-static --disable-shared "$@"
  make -j"$jobs"
  make install
}

cmake_build() {  # source folder, cache entries...
  local src=$1; shift
  cmake -S "$src" -B "$src/_build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DOV_WINDOWS_DEPS="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="$flags -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="$flags -DNDEBUG" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$src/_build" -j"$jobs"
  cmake --install "$src/_build"
}

# zlib is Debian's own MinGW build (libz-mingw-w64-dev), found by the compiler.
licence zlib /usr/share/doc/libz-mingw-w64-dev/copyright
# The compiler's run time is linked in too: the C++ library and libgcc (GCC's
# run-time library exception), winpthreads and the MinGW-w64 C run time.
licence mingw-w64-runtime /usr/share/doc/mingw-w64-x86-64-dev/copyright
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$prefix/licenses/mingw-w64-runtime/gcc-copyright"

build libpng autotools "$work/src/libpng1.6" --disable-tests --disable-tools
licence libpng "$work/src/libpng1.6/LICENSE"

build SDL2 cmake_build "$work/src/libsdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
licence SDL2 "$work/src/libsdl2/LICENSE.txt"

# lib3ds is a handful of C files; its 2007 build files do not know this target.
build_lib3ds() {
  local src=$work/src/lib3ds
  mkdir -p "$src/_build" "$prefix/include/lib3ds" "$prefix/lib"
  cd "$src/_build"
  for file in ../lib3ds/*.c; do "$cc" $flags -I.. -c "$file" -o "$(basename "$file" .c).o"; done
  "$host-ar" rcs "$prefix/lib/lib3ds.a" ./*.o
  cp ../lib3ds/*.h "$prefix/include/lib3ds/"
}
build lib3ds build_lib3ds
licence lib3ds "$work/src/lib3ds/COPYING"

build libopenmpt autotools "$work/src/libopenmpt" --disable-openmpt123 --disable-examples --disable-tests \
  --disable-doxygen-doc --without-mpg123 --without-ogg --without-vorbis --without-vorbisfile --without-pulseaudio \
  --without-portaudio --without-portaudiocpp --without-sdl2 --without-sndfile --without-flac
licence libopenmpt "$work/src/libopenmpt/LICENSE"

build libsndfile cmake_build "$work/src/libsndfile" -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF \
  -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF -DINSTALL_MANPAGES=OFF
licence libsndfile "$work/src/libsndfile/COPYING"

build googletest cmake_build "$work/src/googletest" -DBUILD_GMOCK=ON -Dgtest_force_shared_crt=OFF
licence googletest "$work/src/googletest/LICENSE"

{
  echo "Built by scripts/windows-deps.sh for $host from Debian 12's source packages:"
  for entry in "${pins[@]}"; do set -- $entry; echo "  $1 $2"; done
} >"$prefix/SOURCES.txt"
touch "$prefix/.complete"
prefix_out "$prefix"
