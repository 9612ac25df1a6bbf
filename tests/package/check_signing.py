"""Signing in scripts/package.sh: with a throw-away code-signing certificate
made here with openssl, both programs (as the zip and the MSI hold them) and
the MSI itself carry a SHA-256 signature that `osslsigncode verify` accepts
against that certificate and refuses against another; without the signing
settings the package is unsigned and the script says so in one line.

The password reaches the signing tool only: every program the script starts
is run through a recording stand-in (first on PATH) that writes down its
arguments and its environment before it runs the real one, and the password
is in none of them but osslsigncode's input, nor in the script's output or
its shell trace. Signing without a timestamp server is refused unless
TAVRINO_SIGN_NO_TIMESTAMP=1 allows it (a signature without a timestamp
expires with the certificate).

    python3 check_signing.py SOURCE_DIR WINDOWS_BUILD_DIR WORK_DIR
"""

import glob
import os
import shutil
import stat
import subprocess
import sys
import unittest
import zipfile

PROGRAMS = ["TavrinoLink.exe", "TavrinoLinkCheck.exe"]
# A password with a blank and a shell character: it must reach the signer whole.
PASSWORD = "throw away $1"

SOURCE = BUILD = WORK = None


def make_certificate(folder, name):
    """(certificate PEM, PKCS#12 file) of a fresh self-signed code-signing certificate."""
    key, cert, pfx = (os.path.join(folder, name + ext) for ext in (".key", ".pem", ".pfx"))
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                    "-days", "2", "-subj", "/CN=TavrinoLink throw-away " + name,
                    "-addext", "extendedKeyUsage=codeSigning"], check=True, capture_output=True)
    subprocess.run(["openssl", "pkcs12", "-export", "-inkey", key, "-in", cert, "-out", pfx,
                    "-passout", "pass:" + PASSWORD], check=True, capture_output=True)
    return cert, pfx


# The programs package.sh starts, recorded by a stand-in of the same name.
RECORDED = ["osslsigncode", "python3", "wixl", "msibuild", "pandoc", "iconv", "zip", "sed", "find", "git", "cp",
            "mkdir", "mktemp", "touch", "rm", "mv", "sort", "cat", "realpath", "dirname"]


def recording_path(folder):
    """A folder of stand-ins that record each call (arguments, environment)
    into folder/calls and then run the real program."""
    bin_dir = os.path.join(folder, "bin")
    calls = os.path.join(folder, "calls")
    os.makedirs(bin_dir, exist_ok=True)
    os.makedirs(calls, exist_ok=True)
    for name in RECORDED:
        real = shutil.which(name)
        if not real:
            continue
        path = os.path.join(bin_dir, name)
        with open(path, "w") as f:
            f.write('#!/bin/sh\n'
                    'record="%s/%s.$$"\n'
                    '{ printf "%%s\\n" "$0" "$@"; echo "--environment--"; /usr/bin/env; } >"$record" 2>/dev/null\n'
                    'exec "%s" "$@"\n' % (calls, name, real))
        os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
    return bin_dir, calls


def package(dist, *options, path_prefix=None, **env):
    environment = {**os.environ, **env}
    if path_prefix:
        environment["PATH"] = path_prefix + os.pathsep + environment["PATH"]
    return subprocess.run(["bash", *options, os.path.join(SOURCE, "scripts", "package.sh"), "--no-build",
                           "--build-dir", BUILD, "--dist", dist],
                          capture_output=True, text=True, env=environment)


def unpack(result, folder):
    """The programs of the zip and of the MSI, and the MSI: {label: path}."""
    lines = result.stdout.strip().splitlines()
    msi, zip_path = lines[-2], lines[-1]
    with zipfile.ZipFile(zip_path) as z:
        z.extractall(os.path.join(folder, "zip"))
    top = os.path.join(folder, "zip", os.path.basename(zip_path)[:-len(".zip")])
    subprocess.run(["msiextract", "-C", os.path.join(folder, "msi"), msi], check=True, capture_output=True)
    found = {"MSI": msi}
    for program in PROGRAMS:
        found["zip " + program] = os.path.join(top, program)
        found["MSI " + program] = next(os.path.join(d, program) for d, _, names in
                                       os.walk(os.path.join(folder, "msi")) if program in names)
    return found


def verify(path, cert):
    return subprocess.run(["osslsigncode", "verify", "-CAfile", cert, "-in", path], capture_output=True, text=True)


class Signing(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = os.path.join(WORK, "signing")
        shutil.rmtree(cls.folder, ignore_errors=True)
        os.makedirs(cls.folder)
        cls.cert, pfx = make_certificate(cls.folder, "signer")
        cls.other_cert, _ = make_certificate(cls.folder, "other")
        cls.pfx = pfx
        cls.bin_dir, cls.calls = recording_path(os.path.join(cls.folder, "recorded"))
        # Traced (bash -x), as a build server's log might run it.
        cls.signed_run = package(os.path.join(cls.folder, "signed-dist"), "-x", path_prefix=cls.bin_dir,
                                 TAVRINO_SIGN_PFX=pfx, TAVRINO_SIGN_PASSWORD=PASSWORD, TAVRINO_SIGN_NO_TIMESTAMP="1")
        cls.plain_run = package(os.path.join(cls.folder, "plain-dist"))

    def test_programs_and_msi_carry_a_sha256_signature_of_the_certificate(self):
        self.assertEqual(self.signed_run.returncode, 0, self.signed_run.stderr)
        files = unpack(self.signed_run, os.path.join(self.folder, "signed"))
        for label, path in files.items():
            with self.subTest(file=label):
                result = verify(path, self.cert)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                self.assertIn("SHA256", result.stdout)
                self.assertNotEqual(verify(path, self.other_cert).returncode, 0,
                                    "accepted against a certificate that did not sign it")

    def test_the_password_reaches_the_signing_tool_only(self):
        self.assertEqual(self.signed_run.returncode, 0, self.signed_run.stderr[-3000:])
        records = glob.glob(os.path.join(self.calls, "*"))
        self.assertTrue(any(os.path.basename(r).startswith("osslsigncode.") for r in records), "osslsigncode not seen")
        self.assertTrue(any(os.path.basename(r).startswith("wixl.") for r in records), "wixl not seen")
        for record in records:
            with self.subTest(call=os.path.basename(record)):
                with open(record, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                arguments, _, environment = text.partition("--environment--")
                self.assertNotIn(PASSWORD, arguments, "on a command line every user can read")
                self.assertNotIn(PASSWORD, environment, "in the environment of a program the script started")
        self.assertNotIn(PASSWORD, self.signed_run.stdout)
        self.assertNotIn(PASSWORD, self.signed_run.stderr, "in the script's output or its trace")

    def test_the_password_may_come_from_a_file(self):
        secret = os.path.join(self.folder, "password.txt")
        with open(secret, "w") as f:
            f.write(PASSWORD + "\n")
        run = package(os.path.join(self.folder, "file-dist"), TAVRINO_SIGN_PFX=self.pfx,
                      TAVRINO_SIGN_PASSWORD_FILE=secret, TAVRINO_SIGN_NO_TIMESTAMP="1")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(verify(run.stdout.strip().splitlines()[-2], self.cert).returncode, 0)

    def test_signing_without_a_timestamp_server_is_refused_unless_allowed(self):
        dist = os.path.join(self.folder, "refused-dist")
        run = package(dist, TAVRINO_SIGN_PFX=self.pfx, TAVRINO_SIGN_PASSWORD=PASSWORD)
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("TAVRINO_SIGN_TIMESTAMP", run.stderr)
        self.assertIn("TAVRINO_SIGN_NO_TIMESTAMP=1", run.stderr)
        self.assertFalse(glob.glob(os.path.join(dist, "*")), "a package was made anyway")
        # Allowed, it says once that the result is not for release.
        self.assertEqual(len([line for line in self.signed_run.stderr.splitlines()
                              if "not for release" in line and not line.startswith("+")]), 1)

    def test_without_the_settings_nothing_is_signed_and_one_line_says_so(self):
        self.assertEqual(self.plain_run.returncode, 0, self.plain_run.stderr)
        said = [line for line in self.plain_run.stderr.splitlines() if "not signed" in line]
        self.assertEqual(len(said), 1, self.plain_run.stderr)
        for label, path in unpack(self.plain_run, os.path.join(self.folder, "plain")).items():
            with self.subTest(file=label):
                self.assertNotEqual(verify(path, self.cert).returncode, 0)


if __name__ == "__main__":
    SOURCE, BUILD, WORK = sys.argv[1:4]
    del sys.argv[1:4]
    unittest.main()
