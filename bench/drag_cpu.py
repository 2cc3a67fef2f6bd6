#!/usr/bin/env python3
"""CPU that vorbel.exe spends on 100 mouse moves, under Wine on a virtual
display, run by hand (not a test): over main_window without a drag (the
idle baseline), then dragging the rubber band on capture_window, small and
nearly full screen. Prints the user+system CPU of the program's process
for each; and the memory the process holds (resident set) with
main_window alone and with capture_window open. Needs a built Windows
preset:

    VORBEL_EXE=build/windows/app/win32/main/vorbel.exe VORBEL_PROBE=build/windows/tools/probe/probe.exe \
    VORBEL_SOURCE_DIR=$PWD python3 bench/drag_cpu.py
"""

import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

from vorbel_e2e import (MAIN_TITLE, UNREACHABLE_ENVIRONMENT, Program, click_control, controls, ensure_display,  # noqa: E402
                        wait_for_idle_wine, wait_until, wait_window, windows, xdotool)

MOVES = 500  # reported per 100: the CPU clock ticks in hundredths of a second
TICKS = os.sysconf("SC_CLK_TCK")


def program_pid(group):
    """The Wine process of vorbel.exe in the program's process group."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                command = f.read()
        except OSError:
            continue
        if int(fields[2]) == group and b"vorbel.exe" in command:
            return int(entry)
    return None


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def moves_cost(pid, points):
    """CPU seconds the program spends while the pointer visits `points`."""
    time.sleep(1.0)
    before = cpu_seconds(pid)
    for x, y in points:
        xdotool("mousemove", "--sync", x, y)
        time.sleep(0.01)
    time.sleep(1.0)
    return cpu_seconds(pid) - before


def wiggle(x, y):
    """MOVES points around (x, y), one or two pixels apart."""
    return [(x + i % 2, y + (i // 2) % 2) for i in range(MOVES)]


def main():
    ensure_display()
    wait_for_idle_wine()
    folder = tempfile.mkdtemp(prefix="drag-cpu-")
    program = Program(folder, dict(UNREACHABLE_ENVIRONMENT))
    try:
        if not wait_window(MAIN_TITLE, 60):
            sys.exit("main_window did not show")
        pid = program_pid(program.process.pid)
        rect = windows()["main_window"]["rect"]
        idle = moves_cost(pid, wiggle(rect["left"] + rect["width"] // 2, rect["top"] + rect["height"] // 2))

        time.sleep(2.0)
        main_only = resident_mb(pid)
        click_control("main_window", "按钮1")
        if not wait_until(lambda: windows().get("capture_window", {}).get("visible"), 60):
            sys.exit("capture_window did not show")
        inner = controls("capture_window")["画板1"]["inner"]
        left, top = inner["left"], inner["top"]
        time.sleep(2.0)
        with_capture = resident_mb(pid)
        results = [("idle main_window, no drag", idle)]
        for name, end in (("band 50 x 50", (150, 150)), ("band 1800 x 960", (1900, 1060))):
            xdotool("mousemove", "--sync", left + 100, top + 100)
            xdotool("mousedown", 1)
            results.append((name, moves_cost(pid, wiggle(left + end[0], top + end[1]))))
            xdotool("mouseup", 1)
        for name, seconds in results:
            per_100 = seconds * 1000 * 100 / MOVES
            print(f"{name:28s} {per_100:8.1f} ms CPU per 100 moves ({seconds / idle if idle else 0:.1f}x idle)")
        print(f"resident: {main_only:.1f} MB with main_window, {with_capture:.1f} MB with capture_window "
              f"({with_capture - main_only:+.1f} MB)")
    finally:
        program.stop()


if __name__ == "__main__":
    main()
