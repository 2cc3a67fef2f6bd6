# Sourced by scripts/test.sh (and by its background chain): the steps of the
# test run. Every step adds its duration to the file VORBEL_STEP_TIMES.

jobs=$(nproc)

# step NAME COMMAND...: runs the command, prints and notes how long it took,
# and returns the command's status.
step() {
    local name=$1 started=$SECONDS status=0 note=""
    shift
    echo "== $name"
    "$@" || status=$?
    local took=$((SECONDS - started))
    [ "$status" -eq 0 ] || note=" (failed, exit $status)"
    printf '%6d s  %s%s\n' "$took" "$name" "$note" >>"$VORBEL_STEP_TIMES"
    echo "== $name: $took s$note"
    return "$status"
}

# ccache, when installed, keeps compiled objects between runs and builds.
# Paths inside the tree are hashed relative to it and the build folder is
# left out of the hash, so a fresh clone in another folder (as CI makes)
# finds the objects of the last one.
use_compiler_cache() {
    if command -v ccache >/dev/null; then
        export CMAKE_C_COMPILER_LAUNCHER="${CMAKE_C_COMPILER_LAUNCHER:-ccache}"
        export CMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}"
        export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
        export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
    fi
}

build_preset() {
    cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j "$jobs"
}

# How many end-to-end suites run at once: the lanes of tests/e2e/lanes.json.
e2e_lane_count() {
    python3 -c 'import json, sys; print(len(json.load(open(sys.argv[1]))["local"][0]["e2e_lanes"]))' \
        "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/lanes.json"
}

# The portable core: built and tested under both sanitizers.
native_chain() {
    set -o pipefail
    step "build native-asan" build_preset native-asan &&
        step "test native-asan" ctest --preset native-asan -j "$jobs" &&
        step "build native-tsan" build_preset native-tsan &&
        step "test native-tsan" env TSAN_OPTIONS=halt_on_error=1 ctest --preset native-tsan -j "$jobs" -L unit
}
