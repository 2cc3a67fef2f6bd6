#!/usr/bin/env python3
"""Test certificates for the stand-in server, made with the openssl command.

    certs.py [--dir DIR]      (DIR defaults to default_cert_dir())

Makes whatever is missing in DIR and leaves the rest alone, so that the
authority installed into the system store keeps matching. A folder made by
an earlier version of this script (no "version" file, or an older one) is
made anew:
  ca.crt, ca.key                      the test authority (installed by install-ca.sh)
  server.crt, server.key              for localhost and 127.0.0.1, signed by it
  untrusted-ca.crt, untrusted-ca.key  an authority nobody installs
  untrusted-server.crt, .key          the same names, signed by the untrusted one
  wrong-name-server.crt, .key         signed by the test authority for elsewhere.localhost only
  version                             CERTS_VERSION of the folder's making
The authorities may sign for localhost and 127.0.0.1 only (nameConstraints),
so the trusted one cannot vouch for any real site; even so the folder and
the keys are readable by their owner only.
"""

import argparse
import os
import subprocess
import sys
import tempfile

SERVER_EXTENSIONS = """basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = %s
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
"""
SERVER_NAMES = "DNS:localhost, IP:127.0.0.1"
# Within the authorities' constraint, so only the name itself is wrong.
OTHER_NAMES = "DNS:elsewhere.localhost"
AUTHORITY_NAMES = "critical,permitted;DNS:localhost,permitted;IP:127.0.0.1/255.255.255.255"
# 2: authorities constrained to the local names, keys owner-only.
CERTS_VERSION = "2"


def default_cert_dir():
    explicit = os.environ.get("VORBEL_TEST_CA_DIR")
    if explicit:
        return explicit
    # Named after the version, so that a folder of an earlier making (whose
    # authority may still be trusted by programs running its tests) is
    # left alone rather than changed under them.
    return os.path.join(os.path.expanduser("~"), ".cache", "vorbel", "test-ca-v" + CERTS_VERSION)


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def make_authority(directory, prefix, name):
    crt = os.path.join(directory, prefix + "ca.crt")
    key = os.path.join(directory, prefix + "ca.key")
    if os.path.exists(crt) and os.path.exists(key):
        return False
    openssl("req", "-x509", "-new", "-newkey", "rsa:2048", "-nodes", "-sha256", "-days", "3650",
            "-keyout", key, "-out", crt, "-subj", "/O=Vorbel tests/CN=" + name,
            "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign",
            "-addext", "nameConstraints=" + AUTHORITY_NAMES,
            "-addext", "subjectKeyIdentifier=hash")
    os.chmod(key, 0o600)
    return True


def make_server(directory, authority, name, names, renew):
    crt = os.path.join(directory, name + ".crt")
    key = os.path.join(directory, name + ".key")
    if not renew and os.path.exists(crt) and os.path.exists(key):
        # Renew a certificate that ends within a day.
        ends_soon = subprocess.run(["openssl", "x509", "-checkend", "86400", "-noout", "-in", crt],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode != 0
        if not ends_soon:
            return
    with tempfile.TemporaryDirectory() as work:
        csr = os.path.join(work, "server.csr")
        extensions = os.path.join(work, "server.ext")
        with open(extensions, "w") as f:
            f.write(SERVER_EXTENSIONS % names)
        openssl("req", "-new", "-newkey", "rsa:2048", "-nodes", "-sha256", "-keyout", key, "-out", csr,
                "-subj", "/O=Vorbel tests/CN=" + names.split(":")[1].split(",")[0])
        openssl("x509", "-req", "-in", csr, "-sha256", "-days", "825",
                "-CA", os.path.join(directory, authority + "ca.crt"),
                "-CAkey", os.path.join(directory, authority + "ca.key"),
                "-set_serial", str(int.from_bytes(os.urandom(8), "big")),
                "-extfile", extensions, "-out", crt)
    os.chmod(key, 0o600)


def folder_version(directory):
    try:
        with open(os.path.join(directory, "version")) as f:
            return f.read().strip()
    except OSError:
        return None


def clear_older_folder(directory):
    """Removes what an earlier version made (an authority without name
    constraints among it), so that everything is made anew."""
    if folder_version(directory) == CERTS_VERSION:
        return
    for name in os.listdir(directory):
        if name.endswith((".crt", ".key")) or name == "version":
            os.remove(os.path.join(directory, name))


def ensure_certificates(directory):
    os.makedirs(directory, mode=0o700, exist_ok=True)
    os.chmod(directory, 0o700)
    clear_older_folder(directory)
    trusted_is_new = make_authority(directory, "", "Vorbel Test CA")
    untrusted_is_new = make_authority(directory, "untrusted-", "Vorbel Untrusted Test CA")
    make_server(directory, "", "server", SERVER_NAMES, trusted_is_new)
    make_server(directory, "", "wrong-name-server", OTHER_NAMES, trusted_is_new)
    make_server(directory, "untrusted-", "untrusted-server", SERVER_NAMES, untrusted_is_new)
    with open(os.path.join(directory, "version"), "w") as f:
        f.write(CERTS_VERSION + "\n")
    return directory


def main():
    parser = argparse.ArgumentParser(description="Makes the stand-in server's test certificates.")
    parser.add_argument("--dir", default=default_cert_dir())
    args = parser.parse_args()
    try:
        print(ensure_certificates(args.dir))
    except subprocess.CalledProcessError as e:
        sys.stderr.write("openssl failed: %s\n%s" % (" ".join(e.cmd), e.stderr.decode(errors="replace")))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
