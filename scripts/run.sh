#!/usr/bin/env bash
# Sets up what is missing, builds vorbel.exe and starts it under Wine.
# Without a display it starts a virtual one, shows the program reading a
# few lines of English off it in the offline mode, and saves screenshots of
# the main window and of the result panel, saying where.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

"$root/scripts/setup.sh"
# shellcheck source=wine-env.sh
source "$root/scripts/wine-env.sh"

cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)" --target vorbel probe
exe="$root/build/windows/app/win32/main/vorbel.exe"
probe="$root/build/windows/tools/probe/probe.exe"
run_dir="$root/build/run"
mkdir -p "$run_dir"
cp "$exe" "$run_dir/"
# The offline mode's model, from Debian's tesseract-ocr-eng, sits beside the program.
cp /usr/share/tesseract-ocr/5/tessdata/eng.traineddata "$run_dir/"

if [ -n "${DISPLAY:-}" ]; then
    echo "Starting Vorbel on display $DISPLAY (settings in $run_dir/config.ini)."
    cd "$run_dir"
    exec wine "$run_dir/vorbel.exe"
fi

echo "No display found: running Vorbel on a virtual display (Xvfb)."
main_shot="$run_dir/main-window.bmp"
panel_shot="$run_dir/result-panel.bmp"
# The main job as a user does it (scripts/show_main_job.py): English lines
# on the screen, selected in the offline mode, read into the result panel.
xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
    VORBEL_PROBE="$2" python3 "$1/scripts/show_main_job.py" "$3" "$4" "$5"
    status=$?
    wineserver -k || true
    exit $status
' _ "$root" "$probe" "$run_dir" "$main_shot" "$panel_shot"
echo "Screenshot of the main window (offline mode chosen): $main_shot"
echo "Screenshot of the result panel with the lines it read: $panel_shot"
