"""The offline dictionary end to end, with the services out of reach: a
single word shown on the screen and selected in the offline mode gets its
dictionary line under it, and a sentence whose translation fails gets the
failure line and its words' equivalents under that. Without the dictionary
file the panel names it."""

import os
import subprocess
import sys
import unittest

from standin_e2e import ScreenPictures, StandinTestCase, bmp_as_ppm, file_bytes
from vorbel_e2e import (DICTIONARY_FILE, DICTIONARY_MARK, SOURCE_DIR, WINE_RUN, bmp_size, click_control, controls,
                        drag, today_text, wait_until, windows, windows_path, write_settings)

sys.path.insert(0, os.path.join(SOURCE_DIR, "cmake"))
import cp936_texts  # noqa: E402

CANVAS = "画板1"
TOOLBAR = "分组框1"
RECOGNIZE = "图形按钮2"
RESULT = "编辑框1"
OFFLINE_RADIO = "单选框3"

FIXTURES = os.path.join(SOURCE_DIR, "tests", "data", "screen_text")
# One word of its first line is selected; the other is read whole.
WORD_PICTURE = ("sans-16-light.bmp", 420, 300)
SENTENCE_PICTURE = ("three-lines-13.bmp", 420, 520)
# Both services at a closed local port: every request fails at once.
SERVICES_OFF = {"VORBEL_OCR_HOST": "127.0.0.1:9", "VORBEL_TRANSLATE_HOST": "127.0.0.1:9"}


def texts_of(subsystem, namespace=""):
    path = os.path.join(SOURCE_DIR, subsystem, "texts.txt")
    with open(path, encoding="utf-8") as f:
        entries = cp936_texts.parse(f.read().splitlines(), path)
    return {name: text for space, name, text in entries if space == namespace}


FAILURES = texts_of("services", "failure_texts")
NO_CONNECTION_LINE = FAILURES["translation_failed"] + FAILURES["no_connection"]
DICTIONARY_MISSING = texts_of("dict")["dictionary_missing_message"]


def fixture_lines(name):
    with open(os.path.join(FIXTURES, "fixtures.txt"), encoding="utf-8") as f:
        for row in f:
            fields = row.rstrip("\n").split("|")
            if fields[0] == name:
                return fields[3:]
    raise AssertionError(f"{name} is not in fixtures.txt")


def first_word_box(name):
    """The right and bottom edges, in the picture's pixels, of a box from
    its top left corner around the first word of its first line alone: the
    middle of the blank rows under that line, and the middle of the first
    run of blank columns in it, after some ink, at least 4 pixels wide
    (letters stand closer)."""
    ppm = bmp_as_ppm(file_bytes(os.path.join(FIXTURES, name)))
    header, pixels = ppm.split(b"\n", 1)
    _, width, height, _ = header.split()
    width, height = int(width), int(height)
    background = pixels[0:3]

    def ink(x, y):
        at = (y * width + x) * 3
        return sum(abs(pixels[at + i] - background[i]) for i in range(3)) > 120

    inked_rows = [y for y in range(height) if any(ink(x, y) for x in range(width))]
    line = [inked_rows[0]]
    while line[-1] + 1 in inked_rows:
        line.append(line[-1] + 1)
    blank_under = next((y for y in inked_rows if y > line[-1]), height) - line[-1] - 1
    bottom = line[-1] + 1 + blank_under // 2

    seen_ink = False
    blank = 0
    for x in range(width):
        if any(ink(x, y) for y in line):
            seen_ink = True
            blank = 0
        elif seen_ink:
            blank += 1
            if blank == 4:
                return x - 1, bottom
    raise AssertionError(f"no blank after the first word of {name}")


class OfflineDictionaryTest(StandinTestCase):
    """The stand-in runs, but the program is pointed past it."""

    def show_pictures(self):
        pictures = ScreenPictures(self.folder, [(os.path.join(FIXTURES, n), x, y)
                                                for n, x, y in (WORD_PICTURE, SENTENCE_PICTURE)])
        self.assertTrue(pictures.start(), "the pictures of text did not show (is python3-tk installed?)")
        self.addCleanup(pictures.stop)

    def start_offline(self, dictionary=True):
        write_settings(self.folder, ["[config]", "option=3", "fr0=50", "fr1=10", "date=" + today_text()])
        program = self.start_program(model=True, dictionary=dictionary, **SERVICES_OFF)
        self.assertTrue(controls("main_window")[OFFLINE_RADIO]["checked"])
        click_control("main_window", "按钮1")
        self.assertTrue(wait_until(lambda: windows().get("capture_window", {}).get("visible"), 40), windows())
        inner = controls("capture_window")[CANVAS]["inner"]
        self.origin = (inner["left"], inner["top"])
        return program

    def select_and_recognize(self, left, top, right, bottom):
        ox, oy = self.origin
        drag(ox + left, oy + top, ox + right, oy + bottom)
        self.assertTrue(wait_until(lambda: controls("capture_window").get(TOOLBAR, {}).get("visible")),
                        "no toolbar after the drag")
        click_control("capture_window", RECOGNIZE)

    def panel_text_when(self, done, seconds=90):
        """The panel's text once `done(text)` holds (or as it is at the end)."""
        def text():
            return controls("capture_window").get(RESULT, {}).get("text", "")
        wait_until(lambda: done(text()), seconds)
        return text()

    def command(self, *arguments):
        """vorbel.exe of this test's folder as a command: exit code, output lines."""
        done = subprocess.run([WINE_RUN, os.path.join(self.folder, "vorbel.exe"), *arguments],
                              capture_output=True, timeout=120, cwd=self.folder)
        return done.returncode, done.stdout.decode("utf-8").splitlines()

    def test_a_single_word_gets_its_dictionary_line_with_the_services_off(self):
        self.show_pictures()
        self.start_offline()
        name, left, top = WORD_PICTURE
        right, bottom = first_word_box(name)
        self.select_and_recognize(left, top, left + right, top + bottom)
        word = fixture_lines(name)[0].split()[0]
        text = self.panel_text_when(lambda t: t.endswith(NO_CONNECTION_LINE))

        code, looked_up = self.command("--lookup", word)
        self.assertEqual(code, 0, looked_up)
        equivalents = looked_up[0].split("\t")[1].split("；")
        self.assertTrue(equivalents[0], looked_up)
        line = DICTIONARY_MARK + word + "：" + "；".join(equivalents[:4])
        # The dictionary's line comes first, the failed translation after it.
        self.assertEqual(text, word + "\r\n" + line + "\r\n" + NO_CONNECTION_LINE)

    def test_a_sentence_whose_translation_fails_gets_its_words_equivalents(self):
        self.show_pictures()
        self.start_offline()
        name, left, top = SENTENCE_PICTURE
        width, height = bmp_size(file_bytes(os.path.join(FIXTURES, name)))
        self.select_and_recognize(left, top, left + width, top + height)
        lines = fixture_lines(name)
        text = self.panel_text_when(lambda t: DICTIONARY_MARK in t)

        # The command reads the same picture and gives the same words' lines.
        code, printed = self.command("--recognize", windows_path(os.path.join(FIXTURES, name)), "--dictionary")
        self.assertEqual(code, 0, printed)
        self.assertEqual(printed[:len(lines)], lines)
        word_lines = printed[len(lines):]
        self.assertEqual(word_lines[0], DICTIONARY_MARK + "词语释义：")
        self.assertGreaterEqual(len(word_lines), 6, word_lines)
        # Content words only, in reading order.
        shown_words = [line.split("：")[0].split(" → ")[0].strip() for line in word_lines[1:]]
        self.assertEqual(shown_words[:3], ["Recognition", "runs", "machine"], word_lines)
        for skipped in ("on", "this", "with", "no", "and", "the"):
            self.assertNotIn(skipped, shown_words)
        # Nothing reached the stand-in.
        self.assertEqual([e for e in self.standin.requests() if e.get("service") in ("ocr", "translate")], [])

        want = " ".join(lines) + "\r\n" + NO_CONNECTION_LINE + "".join("\r\n" + line for line in word_lines)
        self.assertEqual(text, want)

    def test_without_the_dictionary_file_the_panel_names_it(self):
        self.show_pictures()
        self.start_offline(dictionary=False)
        name, left, top = WORD_PICTURE
        right, bottom = first_word_box(name)
        self.select_and_recognize(left, top, left + right, top + bottom)
        word = fixture_lines(name)[0].split()[0]
        text = self.panel_text_when(lambda t: t.endswith(NO_CONNECTION_LINE))
        missing = DICTIONARY_MARK + DICTIONARY_MISSING + windows_path(os.path.join(self.folder, DICTIONARY_FILE))
        self.assertEqual(text, word + "\r\n" + missing + "\r\n" + NO_CONNECTION_LINE)
        self.assertTrue(self.programs[0].running())


if __name__ == "__main__":
    unittest.main()
