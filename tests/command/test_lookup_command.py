"""The offline dictionary's command line: a line per word with its Chinese
equivalents, and the exit codes.

Set by CTest (tests/command/CMakeLists.txt):
    VORBEL_COMMAND_STYLE    "tool": VORBEL_LOOKUP_PROGRAM WORD... (vorbel-lookup)
                            "program": wine VORBEL_LOOKUP_PROGRAM --lookup WORD... (vorbel.exe)
    VORBEL_LOOKUP_PROGRAM   the built program, its dictionary beside it or built in
    VORBEL_SOURCE_DIR       the repository (scripts/wine-run.sh)
    VORBEL_COMMAND_WORK     where the tests make their files
"""

import os
import shutil
import subprocess
import tempfile
import unittest

EXIT_FOUND = 0
EXIT_NONE_FOUND = 1
EXIT_USAGE = 2
EXIT_NO_DICTIONARY = 3
DICTIONARY = "vorbel-dict.dat"
MISSING = "找不到离线词典文件："
DAMAGED = "离线词典文件已损坏："


def required(name):
    value = os.environ.get(name)
    if not value:
        raise RuntimeError(f"{name} is not set; run through ctest")
    return value


STYLE = required("VORBEL_COMMAND_STYLE")
PROGRAM = required("VORBEL_LOOKUP_PROGRAM")
WINE_RUN = os.path.join(required("VORBEL_SOURCE_DIR"), "scripts", "wine-run.sh")


def run(*words, program=PROGRAM, option=True):
    """Exit code, standard output and standard error (UTF-8) of a look-up."""
    arguments = [*(["--lookup"] if STYLE == "program" and option else []), *words]
    command = [WINE_RUN, program, *arguments] if STYLE == "program" else [program, *arguments]
    done = subprocess.run(command, capture_output=True, timeout=120)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


class LookupCommandTest(unittest.TestCase):

    def test_each_word_gets_a_line_and_any_found_exits_zero(self):
        code, out, err = run("apple", "Went", "take off", "xyzzyq")
        self.assertEqual(code, EXIT_FOUND, err)
        lines = out.splitlines()
        self.assertEqual([line.split("\t")[0] for line in lines], ["apple", "Went", "take off", "xyzzyq"])
        equivalents = {line.split("\t")[0]: line.split("\t")[1] for line in lines}
        self.assertEqual(equivalents["apple"].split("；")[0], "苹果")
        self.assertIn("去", equivalents["Went"].split("；"))
        self.assertEqual(equivalents["take off"].split("；")[0], "起飞")
        self.assertEqual(equivalents["xyzzyq"], "")

    def test_no_word_found_exits_one(self):
        code, out, err = run("xyzzyq", "qqqzz")
        self.assertEqual(code, EXIT_NONE_FOUND)
        self.assertEqual(out.splitlines(), ["xyzzyq\t", "qqqzz\t"])
        self.assertNotEqual(err, "")

    def test_no_word_or_an_unknown_option_gives_the_usage(self):
        for words in [(), ("apple", "--all")]:
            with self.subTest(words=words):
                code, out, err = run(*words)
                self.assertEqual(code, EXIT_USAGE, err)
                self.assertEqual(out, "")
                self.assertIn("用法", err)


@unittest.skipUnless(STYLE == "program", "vorbel.exe alone keeps its dictionary beside it")
class DictionaryBesideTheProgramTest(unittest.TestCase):

    def setUp(self):
        work = required("VORBEL_COMMAND_WORK")
        os.makedirs(work, exist_ok=True)
        self.folder = tempfile.mkdtemp(prefix="lookup-", dir=work)
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.program = os.path.join(self.folder, "vorbel.exe")
        shutil.copy(PROGRAM, self.program)

    def windows_path(self, name):
        return "Z:" + os.path.abspath(os.path.join(self.folder, name)).replace("/", "\\")

    def test_a_missing_dictionary_is_named(self):
        code, out, err = run("apple", program=self.program)
        self.assertEqual(code, EXIT_NO_DICTIONARY)
        self.assertEqual(out, "")
        self.assertEqual(err.strip(), MISSING + self.windows_path(DICTIONARY))

    def test_a_damaged_dictionary_is_named(self):
        with open(os.path.join(os.path.dirname(PROGRAM), DICTIONARY), "rb") as f:
            whole = f.read()
        for name, content in [("cut short", whole[:len(whole) // 2]), ("not one", b"apple\t\xe8\x8b\xb9\xe6\x9e\x9c\n"),
                              ("empty", b"")]:
            with self.subTest(name):
                with open(os.path.join(self.folder, DICTIONARY), "wb") as f:
                    f.write(content)
                code, out, err = run("apple", program=self.program)
                self.assertEqual(code, EXIT_NO_DICTIONARY)
                self.assertEqual(out, "")
                self.assertEqual(err.strip(), DAMAGED + self.windows_path(DICTIONARY))


if __name__ == "__main__":
    unittest.main()
