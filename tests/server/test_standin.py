#!/usr/bin/env python3
"""Checks that the stand-in server answers with exactly the markers the
program's clients cut their values out between, and that its control knobs
and request log work. Runs against the server of the "standin" fixture
(VORBEL_STANDIN_DIR)."""

import base64
import hashlib
import http.client
import json
import os
import ssl
import stat
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.error
import urllib.request
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import certs  # noqa: E402

GENERAL = ("Hq8sN2vLm5XcT9bRw3ZkF6yD", "pE4gW7uKa2MzQ9rJx5VdC8nLt3YhB6sF")
ACCURATE = ("Rk3mZ8qTw2LpVx9dNc4HbJ7s", "aY6fKd2WsQ9mXr4TzB8nVe3LcG7hPu5J")
APPID, KEY = "73950264118830472", "Jd7QmX2kRw9TzV4nLp8S"


def between(text, start, end):
    """The first value between the markers, None when either is missing."""
    at = text.find(start)
    if at < 0:
        return None
    at += len(start)
    stop = text.find(end, at)
    return None if stop < 0 else text[at:stop]


def percent_all(data):
    return "".join("%%%02X" % b for b in data)


class StandinTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        directory = os.environ.get("VORBEL_STANDIN_DIR")
        if not directory:
            raise unittest.SkipTest("VORBEL_STANDIN_DIR is not set; run through ctest")
        cls.directory = directory
        with open(os.path.join(directory, "ports.json")) as f:
            cls.ports = json.load(f)
        cls.tls = ssl.create_default_context(cafile=os.path.join(certs.default_cert_dir(), "ca.crt"))

    def setUp(self):
        self.call("GET", "/_control/reset")

    @classmethod
    def tearDownClass(cls):
        cls.call("GET", "/_control/reset")

    @classmethod
    def call(cls, method, path, body=None, scheme="https"):
        port = cls.ports[scheme]
        url = "%s://localhost:%d%s" % (scheme, port, path)
        request = urllib.request.Request(url, data=body, method=method)
        try:
            with urllib.request.urlopen(request, context=cls.tls if scheme == "https" else None, timeout=10) as r:
                return r.status, r.read(), dict(r.headers)
        except urllib.error.HTTPError as e:
            return e.code, e.read(), dict(e.headers)

    def token(self, account):
        path = "/oauth/2.0/token?grant_type=client_credentials&client_id=%s&client_secret=%s" % account
        return self.call("POST", path, b"")

    def log(self):
        with open(os.path.join(self.directory, "requests.jsonl")) as f:
            return [json.loads(line) for line in f if line.strip()]

    def test_token_answers_carry_both_accounts_markers(self):
        for account, want in ((GENERAL, "24.tok-general"), (ACCURATE, "24.tok-accurate")):
            status, body, _ = self.token(account)
            text = body.decode()
            self.assertEqual(status, 200, text)
            self.assertEqual(between(text, 'access_token":"', '","session_key'), want, text)
            self.assertEqual(between(text, '"access_token":"', '","session_key":"'), want, text)

    def test_token_refused_for_a_wrong_secret(self):
        status, body, _ = self.token((GENERAL[0], ACCURATE[1]))
        self.assertEqual(status, 401)
        self.assertIsNone(between(body.decode(), '"access_token":"', '"'))

    def test_recognition_answers_words_with_the_blank_after_the_colon(self):
        _, body, _ = self.token(GENERAL)
        token = between(body.decode(), '"access_token":"', '"')
        image = b"BM" + bytes(range(60))
        form = ("image=" + percent_all(base64.b64encode(image))).encode()
        status, answer, headers = self.call("POST", "/rest/2.0/ocr/v1/general_basic?access_token=" + token, form)
        text = answer.decode("utf-8")
        self.assertEqual(status, 200)
        self.assertIn("charset=utf-8", headers["Content-Type"].lower())
        words, rest = [], text
        while True:
            value = between(rest, '{"words": "', '"}')
            if value is None:
                break
            words.append(value)
            rest = rest[rest.find('"}') + 2:]
        self.assertEqual(words, ["Hello", "big", "world"], text)
        entry = self.log()[-1]
        with open(entry["image_file"], "rb") as f:
            self.assertEqual(f.read(), image)

    def test_recognition_errors(self):
        cases = [
            ("unknown token", "nope", "image=" + percent_all(b"Qk0="), 110),
            ("empty token", "", "image=" + percent_all(b"Qk0="), 110),
        ]
        _, body, _ = self.token(ACCURATE)
        token = between(body.decode(), '"access_token":"', '"')
        cases += [
            ("empty image", token, "image=", 216200),
            ("not a BMP file", token, "image=" + percent_all(b"AAAA"), 216201),
        ]
        for name, use_token, form, code in cases:
            _, answer, _ = self.call("POST", "/rest/2.0/ocr/v1/accurate_basic?access_token=" + use_token,
                                     form.encode())
            self.assertEqual(json.loads(answer).get("error_code"), code, name)
            self.assertNotIn('{"words": "', answer.decode(), name)

    def test_png_images_are_decoded_to_the_same_pixels(self):
        _, body, _ = self.token(ACCURATE)
        token = between(body.decode(), '"access_token":"', '"')
        width, height = 17, 16
        pixels = [[((x * 13) % 256, (y * 17) % 256, (x * y) % 256) for x in range(width)] for y in range(height)]
        # Each row with a different filter type, so the decoder's filters are all used.
        raw = b""
        for y, row in enumerate(pixels):
            line = bytes(c for pixel in row for c in pixel)
            kind = y % 5
            prior = bytes(c for pixel in pixels[y - 1] for c in pixel) if y else bytes(len(line))
            out = bytearray()
            for i, value in enumerate(line):
                a = line[i - 3] if i >= 3 else 0
                b = prior[i]
                c = prior[i - 3] if i >= 3 else 0
                p = a + b - c
                paeth = a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else b if abs(p - b) <= abs(p - c) else c
                predictor = (0, a, b, (a + b) // 2, paeth)[kind]
                out.append((value - predictor) & 0xFF)
            raw += bytes([kind]) + bytes(out)
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
               + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
        form = ("image=" + percent_all(base64.b64encode(png))).encode()
        status, answer, _ = self.call("POST", "/rest/2.0/ocr/v1/accurate_basic?access_token=" + token, form)
        self.assertEqual(status, 200)
        self.assertIn('{"words": "Hello"}', answer.decode())
        entry = self.log()[-1]
        self.assertEqual(entry["image_format"], "png")
        with open(entry["image_file"], "rb") as f:
            bmp = f.read()
        self.assertEqual(struct.unpack("<ii", bmp[18:26]), (width, height))
        stride = (width * 3 + 3) & ~3
        for y in range(height):
            row = bmp[54 + (height - 1 - y) * stride:][:width * 3]
            got = [(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]) for x in range(width)]
            self.assertEqual(got, pixels[y], "row %d" % y)

    def test_images_outside_the_limits_are_refused(self):
        _, body, _ = self.token(ACCURATE)
        token = between(body.decode(), '"access_token":"', '"')
        def bmp(width, height):
            stride = (width * 3 + 3) & ~3
            header = struct.pack("<2sIHHI", b"BM", 54 + stride * height, 0, 0, 54)
            return header + struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, 0, 0, 0, 0, 0) + bytes(stride * height)
        for name, image, code in [("too narrow", bmp(14, 20), 216202), ("too large", bmp(1000, 400), 216202),
                                  ("within", bmp(15, 15), None)]:
            form = ("image=" + percent_all(base64.b64encode(image))).encode()
            _, answer, _ = self.call("POST", "/rest/2.0/ocr/v1/accurate_basic?access_token=" + token, form)
            self.assertEqual(json.loads(answer).get("error_code"), code, name)

    def test_translation_checks_the_sign(self):
        q, salt = b"Hello\r\n", "1234567890"
        good = hashlib.md5(APPID.encode() + q + salt.encode() + KEY.encode()).hexdigest()
        for sign, want in ((good, "\\u4f60\\u597d"), ("0" * 32, None)):
            path = "/api/trans/vip/translate?q=%s&from=%s&to=zh&appid=%s&salt=%s&sign=%s" % (
                percent_all(q), percent_all(b"auto"), percent_all(APPID.encode()), percent_all(salt.encode()),
                percent_all(sign.encode()))
            _, answer, _ = self.call("GET", path, scheme="http")
            self.assertEqual(between(answer.decode(), '"dst":"', '"}'), want, answer)

    def test_scripted_translation_answer_follows_the_sign_check(self):
        q, salt = b"Hello\r\n", "1234567890"
        scripted = "<html>not the service</html>"
        self.call("POST", "/_control/config", json.dumps({"translate_answer": scripted}).encode())
        good = hashlib.md5(APPID.encode() + q + salt.encode() + KEY.encode()).hexdigest()
        for sign, want in ((good, scripted), ("0" * 32, '{"error_code": "54001", "error_msg": "Invalid Sign"}')):
            path = "/api/trans/vip/translate?q=%s&from=%s&to=zh&appid=%s&salt=%s&sign=%s" % (
                percent_all(q), percent_all(b"auto"), percent_all(APPID.encode()), percent_all(salt.encode()),
                percent_all(sign.encode()))
            _, answer, _ = self.call("GET", path)
            self.assertEqual(answer.decode(), want, sign)

    def test_update_page_publishes_the_configured_version(self):
        for version in ("1.0", "1.1", " 1.0"):
            self.call("POST", "/_control/config", json.dumps({"version": version}).encode())
            status, page, headers = self.call("GET", "/update.html")
            self.assertEqual(status, 200)
            self.assertEqual(between(page.decode("utf-8"), '">\u7248\u672c\u53f7\uff1a', "</span>"), version)
        self.call("POST", "/_control/config", b'{"fail": ["update"]}')
        status, page, _ = self.call("GET", "/update.html")
        self.assertEqual(status, 404)
        self.assertIsNone(between(page.decode("utf-8"), '">\u7248\u672c\u53f7\uff1a', "</span>"))

    def test_scripted_answers(self):
        self.call("POST", "/_control/config",
                  json.dumps({"words": ["A", "B"], "token": "24.fixed", "dst": "x"}).encode())
        _, body, _ = self.token(GENERAL)
        self.assertEqual(between(body.decode(), '"access_token":"', '"'), "24.fixed")
        self.call("POST", "/_control/config", b'{"fail": "ocr"}')
        form = ("image=" + percent_all(base64.b64encode(b"BM00"))).encode()
        _, answer, _ = self.call("POST", "/rest/2.0/ocr/v1/general_basic?access_token=24.fixed", form)
        self.assertNotIn('{"words": "', answer.decode())
        self.call("GET", "/_control/reset")
        _, body, _ = self.token(GENERAL)
        self.assertEqual(between(body.decode(), '"access_token":"', '"'), "24.tok-general")

    def test_a_service_can_be_made_to_redirect(self):
        second = self.ports["https_second"]
        target = "https://localhost:%d/elsewhere" % second
        self.call("POST", "/_control/config", json.dumps(
            {"redirect": {"token": {"to": target, "code": 307}, "translate": target}}).encode())
        cases = [
            ("POST", "/oauth/2.0/token?grant_type=client_credentials&client_id=%s&client_secret=%s" % GENERAL,
             307, "token"),
            ("GET", "/api/trans/vip/translate?q=a", 302, "translate"),
        ]
        for method, path, code, service in cases:
            connection = http.client.HTTPSConnection("localhost", self.ports["https"], context=self.tls, timeout=10)
            connection.request(method, path, body=b"" if method == "POST" else None)
            answer = connection.getresponse()
            self.assertEqual((answer.status, answer.getheader("Location")), (code, target), service)
            connection.close()
            self.assertEqual(self.log()[-1]["service"], service)
        # The second port is a trusted one of its own.
        status, body, _ = self.call_port("GET", "/status/200", second)
        self.assertEqual((status, body), (200, b"status 200 body"))
        self.assertEqual(self.log()[-1]["port"], second)

    @classmethod
    def call_port(cls, method, path, port):
        connection = http.client.HTTPSConnection("localhost", port, context=cls.tls, timeout=10)
        connection.request(method, path)
        answer = connection.getresponse()
        result = answer.status, answer.read(), dict(answer.getheaders())
        connection.close()
        return result

    def test_counter_and_log(self):
        for _ in range(2):
            self.call("GET", "/", scheme="http")
        _, body, _ = self.call("GET", "/_control/visits")
        self.assertEqual(json.loads(body), {"visits": 2})
        self.call("POST", "/echo?k=V", b"a\x00\xc4\xe3", scheme="http")
        entries = self.log()
        self.assertEqual([e["path"] for e in entries], ["/", "/", "/echo?k=V"])  # control calls are not logged
        last = entries[-1]
        self.assertEqual((last["method"], last["version"], last["body_length"]), ("POST", "HTTP/1.1", 4))
        self.assertEqual(last["body"].encode("latin-1"), b"a\x00\xc4\xe3")
        self.assertEqual(last["body_sha256"], hashlib.sha256(b"a\x00\xc4\xe3").hexdigest())
        self.assertEqual(last["headers"]["Host"], "localhost:%d" % self.ports["http"])

    def test_a_delayed_answer_closes_and_logs_when_the_client_is_done_with_it(self):
        self.call("POST", "/_control/config", b'{"delay": {"counter": 0.2}}')
        before = time.time()
        status, _, headers = self.call("GET", "/", scheme="http")
        self.assertEqual((status, headers.get("Connection")), (200, "close"))
        # The entry may follow the answer by a moment: the client closes its
        # end after reading.
        deadline = time.time() + 10
        while time.time() < deadline and len(self.log()) < 2:
            time.sleep(0.05)
        request, done = self.log()
        self.assertEqual((request["service"], done["service"], done["of"]), ("counter", "answer-read", "counter"))
        self.assertEqual(done["request_time"], request["time"])
        self.assertGreaterEqual(done["time"], request["time"] + 0.2)
        self.assertGreaterEqual(request["time"], before)


class TestAuthorityTest(unittest.TestCase):
    """The authority the machine trusts for the tests can vouch for the local
    names only, and its key is its owner's alone."""

    def check_folder(self, directory):
        shown = subprocess.run(["openssl", "x509", "-in", os.path.join(directory, "ca.crt"), "-noout", "-ext",
                                "nameConstraints"], capture_output=True, text=True, check=True).stdout
        self.assertEqual([line.strip() for line in shown.splitlines()],
                         ["X509v3 Name Constraints: critical", "Permitted:", "DNS:localhost",
                          "IP:127.0.0.1/255.255.255.255"], directory)
        modes = {name: stat.S_IMODE(os.stat(os.path.join(directory, name)).st_mode)
                 for name in ("", "ca.key", "server.key", "wrong-name-server.key")}
        self.assertEqual(modes, {"": 0o700, "ca.key": 0o600, "server.key": 0o600, "wrong-name-server.key": 0o600},
                         directory)

    def test_the_authority_is_constrained_to_the_local_names_and_its_key_kept_private(self):
        self.check_folder(certs.default_cert_dir())

    def test_a_folder_of_an_earlier_making_is_made_anew(self):
        with tempfile.TemporaryDirectory() as work:
            directory = os.path.join(work, "ca")
            os.makedirs(directory, mode=0o755)
            # As the first version left it: an authority without constraints,
            # its key readable by all, and no version file.
            subprocess.run(["openssl", "req", "-x509", "-new", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                            "-keyout", os.path.join(directory, "ca.key"), "-out", os.path.join(directory, "ca.crt"),
                            "-subj", "/CN=old"], capture_output=True, check=True)
            os.chmod(os.path.join(directory, "ca.key"), 0o644)
            certs.ensure_certificates(directory)
            self.check_folder(directory)


if __name__ == "__main__":
    unittest.main()
