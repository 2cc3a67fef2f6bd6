"""Each way a cloud recognition or its translation can fail shows one short
line in the result panel, and the program goes on: the next recognition in
the same capture window works. One program start serves every case; the
services are reached through relays that the cases switch off to leave
nothing listening."""

import json
import os
import signal
import sys
import unittest
from dataclasses import dataclass, field

from standin_e2e import Relay, StandinTestCase
from vorbel_e2e import (SOURCE_DIR, click_control, controls, drag, message_box_text, today_text, wait_until, windows,
                        write_settings)
from vorbel_e2e import HELLO_BIG_WORLD_DICTIONARY

sys.path.insert(0, os.path.join(SOURCE_DIR, "cmake"))
import cp936_texts  # noqa: E402


def failure_texts():
    """The panel's failure texts by name, as services/texts.txt gives them."""
    path = os.path.join(SOURCE_DIR, "services", "texts.txt")
    with open(path, encoding="utf-8") as f:
        entries = cp936_texts.parse(f.read().splitlines(), path)
    return {name: text for namespace, name, text in entries if namespace == "failure_texts"}


T = failure_texts()
RECOGNISED = "Hello big world\r\n"
TRANSLATION = "你好"
RECOGNITION_FAILED = T["recognition_failed"]
TRANSLATION_FAILED = T["translation_failed"]

# Connect, stall and deadline in milliseconds: a silent service is given up
# long before the built-in half minute, a working one answers well within.
TIMEOUTS = "5000,3000,8000"
SILENT_SECONDS = 15  # longer than any of them
NOT_JSON = "<html><body><h1>502 Bad Gateway</h1></body></html>"


@dataclass
class Case:
    name: str
    shows: str  # the whole text of the result panel
    standin: dict = field(default_factory=dict)  # the stand-in's settings for the case
    closed: tuple = ()  # services whose relay is switched off: "ocr", "translate"
    # The requests that reach the stand-in, in order; by default the
    # recognition, and the translation when the text was recognised. A
    # failed request is never repeated, and nothing recognised is never
    # translated.
    sent: tuple = None

    def requests(self):
        if self.sent is not None:
            return self.sent
        return ("ocr", "translate") if self.shows.startswith(RECOGNISED) else ("ocr",)


def recognition_failure(reason):
    return RECOGNITION_FAILED + reason + "\r\n"


def translation_failure(reason):
    return RECOGNISED + HELLO_BIG_WORLD_DICTIONARY + TRANSLATION_FAILED + reason


# Every recognition failure is followed by a case whose recognition works,
# and the last case shows that the translation works again too. Each case
# starts from the stand-in's default answers.
CASES = [
    # First, while no token is kept: the image goes out without one, the
    # service refuses it, and the one fresh attempt at a token meets the
    # same silence.
    Case("recognition, silent token service", recognition_failure(T["timed_out"]),
         standin={"delay": {"token": SILENT_SECONDS}}, sent=("token", "ocr", "token")),
    Case("recognition, nothing listening", recognition_failure(T["no_connection"]), closed=("ocr",), sent=()),
    # Still no token kept: this recognition fetches one.
    Case("translation, nothing listening", translation_failure(T["no_connection"]), closed=("translate",),
         sent=("token", "ocr")),
    Case("recognition, silent service", recognition_failure(T["timed_out"]),
         standin={"delay": {"ocr": SILENT_SECONDS}}),
    Case("translation, silent service", translation_failure(T["timed_out"]),
         standin={"delay": {"translate": SILENT_SECONDS}}),
    Case("recognition, the service's daily limit", recognition_failure(T["daily_limit"]),
         standin={"ocr_answer": json.dumps({"log_id": 7, "error_code": 17,
                                            "error_msg": "Open api daily request limit reached"})}),
    Case("translation, signature refused", translation_failure(T["bad_signature"]),
         standin={"translate_key": "another key"}),
    Case("recognition, an error without a text of its own",
         recognition_failure(T["service_error"] + "216630" + T["colon"] + "recognize error"),
         standin={"ocr_answer": json.dumps({"log_id": 7, "error_code": 216630, "error_msg": "recognize error"})}),
    Case("translation, an error without a text of its own",
         translation_failure(T["service_error"] + "58001" + T["colon"] + "INVALID_TO_PARAM"),
         standin={"translate_answer": json.dumps({"error_code": "58001", "error_msg": "INVALID_TO_PARAM"})}),
    Case("recognition, an answer that is not JSON", recognition_failure(T["unexpected_answer"]),
         standin={"ocr_answer": NOT_JSON}),
    Case("translation, an answer that is not JSON", translation_failure(T["unexpected_answer"]),
         standin={"translate_answer": NOT_JSON}),
    Case("recognition, no text in the selection", T["nothing_recognised"] + "\r\n", standin={"words": []}),
    Case("both services work again", RECOGNISED + HELLO_BIG_WORLD_DICTIONARY + TRANSLATION),
]

CANVAS = "画板1"
TOOLBAR = "分组框1"
RECOGNIZE = "图形按钮2"
PANEL = "分组框2"
RESULT = "编辑框1"
SELECTION = (100, 100, 300, 250)
NORMAL = 1
RUN_SECONDS = 600


class FailureTest(StandinTestCase):

    def setUp(self):
        super().setUp()
        signal.alarm(RUN_SECONDS)  # many recognitions in one program run
        https = self.standin.ports["https"]
        self.relays = {"ocr": Relay(https), "translate": Relay(https)}

    def tearDown(self):
        for relay in self.relays.values():
            relay.close()
        super().tearDown()

    def start(self):
        write_settings(self.folder, ["[config]", f"option={NORMAL}", "fr0=50", "fr1=10", "date=" + today_text()])
        self.start_program(VORBEL_OCR_HOST=f"localhost:{self.relays['ocr'].port}",
                           VORBEL_TRANSLATE_HOST=f"localhost:{self.relays['translate'].port}",
                           VORBEL_NET_TIMEOUTS=TIMEOUTS)
        click_control("main_window", "按钮1")
        shown = wait_until(lambda: windows().get("capture_window", {}).get("visible"), 40)
        self.assertTrue(shown, windows())
        inner = controls("capture_window")[CANVAS]["inner"]
        self.origin = (inner["left"], inner["top"])

    def recognize(self):
        """A new selection (it hides and empties the panel), then recognize."""
        x1, y1, x2, y2 = SELECTION
        ox, oy = self.origin
        drag(ox + x1, oy + y1, ox + x2, oy + y2)
        toolbar = wait_until(lambda: controls("capture_window").get(TOOLBAR, {}).get("visible"))
        self.assertTrue(toolbar, "no toolbar after the drag")
        click_control("capture_window", RECOGNIZE)

    def panel_text(self, want, seconds=40):
        """The panel's text once it is `want`, else the last one read."""
        def read():
            found = controls("capture_window")
            return found.get(PANEL, {}).get("visible"), found.get(RESULT, {}).get("text")
        got = wait_until(lambda: read() == (True, want) and (True, want), seconds)
        return got or read()

    def run_case(self, case):
        self.standin.reset()
        if case.standin:
            self.standin.configure(**case.standin)
        for service, relay in self.relays.items():
            relay.close() if service in case.closed else relay.open()
        self.recognize()
        self.assertEqual(self.panel_text(case.shows), (True, case.shows))
        self.assertTrue(self.programs[0].running(), "the program ended")
        sent = tuple(e["service"] for e in self.standin.requests() if e["service"] in ("token", "ocr", "translate"))
        self.assertEqual(sent, case.requests())

    def test_each_failure_shows_its_line_and_the_next_recognition_works(self):
        self.start()
        for case in CASES:
            with self.subTest(case.name):
                self.run_case(case)
        # The panel is the only place a failure is told: no worker opened a box.
        self.assertIsNone(message_box_text(0))


if __name__ == "__main__":
    unittest.main()
