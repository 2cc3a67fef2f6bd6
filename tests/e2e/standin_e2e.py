"""Helpers for end-to-end tests that follow the program's requests at the
stand-in server and compare what it sent with what the screen showed.

A test paints a known picture on the screen with ScreenPattern before the
program starts, so that an image the program cuts out of its screenshot can
be told apart from one cut at the wrong place.
"""

import base64
import hashlib
import os
import socket
import struct
import subprocess
import sys
import threading
import time
import urllib.parse

from vorbel_e2e import SOURCE_DIR, ProgramTestCase, bmp_pixel, bmp_size, wait_until

GENERAL_CLIENT_ID = "Hq8sN2vLm5XcT9bRw3ZkF6yD"
ACCURATE_CLIENT_ID = "Rk3mZ8qTw2LpVx9dNc4HbJ7s"
GENERAL_TOKEN = "24.tok-general"
ACCURATE_TOKEN = "24.tok-accurate"
TRANSLATE_APPID = "73950264118830472"
TRANSLATE_KEY = "Jd7QmX2kRw9TzV4nLp8S"
PAGE_READER_AGENT = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)"


# ---------------------------------------------------------------------------
# Wine

def use_own_wine_prefix(seconds=300):
    """Runs the programs of this build in a Wine prefix of the build's own.
    One Wine server serves every program of a prefix, whatever its display,
    so programs of another test run would show among this run's windows and
    keep the server busy. Does nothing when VORBEL_WINEPREFIX is set."""
    work = os.environ.get("VORBEL_E2E_WORK")
    if os.environ.get("VORBEL_WINEPREFIX") or not work:
        return
    os.environ["VORBEL_WINEPREFIX"] = os.path.join(os.path.dirname(os.path.abspath(work)), "wineprefix")
    script = f'source "{os.path.join(SOURCE_DIR, "scripts", "wine-env.sh")}" && vorbel_wine_prefix'
    subprocess.run(["bash", "-c", script], timeout=seconds, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class StandinTestCase(ProgramTestCase):
    """A program test that talks to the stand-in server, in this build's own
    Wine prefix."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        use_own_wine_prefix()

    def setUp(self):
        super().setUp()
        if not self.standin:
            self.fail("the stand-in server is not running: its port file is missing")


# ---------------------------------------------------------------------------
# The stand-in's request log

def of_service(entries, service):
    return [e for e in entries if e.get("service") == service]


def answer_read(standin, entry):
    """True once the client has closed its end of the delayed answer to the
    request `entry`: it has read all of it (or given it up)."""
    return any(e["service"] == "answer-read" and e.get("request_time") == entry["time"]
               for e in standin.requests())


def client_id(entry):
    """The client_id of a token request."""
    query = urllib.parse.urlsplit(entry["path"]).query
    return urllib.parse.parse_qs(query).get("client_id", [""])[0]


def wait_for_requests(standin, service, count=1, seconds=30):
    """The log's requests of one service once at least `count` are in; the
    shorter list when the time runs out."""
    wait_until(lambda: len(of_service(standin.requests(), service)) >= count, seconds)
    return of_service(standin.requests(), service)


def raw_query(entry):
    """The query of a logged request as (name, raw value) pairs, in order,
    values left percent-encoded as sent."""
    query = urllib.parse.urlsplit(entry["path"]).query
    return [tuple(pair.partition("=")[::2]) for pair in query.split("&")] if query else []


def percent_all(data):
    """Every byte as "%" and two upper-case hexadecimal digits."""
    return "".join("%%%02X" % b for b in data)


def recognition_body(image):
    """The form body that carries `image` (BMP file bytes)."""
    return b"image=" + percent_all(base64.b64encode(image)).encode("ascii")


def body_matches(entry, body):
    """True when the logged request carried exactly `body`."""
    return entry["body_length"] == len(body) and entry["body_sha256"] == hashlib.sha256(body).hexdigest()


def translation_sign(text_bytes, salt):
    data = TRANSLATE_APPID.encode() + text_bytes + salt.encode() + TRANSLATE_KEY.encode()
    return hashlib.md5(data).hexdigest()


# ---------------------------------------------------------------------------
# A server that can be switched off

class Relay:
    """A loopback port that passes each connection on to another port byte
    for byte (TLS included), or on which nothing listens: a service the
    program cannot reach until the test opens the port. The port is chosen
    once and stays the program's address for the service."""

    def __init__(self, target_port):
        self.target_port = target_port
        with socket.socket() as probe_socket:
            probe_socket.bind(("127.0.0.1", 0))
            self.port = probe_socket.getsockname()[1]
        self.listener = None
        self.lock = threading.Lock()
        self.connections = []

    def open(self):
        if self.listener:
            return
        listener = socket.socket()
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind(("127.0.0.1", self.port))
        listener.listen(16)
        self.listener = listener
        threading.Thread(target=self._accept, args=(listener,), daemon=True).start()

    def close(self):
        """Nothing listens any more; connections under way are cut."""
        listener, self.listener = self.listener, None
        if listener:
            try:
                listener.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            listener.close()
        with self.lock:
            connections, self.connections = self.connections, []
        for connection in connections:
            try:
                connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            connection.close()

    def _accept(self, listener):
        while True:
            try:
                client, _ = listener.accept()
            except OSError:
                return
            try:
                server = socket.create_connection(("127.0.0.1", self.target_port), timeout=10)
                server.settimeout(None)
            except OSError:
                client.close()
                continue
            with self.lock:
                self.connections += [client, server]
            for source, sink in ((client, server), (server, client)):
                threading.Thread(target=self._pump, args=(source, sink), daemon=True).start()

    @staticmethod
    def _pump(source, sink):
        try:
            while True:
                data = source.recv(65536)
                if not data:
                    break
                sink.sendall(data)
        except OSError:
            pass
        try:
            sink.shutdown(socket.SHUT_WR)
        except OSError:
            pass


# ---------------------------------------------------------------------------
# BMP file images

def bmp_header(image):
    """(file size field, pixel offset, width, height, bits per pixel)."""
    size, = struct.unpack_from("<I", image, 2)
    offset, = struct.unpack_from("<I", image, 10)
    width, height = struct.unpack_from("<ii", image, 18)
    bits, = struct.unpack_from("<H", image, 28)
    return size, offset, width, height, bits


def region_mismatches(image, screen, left, top, limit=5):
    """Pixels where `image` differs from the rectangle of `screen` (both BMP
    file images) whose top-left corner is (left, top): a few
    ((x, y), image pixel, screen pixel), empty when they are equal."""
    width, height = bmp_size(image)
    found = []
    for y in range(height):
        for x in range(width):
            got, want = bmp_pixel(image, x, y), bmp_pixel(screen, left + x, top + y)
            if got != want:
                found.append(((x, y), got, want))
                if len(found) >= limit:
                    return found
    return found


# ---------------------------------------------------------------------------
# A known picture on the screen

def pattern_colour(x, y):
    """The colour ScreenPattern shows at screen pixel (x, y): every pixel of
    its area differs from every other, so a shifted cut shows."""
    return x & 0xFF, y & 0xFF, 0x40 | (x >> 8) << 4 | (y >> 8)


_PAINTER = r"""
import sys, tkinter
width, height = int(sys.argv[1]), int(sys.argv[2])
root = tkinter.Tk()
root.overrideredirect(True)
root.geometry("%dx%d+0+0" % (width, height))
picture = tkinter.PhotoImage(width=width, height=height)
rows = []
for y in range(height):
    rows.append("{" + " ".join("#%02x%02x%02x" % (x & 0xFF, y & 0xFF, 0x40 | (x >> 8) << 4 | (y >> 8))
                               for x in range(width)) + "}")
picture.put(" ".join(rows))
tkinter.Label(root, image=picture, borderwidth=0, highlightthickness=0).place(x=0, y=0)
root.update()
print("ready", flush=True)
root.mainloop()
"""


class ScreenPattern:
    """A borderless X window at the screen's top-left corner that shows
    pattern_colour(). Start it before the program, so the program's windows
    lie above it."""

    def __init__(self, width=420, height=320):
        self.width, self.height = width, height
        self.process = None

    def start(self, seconds=30):
        """True once the pattern shows; False when no Tk is at hand."""
        self.process = subprocess.Popen([sys.executable, "-c", _PAINTER, str(self.width), str(self.height)],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        deadline = time.monotonic() + seconds
        line = ""
        while time.monotonic() < deadline and self.process.poll() is None:
            line = self.process.stdout.readline()
            if line.strip() == "ready":
                return True
        self.stop()
        return False

    def covers(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=10)
        if self.process:
            self.process.stdout.close()
        self.process = None


_PICTURE_SHOWER = r"""
import sys, tkinter
root = tkinter.Tk()
root.withdraw()
shown = []
for ppm, left, top in zip(sys.argv[1::3], sys.argv[2::3], sys.argv[3::3]):
    window = tkinter.Toplevel(root)
    window.overrideredirect(True)
    picture = tkinter.PhotoImage(file=ppm)
    window.geometry("%dx%d+%s+%s" % (picture.width(), picture.height(), left, top))
    tkinter.Label(window, image=picture, borderwidth=0, highlightthickness=0).place(x=0, y=0)
    shown.append(picture)
root.update()
print("ready", flush=True)
root.mainloop()
"""


def bmp_as_ppm(image):
    """A 24- or 32-bit BMP file image as a binary PPM of the same pixels."""
    offset, = struct.unpack_from("<I", image, 10)
    width, height = struct.unpack_from("<ii", image, 18)
    bits, = struct.unpack_from("<H", image, 28)
    size = bits // 8
    stride = (width * bits + 31) // 32 * 4
    pixels = bytearray()
    for y in range(abs(height)):
        row = offset + (abs(height) - 1 - y if height > 0 else y) * stride
        for x in range(width):
            b, g, r = image[row + x * size:row + x * size + 3]
            pixels += bytes((r, g, b))
    return b"P6 %d %d 255\n" % (width, abs(height)) + bytes(pixels)


class ScreenPictures:
    """Borderless X windows showing BMP files at given screen positions, as
    a program's text would be on the screen. Start them before the program,
    so the program's windows lie above them."""

    def __init__(self, folder, pictures):
        """`pictures`: (BMP file, left, top) each."""
        self.folder = folder
        self.pictures = pictures
        self.process = None

    def start(self, seconds=30):
        """True once every picture shows."""
        arguments = []
        for i, (path, left, top) in enumerate(self.pictures):
            ppm = os.path.join(self.folder, f"picture-{i}.ppm")
            with open(ppm, "wb") as f:
                f.write(bmp_as_ppm(file_bytes(path)))
            arguments += [ppm, str(left), str(top)]
        self.process = subprocess.Popen([sys.executable, "-c", _PICTURE_SHOWER, *arguments],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline and self.process.poll() is None:
            if self.process.stdout.readline().strip() == "ready":
                return True
        self.stop()
        return False

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=10)
        if self.process:
            self.process.stdout.close()
        self.process = None


def pattern_mismatches(image, left, top, limit=5):
    """Pixels where `image` differs from the pattern's rectangle whose
    top-left corner is screen pixel (left, top)."""
    width, height = bmp_size(image)
    found = []
    for y in range(height):
        for x in range(width):
            got, want = bmp_pixel(image, x, y), pattern_colour(left + x, top + y)
            if got != want:
                found.append(((x, y), got, want))
                if len(found) >= limit:
                    return found
    return found


def file_bytes(path):
    with open(path, "rb") as f:
        return f.read()
