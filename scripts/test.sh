#!/usr/bin/env bash
# Sets up what is missing, builds every configuration and runs every test:
# the portable core under AddressSanitizer/UndefinedBehaviorSanitizer and
# under ThreadSanitizer, then the Windows build's unit and end-to-end tests
# under Wine on virtual displays.
#
# Two chains of steps run side by side, as neither needs the other:
#   - the native builds and their tests, in the background at a lower
#     priority, as they only fill the time the other chain leaves idle;
#   - the static OCR libraries (a long build the first time), the Windows
#     build and its tests, whose end-to-end suites mostly wait on Wine and
#     run in lanes (tests/e2e/lanes.json), two suites at a time.
# Each step prints its duration; the run ends with every step's time. Any
# failing step fails the run, the background chain's output included.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
# shellcheck source=test-steps.sh
source "$root/scripts/test-steps.sh"

run_started=$SECONDS
work=$(mktemp -d "${TMPDIR:-/tmp}/vorbel-test.XXXXXX")
export VORBEL_STEP_TIMES="$work/step-times"
: >"$VORBEL_STEP_TIMES"
native_log="$work/native.log"
native_pid=""

finish() {
    local status=$?
    if [ -n "$native_pid" ]; then
        # The run stopped early: end the background chain and show what it did.
        kill -- "-$native_pid" 2>/dev/null || true
        wait "$native_pid" 2>/dev/null || true
        echo "== native builds and tests (stopped), their output:"
        cat "$native_log"
    fi
    echo "== step times"
    cat "$VORBEL_STEP_TIMES"
    printf '%6d s  whole run\n' $((SECONDS - run_started))
    rm -rf "$work"
    exit "$status"
}
trap finish EXIT

step "set up packages and Wine prefix" "$root/scripts/setup.sh" --no-ocr-libs
# shellcheck source=wine-env.sh
source "$root/scripts/wine-env.sh"
# The stand-in server's test certificate authority goes into the system
# store, which both curl and Wine's WinInet trust.
step "trust the test authority" "$root/tests/server/install-ca.sh"
use_compiler_cache

# Its own process group, so that a failure elsewhere can end all of it.
setsid nice -n 10 bash -c "source '$root/scripts/test-steps.sh' && native_chain" >"$native_log" 2>&1 &
native_pid=$!
echo "== native builds and tests started in the background"

step "static OCR libraries" "$root/scripts/build-ocr-libs.sh"
step "build windows" build_preset windows
# The Windows release, as CI hands it out: dist/vorbel-<version>-win64.zip.
step "package windows" "$root/scripts/package.sh" --no-build
# The Windows tests need a display (windows, GDI, the hotkey): the unit and
# command tests share one; each end-to-end suite starts its own in its lane.
step "test windows: unit and command tests" \
    xvfb-run -a -s "-screen 0 1920x1080x24" ctest --preset windows -LE e2e
step "test windows: end-to-end suites in $(e2e_lane_count) lanes" \
    xvfb-run -a -s "-screen 0 1920x1080x24" ctest --preset windows -L e2e -j "$(e2e_lane_count)"

echo "== waiting for the native builds and tests"
native_status=0
wait "$native_pid" || native_status=$?
native_pid=""
echo "== native builds and tests, their output:"
cat "$native_log"
if [ "$native_status" -ne 0 ]; then
    echo "The native builds or tests failed (exit $native_status)."
    exit "$native_status"
fi
echo "All tests passed."
