"""NOTICES.txt: every outside component inside vorbel.exe or shipped beside
it, with its attribution and licence text.

What is inside the program is read from the linker's map of vorbel.exe: the
libraries whose members the link took, and the marks that header-only
libraries leave in the names of the code they generate. Each is matched to a
component of the table below; a library that matches none stops the
packaging, so nothing is shipped unlisted. The attributions and licence
texts are the Debian packages' own copyright files and common licences,
read at packaging time.
"""
import os
import re
import subprocess

DOC = "/usr/share/doc"
COMMON = "/usr/share/common-licenses"


class Component:
    def __init__(self, name, what, packages, licences=(), archives=(), marks=(), files=(), note=""):
        self.name = name
        self.what = what
        self.packages = packages      # Debian packages whose copyright file is the attribution
        self.licences = licences      # common licence texts the copyright files refer to
        self.archives = [re.compile(a) for a in archives]  # library file names in the link map
        self.marks = marks            # text a header-only library leaves in the map
        self.files = files            # files shipped beside the program that belong to it
        self.note = note


COMPONENTS = [
    Component("Tesseract OCR", "the offline mode's text recognizer, linked into vorbel.exe",
              ["libtesseract-dev"], ["Apache-2.0"], archives=[r"^libtesseract.*\.a$"],
              note="Licensed under the Apache License, Version 2.0. The Tesseract source release used "
                   "carries no NOTICE file; its copyright lines are those below."),
    Component("Tesseract English model (tessdata_fast)", "eng.traineddata, shipped beside vorbel.exe",
              ["tesseract-ocr-eng"], ["Apache-2.0"], files=["eng.traineddata"],
              note="Licensed under the Apache License, Version 2.0; distributed unchanged."),
    Component("Leptonica", "image library under Tesseract, linked into vorbel.exe",
              ["libleptonica-dev"], archives=[r"^libleptonica.*\.a$"],
              note="BSD 2-clause licence, as below."),
    Component("JSON for Modern C++ (nlohmann/json)", "reads the services' answers, compiled into vorbel.exe",
              ["nlohmann-json3-dev"], marks=["nlohmann"], note="MIT licence, as below."),
    Component("zlib", "compression library, linked into vorbel.exe",
              ["libz-mingw-w64-dev"], archives=[r"^libz\.a$"]),
    Component("MinGW-w64 runtime", "C runtime start-up, support code and import libraries, "
              "linked into vorbel.exe", ["mingw-w64-x86-64-dev"],
              archives=[r"^libmingw32\.a$", r"^libmingwex\.a$", r"^libmsvcrt.*\.a$", r"^libucrt.*\.a$",
                        r"^libmoldname\.a$", r"^crt.*\.o$", r"^dllcrt.*\.o$",
                        # import libraries of the system's own DLLs
                        r"^lib(kernel32|user32|gdi32|comctl32|comdlg32|shell32|ole32|oleaut32|uuid|advapi32|"
                        r"crypt32|wininet|ws2_32|windowscodecs|shlwapi|winmm|version|imm32|bcrypt|"
                        r"api-ms-win-.*)\.a$"]),
    Component("winpthreads", "POSIX threads under the C++ runtime's threads, linked into vorbel.exe",
              [], archives=[r"^lib(win)?pthread\.a$"],
              note="Part of MinGW-w64: its copyright and licence (expat, with pthread.h under "
                   "BSD-3-clause-Lockless) are in the MinGW-w64 copyright file above, under "
                   "\"Files: mingw-w64-libraries/winpthreads/*\"."),
    Component("GCC runtime libraries (libstdc++, libgcc)", "C++ standard library and compiler support, "
              "linked into vorbel.exe", ["gcc-mingw-w64-base"], ["GPL-3"],
              archives=[r"^libstdc\+\+\.a$", r"^libgcc\.a$", r"^libgcc_eh\.a$", r"^libssp.*\.a$",
                        r"^crt(begin|end)\.o$"],
              note="GPL version 3 with the GCC Runtime Library Exception (its text is in the copyright "
                   "file below), which allows these libraries in a program under any licence."),
]

# The offline dictionary, when one ships: its file and the sources it was
# compiled from.
DICTIONARY_COMPONENTS = [
    Component("CC-CEDICT", "Chinese-English entries, turned round into the offline dictionary", [],
              note="CC-CEDICT, by MDBG (https://www.mdbg.net/chinese/dictionary?page=cc-cedict), is "
                   "licensed under the Creative Commons Attribution-ShareAlike 4.0 International licence "
                   "(https://creativecommons.org/licenses/by-sa/4.0/). The dictionary file made from it "
                   "is shared under the same licence."),
    Component("jieba", "word frequencies that order the dictionary's Chinese equivalents",
              ["python3-jieba"], note="MIT licence, as below."),
    Component("WordNet", "the irregular English forms the dictionary knows", ["wordnet-base"],
              note="WordNet 3.0 licence, as below."),
]


class NoticesError(Exception):
    pass


def linked_inputs(map_text):
    """File names of the libraries the link took members from, and of the
    objects it loaded whole (the start-up code)."""
    names = set()
    in_members = False
    for line in map_text.splitlines():
        if line.startswith("Archive member included"):
            in_members = True
            continue
        if in_members and re.match(r"^(Allocating common symbols|Discarded input sections|Memory Configuration)",
                                   line):
            in_members = False
        if in_members:
            member = re.match(r"^(\S[^(]*\.a)\(", line)
            if member:
                names.add(os.path.basename(member.group(1)))
        loaded = re.match(r"^LOAD (\S+\.o)$", line)
        if loaded:
            names.add(os.path.basename(loaded.group(1)))
    return names


def components_in(map_text, own_prefix="libvorbel_"):
    """The components whose libraries or marks are in the map, in table order.
    Raises NoticesError naming every linked library no component claims."""
    found = []
    unclaimed = []
    for name in sorted(linked_inputs(map_text)):
        if name.startswith(own_prefix) or not re.search(r"\.(a|o)$", name):
            continue
        if not any(any(a.search(name) for a in c.archives) for c in COMPONENTS):
            unclaimed.append(name)
    if unclaimed:
        raise NoticesError("libraries in the link map that no component of packaging/notices.py claims: " +
                           ", ".join(unclaimed))
    names = linked_inputs(map_text)
    for c in COMPONENTS:
        if any(a.search(n) for a in c.archives for n in names) or any(m in map_text for m in c.marks):
            found.append(c)
    return found


def package_version(package):
    try:
        return subprocess.run(["dpkg-query", "-W", "-f=${Version}", package], capture_output=True,
                              text=True, check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return ""


def read_text(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError as e:
        raise NoticesError(f"cannot read {path}: {e.strerror}") from None


def notices_text(components, program_name):
    rule = "=" * 78
    out = [f"{program_name}: outside components and their licences", "",
           "The program contains, or is shipped with, the work of the people named below. "
           "Each component is listed with what it does in the program, its version, its "
           "copyright and licence (from the Debian package it was built from), and at the end "
           "the full texts of the licences they refer to.", ""]
    for i, c in enumerate(components, 1):
        out.append(f"{i}. {c.name}: {c.what}")
    out.append("")
    licences = []
    for c in components:
        out += [rule, c.name, rule]
        for p in c.packages:
            version = package_version(p)
            out.append(f"Debian package {p}" + (f", version {version}" if version else ""))
        if c.note:
            out += ["", c.note]
        for p in c.packages:
            out += ["", f"--- {DOC}/{p}/copyright ---", "", read_text(os.path.join(DOC, p, "copyright")).rstrip()]
        out.append("")
        for lic in c.licences:
            if lic not in licences:
                licences.append(lic)
    for lic in licences:
        out += [rule, f"Licence text: {lic}", rule, "", read_text(os.path.join(COMMON, lic)).rstrip(), ""]
    return "\n".join(out) + "\n"
