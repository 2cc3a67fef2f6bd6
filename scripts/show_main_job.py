#!/usr/bin/env python3
"""Shows Vorbel doing its main job on a display nobody watches, as the
end-to-end tests drive it: a few lines of English on the screen, the
offline mode chosen, the recognize button pressed, the lines selected with
the mouse and the magnifier clicked. Saves a screenshot of main_window
and one of the result panel. Used by scripts/run.sh without a display.

  show_main_job.py RUN_DIR MAIN_SHOT PANEL_SHOT

Needs DISPLAY, VORBEL_PROBE (probe.exe) and RUN_DIR holding vorbel.exe and
its model. Exit code 0 when both screenshots were saved; what went wrong is
said on standard error.
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tests", "e2e"))

from standin_e2e import ScreenPictures  # noqa: E402
from vorbel_e2e import (MAIN_TITLE, Program, SOURCE_DIR, UNREACHABLE_ENVIRONMENT, click_control,  # noqa: E402
                        controls, drag, screenshot, wait_until, wait_window, windows)

# The English lines shown, and where: clear of main_window at 50, 50.
PICTURE = os.path.join(SOURCE_DIR, "tests", "data", "screen_text", "three-lines-13.bmp")
PICTURE_LEFT, PICTURE_TOP = 420, 300


def bmp_crop(image, left, top, width, height):
    """A 24-bit BMP file image of a rectangle of another (row 0 on top)."""
    offset, = struct.unpack_from("<I", image, 10)
    full_width, full_height = struct.unpack_from("<ii", image, 18)
    stride = (full_width * 3 + 3) // 4 * 4
    left, top = max(0, left), max(0, top)
    width, height = min(width, full_width - left), min(height, abs(full_height) - top)
    out_stride = (width * 3 + 3) // 4 * 4
    rows = []
    for y in range(top + height - 1, top - 1, -1):  # bottom row first
        row = y if full_height < 0 else abs(full_height) - 1 - y
        start = offset + row * stride + left * 3
        rows.append(image[start:start + width * 3].ljust(out_stride, b"\0"))
    pixels = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def save_part(shot_path, rect, target):
    with open(shot_path, "rb") as f:
        image = f.read()
    with open(target, "wb") as f:
        f.write(bmp_crop(image, rect["left"], rect["top"], rect["width"], rect["height"]))


def fail(message):
    print(f"show_main_job: {message}", file=sys.stderr)
    return 1


def main(argv):
    if len(argv) != 4:
        return fail("usage: show_main_job.py RUN_DIR MAIN_SHOT PANEL_SHOT")
    run_dir, main_shot, panel_shot = argv[1:]
    os.environ.setdefault("VORBEL_EXE", os.path.join(run_dir, "vorbel.exe"))
    whole = os.path.join(run_dir, "screen.bmp")

    pictures = ScreenPictures(run_dir, [(PICTURE, PICTURE_LEFT, PICTURE_TOP)])
    if not pictures.start():
        return fail("the English lines did not show (python3-tk is needed)")
    # The program's own services, as a user has them; only the visit
    # counter and update page stay local, so nothing but the translation
    # leaves the machine.
    env = {k: v for k, v in UNREACHABLE_ENVIRONMENT.items() if k in ("VORBEL_UPDATE_PAGE", "VORBEL_COUNTER_PAGE")}
    program = Program(run_dir, env)
    try:
        if not wait_window(MAIN_TITLE, 90):
            return fail("the main window did not show within 90 s")
        click_control("main_window", "单选框3")  # 离线识别
        if not wait_until(lambda: controls("main_window").get("单选框3", {}).get("checked"), 10):
            return fail("the offline mode could not be chosen")
        main = windows()["main_window"]["rect"]
        screenshot(whole)
        save_part(whole, main, main_shot)

        click_control("main_window", "按钮1")
        if not wait_until(lambda: windows().get("capture_window", {}).get("visible"), 60):
            return fail("capture_window did not open")
        inner = controls("capture_window")["画板1"]["inner"]
        with open(PICTURE, "rb") as f:
            width, height = struct.unpack_from("<ii", f.read(), 18)
        x1, y1 = inner["left"] + PICTURE_LEFT - 4, inner["top"] + PICTURE_TOP - 4
        drag(x1, y1, x1 + width + 8, y1 + abs(height) + 8)
        if not wait_until(lambda: controls("capture_window").get("分组框1", {}).get("visible"), 15):
            return fail("no toolbar after the selection")
        click_control("capture_window", "图形按钮2")  # the magnifier

        def result():
            found = controls("capture_window")
            return found.get("编辑框1", {}).get("text", "").strip() and found
        found = wait_until(result, 120)
        if not found:
            return fail("the result panel showed no text within two minutes")
        # A moment for the translation (or its failure) under the lines.
        wait_until(lambda: len(controls("capture_window").get("编辑框1", {}).get("text", "").splitlines()) >
                   len(found["编辑框1"]["text"].splitlines()), 60)
        panel = controls("capture_window")["分组框2"]["screen"]
        screenshot(whole)
        save_part(whole, panel, panel_shot)
        print(controls("capture_window")["编辑框1"]["text"])
        return 0
    finally:
        program.stop()
        pictures.stop()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
