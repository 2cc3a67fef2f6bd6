"""main_window end to end: the settings file, the counts, the mode, the
recognize button's refusal and the F hotkey."""

import fcntl
import os
import time
import unittest

from vorbel_e2e import (MAIN_TITLE, SCREEN_HEIGHT, SCREEN_WIDTH, ProgramTestCase, attributes, centre_of,
                        close_message_box,
                        click_control, click, close_window, controls, end_session, key, message_box_text,
                        read_settings_lines,
                        today_text, wait_until, windows, write_settings)

NORMAL = "单选框1"
ACCURATE = "单选框2"
OFFLINE = "单选框3"
NORMAL_LEFT = "标签_普剩"
ACCURATE_LEFT = "标签_准剩"
RECOGNIZE = "按钮1"


class MainWindowTest(ProgramTestCase):

    def counts(self):
        found = controls("main_window")
        return found[NORMAL_LEFT]["text"], found[ACCURATE_LEFT]["text"]

    def test_first_start_writes_a_hidden_settings_file_and_shows_full_counts(self):
        self.start_program()
        self.assertEqual(wait_until(self.counts), ("50", "10"))
        self.assertEqual(read_settings_lines(self.folder),
                         ["[config]", "option=1", "fr0=50", "fr1=10", "date=" + today_text()])
        found = attributes(os.path.join(self.folder, "config.ini"))
        self.assertIsNotNone(found)
        self.assertTrue(found["hidden"], found)
        self.assertFalse(found["readonly"], found)
        radios = controls("main_window")
        self.assertTrue(radios[NORMAL]["checked"])
        self.assertFalse(radios[ACCURATE]["checked"])

    def test_a_read_only_settings_file_stays_read_only_and_unwritten(self):
        # The user locked the file: the start hides it but leaves the lock,
        # so nothing writes over it, neither this run nor the next.
        lines = ["[config]", "option=2", "fr0=7", "fr1=3", "date=" + today_text()]
        write_settings(self.folder, lines)
        path = os.path.join(self.folder, "config.ini")
        os.chmod(path, 0o444)
        for start in range(2):
            with self.subTest(start=start):
                program = self.start_program()
                self.assertEqual(wait_until(self.counts), ("7", "3"))
                found = wait_until(lambda: (attributes(path) or {}).get("hidden") and attributes(path))
                self.assertTrue(found, attributes(path))
                self.assertTrue(found["readonly"], found)
                self.assertTrue(close_window(MAIN_TITLE))
                self.assertEqual(program.wait_exit(20), 0)
                self.assertEqual(read_settings_lines(self.folder), lines)
                self.assertTrue(attributes(path)["readonly"], attributes(path))

    def test_a_settings_lock_held_elsewhere_neither_freezes_nor_stops_the_day(self):
        # Another program (here this script, with a record lock as Wine's
        # own file locks are) takes config.ini's lock and keeps it. The
        # program waits a moment, goes on with the day in memory and says so
        # once; the file is left as it was.
        lines = ["[config]", "option=2", "fr0=3", "fr1=0", "date=2000年1月1日"]
        write_settings(self.folder, lines)
        holder = os.open(os.path.join(self.folder, "config.ini.lock"), os.O_RDWR | os.O_CREAT, 0o600)
        try:
            fcntl.lockf(holder, fcntl.LOCK_EX | fcntl.LOCK_NB, 1, 0)
            program = self.start_program(wait_for_main=False)
            self.assertEqual(message_box_text(40), "无法保存设置文件 config.ini，今天的剩余次数只记在内存中。")
            self.assertTrue(close_message_box())
            self.assertEqual(wait_until(self.counts, 20), ("50", "10"))
            self.assertEqual(read_settings_lines(self.folder), lines)
        finally:
            os.close(holder)
        self.assertTrue(close_window(MAIN_TITLE))
        self.assertEqual(program.wait_exit(20), 0)

    def test_stored_choice_and_counts_of_the_same_day_are_shown(self):
        cases = [
            ("2", "7", "3", (False, True, False)),
            ("1", "-1", "0", (True, False, False)),
            ("3", "12", "4", (False, False, True)),
            ("4", "12", "4", (False, False, False)),
        ]
        for option, normal, accurate, want_checked in cases:
            with self.subTest(option=option):
                write_settings(self.folder, ["[config]", f"option={option}", f"fr0={normal}", f"fr1={accurate}",
                                             "date=" + today_text()])
                program = self.start_program()
                self.assertEqual(wait_until(self.counts), (normal, accurate))
                found = controls("main_window")
                self.assertEqual((found[NORMAL]["checked"], found[ACCURATE]["checked"], found[OFFLINE]["checked"]),
                                 want_checked)
                self.assertEqual(found["标签6"]["text"], "不限次数")
                program.stop()

    def test_a_used_up_normal_count_is_refused_with_a_message(self):
        write_settings(self.folder, ["[config]", "option=1", "fr0=0", "fr1=10", "date=" + today_text()])
        self.start_program()
        click_control("main_window", RECOGNIZE)
        self.assertEqual(message_box_text(), "普通识别的次数已经用完了！")
        self.assertNotIn("capture_window", windows())
        self.assertTrue(windows()["main_window"]["visible"])

    def test_f_key_centres_main_window(self):
        self.start_program()
        before = windows()["main_window"]["rect"]
        self.assertEqual((before["left"], before["top"]), (50, 50))
        # A click on a plain label gives the program's window the X focus.
        click(*centre_of(controls("main_window")["标签2"]["screen"]))
        key("f")

        def centred():
            rect = windows()["main_window"]["rect"]
            want = ((SCREEN_WIDTH - rect["width"]) // 2, (SCREEN_HEIGHT - rect["height"]) // 2)
            return (rect["left"], rect["top"]) == want and rect
        rect = wait_until(centred, 10)
        self.assertTrue(rect, windows()["main_window"]["rect"])
        self.assertEqual((rect["width"], rect["height"]), (before["width"], before["height"]))

    def test_closing_saves_the_chosen_mode(self):
        for radio, option in ((ACCURATE, "2"), (OFFLINE, "3")):
            with self.subTest(option=option):
                write_settings(self.folder, ["[config]", "option=1", "fr0=50", "fr1=10", "date=" + today_text()])
                program = self.start_program()
                wait_until(self.counts)
                click_control("main_window", radio)
                self.assertTrue(wait_until(lambda: controls("main_window")[radio]["checked"]))
                self.assertTrue(close_window(MAIN_TITLE))
                self.assertEqual(program.wait_exit(20), 0)
                lines = read_settings_lines(self.folder)
                self.assertIn("option=" + option, lines)
                self.assertEqual(lines[0], "[config]")

    def test_logging_off_saves_the_chosen_mode(self):
        # The session's end may take the process down without main_window
        # being closed: the mode must be on disk by then.
        write_settings(self.folder, ["[config]", "option=1", "fr0=50", "fr1=10", "date=" + today_text()])
        program = self.start_program()
        wait_until(self.counts)
        click_control("main_window", ACCURATE)
        self.assertTrue(wait_until(lambda: controls("main_window")[ACCURATE]["checked"]))
        self.assertTrue(end_session("main_window"))
        program.kill()
        lines = read_settings_lines(self.folder)
        self.assertIn("option=2", lines)
        self.assertEqual(lines[0], "[config]")


if __name__ == "__main__":
    unittest.main()
