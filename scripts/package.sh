#!/usr/bin/env bash
# Builds vorbel.exe (preset windows) and makes the Windows release from it:
# dist/vorbel-<version>-win64.zip with the program, its model, the offline
# dictionary when the build has one, the user guide, NOTICES.txt and
# SHA256SUMS (packaging/make_release.py). Prints the zip's path.
#
#   scripts/package.sh            set up what is missing, build, package
#   scripts/package.sh --no-build package the tree built already
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

if [ "${1:-}" != "--no-build" ]; then
    "$root/scripts/setup.sh" >&2
    cmake --preset windows >/dev/null
    cmake --build --preset windows -j "$(nproc)" --target vorbel >&2
fi
python3 "$root/packaging/make_release.py" "$root/build/windows" "$root/dist"
