#!/usr/bin/env python3
"""setup.exe under Wine, each case in a fresh prefix of its own: silent install, the
servers created by a script client and docked by the workbench, registration under the
user's classes only, version resources, upgrade in place, uninstall, a folder of other
files refused, and a setup whose server does not register.

Wine 8 reads COM classes from the machine's classes only, where Windows merges the
user's classes over them. After each step the test copies the user's classes into the
machine's classes of its private prefix (and takes back what the user's no longer hold),
which stands in for that merge; every check of where the installer wrote runs before
the copy."""
import argparse
import json
import os
import shutil
import struct
import subprocess
import sys
import unittest

ARGS = None
DISPLAY = None

USER_CLASSES = r"HKEY_CURRENT_USER\Software\Classes"
MACHINE_CLASSES = r"HKEY_LOCAL_MACHINE\Software\Classes"
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\ParcelDesk"
INSTALL_DIR = r"C:\users\{user}\AppData\Local\Programs\ParcelDesk"
# Keys directly under these hold one entry per identifier.
PER_ID_KEYS = {"clsid", "typelib", "interface"}

ADDRESS = "上海 上海市 浦东新区 张杨路1号"
COMPANIES = ["申通快递", "圆通速递", "中通快递"]

CLIENT = r"""
' Creates a server by its programmatic identifier and drives it as a host does.
Option Explicit
Dim progId, app, hwndLong, name, result
progId = WScript.Arguments(0)
On Error Resume Next
Set app = CreateObject(progId)
If Err.Number <> 0 Then
  WScript.Echo "not created " & Err.Number
  WScript.Quit 2
End If
On Error GoTo 0
hwndLong = 0 : name = ""
result = app.LoadMod(0, hwndLong, name)
If result <> "" Then
  WScript.Echo "LoadMod returned " & result
  WScript.Quit 1
End If
app.MoveMod 9000, 6000
app.UnloadMod
Set app = Nothing
WScript.Echo "served " & progId
"""


class Display:
    """An X display of the test's own, so its windows neither take nor lose the focus,
    the foreground or the cursor of the desktop other tests share."""

    def __init__(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-nolisten", "tcp",
                                        "-screen", "0", "1280x1024x24"],
                                       pass_fds=[write], stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            self.server.kill()
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number

    def close(self):
        self.server.terminate()
        self.server.wait(timeout=30)


class Prefix:
    """A Wine prefix of one test case's own, created afresh."""

    def __init__(self, name):
        self.work = os.path.join(ARGS.work, name)
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.work)
        self.env = dict(os.environ, WINEPREFIX=os.path.join(self.work, "prefix"),
                        DISPLAY=DISPLAY.name,
                        LC_ALL="zh_CN.UTF-8", WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=")
        self.mirrored = set()
        subprocess.run(["wineboot", "--init"], env=self.env, capture_output=True, check=True,
                       timeout=300)
        self.settle()
        self.user = self.wine("cmd", "/c", "echo %USERNAME%").stdout.strip()
        self.install_dir = INSTALL_DIR.format(user=self.user)

    def close(self):
        subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True)

    def settle(self):
        """Waits until every process of the prefix has ended (the uninstaller runs on
        from a copy of itself after the one started has returned)."""
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=300)

    def wine(self, *command, check=True, encoding="gbk"):
        """Runs a Windows program; the console programs of Wine write the ANSI code page,
        the workbench writes UTF-8."""
        done = subprocess.run(["bash", ARGS.wine_run, *command], env=self.env,
                              capture_output=True, timeout=300)
        out = subprocess.CompletedProcess(done.args, done.returncode,
                                          done.stdout.decode(encoding, "replace"),
                                          done.stderr.decode(encoding, "replace"))
        if check and done.returncode != 0:
            raise AssertionError("%s failed (%d): %s%s" % (command, done.returncode,
                                                           out.stdout, out.stderr))
        return out

    def unix(self, windows_path):
        drive, rest = windows_path.split(":", 1)
        assert drive.upper() == "C"
        return os.path.join(self.env["WINEPREFIX"], "drive_c", *rest.strip("\\").split("\\"))

    def installed(self, name=""):
        return self.unix(self.install_dir + ("\\" + name if name else ""))

    def setup(self, *options, program=None):
        code = self.wine(program or ARGS.setup, "/S", *options, check=False).returncode
        self.settle()
        return code

    def uninstall(self, *options):
        code = self.wine(self.install_dir + r"\uninstall.exe", "/S", *options,
                         check=False).returncode
        self.settle()
        return code

    def export(self, key):
        """The text of a registry export of `key`, empty when the key is missing."""
        path = os.path.join(self.work, "export.reg")
        if os.path.exists(path):
            os.remove(path)
        done = self.wine("reg", "export", key, "Z:" + path.replace("/", "\\"), "/y",
                         check=False)
        if done.returncode != 0 or not os.path.exists(path):
            return ""
        with open(path, "rb") as f:
            return f.read().decode("utf-16")

    def class_keys(self):
        """The keys under the user's classes, but for the shared CLSID, Interface and
        TypeLib keys themselves, which stay once made."""
        head = "[" + USER_CLASSES + "\\"
        return {line for line in self.export(USER_CLASSES).splitlines()
                if line.startswith(head) and line[len(head):-1].lower() not in PER_ID_KEYS}

    def key_exists(self, key):
        return self.wine("reg", "query", key, check=False).returncode == 0

    def merge_user_classes(self):
        """Copies the user's classes over the machine's (see the module's note)."""
        text = self.export(USER_CLASSES)
        current = set()
        lines = []
        head = "[" + USER_CLASSES
        for line in text.splitlines():
            if line.startswith(head):
                parts = [p for p in line[len(head):-1].split("\\") if p]
                depth = 2 if parts and parts[0].lower() in PER_ID_KEYS else 1
                if len(parts) >= depth:
                    current.add("\\".join(parts[:depth]))
                line = "[" + MACHINE_CLASSES + line[len(head):]
            lines.append(line)
        for gone in self.mirrored - current:
            self.wine("reg", "delete", MACHINE_CLASSES + "\\" + gone, "/f", check=False)
        path = os.path.join(self.work, "merge.reg")
        with open(path, "wb") as f:
            f.write("\r\n".join(lines).encode("utf-16"))
        if text:
            self.wine("reg", "import", "Z:" + path.replace("/", "\\"))
        self.mirrored = current

    def client(self, progid):
        """Runs the script client on `progid`; its last line of output."""
        script = os.path.join(self.work, "client.vbs")
        with open(script, "w", encoding="ascii", newline="\r\n") as f:
            f.write(CLIENT)
        out = self.wine("cscript", "//nologo", "Z:" + script.replace("/", "\\"), progid,
                        check=False).stdout.strip().splitlines()
        return out[-1] if out else ""


def version_info(path):
    """The version resource of a Windows binary, read straight from the file: the fixed
    file version and the string table."""
    with open(path, "rb") as f:
        data = f.read()
    start = data.find("VS_VERSION_INFO".encode("utf-16-le"))
    if start < 6:
        return None
    start -= 6

    def align(offset):
        return (offset + 3) & ~3

    def text_at(offset):
        end = offset
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[offset:end].decode("utf-16-le"), end + 2

    def node(offset):
        length, value_length, kind = struct.unpack_from("<HHH", data, offset)
        key, after = text_at(offset + 6)
        value_at = align(after)
        value_size = value_length * 2 if kind == 1 else value_length
        children, child = [], align(value_at + value_size)
        while child < offset + length:
            children.append(node(child))
            child = align(children[-1]["end"])
        return {"key": key, "value_at": value_at, "kind": kind, "value_length": value_length,
                "children": children, "end": offset + length}

    root = node(start)
    signature, _, ms, ls = struct.unpack_from("<IIII", data, root["value_at"])
    if signature != 0xFEEF04BD:
        return None
    strings = {}
    for block in root["children"]:
        if block["key"] == "StringFileInfo":
            for table in block["children"]:
                for entry in table["children"]:
                    strings[entry["key"]] = (text_at(entry["value_at"])[0]
                                             if entry["value_length"] else "")
    return {"version": (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF), "strings": strings}


def workbench_combo_items(prefix):
    """Docks ParcelDesk in the workbench, searches an address against the stand-in and
    returns what the company list then holds."""
    done = prefix.wine(ARGS.workbench, "--progid", "LanvoAppExpressApp.AppExpressDelivery",
                       "--call", ADDRESS, "--idle", "--dump", encoding="utf-8")
    for line in done.stdout.splitlines():
        item = json.loads(line)
        if item.get("name") == "Combo1":
            return item["items"]
    raise AssertionError("no Combo1 in the dump: " + done.stdout)


class Installer(unittest.TestCase):
    def fresh_prefix(self):
        prefix = Prefix(self.id().rsplit(".", 1)[-1])
        self.addCleanup(prefix.close)
        return prefix

    def assert_installed(self, prefix):
        for name in ARGS.files + ["uninstall.exe"]:
            self.assertTrue(os.path.isfile(prefix.installed(name)), name)

    def assert_serves(self, prefix):
        prefix.merge_user_classes()
        for progid in ARGS.servers.values():
            self.assertEqual(prefix.client(progid), "served " + progid)

    def test_silent_install_serves_the_user_and_uninstalls_cleanly(self):
        prefix = self.fresh_prefix()
        classes_before = prefix.class_keys()
        self.assertEqual(prefix.setup(), 0)
        self.assert_installed(prefix)

        # Registered under the user's classes, nowhere under the machine's.
        user_classes = prefix.export(USER_CLASSES)
        machine = prefix.export(r"HKEY_LOCAL_MACHINE\Software")
        for progid in ARGS.servers.values():
            self.assertIn("[%s\\%s]" % (USER_CLASSES, progid), user_classes)
            self.assertNotIn(progid.lower(), machine.lower())
        self.assertIn("\\\\ParcelDesk.dll", user_classes)
        self.assertNotIn("appdata\\\\local\\\\programs\\\\parceldesk", machine.lower())

        entry = prefix.wine("reg", "query", UNINSTALL_KEY).stdout
        self.assertIn(ARGS.version, entry)
        self.assertIn(prefix.install_dir + r"\uninstall.exe", entry)

        for path in [prefix.installed(name) for name in ARGS.files] + [ARGS.setup]:
            name = os.path.basename(path)
            info = version_info(path)
            self.assertIsNotNone(info, name)
            self.assertEqual(info["version"], ARGS.version_tuple, name)
            strings = info["strings"]
            self.assertEqual(strings.get("FileVersion"), ARGS.version + ".0", name)
            self.assertEqual(strings.get("ProductVersion"), ARGS.version + ".0", name)
            if path != ARGS.setup:
                self.assertEqual(strings.get("OriginalFilename"), name)
            self.assertTrue(strings.get("ProductName"), name)
            self.assertTrue(strings.get("FileDescription"), name)

        self.assert_serves(prefix)
        self.assertEqual(workbench_combo_items(prefix), COMPANIES)

        # An account folder with the user's data, as WebDesk makes beside its DLL.
        account = prefix.installed("shop=clerk")
        os.makedirs(account)
        with open(os.path.join(account, "notes.txt"), "w") as f:
            f.write("kept")

        self.assertEqual(prefix.uninstall(), 0)
        for name in ARGS.files + ["uninstall.exe"]:
            self.assertFalse(os.path.exists(prefix.installed(name)), name)
        self.assertTrue(os.path.isfile(os.path.join(account, "notes.txt")))
        self.assertFalse(prefix.key_exists(UNINSTALL_KEY))
        # Every class, interface and type-library key is gone again.
        self.assertEqual(prefix.class_keys(), classes_before)
        prefix.merge_user_classes()
        for progid in ARGS.servers.values():
            self.assertTrue(prefix.client(progid).startswith("not created"), progid)

    def test_installing_again_upgrades_in_place(self):
        prefix = self.fresh_prefix()
        self.assertEqual(prefix.setup(), 0)
        account = prefix.installed("shop=clerk")
        os.makedirs(account)
        # The same setup twice over the first installation: all still in place and served.
        for _ in range(2):
            self.assertEqual(prefix.setup(), 0)
            self.assert_installed(prefix)
            self.assertTrue(os.path.isdir(account))
            self.assert_serves(prefix)
        self.assertEqual(prefix.export(UNINSTALL_KEY.replace("HKCU", "HKEY_CURRENT_USER"))
                         .count("[HKEY_CURRENT_USER"), 1)

        # Asked to, the uninstaller takes the account folders too.
        self.assertEqual(prefix.uninstall("/PURGE"), 0)
        self.assertFalse(os.path.exists(prefix.installed()))

    def test_a_folder_of_other_files_is_refused(self):
        prefix = self.fresh_prefix()
        # Inside the prefix's own drive: the user folders of a prefix lead to the home.
        other = r"C:\Data\Reports"
        keep = os.path.join(prefix.unix(other), "report.txt")
        os.makedirs(os.path.dirname(keep))
        with open(keep, "w") as f:
            f.write("not ours")
        self.assertEqual(prefix.setup("/D=" + other), 2)
        self.assertEqual(sorted(os.listdir(prefix.unix(other))), ["report.txt"])
        self.assertFalse(prefix.key_exists(UNINSTALL_KEY))
        for progid in ARGS.servers.values():
            self.assertFalse(prefix.key_exists(USER_CLASSES + "\\" + progid), progid)

        # An empty folder of the user's choice is fine.
        chosen = r"C:\Tools\Workbench"
        os.makedirs(prefix.unix(chosen))
        self.assertEqual(prefix.setup("/D=" + chosen), 0)
        self.assertTrue(os.path.isfile(prefix.unix(chosen + r"\ParcelDesk.dll")))


BROKEN_DELIVERABLES = r"""
!macro PdInstallFiles
  File "/oname=Broken.dll" "{file}"
!macroend
!macro PdRegisterServers
  !insertmacro PdRegisterServer "$INSTDIR\Broken.dll"
!macroend
!macro PdUnregisterServers un
  !insertmacro PdUnregisterServer "${{un}}" "$INSTDIR\Broken.dll"
!macroend
!macro PdRemoveFiles
  Delete "$INSTDIR\Broken.dll"
!macroend
"""


class FailingServer(unittest.TestCase):
    def test_a_server_that_does_not_register_fails_the_setup(self):
        prefix = Prefix(self.id().rsplit(".", 1)[-1])
        self.addCleanup(prefix.close)
        # The same script, carrying one "server" that cannot be loaded.
        broken = os.path.join(prefix.work, "broken.dll")
        with open(broken, "w") as f:
            f.write("not a library")
        deliverables = os.path.join(prefix.work, "deliverables.nsh")
        with open(deliverables, "w") as f:
            f.write(BROKEN_DELIVERABLES.format(file=broken))
        setup = os.path.join(prefix.work, "broken-setup.exe")
        subprocess.run([ARGS.makensis, "-V2", "-NOCD", "-DPD_VERSION=" + ARGS.version,
                        "-DPD_DELIVERABLES=" + deliverables, "-DPD_OUTFILE=" + setup,
                        "-X!addincludedir " + ARGS.script_dir,
                        os.path.join(ARGS.script_dir, "setup.nsi")],
                       check=True, capture_output=True)

        self.assertEqual(prefix.setup(program=setup), 3)
        # What it did install can be removed the usual way.
        self.assertTrue(prefix.key_exists(UNINSTALL_KEY))
        self.assertEqual(prefix.uninstall(), 0)
        self.assertFalse(os.path.exists(prefix.installed()))
        self.assertFalse(prefix.key_exists(UNINSTALL_KEY))


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--setup", required=True)
    parser.add_argument("--workbench", required=True)
    parser.add_argument("--wine-run", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--makensis", required=True)
    parser.add_argument("--script-dir", required=True)
    parser.add_argument("--only", action="append", default=[], help="run this case only")
    parser.add_argument("packaged", nargs="+", help="FILE or FILE=PROGID")
    ARGS = parser.parse_args()
    ARGS.files = [item.split("=")[0] for item in ARGS.packaged]
    ARGS.servers = dict(item.split("=", 1) for item in ARGS.packaged if "=" in item)
    ARGS.version_tuple = tuple(int(p) for p in ARGS.version.split(".")) + (0,)
    global DISPLAY
    DISPLAY = Display()
    try:
        unittest.main(argv=[sys.argv[0]] + ARGS.only, verbosity=2)
    finally:
        DISPLAY.close()


if __name__ == "__main__":
    main()
