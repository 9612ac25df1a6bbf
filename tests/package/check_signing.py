"""Signing in scripts/package.sh: with a throw-away code-signing certificate
made here with openssl, both programs (as the zip and the MSI hold them) and
the MSI itself carry a SHA-256 signature that `osslsigncode verify` accepts
against that certificate and refuses against another; without the signing
settings the package is unsigned and the script says so in one line.

    python3 check_signing.py SOURCE_DIR WINDOWS_BUILD_DIR WORK_DIR
"""

import os
import shutil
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


def package(dist, **env):
    return subprocess.run(["bash", os.path.join(SOURCE, "scripts", "package.sh"), "--no-build",
                           "--build-dir", BUILD, "--dist", dist],
                          capture_output=True, text=True, env={**os.environ, **env})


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
        cls.signed_run = package(os.path.join(cls.folder, "signed-dist"),
                                 TAVRINO_SIGN_PFX=pfx, TAVRINO_SIGN_PASSWORD=PASSWORD)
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
