"""settings_window end to end, against the stand-in server: the user's own
accounts and hotkey entered through the menu 程序 > 设置…, kept in config.ini
without a secret in clear beside untouched [config] keys, and in use after a
restart: the stand-in sees the new API key and APP ID, the cloud modes show
不限次数 and are not counted, and the new hotkey brings the window forward."""

import hashlib
import os
import signal
import subprocess
import unittest
import urllib.parse

from standin_e2e import StandinTestCase, client_id, of_service, raw_query, wait_for_requests
from vorbel_e2e import (MAIN_TITLE, SCREEN_HEIGHT, SCREEN_WIDTH, WINE_RUN, _environment, _required, centre_of, click,
                        click_control, close_window, controls, drag, key, message_box_text, close_message_box,
                        read_settings_lines, today_text, wait_until, wait_window, windows, write_settings, xdotool)
from vorbel_e2e import HELLO_BIG_WORLD_DICTIONARY

SETTINGS_TITLE = "设置"
OCR_KEY, OCR_SECRET, APPID, TRANSLATE_KEY, HOTKEY = "编辑框1", "编辑框2", "编辑框3", "编辑框4", "编辑框5"
OK, CANCEL = "按钮1", "按钮2"
COUNTS = ("标签_普剩", "标签_准剩")
UNLIMITED = "不限次数"

OWN_ID = "UserApiKey7Q2mX9"
OWN_SECRET = "UserSecretKey4Lp8Vz"
OWN_TOKEN = "24.tok-user"
OWN_APPID = "20261212000000777"
OWN_TRANSLATE_KEY = "UserTransKey5Rw3"
NEW_HOTKEY = "Ctrl+Shift+K"
CONFIG_LINES = ["[config]", "option=1", "fr0=3", "fr1=2"]
LINES = "Hello big world\r\n"
TRANSLATION = "你好"


class SettingsWindowTest(StandinTestCase):

    def setUp(self):
        super().setUp()
        # Only the user's own accounts are known to the stand-in, so a
        # request with a built-in one would fail.
        self.standin.configure(accounts={OWN_ID: OWN_SECRET}, tokens={OWN_ID: OWN_TOKEN},
                               translate_appid=OWN_APPID, translate_key=OWN_TRANSLATE_KEY)
        self.config_lines = CONFIG_LINES + ["date=" + today_text()]
        write_settings(self.folder, self.config_lines)

    # --- steps ----------------------------------------------------------

    def counts(self):
        found = controls("main_window")
        return tuple(found[name]["text"] for name in COUNTS)

    def open_settings(self):
        """程序 > 设置… with the mouse and the keys, as a user would."""
        found = controls("main_window")
        screen, client = found["分组框1"]["screen"], found["分组框1"]["client"]
        origin = (screen["left"] - client["left"], screen["top"] - client["top"])
        click(origin[0] + 15, origin[1] - 10)  # 程序, on the menu bar above the client area
        key("Down")
        key("Down")
        key("Return")
        self.assertTrue(wait_window(SETTINGS_TITLE, 20), "settings_window did not open")

    def fill(self, field, text):
        click_control("settings_window", field)
        key("ctrl+a")
        key("BackSpace")
        if text:
            xdotool("type", "--delay", "60", text)

    def field_texts(self):
        found = controls("settings_window")
        return {name: found[name]["text"] for name in (OCR_KEY, APPID, HOTKEY)}

    def settings_text(self):
        with open(os.path.join(self.folder, "config.ini"), "rb") as f:
            return f.read().decode("gbk")

    # --- tests ----------------------------------------------------------

    def test_own_accounts_and_hotkey_are_used_and_kept(self):
        self.start_program()
        self.assertEqual(wait_until(self.counts), ("3", "2"))

        self.open_settings()
        self.assertFalse(windows()["main_window"]["enabled"], "main_window is not disabled under settings_window")
        self.assertEqual(self.field_texts(), {OCR_KEY: "", APPID: "", HOTKEY: "F"})
        self.fill(OCR_KEY, OWN_ID)
        self.fill(OCR_SECRET, OWN_SECRET)
        self.fill(APPID, OWN_APPID)
        self.fill(TRANSLATE_KEY, OWN_TRANSLATE_KEY)
        self.fill(HOTKEY, NEW_HOTKEY)
        found = controls("settings_window")
        self.assertEqual((found[OCR_KEY]["text"], found[APPID]["text"], found[HOTKEY]["text"]),
                         (OWN_ID, OWN_APPID, NEW_HOTKEY))
        click_control("settings_window", OK)
        self.assertTrue(wait_until(lambda: "settings_window" not in windows(), 15), "settings_window stayed open")
        self.assertTrue(wait_until(lambda: windows()["main_window"]["enabled"]))
        self.assertEqual(wait_until(lambda: self.counts() == (UNLIMITED, UNLIMITED) and self.counts()),
                         (UNLIMITED, UNLIMITED))

        text = self.settings_text()
        for secret in (OWN_ID, OWN_SECRET, OWN_APPID, OWN_TRANSLATE_KEY):
            self.assertNotIn(secret, text)
        lines = read_settings_lines(self.folder)
        self.assertEqual(lines[:len(self.config_lines)], self.config_lines, text)
        self.assertIn("[accounts]", lines)
        self.assertIn("[hotkey]", lines)
        self.assertIn("key=" + NEW_HOTKEY, lines)

        self.assertTrue(close_window(MAIN_TITLE))
        self.assertEqual(self.programs[-1].wait_exit(20), 0)

        # Started again: everything comes back from config.ini.
        self.standin.reset()
        self.standin.configure(accounts={OWN_ID: OWN_SECRET}, tokens={OWN_ID: OWN_TOKEN},
                               translate_appid=OWN_APPID, translate_key=OWN_TRANSLATE_KEY)
        self.start_program()
        self.assertEqual(wait_until(lambda: self.counts() == (UNLIMITED, UNLIMITED) and self.counts()),
                         (UNLIMITED, UNLIMITED))
        self.open_settings()
        self.assertEqual(self.field_texts(), {OCR_KEY: OWN_ID, APPID: OWN_APPID, HOTKEY: NEW_HOTKEY})
        click_control("settings_window", CANCEL)
        self.assertTrue(wait_until(lambda: "settings_window" not in windows(), 15))

        self.check_hotkey_brings_the_window_forward()
        self.check_recognition_with_own_accounts()
        lines = read_settings_lines(self.folder)
        self.assertEqual(lines[:len(self.config_lines)], self.config_lines, "the cloud modes were counted")

    def check_hotkey_brings_the_window_forward(self, keys="ctrl+shift+k"):
        before = windows()["main_window"]["rect"]
        self.assertEqual((before["left"], before["top"]), (50, 50))
        click(*centre_of(controls("main_window")["标签2"]["screen"]))  # the X focus
        key(keys)

        def centred():
            rect = windows()["main_window"]["rect"]
            want = ((SCREEN_WIDTH - rect["width"]) // 2, (SCREEN_HEIGHT - rect["height"]) // 2)
            return (rect["left"], rect["top"]) == want and rect
        self.assertTrue(wait_until(centred, 10), windows()["main_window"]["rect"])

    def check_recognition_with_own_accounts(self):
        click_control("main_window", "按钮1")
        self.assertTrue(wait_until(lambda: windows().get("capture_window", {}).get("visible"), 40), windows())
        opening = wait_for_requests(self.standin, "token")
        self.assertEqual([client_id(e) for e in opening], [OWN_ID])
        inner = controls("capture_window")["画板1"]["inner"]
        drag(inner["left"] + 100, inner["top"] + 100, inner["left"] + 300, inner["top"] + 250)
        self.assertTrue(wait_until(lambda: controls("capture_window").get("分组框1", {}).get("visible")))
        click_control("capture_window", "图形按钮2")

        def shown():
            return controls("capture_window").get("编辑框1", {}).get("text") == LINES + HELLO_BIG_WORLD_DICTIONARY + TRANSLATION
        self.assertTrue(wait_until(shown, 40), controls("capture_window").get("编辑框1"))

        tokens = of_service(self.standin.requests(), "token")
        self.assertEqual({client_id(e) for e in tokens}, {OWN_ID})
        ocr = of_service(self.standin.requests(), "ocr")
        self.assertEqual(len(ocr), 1)
        self.assertTrue(ocr[0]["path"].endswith("access_token=" + OWN_TOKEN), ocr[0]["path"])
        translations = of_service(self.standin.requests(), "translate")
        self.assertEqual(len(translations), 1)
        values = dict(raw_query(translations[0]))
        self.assertEqual(urllib.parse.unquote(values["appid"]), OWN_APPID)
        salt = urllib.parse.unquote(values["salt"])
        want_sign = hashlib.md5(OWN_APPID.encode() + LINES.encode("utf-8") + salt.encode() +
                                OWN_TRANSLATE_KEY.encode()).hexdigest()
        self.assertEqual(urllib.parse.unquote(values["sign"]), want_sign)
        click_control("capture_window", "图形按钮3")
        self.assertTrue(wait_until(lambda: "capture_window" not in windows(), 15))

    def test_opens_with_the_focus_in_its_first_field(self):
        self.start_program()
        self.open_settings()
        # Typed at once, with no click: the keys go where the focus is.
        xdotool("type", "--delay", "60", "typed1")
        self.assertEqual(wait_until(lambda: self.field_texts()[OCR_KEY] == "typed1" and self.field_texts()),
                         {OCR_KEY: "typed1", APPID: "", HOTKEY: "F"})
        click_control("settings_window", CANCEL)
        self.assertTrue(wait_until(lambda: "settings_window" not in windows(), 15))

    def test_a_hotkey_that_cannot_be_read_is_refused_and_nothing_changes(self):
        self.start_program()
        self.open_settings()
        self.fill(OCR_KEY, OWN_ID)
        self.fill(OCR_SECRET, OWN_SECRET)
        self.fill(HOTKEY, "Ctrl+")
        click_control("settings_window", OK)
        self.assertIn("热键写法不对", message_box_text())
        close_message_box()
        self.assertIn("settings_window", windows(), "the window closed on a refused hotkey")
        click_control("settings_window", CANCEL)
        self.assertTrue(wait_until(lambda: "settings_window" not in windows(), 15))
        self.assertEqual(wait_until(self.counts), ("3", "2"))
        self.assertEqual(read_settings_lines(self.folder), self.config_lines)

    def test_a_hotkey_another_program_holds_is_refused_and_the_old_one_stays(self):
        # Another program (the probe) holds Ctrl+Alt+J: MOD_ALT 1 | MOD_CONTROL 2.
        holder = subprocess.Popen([WINE_RUN, _required("VORBEL_PROBE"), "hold-hotkey", "3", str(ord("J")), "90"],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=_environment(),
                                  start_new_session=True)
        try:
            self.assertIn(b'"held": true', holder.stdout.readline())
            self.start_program()
            self.open_settings()
            self.fill(HOTKEY, "Ctrl+Alt+J")
            click_control("settings_window", OK)
            self.assertEqual(message_box_text(), "热键 Ctrl+Alt+J 已被其他程序占用，请换一个。原来的热键仍然有效。")
            close_message_box()
            self.assertIn("settings_window", windows(), "the window closed on a refused hotkey")
            click_control("settings_window", CANCEL)
            self.assertTrue(wait_until(lambda: "settings_window" not in windows(), 15))
            self.assertEqual(read_settings_lines(self.folder), self.config_lines)
            self.check_hotkey_brings_the_window_forward("f")
        finally:
            try:
                os.killpg(holder.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            holder.wait(timeout=10)
            holder.stdout.close()


if __name__ == "__main__":
    unittest.main()
