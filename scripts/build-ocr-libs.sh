#!/usr/bin/env bash
# Cross-builds Leptonica and Tesseract as static MinGW-w64 libraries from
# Debian's source packages, the same versions as the native -dev packages,
# with only what recognition needs: no image-format libraries (pixels reach
# Leptonica in memory), no training tools, no OpenMP, no curl or libarchive.
# The result is cached outside the tree, keyed by both versions, so later
# builds reuse it. Prints the install prefix on its last line.
#
#   scripts/build-ocr-libs.sh            build if missing, print the prefix
#   scripts/build-ocr-libs.sh --prefix   only print the prefix it would use
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

source_version() {  # the source version behind an installed binary package
    dpkg-query -W -f='${source:Version}' "$1" 2>/dev/null
}
lept_version=$(source_version libleptonica-dev)
tess_version=$(source_version libtesseract-dev)
if [ -z "$lept_version" ] || [ -z "$tess_version" ]; then
    echo "build-ocr-libs: libleptonica-dev and libtesseract-dev must be installed (scripts/setup.sh)" >&2
    exit 1
fi
upstream() { local v=${1#*:}; echo "${v%-*}"; }

cache_root="${VORBEL_CACHE:-$HOME/.cache/vorbel}"
prefix="$cache_root/ocr-$(upstream "$lept_version")-$(upstream "$tess_version")-mingw"
if [ "${1:-}" = "--prefix" ]; then
    echo "$prefix"
    exit 0
fi
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

# apt-get source needs deb-src entries for the suites the machine already uses.
add_source_entries() {
    if apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -qx Sources; then
        return
    fi
    local list=/etc/apt/sources.list.d/vorbel-deb-src.sources
    local found=0
    local tmp
    tmp=$(mktemp)
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && [ "$f" != "$list" ] || continue
        # Same stanzas with "Types: deb-src"; keeps URIs, suites, keys.
        if grep -qE '^Types:.*\bdeb\b' "$f"; then
            sed -E 's/^Types:.*/Types: deb-src/' "$f" >>"$tmp"
            echo >>"$tmp"
            found=1
        fi
    done
    if [ -f /etc/apt/sources.list ]; then
        local lines
        lines=$(grep -E '^deb\s' /etc/apt/sources.list | sed -E 's/^deb(\s)/deb-src\1/' || true)
        if [ -n "$lines" ]; then
            echo "$lines" | $sudo tee /etc/apt/sources.list.d/vorbel-deb-src.list >/dev/null
            found=1
        fi
    fi
    if [ -s "$tmp" ]; then
        $sudo cp "$tmp" "$list"
        $sudo chmod 644 "$list"
    fi
    rm -f "$tmp"
    if [ "$found" -eq 0 ]; then
        echo "build-ocr-libs: no Debian package sources found to add deb-src entries for" >&2
        exit 1
    fi
    $sudo apt-get update -qq
}

jobs=2
# Kept after a failed run, so the next run goes on where it stopped.
work="$cache_root/ocr-build-$(upstream "$lept_version")-$(upstream "$tess_version")"
mkdir -p "$work"
cd "$work"

lept_src="leptonlib-$(upstream "$lept_version")"
tess_src="tesseract-$(upstream "$tess_version")"
if [ ! -d "$lept_src" ] || [ ! -d "$tess_src" ]; then
    add_source_entries
    echo "build-ocr-libs: fetching leptonlib $lept_version and tesseract $tess_version" >&2
    rm -rf ./*
    apt-get source -qq --download-only "leptonlib=$lept_version" "tesseract=$tess_version" >/dev/null
    for dsc in *.dsc; do
        dpkg-source --no-check -x "$dsc" >/dev/null
    done
fi

# MinGW-w64 names its import libraries in lower case; Tesseract's build asks
# for Ws2_32, which only a case-insensitive file system would find.
mkdir -p libcase
ln -sf /usr/x86_64-w64-mingw32/lib/libws2_32.a libcase/libWs2_32.a

toolchain="$here/../cmake/mingw-w64-x86_64.cmake"
# Installed in place: the package files of the libraries record the path.
rm -rf "$prefix"
# GCC does not keep the stack 32-byte aligned on 64-bit Windows, so aligned
# AVX moves of spilled values can fault; the assembler turns them unaligned.
flags="-O2 -DNDEBUG -Wa,-muse-unaligned-vector-move"
common=(
    -G Ninja
    -DCMAKE_TOOLCHAIN_FILE="$toolchain"
    -DCMAKE_CROSSCOMPILING_EMULATOR=
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_C_FLAGS_RELEASE="$flags"
    -DCMAKE_CXX_FLAGS_RELEASE="$flags"
    -DCMAKE_INSTALL_PREFIX="$prefix"
    -DCMAKE_PREFIX_PATH="$prefix"
    -DCMAKE_FIND_ROOT_PATH="$prefix;/usr/x86_64-w64-mingw32"
    -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_EXE_LINKER_FLAGS="-L$work/libcase"
    -DSW_BUILD=OFF
)

# Quiet while it goes well; on a failure, the end of the log says why.
log=""
trap '[ -n "$log" ] && tail -n 40 "$work/$log" >&2' ERR

echo "build-ocr-libs: building Leptonica (a few minutes)" >&2
log=build-leptonica.log
cmake -S "$lept_src" -B build-leptonica "${common[@]}" \
    -DBUILD_PROG=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_ZLIB=ON -DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_GIF=ON -DCMAKE_DISABLE_FIND_PACKAGE_JPEG=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_TIFF=ON -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON \
    >build-leptonica.log
cmake --build build-leptonica -j "$jobs" >>build-leptonica.log
cmake --install build-leptonica >>build-leptonica.log

echo "build-ocr-libs: building Tesseract (a quarter of an hour on two cores)" >&2
log=build-tesseract.log
cmake -S "$tess_src" -B build-tesseract "${common[@]}" \
    -DLeptonica_DIR="$prefix/lib/cmake/leptonica" \
    -DBUILD_TRAINING_TOOLS=OFF -DBUILD_TESTS=OFF \
    -DOPENMP_BUILD=OFF -DDISABLE_ARCHIVE=ON -DDISABLE_CURL=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_TIFF=ON -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON \
    -DGRAPHICS_DISABLED=ON -DDISABLED_LEGACY_ENGINE=ON -DENABLE_LTO=OFF -DINSTALL_CONFIGS=OFF \
    -DCOMPILER_SUPPORTS_MARCH_NATIVE=OFF \
    >build-tesseract.log
cmake --build build-tesseract -j "$jobs" >>build-tesseract.log
cmake --install build-tesseract >>build-tesseract.log

log=""
touch "$prefix/.complete"
cd "$cache_root"
rm -rf "$work"
echo "$prefix"
