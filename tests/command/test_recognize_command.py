"""The offline recognition's command line: the text of a BMP file on
standard output, a clear complaint and a non-zero exit code otherwise.

Set by CTest (tests/command/CMakeLists.txt):
    VORBEL_COMMAND_STYLE    "tool": VORBEL_COMMAND_PROGRAM IMAGE (vorbel-recognize)
                            "program": wine VORBEL_COMMAND_PROGRAM --recognize IMAGE (vorbel.exe)
    VORBEL_COMMAND_PROGRAM  the built program
    VORBEL_SOURCE_DIR       the repository (scripts/wine-run.sh)
    VORBEL_TEST_DATA        tests/data
    VORBEL_STANDIN_DIR      folder of the stand-in server's ports.json and log
    VORBEL_COMMAND_WORK     where the tests make their files
    VORBEL_MODEL_FILE       the sound model, from which damaged ones are made
"""

import json
import os
import random
import shutil
import struct
import subprocess
import tempfile
import unittest
import urllib.request

EXIT_RECOGNITION_FAILED = 1
EXIT_USAGE = 2
EXIT_BAD_IMAGE = 3
TRANSLATION = "你好"
MODEL = "eng.traineddata"
MODEL_DAMAGED = "离线识别的模型文件已损坏："
LSTM_SECTION = 17


def required(name):
    value = os.environ.get(name)
    if not value:
        raise RuntimeError(f"{name} is not set; run through ctest")
    return value


STYLE = required("VORBEL_COMMAND_STYLE")
PROGRAM = required("VORBEL_COMMAND_PROGRAM")
FIXTURES = os.path.join(required("VORBEL_TEST_DATA"), "screen_text")
WINE_RUN = os.path.join(required("VORBEL_SOURCE_DIR"), "scripts", "wine-run.sh")


def fixtures():
    """(file, pixel size, lines) of fixtures.txt."""
    with open(os.path.join(FIXTURES, "fixtures.txt"), encoding="utf-8") as f:
        rows = [line.rstrip("\n").split("|") for line in f if line.strip() and not line.startswith("#")]
    return [(row[0], int(row[1]), row[3:]) for row in rows]


def as_argument(path):
    """A file path as the program is given it: Wine's Z: drive under Wine."""
    if STYLE == "program":
        return "Z:" + os.path.abspath(path).replace("/", "\\")
    return path


def run(*arguments, program=PROGRAM, env=None, timeout=180):
    """Runs the command; (exit code, standard output, standard error) as text."""
    if STYLE == "program":
        command = [WINE_RUN, program, *arguments]
    else:
        command = [program, *[a for a in arguments if a != "--recognize"]]
    environment = dict(os.environ, LC_ALL="C.UTF-8", LANG="C.UTF-8")
    environment.update(env or {})
    done = subprocess.run(command, capture_output=True, timeout=timeout, env=environment)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


def section_table_end(model):
    (count,) = struct.unpack_from("<I", model, 0)
    return 4 + 8 * count


def zeroed_lstm(model):
    """The section table intact, 64 bytes zeroed at the LSTM section's start."""
    (offset,) = struct.unpack_from("<q", model, 4 + 8 * LSTM_SECTION)
    return model[:offset] + bytes(64) + model[offset + 64:]


def made_up_sections(model):
    """The model's section table over made-up bytes."""
    end = section_table_end(model)
    return model[:end] + random.Random(20261213).randbytes(len(model) - end)


class Standin:
    def __init__(self):
        directory = os.environ.get("VORBEL_STANDIN_DIR", "")
        ports = os.path.join(directory, "ports.json")
        if not os.path.exists(ports):
            raise AssertionError("the stand-in server is not running: its port file is missing")
        self.directory = directory
        with open(ports) as f:
            self.ports = json.load(f)

    def control(self, path, settings=None):
        url = f"http://localhost:{self.ports['http']}{path}"
        data = json.dumps(settings).encode("utf-8") if settings is not None else None
        request = urllib.request.Request(url, data=data, headers={"Content-Type": "application/json"})
        urllib.request.urlopen(request, timeout=10).read()

    def requests(self):
        path = os.path.join(self.directory, "requests.jsonl")
        if not os.path.exists(path):
            return []
        with open(path, encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.strip()]

    def environment(self):
        host = f"localhost:{self.ports['https']}"
        return {"VORBEL_OCR_HOST": host, "VORBEL_TRANSLATE_HOST": host}


class RecognizeCommandTest(unittest.TestCase):

    def setUp(self):
        work = os.environ.get("VORBEL_COMMAND_WORK") or tempfile.gettempdir()
        os.makedirs(work, exist_ok=True)
        self.folder = tempfile.mkdtemp(prefix="command-", dir=work)
        self.addCleanup(shutil.rmtree, self.folder, True)

    def file(self, name, content):
        path = os.path.join(self.folder, name)
        with open(path, "wb") as f:
            f.write(content)
        return path

    def test_fixtures_of_13_pixels_and_more_are_read_word_for_word(self):
        for name, size, lines in fixtures():
            if size < 13:
                continue
            with self.subTest(fixture=name):
                code, out, err = run("--recognize", as_argument(os.path.join(FIXTURES, name)))
                self.assertEqual(code, 0, err)
                self.assertEqual(out.split(), " ".join(lines).split())
                self.assertEqual(len(out.splitlines()), len(lines), out)

    def test_files_that_are_no_24_or_32_bit_bmp_are_refused_on_standard_error(self):
        with open(os.path.join(FIXTURES, "sans-13-light.bmp"), "rb") as f:
            fixture = f.read()
        cases = [
            ("text file", self.file("notes.bmp", b"Open the file menu and choose Save As.\n")),
            ("BMP cut short", self.file("cut.bmp", fixture[:len(fixture) // 3])),
            ("no such file", os.path.join(self.folder, "missing.bmp")),
            ("a folder", self.folder),
        ]
        for name, path in cases:
            with self.subTest(name):
                argument = as_argument(path)
                code, out, err = run("--recognize", argument)
                self.assertEqual(code, EXIT_BAD_IMAGE, err)
                self.assertEqual(out, "")
                self.assertIn(argument, err)

    def test_arguments_that_make_no_command_are_refused_with_the_usage(self):
        cases = [["--recognize"], ["--recognize", "a.bmp", "--fast"]]
        if STYLE == "program":
            cases.append(["a.bmp"])
        for arguments in cases:
            with self.subTest(arguments=arguments):
                code, out, err = run(*arguments)
                self.assertEqual(code, EXIT_USAGE, err)
                self.assertEqual(out, "")
                self.assertIn("--translate", err)

    def test_translate_prints_the_translation_of_the_lines_from_the_service(self):
        standin = Standin()
        standin.control("/_control/reset")
        name, _, lines = next(f for f in fixtures() if f[0] == "three-lines-13.bmp")
        code, out, err = run("--recognize", as_argument(os.path.join(FIXTURES, name)), "--translate",
                             env=standin.environment())
        self.assertEqual(code, 0, err)
        self.assertEqual(out.splitlines(), lines + [TRANSLATION])
        services = [entry.get("service") for entry in standin.requests()]
        self.assertEqual(services, ["translate"])

    def test_control_characters_from_the_service_are_printed_escaped(self):
        standin = Standin()
        self.addCleanup(standin.control, "/_control/reset")
        name, _, lines = next(f for f in fixtures() if f[0] == "three-lines-13.bmp")
        image = as_argument(os.path.join(FIXTURES, name))
        cases = [
            ("translation", '{"trans_result":[{"dst":"\\u001b[31m\\u4f60\\r\\u00072J\\t\\u007f"}]}', 0,
             "\\x1B[31m你\\x0D\\x072J\t\\x7F", None),
            ("error message", '{"error_code":"99999","error_msg":"\\u001b]0;owned\\u0007"}', 4, None,
             "\\x1B]0;owned\\x07"),
        ]
        for what, answer, want_code, want_line, want_err in cases:
            with self.subTest(what):
                standin.control("/_control/reset")
                standin.control("/_control/config", {"translate_answer": answer})
                code, out, err = run("--recognize", image, "--translate", env=standin.environment())
                self.assertEqual(code, want_code, err)
                printed = out + err
                self.assertFalse([c for c in printed if (ord(c) < 0x20 and c not in "\t\n") or 0x7F <= ord(c) <= 0x9F],
                                 repr(printed))
                if want_line is not None:
                    self.assertEqual(out.split("\n")[:-1], lines + [want_line])
                if want_err is not None:
                    self.assertIn(want_err, err)

    @unittest.skipUnless(STYLE == "program", "vorbel.exe alone keeps its model beside it")
    def test_a_missing_or_damaged_model_beside_the_program_is_named(self):
        image = as_argument(os.path.join(FIXTURES, "sans-16-light.bmp"))
        cases = [("missing", None), ("damaged", b"not a model" * 1000)]
        for name, model in cases:
            with self.subTest(name):
                folder = tempfile.mkdtemp(dir=self.folder)
                program = os.path.join(folder, "vorbel.exe")
                shutil.copy(PROGRAM, program)
                if model is not None:
                    self.file(os.path.join(folder, MODEL), model)
                code, out, err = run("--recognize", image, program=program)
                self.assertEqual(code, EXIT_RECOGNITION_FAILED, err)
                self.assertEqual(out, "")
                self.assertIn(MODEL, err)
                self.assertIn(folder.replace("/", "\\").lstrip("\\").split("\\")[-1], err)

    def test_a_model_the_library_cannot_load_is_named_and_the_command_ends_normally(self):
        with open(required("VORBEL_MODEL_FILE"), "rb") as f:
            model = f.read()
        image = as_argument(os.path.join(FIXTURES, "sans-16-light.bmp"))
        for name, damaged in [("LSTM section zeroed", zeroed_lstm(model)), ("made-up sections", made_up_sections(model))]:
            with self.subTest(name):
                folder = tempfile.mkdtemp(dir=self.folder)
                program = os.path.join(folder, os.path.basename(PROGRAM))
                shutil.copy(PROGRAM, program)
                model_path = self.file(os.path.join(folder, MODEL), damaged)
                code, out, err = run("--recognize", image, program=program)
                self.assertEqual(code, EXIT_RECOGNITION_FAILED, err)
                self.assertEqual(out, "")
                self.assertEqual(err, MODEL_DAMAGED + as_argument(model_path) + "\n")


if __name__ == "__main__":
    unittest.main()
