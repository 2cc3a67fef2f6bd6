#!/usr/bin/env python3
"""Makes the Windows release, dist/vorbel-<version>-win64.zip, from a built
Windows tree: the stripped vorbel.exe, the model eng.traineddata, the
offline dictionary's file when the build made one, the user guide
使用说明.txt, NOTICES.txt (made from the link map, see notices.py) and
SHA256SUMS over all of them.

  make_release.py BUILD_DIR DIST_DIR

Prints the zip's path on its last line. Anything missing or unexpected is
said on standard error with exit code 1, and no zip is left behind.
"""
import hashlib
import os
import struct
import sys
import tempfile
import time
import zipfile

import notices

HERE = os.path.dirname(os.path.abspath(__file__))
GUIDE_SOURCE = os.path.join(HERE, "user_guide.txt")
GUIDE_NAME = "使用说明.txt"
NOTICES_NAME = "NOTICES.txt"
SUMS_NAME = "SHA256SUMS"
MODEL_NAME = "eng.traineddata"
DICTIONARY_MAGIC = b"VBDICT\r\n"  # the first bytes of the offline dictionary's file
DICTIONARY_NOTICES_NAME = "NOTICES-dictionary.txt"


class ReleaseError(Exception):
    pass


def project_version(build_dir):
    cache = os.path.join(build_dir, "CMakeCache.txt")
    try:
        with open(cache, encoding="utf-8") as f:
            for line in f:
                if line.startswith("CMAKE_PROJECT_VERSION:"):
                    return line.split("=", 1)[1].strip()
    except OSError:
        raise ReleaseError(f"no configured build in {build_dir} (CMakeCache.txt missing)") from None
    raise ReleaseError(f"{cache} names no project version")


def is_stripped_pe(path):
    """True for a PE file whose COFF header points at no symbol table."""
    with open(path, "rb") as f:
        head = f.read(4096)
    if head[:2] != b"MZ" or len(head) < 0x40:
        return False
    pe = struct.unpack_from("<I", head, 0x3C)[0]
    if head[pe:pe + 4] != b"PE\0\0":
        return False
    symbols_at, symbol_count = struct.unpack_from("<II", head, pe + 4 + 8)
    return symbols_at == 0 and symbol_count == 0


def dictionary_files(folder):
    """Files beside the program that start as the offline dictionary does."""
    found = []
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if not os.path.isfile(path):
            continue
        with open(path, "rb") as f:
            if f.read(len(DICTIONARY_MAGIC)) == DICTIONARY_MAGIC:
                found.append(name)
    return found


def windows_text(text):
    """UTF-8 with a byte-order mark and CRLF line ends, as Notepad reads it
    on every Windows version."""
    return "\ufeff".encode("utf-8") + text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")


def read_file(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError as e:
        raise ReleaseError(f"cannot read {path}: {e.strerror}") from None


def release_files(build_dir):
    """(name in the zip, bytes) of every file of the release but SHA256SUMS."""
    program_dir = os.path.join(build_dir, "app", "win32", "main")
    exe = os.path.join(program_dir, "vorbel.exe")
    if not os.path.isfile(exe):
        raise ReleaseError(f"{exe} is not built")
    if not is_stripped_pe(exe):
        raise ReleaseError(f"{exe} is not a stripped Windows program")
    link_map = os.path.join(program_dir, "vorbel.map")
    map_text = read_file(link_map).decode("utf-8", "replace")

    files = [("vorbel.exe", read_file(exe)), (MODEL_NAME, read_file(os.path.join(program_dir, MODEL_NAME)))]
    components = notices.components_in(map_text)
    components.append(next(c for c in notices.COMPONENTS if MODEL_NAME in c.files))
    dictionaries = dictionary_files(program_dir)
    for name in dictionaries:
        files.append((name, read_file(os.path.join(program_dir, name))))
    if dictionaries:
        components += notices.DICTIONARY_COMPONENTS
        # The dictionary's own notices, which the about text names.
        dictionary_notices = os.path.join(program_dir, DICTIONARY_NOTICES_NAME)
        if os.path.isfile(dictionary_notices):
            files.append((DICTIONARY_NOTICES_NAME, read_file(dictionary_notices)))
    files.append((GUIDE_NAME, windows_text(read_file(GUIDE_SOURCE).decode("utf-8"))))
    files.append((NOTICES_NAME, windows_text(notices.notices_text(components, "Vorbel"))))
    return files


def sums_text(files):
    # The format sha256sum -c reads: the digest, two blanks, the name.
    return "".join(f"{hashlib.sha256(data).hexdigest()}  {name}\n" for name, data in files)


def make_release(build_dir, dist_dir):
    version = project_version(build_dir)
    files = release_files(build_dir)
    # Every file carries the time the program was built.
    built = time.localtime(os.path.getmtime(os.path.join(build_dir, "app", "win32", "main", "vorbel.exe")))[:6]
    files.append((SUMS_NAME, sums_text(files).encode("utf-8")))
    os.makedirs(dist_dir, exist_ok=True)
    target = os.path.join(dist_dir, f"vorbel-{version}-win64.zip")
    # Written beside the target and renamed over it: a failed run leaves the
    # previous zip, never half a new one.
    fd, temporary = tempfile.mkstemp(prefix=".vorbel-", suffix=".zip", dir=dist_dir)
    os.close(fd)
    try:
        with zipfile.ZipFile(temporary, "w", zipfile.ZIP_DEFLATED) as z:
            for name, data in files:
                z.writestr(zipfile.ZipInfo(name, date_time=built), data,
                           compress_type=zipfile.ZIP_DEFLATED)
        os.chmod(temporary, 0o644)
        os.replace(temporary, target)
    except BaseException:
        os.unlink(temporary)
        raise
    return target


def main(argv):
    if len(argv) != 3:
        print("usage: make_release.py BUILD_DIR DIST_DIR", file=sys.stderr)
        return 2
    try:
        print(make_release(argv[1], argv[2]))
    except (ReleaseError, notices.NoticesError) as e:
        print(f"make_release: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
