"""Displays end to end: at 100 %, 150 % and 200 % (Wine's LogPixels)
main_window's texts all fit their controls, the toolbar and the result panel
take the screen's scale with every caption fitting and nothing overlapping,
and the image sent for a selection is the screen's pixels under it; with two monitors (a nested X server with two
screens joined by Xinerama, the right one primary, so the left one has
negative coordinates) capture_window covers both, selections on either or
across both are cut pixel for pixel, and the toolbar and the result panel
go to the monitor of the release corner."""

import os
import shutil
import subprocess
import time
import unittest

from standin_e2e import StandinTestCase, file_bytes, of_service, region_mismatches, wait_for_requests
from vorbel_e2e import (bmp_size, controls, drag, monitors, press, screenshot, set_dpi, set_wine_setting, text_fit,
                        today_text, wait_until, windows, write_settings)

CANVAS = "画板1"
TOOLBAR = "分组框1"
RECOGNIZE = "图形按钮2"
PANEL = "分组框2"
RESULT = "编辑框1"
COPY = "按钮1"
# Where the result panel shows on the lone 1920 x 1080 screen: 576 x 136 at
# 96 DPI, 864 x 204 at 144 and 1152 x 272 at 192, each kept on the screen.
PANEL_PLACES = {96: (675, 944), 144: (532, 876), 192: (390, 808)}
WINE_X11 = r"HKCU\Software\Wine\X11 Driver"


class DisplayTestCase(StandinTestCase):

    def start_in_normal_mode(self):
        write_settings(self.folder, ["[config]", "option=1", "fr0=50", "fr1=10", "date=" + today_text()])
        self.start_program()

    def open_capture_window(self, virtual_left=0):
        """Opens capture_window; notes where canvas point (0, 0) lies on the X
        screen, whose origin is the virtual screen's top-left corner."""
        # Pressed through its own message: probe coordinates are the virtual
        # screen's, mouse coordinates the X screen's.
        self.assertTrue(press("main_window", "按钮1"))
        shown = wait_until(lambda: windows().get("capture_window", {}).get("visible"), 40)
        self.assertTrue(shown, windows())
        inner = controls("capture_window")[CANVAS]["inner"]
        self.origin = (inner["left"] - virtual_left, inner["top"])

    def root(self, x, y):
        return self.origin[0] + x, self.origin[1] + y

    def recognize(self, canvas_from, canvas_to, sent_before):
        """Drags between two canvas points, presses recognize and returns the
        image the recognition request carried."""
        drag(*self.root(*canvas_from), *self.root(*canvas_to))
        self.assertTrue(wait_until(lambda: controls("capture_window").get(TOOLBAR, {}).get("visible")),
                        "no toolbar after the drag")
        self.assertTrue(press("capture_window", RECOGNIZE))
        sent = wait_for_requests(self.standin, "ocr", sent_before + 1)
        self.assertTrue(sent and len(sent) > sent_before, "no recognition request")
        return file_bytes(sent[sent_before]["image_file"])

    def panel_place(self):
        def shown():
            panel = controls("capture_window").get(PANEL, {})
            return panel.get("visible") and (panel["client"]["left"], panel["client"]["top"])
        return wait_until(shown, 40)


class HighDpiTest(DisplayTestCase):

    def tearDown(self):
        super().tearDown()
        set_dpi(96)

    def test_texts_fit_and_a_selection_is_sent_pixel_for_pixel(self):
        for dpi in (96, 144, 192):
            with self.subTest(dpi=dpi):
                set_dpi(dpi)
                self.standin.reset()
                try:
                    self.check_at(dpi)
                finally:
                    for program in self.programs:
                        program.stop()
                    self.programs.clear()

    def check_at(self, dpi):
        self.start_in_normal_mode()
        self.assertEqual(monitors()["monitors"][0]["dpi"], dpi)
        rect = windows()["main_window"]["rect"]
        self.assertGreater(rect["width"], 263 * dpi // 96 - 2, rect)
        fit = wait_until(lambda: text_fit("main_window").get("标签_普剩", {}).get("text") == "50" and
                         text_fit("main_window"))
        self.assertTrue(fit, "main_window's texts were not read")
        self.assertEqual([name for name, c in fit.items() if not c["fits"]], [], fit)
        self.assertEqual(fit["标签_普剩"]["font_height"], -round(12 * dpi / 96))
        self.assertEqual(fit["按钮1"]["font_height"], -round(21 * dpi / 96))

        self.open_capture_window()
        shot = screenshot(os.path.join(self.folder, f"screen-{dpi}.bmp"))
        image = self.recognize((100, 100), (300, 250), 0)
        # 1:1: a 200 x 150 selection is 200 x 150 pixels, whatever the DPI,
        # and they are the pixels under the band.
        self.assertEqual(bmp_size(image), (200, 150))
        self.assertEqual(region_mismatches(image, shot, *self.root(100, 100)), [])
        # The panel at the monitor's scale, 130 (scaled) above the bottom
        # and kept wholly on the screen.
        self.assertEqual(self.panel_place(), PANEL_PLACES[dpi])
        self.check_toolbar_and_panel_at(dpi)

    def check_toolbar_and_panel_at(self, dpi):
        """The toolbar, the panel and what they hold are the design's sizes
        at `dpi`, every caption fits its control, nothing overlaps."""
        found = controls("capture_window")
        scale = lambda design: int(design * dpi / 96 + 0.5)
        for name, design in ((TOOLBAR, (100, 40)), (PANEL, (576, 136)), (COPY, (44, 22)), (RESULT, (569, 109)),
                             (RECOGNIZE, (28, 28))):
            rect = found[name]["screen"]
            self.assertEqual((rect["width"], rect["height"]), tuple(map(scale, design)), f"{name} at {dpi}")
        fit = text_fit("capture_window")
        self.assertIn(COPY, fit, fit)
        self.assertEqual([name for name, c in fit.items() if not c["fits"]], [], fit)
        self.assertFalse(overlap(found[COPY]["screen"], found[RESULT]["screen"]), found)
        buttons = [found[name]["screen"] for name in ("图形按钮1", RECOGNIZE, "图形按钮3")]
        for i, a in enumerate(buttons):
            self.assertTrue(inside(a, found[TOOLBAR]["screen"]), (a, found[TOOLBAR]))
            for b in buttons[i + 1:]:
                self.assertFalse(overlap(a, b), (a, b))
        for name in (COPY, RESULT):
            self.assertTrue(inside(found[name]["screen"], found[PANEL]["screen"]), (name, found[name]))
        for name in (TOOLBAR, PANEL):
            self.assertTrue(inside(found[name]["screen"], {"left": 0, "top": 0, "width": 1920, "height": 1080}))


def overlap(a, b):
    return (a["left"] < b["left"] + b["width"] and b["left"] < a["left"] + a["width"] and
            a["top"] < b["top"] + b["height"] and b["top"] < a["top"] + a["height"])


def inside(a, outer):
    return (a["left"] >= outer["left"] and a["top"] >= outer["top"] and
            a["left"] + a["width"] <= outer["left"] + outer["width"] and
            a["top"] + a["height"] <= outer["top"] + outer["height"])


def free_display():
    for number in range(150, 250):
        if not os.path.exists(f"/tmp/.X{number}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{number}"):
            return number
    raise RuntimeError("no free X display")


class TwoMonitorTest(DisplayTestCase):
    """Xephyr shows two screens, 1280 x 1024 then 1920 x 1080, side by side
    in one Xinerama screen without RandR, which Wine then takes as two
    monitors; PrimaryMonitor=1 makes the right one primary."""

    LEFT = (-1280, 0, 1280, 1024)
    PRIMARY = (0, 0, 1920, 1080)

    def setUp(self):
        super().setUp()
        self.servers = []
        self.old_display = os.environ.get("DISPLAY")
        self.assertTrue(shutil.which("Xephyr"), "Xephyr is not installed (scripts/setup.sh installs it)")
        host = free_display()
        self.start_server(["Xvfb", f":{host}", "-screen", "0", "3300x1200x24", "-nolisten", "tcp"], host)
        nested = free_display()
        self.start_server(["Xephyr", f":{nested}", "-screen", "1280x1024", "-screen", "1920x1080", "+xinerama",
                           "-extension", "RANDR", "-nolisten", "tcp"], nested, {"DISPLAY": f":{host}"})
        os.environ["DISPLAY"] = f":{nested}"
        set_wine_setting(WINE_X11, "PrimaryMonitor", 1)

    def start_server(self, command, number, env=None):
        server = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                  env={**os.environ, **(env or {})})
        self.servers.append(server)
        self.assertTrue(wait_until(lambda: os.path.exists(f"/tmp/.X11-unix/X{number}"), 20), command[0])

    def tearDown(self):
        super().tearDown()
        set_wine_setting(WINE_X11, "PrimaryMonitor")
        if self.old_display is None:
            os.environ.pop("DISPLAY", None)
        else:
            os.environ["DISPLAY"] = self.old_display
        for server in reversed(self.servers):
            server.terminate()
            server.wait(timeout=10)
        # The next program starts a Wine server on the test run's own display.
        set_wine_setting(WINE_X11, "PrimaryMonitor")

    def test_capture_spans_both_monitors_and_places_by_the_release_corner(self):
        found = monitors()
        rects = sorted((m["rect"]["left"], m["rect"]["top"], m["rect"]["width"], m["rect"]["height"], m["primary"])
                       for m in found["monitors"])
        self.assertEqual(rects, [self.LEFT + (False,), self.PRIMARY + (True,)], found)
        virtual = found["virtual"]
        self.assertEqual((virtual["left"], virtual["top"], virtual["width"], virtual["height"]), (-1280, 0, 3200, 1080))

        self.start_in_normal_mode()
        self.open_capture_window(virtual_left=-1280)
        rect = windows()["capture_window"]["rect"]
        self.assertEqual((rect["left"], rect["top"], rect["width"], rect["height"]), (-1280, 0, 3200, 1080))
        shot = screenshot(os.path.join(self.folder, "screen.bmp"))
        self.assertEqual(bmp_size(shot), (3200, 1080))

        # On the left monitor, whose x is negative.
        image = self.recognize((100, 100), (300, 250), 0)
        self.assertEqual(bmp_size(image), (200, 150))
        self.assertEqual(region_mismatches(image, shot, *self.root(100, 100)), [])
        toolbar = controls("capture_window")[TOOLBAR]["client"]
        self.assertEqual((toolbar["left"], toolbar["top"]), (205, 263))
        self.assertEqual(self.panel_place(), (355, 1024 - 136))

        # Across both: released on the primary, so toolbar and panel go there.
        image = self.recognize((1180, 300), (1380, 450), 1)
        self.assertEqual(bmp_size(image), (200, 150))
        self.assertEqual(region_mismatches(image, shot, *self.root(1180, 300)), [])
        toolbar = controls("capture_window")[TOOLBAR]["client"]
        self.assertEqual((toolbar["left"], toolbar["top"]), (1285, 463))
        self.assertEqual(self.panel_place(), (1280 + 675, 944))


if __name__ == "__main__":
    unittest.main()
