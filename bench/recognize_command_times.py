#!/usr/bin/env python3
"""Wall time of one offline recognition from the command line, run by hand
(not a test): each program reads the same image from a file, starting
afresh each time, so the figure holds process start, model load and
reading. Runs vorbel-recognize (native), vorbel.exe --recognize under
Wine and Debian's tesseract command-line program one after another, each
round in turn, and prints the median and the spread of each:

    python3 bench/recognize_command_times.py [IMAGE.bmp] [ROUNDS]

Expects the builds build/bench (cmake --preset bench) and
build/windows; a program that is not built is left out.
"""

import os
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
IMAGE = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "tests", "data", "screen_text", "three-lines-13.bmp")
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 7


def commands():
    found = {}
    native = os.path.join(ROOT, "build", "bench", "app", "posix", "main", "vorbel-recognize")
    if os.path.exists(native):
        found["vorbel-recognize"] = [native, IMAGE]
    exe = os.path.join(ROOT, "build", "windows", "app", "win32", "main", "vorbel.exe")
    if os.path.exists(exe):
        found["vorbel.exe --recognize (Wine)"] = [os.path.join(ROOT, "scripts", "wine-run.sh"), exe, "--recognize",
                                                 "Z:" + os.path.abspath(IMAGE).replace("/", "\\")]
    found["tesseract IMAGE - --psm 6"] = ["tesseract", IMAGE, "-", "--psm", "6", "-l", "eng"]
    return found


def main():
    runs = commands()
    times = {name: [] for name in runs}
    for name, command in runs.items():  # once each first: Wine's server and the file cache warm up
        subprocess.run(command, capture_output=True, check=True)
    for _ in range(ROUNDS):
        for name, command in runs.items():
            start = time.monotonic()
            subprocess.run(command, capture_output=True, check=True)
            times[name].append(time.monotonic() - start)
    print(f"{os.path.basename(IMAGE)}, {ROUNDS} rounds, load average {os.getloadavg()[0]:.1f}")
    for name, values in times.items():
        print(f"  {name:32s} median {1000 * statistics.median(values):7.0f} ms"
              f"  (min {1000 * min(values):.0f}, max {1000 * max(values):.0f})")


if __name__ == "__main__":
    main()
