"""The offline mode end to end: text shown on the screen is selected in
capture_window and read on this machine; the panel shows it with its
translation, no token or recognition request reaches the stand-in server
and neither daily count changes. Without the model the panel names it."""

import os
import random
import struct
import subprocess
import unittest
import urllib.parse

from standin_e2e import ScreenPictures, StandinTestCase, of_service, raw_query
from vorbel_e2e import (MODEL_FILE, SOURCE_DIR, WINE_RUN, bmp_size, click_control, controls, drag,
                        read_settings_lines, today_text, wait_until, windows, windows_path, write_settings)

CANVAS = "画板1"
TOOLBAR = "分组框1"
RECOGNIZE = "图形按钮2"
CLOSE = "图形按钮3"
PANEL = "分组框2"
RESULT = "编辑框1"
OFFLINE_RADIO = "单选框3"

FIXTURES = os.path.join(SOURCE_DIR, "tests", "data", "screen_text")
TRANSLATION = "你好"
MODEL_MISSING = "找不到离线识别的模型文件："
MODEL_DAMAGED = "离线识别的模型文件已损坏："
LSTM_SECTION = 17
# Where the pictures show: clear of main_window, which starts at 50, 50.
PICTURES = [("three-lines-13.bmp", 420, 300), ("mono-16-dark.bmp", 420, 520)]


def fixture_lines(name):
    with open(os.path.join(FIXTURES, "fixtures.txt"), encoding="utf-8") as f:
        for row in f:
            fields = row.rstrip("\n").split("|")
            if fields[0] == name:
                return fields[3:]
    raise AssertionError(f"{name} is not in fixtures.txt")


def sound_model():
    with open(os.path.join(os.path.dirname(os.environ["VORBEL_EXE"]), MODEL_FILE), "rb") as f:
        return f.read()


def zeroed_lstm(model):
    """The section table intact, 64 bytes zeroed at the LSTM section's start."""
    (offset,) = struct.unpack_from("<q", model, 4 + 8 * LSTM_SECTION)
    return model[:offset] + bytes(64) + model[offset + 64:]


def made_up_sections(model):
    """The model's section table over made-up bytes."""
    (count,) = struct.unpack_from("<I", model, 0)
    end = 4 + 8 * count
    return model[:end] + random.Random(20261213).randbytes(len(model) - end)


def picture_rectangle(name, left, top):
    with open(os.path.join(FIXTURES, name), "rb") as f:
        width, height = bmp_size(f.read())
    return left, top, left + width, top + height


class OfflineRecognitionTest(StandinTestCase):

    def show_pictures(self):
        pictures = ScreenPictures(self.folder, [(os.path.join(FIXTURES, n), x, y) for n, x, y in PICTURES])
        self.assertTrue(pictures.start(), "the pictures of text did not show (is python3-tk installed?)")
        self.addCleanup(pictures.stop)

    def start_offline(self, model):
        write_settings(self.folder, ["[config]", "option=3", "fr0=50", "fr1=10", "date=" + today_text()])
        program = self.start_program(model=model)
        self.assertTrue(controls("main_window")[OFFLINE_RADIO]["checked"])
        return program

    def open_capture_window(self):
        click_control("main_window", "按钮1")
        shown = wait_until(lambda: windows().get("capture_window", {}).get("visible"), 40)
        self.assertTrue(shown, windows())
        inner = controls("capture_window")[CANVAS]["inner"]
        self.origin = (inner["left"], inner["top"])

    def select_and_recognize(self, rectangle):
        """Drags over `rectangle` (screen pixels: left, top, right, bottom,
        the right and bottom edges outside it) and clicks recognize."""
        x1, y1, x2, y2 = rectangle
        ox, oy = self.origin
        drag(ox + x1, oy + y1, ox + x2, oy + y2)
        self.assertTrue(wait_until(lambda: controls("capture_window").get(TOOLBAR, {}).get("visible")),
                        "no toolbar after the drag")
        click_control("capture_window", RECOGNIZE)

    def wait_result_text(self, want, seconds=60):
        def shown():
            found = controls("capture_window")
            return found.get(RESULT, {}).get("text") == want and found
        found = wait_until(shown, seconds) or controls("capture_window")
        return found.get(PANEL, {}), found.get(RESULT, {})

    def counts(self):
        lines = read_settings_lines(self.folder) or []
        return [line for line in lines if line.startswith(("fr0=", "fr1="))]

    def service_requests(self):
        return [e["service"] for e in self.standin.requests() if e["service"] in ("token", "ocr", "translate")]

    def test_text_on_the_screen_is_read_offline_with_no_token_and_no_charge(self):
        self.show_pictures()
        self.start_offline(model=True)
        self.open_capture_window()
        for number, (name, left, top) in enumerate(PICTURES, start=1):
            with self.subTest(picture=name):
                self.select_and_recognize(picture_rectangle(name, left, top))
                want = " ".join(fixture_lines(name)) + "\r\n" + TRANSLATION
                panel, text = self.wait_result_text(want)
                self.assertEqual(text.get("text"), want)
                self.assertTrue(panel.get("visible"))
                self.assertTrue(wait_until(lambda: len(self.service_requests()) >= number, 10))
                self.assertEqual(self.service_requests(), ["translate"] * number)
                self.assertEqual(self.counts(), ["fr0=50", "fr1=10"])
        # Each translation was asked for the text that was read.
        sent = [urllib.parse.unquote_to_bytes(dict(raw_query(e))["q"]).decode("utf-8")
                for e in of_service(self.standin.requests(), "translate")]
        self.assertEqual(sent, [" ".join(fixture_lines(name)) + "\r\n" for name, _, _ in PICTURES])

        click_control("capture_window", CLOSE)
        self.assertTrue(wait_until(lambda: windows().get("main_window", {}).get("visible")), windows())
        self.assertEqual(self.counts(), ["fr0=50", "fr1=10"])

    def test_without_the_model_the_panel_names_the_missing_file(self):
        self.show_pictures()
        self.start_offline(model=False)
        self.open_capture_window()
        name, left, top = PICTURES[0]
        self.select_and_recognize(picture_rectangle(name, left, top))
        want = MODEL_MISSING + windows_path(os.path.join(self.folder, MODEL_FILE)) + "\r\n"
        panel, text = self.wait_result_text(want)
        self.assertEqual(text.get("text"), want)
        self.assertTrue(panel.get("visible"))
        self.assertTrue(self.programs[0].running())
        self.assertEqual(self.service_requests(), [])
        self.assertEqual(self.counts(), ["fr0=50", "fr1=10"])

    def test_a_model_the_library_cannot_load_is_named_and_the_program_goes_on(self):
        self.show_pictures()
        self.start_offline(model=False)
        self.open_capture_window()
        model = sound_model()
        model_path = os.path.join(self.folder, MODEL_FILE)
        damaged = MODEL_DAMAGED + windows_path(model_path) + "\r\n"
        name, left, top = PICTURES[0]
        read = " ".join(fixture_lines(name)) + "\r\n" + TRANSLATION
        # Each file in turn replaces the one before: each is judged anew.
        cases = [("LSTM section zeroed", zeroed_lstm(model), damaged),
                 ("made-up sections", made_up_sections(model), damaged),
                 ("sound", model, read)]
        for case, content, want in cases:
            with self.subTest(case):
                with open(model_path, "wb") as f:
                    f.write(content)
                self.select_and_recognize(picture_rectangle(name, left, top))
                panel, text = self.wait_result_text(want, 120)
                self.assertEqual(text.get("text"), want)
                self.assertTrue(panel.get("visible"))
                self.assertTrue(self.programs[0].running())
        self.assertEqual(self.counts(), ["fr0=50", "fr1=10"])

    def test_the_command_line_reads_while_the_program_runs(self):
        self.start_offline(model=True)
        name = PICTURES[1][0]
        done = subprocess.run([WINE_RUN, os.path.join(self.folder, "vorbel.exe"), "--recognize",
                               windows_path(os.path.join(FIXTURES, name))],
                              capture_output=True, timeout=120, cwd=self.folder)
        self.assertEqual(done.returncode, 0, done.stderr.decode("utf-8", "replace"))
        self.assertEqual(done.stdout.decode("utf-8").splitlines(), fixture_lines(name))
        self.assertTrue(self.programs[0].running())


if __name__ == "__main__":
    unittest.main()
