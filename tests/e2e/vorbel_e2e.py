"""End-to-end harness: runs vorbel.exe under Wine on an X display, drives it
with xdotool and reads its windows with probe.exe.

Set by CTest (tests/e2e/CMakeLists.txt), or by hand:
    VORBEL_EXE          the built vorbel.exe
    VORBEL_PROBE        the built probe.exe
    VORBEL_SOURCE_DIR   the repository (for scripts/wine-run.sh)
    VORBEL_STANDIN_DIR  folder of the stand-in server's ports.json and log
    VORBEL_E2E_WORK     where each test's program folder is made
Without DISPLAY an Xvfb of 1920x1080 is started for the whole run.

Suites run side by side in lanes: ctest hands each suite one lane of
tests/e2e/lanes.json (the windows test preset names that file), and the
suite then works on a display of its own (an Xvfb started here), in the
lane's own Wine prefix (<build>/wineprefix-lane-<id>, made on first use)
and with the lane's own stand-in server (VORBEL_STANDIN_DIR-lane-<id>).
The program's single-instance guard holds per Wine prefix and one Wine
server serves every program of a prefix, so two suites never share one.

A test derives from ProgramTestCase and calls start_program(); everything
the program left running is stopped in tearDown. Texts read from the
program come back as Python str (the probe speaks UTF-8); files the program
writes are code page 936 and are decoded with "gbk".
"""

import atexit
import datetime
import json
import os
import select
import shutil
import signal
import struct
import subprocess
import tempfile
import time
import unittest
import urllib.request

SCREEN_WIDTH = 1920
SCREEN_HEIGHT = 1080
MAIN_TITLE = "Vorbel1.0"
MESSAGE_BOX_TITLE = "信息："
TEST_TIMEOUT_SECONDS = 240
MODEL_FILE = "eng.traineddata"
DICTIONARY_FILE = "vorbel-dict.dat"
DICTIONARY_MARK = "[离线词典] "
# The result panel's offline dictionary lines under the stand-in's
# recognised text, "Hello big world": a line for each word, with its first
# four equivalents.
HELLO_BIG_WORLD_DICTIONARY = ("[离线词典] Hello：喂；好；你好；您好\r\n"
                              "[离线词典] big：大；伟；京；俣\r\n"
                              "[离线词典] world：世界；世间；天地；人世\r\n")

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.environ.get("VORBEL_SOURCE_DIR", os.path.dirname(os.path.dirname(HERE)))
WINE_RUN = os.path.join(SOURCE_DIR, "scripts", "wine-run.sh")


def _required(name):
    value = os.environ.get(name)
    if not value:
        raise unittest.SkipTest(f"{name} is not set; run through ctest")
    return value


# ---------------------------------------------------------------------------
# Lanes

LANE_RESOURCE = "e2e_lanes"


def ctest_lane(environ=os.environ):
    """The id of the lane ctest gave this suite, or None when ctest runs
    without the lanes' resource file (then the suite shares DISPLAY, the
    Wine prefix and the stand-in server, and must run alone)."""
    try:
        groups = int(environ.get("CTEST_RESOURCE_GROUP_COUNT", "0"))
    except ValueError:
        return None
    for group in range(groups):
        if environ.get(f"CTEST_RESOURCE_GROUP_{group}") != LANE_RESOURCE:
            continue
        allocation = environ.get(f"CTEST_RESOURCE_GROUP_{group}_{LANE_RESOURCE.upper()}", "")
        fields = dict(part.split(":", 1) for part in allocation.split(",") if ":" in part)
        return fields.get("id")
    return None


def enter_lane(lane, environ=os.environ):
    """Points this process at the lane's own display, Wine prefix and
    stand-in server. The display is started by ensure_display()."""
    if lane is None:
        return
    environ.pop("DISPLAY", None)
    if environ.get("VORBEL_STANDIN_DIR"):
        environ["VORBEL_STANDIN_DIR"] = f"{environ['VORBEL_STANDIN_DIR']}-lane-{lane}"
    work = environ.get("VORBEL_E2E_WORK") or os.path.join(tempfile.gettempdir(), "vorbel-e2e")
    environ["VORBEL_WINEPREFIX"] = os.path.join(os.path.dirname(os.path.abspath(work)), f"wineprefix-lane-{lane}")


LANE = ctest_lane()
enter_lane(LANE)


# ---------------------------------------------------------------------------
# Display

_xvfb = None
_wine_idle = False


def _wine_script(command):
    return f'source "{os.path.join(SOURCE_DIR, "scripts", "wine-env.sh")}" && {command}'


def wait_for_idle_wine(seconds=60):
    """Waits, once per run, for Wine processes of an earlier session to end:
    a Wine server still tied to an X display that has gone would hang the
    program's first start. A lane's prefix is made here the first time."""
    global _wine_idle
    if _wine_idle:
        return
    _wine_idle = True
    if LANE is not None:
        subprocess.run(["bash", "-c", _wine_script("vorbel_wine_prefix")], timeout=600,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        subprocess.run(["bash", "-c", _wine_script("wineserver -w")], timeout=seconds,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        pass


def _stop_own_display():
    """Ends the Xvfb this process started, after the lane's Wine processes,
    so the lane's next suite finds no Wine server tied to a display that
    has gone."""
    if _xvfb is None:
        return
    if LANE is not None:
        try:
            subprocess.run(["bash", "-c", _wine_script("wineserver -k; wineserver -w")], timeout=60,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        except subprocess.TimeoutExpired:
            pass
    _xvfb.terminate()
    try:
        _xvfb.wait(timeout=10)
    except subprocess.TimeoutExpired:
        _xvfb.kill()


def ensure_display(seconds=30):
    """Starts an Xvfb of the expected size when no display is given. Xvfb
    picks a free display number itself and names it once it takes
    connections, so suites starting side by side never take the same one."""
    global _xvfb
    if os.environ.get("DISPLAY") or _xvfb:
        return
    read_end, write_end = os.pipe()
    try:
        _xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                  f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24", "-nolisten", "tcp"],
                                 pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    finally:
        os.close(write_end)
    with os.fdopen(read_end) as named:
        ready, _, _ = select.select([named], [], [], seconds)
        number = named.readline().strip() if ready else ""
    if not number.isdigit():
        _xvfb.kill()
        _xvfb.wait(timeout=10)
        _xvfb = None
        raise RuntimeError("Xvfb did not start")
    os.environ["DISPLAY"] = f":{number}"
    atexit.register(_stop_own_display)


def _environment(extra=None):
    env = dict(os.environ)
    # Arguments and output carry Chinese names: UTF-8 on the Unix side.
    env["LC_ALL"] = "C.UTF-8"
    env["LANG"] = "C.UTF-8"
    if extra:
        env.update(extra)
    return env


def windows_path(path):
    """The path as Wine's Z: drive shows it."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


# ---------------------------------------------------------------------------
# Probe

def probe(*args, timeout=30):
    """Runs probe.exe; returns (exit status, parsed JSON or None)."""
    command = [WINE_RUN, _required("VORBEL_PROBE"), *args]
    try:
        done = subprocess.run(command, capture_output=True, timeout=timeout, env=_environment())
    except subprocess.TimeoutExpired:
        # Wine's first start on a display now and then stalls; once more.
        done = subprocess.run(command, capture_output=True, timeout=timeout, env=_environment())
    text = done.stdout.decode("utf-8", errors="replace").strip()
    try:
        parsed = json.loads(text) if text else None
    except json.JSONDecodeError:
        parsed = None
    return done.returncode, parsed


def window_list():
    """Every top-level window of the program's kind, of any running copy:
    [{name, title, class, visible, minimized, enabled, foreground, rect}]."""
    _, listed = probe("windows")
    return listed or []


def windows():
    """The program's top-level windows by name: {name: {title, class, visible, rect, ...}}."""
    return {w["name"]: w for w in window_list()}


def controls(window):
    """The controls of a window (name or title): {name: {kind, text, visible,
    enabled, checked, screen, client}}; empty when the window is missing."""
    _, listed = probe("controls", window)
    return {c["name"]: c for c in (listed or [])}


def wait_window(title, seconds=30):
    """True once a visible window has this title."""
    status, _ = probe("wait-window", title, str(seconds), timeout=seconds + 30)
    return status == 0


def wait_until(condition, seconds=15, pause=0.3):
    """Polls `condition` until it gives a true value; returns that value or
    the last false one."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(pause)


def message_box_text(seconds=15):
    """The text of the open "信息：" box, waiting for one; None when none came."""
    def read():
        status, box = probe("message-box")
        return box["text"] if status == 0 and box else None
    return wait_until(read, seconds)


def close_message_box():
    status, _ = probe("close-message-box")
    return status == 0


def press(window, control):
    """Clicks a button through its own message, without the mouse."""
    status, _ = probe("press", window, control)
    return status == 0


def close_window(window):
    status, _ = probe("close", window)
    return status == 0


# Where the threads the program starts itself begin: the C run-time
# library's thread start (std::thread goes through _beginthreadex).
RUNTIME_MODULES = ("msvcrt.dll", "ucrtbase.dll")


def worker_threads(exe="vorbel.exe"):
    """The threads that running copies of the program started themselves
    (its workers) and that have not ended: [{pid, tid, start_module}]."""
    _, listed = probe("threads", exe)
    return [t for t in (listed or []) if t["start_module"].lower() in RUNTIME_MODULES]


def minimize(window):
    status, _ = probe("minimize", window)
    return status == 0


def end_session(window):
    """Tells the window the user is logging off, as the system does; True
    when it agreed to end."""
    status, _ = probe("end-session", window)
    return status == 0


def text_fit(window):
    """Each visible text of a window's controls measured in its own font:
    {name: {text, font_height, needed, room, fits}}; empty when missing."""
    _, listed = probe("text-fit", window)
    return {c["name"]: c for c in (listed or [])}


def monitors():
    """{"virtual": rect, "monitors": [{rect, dpi, primary}]} as the program
    would read them."""
    _, found = probe("monitors")
    return found


def set_wine_setting(key, name, value=None, kind="REG_SZ"):
    """Writes (or, with value None, deletes) a setting of the Wine prefix,
    then ends the prefix's Wine server so that the next program starts with
    it; the display settings are read when the server starts."""
    env = f'source "{os.path.join(SOURCE_DIR, "scripts", "wine-env.sh")}"'
    if value is None:
        change = f"wine reg delete '{key}' /v {name} /f"
    else:
        change = f"wine reg add '{key}' /v {name} /t {kind} /d {value} /f"
    subprocess.run(["bash", "-c", f"{env} && {change}; wineserver -k; wineserver -w"], timeout=120,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=_environment())


def set_dpi(dpi):
    """Wine's display DPI (LogPixels): 96 is 100 %, 144 is 150 %, 192 is 200 %."""
    set_wine_setting(r"HKCU\Control Panel\Desktop", "LogPixels", dpi, "REG_DWORD")


def screenshot(path):
    """Saves the whole virtual screen as a BMP file (pixel 0, 0 at its
    top-left corner, the X screen's origin); returns its bytes."""
    status, _ = probe("screenshot", windows_path(path))
    if status != 0:
        raise RuntimeError("screenshot failed")
    with open(path, "rb") as f:
        return f.read()


def attributes(path):
    """GetFileAttributesW of a file: {value, hidden, readonly, ...} or None."""
    _, result = probe("attributes", windows_path(path))
    return result


# ---------------------------------------------------------------------------
# Mouse and keyboard (xdotool)

def xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True, env=_environment(), timeout=30)


def move(x, y):
    xdotool("mousemove", "--sync", x, y)


def click(x, y):
    xdotool("mousemove", "--sync", x, y)
    time.sleep(0.2)
    xdotool("mousedown", 1)
    time.sleep(0.1)
    xdotool("mouseup", 1)
    time.sleep(0.1)


def drag(x1, y1, x2, y2, steps=8):
    """Left-button drag in screen pixels, moving through a few points."""
    xdotool("mousemove", "--sync", x1, y1)
    time.sleep(0.2)
    xdotool("mousedown", 1)
    for i in range(1, steps + 1):
        time.sleep(0.05)
        xdotool("mousemove", x1 + (x2 - x1) * i // steps, y1 + (y2 - y1) * i // steps)
    time.sleep(0.1)
    xdotool("mouseup", 1)


def key(name):
    """A key press by its X name: "f", "Escape", "shift+f". Without a window
    manager keys go to the window that has the X focus, or the one under
    the pointer: click a window of the program first."""
    xdotool("key", "--delay", "100", name)


def centre_of(rect):
    return rect["left"] + rect["width"] // 2, rect["top"] + rect["height"] // 2


def click_control(window, control):
    """Clicks the middle of a control with the mouse. A probe that Wine
    starts slowly now and then reads no window at all, so the control is
    looked for a few times before it counts as missing."""
    found = wait_until(lambda: controls(window).get(control), seconds=10)
    if not found:
        raise AssertionError(f"no control {control} in {window}")
    click(*centre_of(found["screen"]))


# ---------------------------------------------------------------------------
# BMP images

def bmp_pixel(image, x, y):
    """(r, g, b) of pixel x, y (row 0 on top) of a 24-bit BMP file image."""
    offset, = struct.unpack_from("<I", image, 10)
    width, height = struct.unpack_from("<ii", image, 18)
    stride = (width * 3 + 3) // 4 * 4
    row = height - 1 - y if height > 0 else y
    at = offset + row * stride + x * 3
    b, g, r = image[at:at + 3]
    return r, g, b


def bmp_size(image):
    width, height = struct.unpack_from("<ii", image, 18)
    return width, abs(height)


# ---------------------------------------------------------------------------
# Stand-in server

class Standin:
    """The stand-in server started by the ctest fixture "standin"."""

    def __init__(self, directory):
        self.directory = directory
        with open(os.path.join(directory, "ports.json")) as f:
            self.ports = json.load(f)

    @staticmethod
    def find():
        directory = os.environ.get("VORBEL_STANDIN_DIR")
        if directory and os.path.exists(os.path.join(directory, "ports.json")):
            return Standin(directory)
        return None

    def url(self, path="/", scheme="http"):
        return f"{scheme}://localhost:{self.ports[scheme]}{path}"

    def reset(self):
        urllib.request.urlopen(self.url("/_control/reset"), timeout=10).read()

    def configure(self, **settings):
        request = urllib.request.Request(self.url("/_control/config"), data=json.dumps(settings).encode("utf-8"),
                                         headers={"Content-Type": "application/json"}, method="POST")
        urllib.request.urlopen(request, timeout=10).read()

    def requests(self):
        """Every request logged since the last reset, oldest first."""
        path = os.path.join(self.directory, "requests.jsonl")
        if not os.path.exists(path):
            return []
        with open(path, encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.strip()]

    def program_environment(self):
        return {
            "VORBEL_OCR_HOST": f"localhost:{self.ports['https']}",
            "VORBEL_TRANSLATE_HOST": f"localhost:{self.ports['https']}",
            "VORBEL_UPDATE_PAGE": self.url("/update.html"),
            "VORBEL_COUNTER_PAGE": self.url("/"),
        }


# Where requests go when no stand-in runs: a closed local port, so they fail
# at once instead of leaving the machine.
UNREACHABLE_ENVIRONMENT = {
    "VORBEL_OCR_HOST": "127.0.0.1:9",
    "VORBEL_TRANSLATE_HOST": "127.0.0.1:9",
    "VORBEL_UPDATE_PAGE": "http://127.0.0.1:9/update.html",
    "VORBEL_COUNTER_PAGE": "http://127.0.0.1:9/",
}


# ---------------------------------------------------------------------------
# Settings file

def today_text():
    today = datetime.date.today()
    return f"{today.year}年{today.month}月{today.day}日"


def write_settings(folder, lines):
    """Writes config.ini as the program would: code page 936, CRLF."""
    with open(os.path.join(folder, "config.ini"), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("gbk"))


def read_settings_lines(folder):
    """The lines of config.ini, decoded from code page 936; None when missing."""
    path = os.path.join(folder, "config.ini")
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        data = f.read()
    return [line for line in data.decode("gbk").splitlines() if line.strip()]


# ---------------------------------------------------------------------------
# The program

class Program:
    """vorbel.exe running from a folder of its own."""

    def __init__(self, folder, env, model=False, dictionary=True):
        self.folder = folder
        exe = os.path.join(folder, "vorbel.exe")
        # A second start of the same program runs the copy already there:
        # rewriting a running program's file would pull it from under it.
        if not os.path.exists(exe):
            shutil.copy(_required("VORBEL_EXE"), exe)
        if model:
            # The offline mode's model, which the build puts beside vorbel.exe.
            shutil.copy(os.path.join(os.path.dirname(_required("VORBEL_EXE")), MODEL_FILE), folder)
        if dictionary and not os.path.exists(os.path.join(folder, DICTIONARY_FILE)):
            # The offline dictionary, which the build puts beside vorbel.exe
            # as an installation has it.
            shutil.copy(os.path.join(os.path.dirname(_required("VORBEL_EXE")), DICTIONARY_FILE), folder)
        self.process = subprocess.Popen([WINE_RUN, exe], cwd=folder, env=_environment(env),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)

    def running(self):
        return self.process.poll() is None

    def wait_exit(self, seconds=20):
        """The exit status, or None when it is still running after `seconds`."""
        try:
            return self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        """Closes the program: message boxes, then main_window's close box,
        then a kill of its own processes."""
        if not self.running():
            return
        while close_message_box():
            time.sleep(0.3)
        close_window("main_window")
        if self.wait_exit(15) is None:
            self.kill()

    def kill(self):
        """Ends the program's processes at once, as the end of a session
        does: no window is closed."""
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait(timeout=10)


class ProgramTestCase(unittest.TestCase):
    """Gives each test a fresh folder, the stand-in (reset) when it runs,
    and stops whatever program the test started."""

    def setUp(self):
        ensure_display()
        wait_for_idle_wine()
        work = os.environ.get("VORBEL_E2E_WORK") or tempfile.gettempdir()
        os.makedirs(work, exist_ok=True)
        self.folder = tempfile.mkdtemp(prefix="e2e-", dir=work)
        self.standin = Standin.find()
        if self.standin:
            self.standin.reset()
        self.programs = []
        signal.signal(signal.SIGALRM, self._timed_out)
        signal.alarm(TEST_TIMEOUT_SECONDS)

    def tearDown(self):
        signal.alarm(0)
        for program in self.programs:
            program.stop()
        if not self._failed():
            shutil.rmtree(self.folder, ignore_errors=True)

    def _failed(self):
        outcome = getattr(self, "_outcome", None)
        result = getattr(outcome, "result", None)
        return bool(result and (result.failures or result.errors))

    def _timed_out(self, signum, frame):
        raise TimeoutError(f"test ran longer than {TEST_TIMEOUT_SECONDS} s")

    def program_environment(self, **extra):
        env = dict(self.standin.program_environment() if self.standin else UNREACHABLE_ENVIRONMENT)
        env.update(extra)
        return env

    def start_program(self, wait_for_main=True, model=False, dictionary=True, **env):
        """Starts vorbel.exe in this test's folder, with the offline mode's
        model beside it when `model` and the offline dictionary when
        `dictionary`; waits for main_window."""
        program = Program(self.folder, self.program_environment(**env), model, dictionary)
        self.programs.append(program)
        if wait_for_main:
            self.assertTrue(wait_window(MAIN_TITLE, 40), "main_window did not show")
        return program
