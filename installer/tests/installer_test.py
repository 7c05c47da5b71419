#!/usr/bin/env python3
"""setup.exe under Wine, each case in a prefix of its own: silent install, the servers
created by a script client and docked by the workbench, registration under the user's
classes only, version resources, upgrade in place, reinstall over kept account folders,
one installation per user, versions, a host holding a DLL, the service setting,
uninstall, a folder of other files refused, and a setup whose server does not register.

A run boots one prefix (--make-template) and every case starts from a copy of it: Wine's
binaries linked, the rest (registry, settings) copied.

Wine 8 reads COM classes from the machine's classes only, where Windows merges the
user's classes over them. After each step the test copies the user's classes into the
machine's classes of its private prefix (and takes back what the user's no longer hold),
which stands in for that merge; every check of where the installer wrote runs before
the copy."""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tools", "workbench", "testing"))
from workbench_driver import Output

ARGS = None
DISPLAY = None

USER_CLASSES = r"HKEY_CURRENT_USER\Software\Classes"
MACHINE_CLASSES = r"HKEY_LOCAL_MACHINE\Software\Classes"
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\ParcelDesk"
SETTINGS_KEY = r"HKCU\Software\ParcelDesk"
KEPT_MARKER = "ParcelDesk account folders.txt"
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


def wine_env(prefix):
    return dict(os.environ, WINEPREFIX=prefix, DISPLAY=DISPLAY.name if DISPLAY else "",
                LC_ALL="zh_CN.UTF-8", WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")


def template_dir():
    return os.path.join(ARGS.work, "template")


def make_template():
    """Boots the prefix every case of the run starts from."""
    path = template_dir()
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(ARGS.work, exist_ok=True)
    env = wine_env(path)
    env.pop("DISPLAY")
    subprocess.run(["wineboot", "--init"], env=env, capture_output=True, check=True, timeout=300)
    subprocess.run(["wineserver", "-w"], env=env, timeout=300)


# Wine's own binaries in a prefix, which nothing writes to: the copies of a prefix share
# them. Everything else (the registry, ini files) is copied, as Wine may rewrite it in place.
SHARED_BINARIES = {".dll", ".exe", ".drv", ".sys", ".nls", ".ttf", ".fon", ".ocx", ".acm",
                   ".tlb", ".cpl", ".ax", ".ds", ".vxd"}


def copy_or_link(source, target):
    if os.path.splitext(source)[1].lower() in SHARED_BINARIES:
        os.link(source, target)
    else:
        shutil.copy2(source, target)


class Prefix:
    """A Wine prefix of one test case's own, copied from the run's booted one."""

    def __init__(self, name):
        self.work = os.path.join(ARGS.work, name)
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.work)
        prefix = os.path.join(self.work, "prefix")
        if not os.path.isfile(os.path.join(template_dir(), "system.reg")):
            raise RuntimeError("no booted prefix: run the test with --make-template first")
        shutil.copytree(template_dir(), prefix, symlinks=True, copy_function=copy_or_link)
        self.env = wine_env(prefix)
        # One Wine server for the whole case: started afresh for each program, it and
        # Wine's services would take most of the case's time.
        # Its services start now, detached from the pipes through which the test reads
        # programs' output, which would otherwise stay open as long as they run.
        quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                     stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-p"], env=self.env, check=True, **quiet)
        subprocess.run(["bash", ARGS.wine_run, "cmd", "/c", "exit"], env=self.env, timeout=300,
                       **quiet)
        self.mirrored = set()
        self.started = []
        self.user = self.wine("cmd", "/c", "echo %USERNAME%").stdout.strip()
        self.install_dir = INSTALL_DIR.format(user=self.user)

    def close(self):
        for process in self.started:
            if process.poll() is None:
                process.kill()
        subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True)
        for process in self.started:
            process.wait(timeout=60)

    def wine(self, *command, check=True, encoding="gbk", env=None):
        """Runs a Windows program; the console programs of Wine write the ANSI code page,
        the workbench writes UTF-8."""
        done = subprocess.run(["bash", ARGS.wine_run, *command], env=env or self.env,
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

    def setup(self, *options, program=None, env=None):
        return self.wine(program or ARGS.setup, "/S", *options, check=False, env=env).returncode

    def uninstaller_copy(self):
        """A copy of the installed uninstaller outside the folder, which, started with
        _?=FOLDER, uninstalls in place of the one started from the list of programs and
        exits with its real code (that one hands over to a copy of itself and returns)."""
        copy = os.path.join(self.work, "uninstall-copy.exe")
        shutil.copyfile(self.installed("uninstall.exe"), copy)
        return copy

    def uninstall(self, *options):
        return self.wine(self.uninstaller_copy(), "/S", *options, "_?=" + self.install_dir,
                         check=False).returncode

    def start(self, *command, env=None):
        """Starts a Windows program and leaves it running, its pipes open."""
        process = subprocess.Popen(["bash", ARGS.wine_run, *command], env=env or self.env,
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL)
        self.started.append(process)
        return process

    def hold(self, name):
        """Starts a program that holds the installed `name` loaded; stop it with release."""
        holder = self.start(ARGS.hold_library, self.install_dir + "\\" + name)
        line = holder.stdout.readline().decode().strip()
        if line != "loaded":
            raise AssertionError("the holder did not load %s: %r" % (name, line))
        return holder

    @staticmethod
    def release(holder):
        holder.stdin.close()
        if holder.wait(timeout=60) != 0:
            raise AssertionError("the holder ended with %d" % holder.returncode)

    def press(self, button, text=None):
        """Answers a dialog of a running program (see press-button)."""
        args = [ARGS.press_button, str(button)] + ([text] if text else [])
        out = self.wine(*args, check=False).stdout.strip()
        if out not in ("pressed", "found"):
            raise AssertionError("no dialog with %s %r: %s" % (button, text, out))

    def files_state(self, folder=None):
        """Every file under the folder with its size, identity and time of change: a
        file written again changes its change time (setup restores the modification
        time), one made anew its identity."""
        root = folder or self.installed()
        state = {}
        for top, _, names in os.walk(root):
            for name in names:
                path = os.path.join(top, name)
                info = os.stat(path)
                state[os.path.relpath(path, root)] = (info.st_size, info.st_ino, info.st_ctime_ns)
        return state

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


def workbench_combo_items(prefix, env=None):
    """Docks ParcelDesk in the workbench, searches an address against the stand-in and
    returns what the company list then holds."""
    done = prefix.wine(ARGS.workbench, "--progid", "LanvoAppExpressApp.AppExpressDelivery",
                       "--call", ADDRESS, "--idle", "--dump", encoding="utf-8", env=env)
    for dump in Output(done.stdout).dumps:
        if "Combo1" in dump:
            return dump["Combo1"]["items"]
    raise AssertionError("no Combo1 in the dump: " + done.stdout)


def build_setup(work, version, deliverables=None, name=None):
    """The same setup script built at another version (uncompressed: quicker to make)."""
    setup = os.path.join(work, name or "setup-%s.exe" % version)
    subprocess.run([ARGS.makensis, "-V2", "-NOCD", "-DPD_VERSION=" + version,
                    "-DPD_UNCOMPRESSED", "-DPD_DELIVERABLES=" + (deliverables or ARGS.deliverables),
                    "-DPD_OUTFILE=" + setup, "-X!addincludedir " + ARGS.script_dir,
                    os.path.join(ARGS.script_dir, "setup.nsi")],
                   check=True, capture_output=True)
    return setup


class Case(unittest.TestCase):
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

    def recorded(self, prefix, value):
        """A value of the install record, None when it is missing."""
        out = prefix.wine("reg", "query", UNINSTALL_KEY, "/v", value, check=False)
        if out.returncode != 0:
            return None
        return out.stdout.split("REG_SZ", 1)[1].strip() if "REG_SZ" in out.stdout else None

    def setting(self, prefix):
        out = prefix.wine("reg", "query", SETTINGS_KEY, "/v", "ServiceAddress", check=False)
        if out.returncode != 0 or "REG_SZ" not in out.stdout:
            return None
        return out.stdout.split("REG_SZ", 1)[1].strip()

    def make_account_folder(self, prefix):
        """An account folder with the user's data, as WebDesk makes beside its DLL."""
        account = prefix.installed("shop=clerk")
        os.makedirs(account)
        with open(os.path.join(account, "notes.txt"), "w") as f:
            f.write("kept")
        return account


class Lifecycle(Case):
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

        account = self.make_account_folder(prefix)
        self.assertEqual(prefix.uninstall(), 0)
        for name in ARGS.files + ["uninstall.exe"]:
            self.assertFalse(os.path.exists(prefix.installed(name)), name)
        self.assertTrue(os.path.isfile(os.path.join(account, "notes.txt")))
        self.assertTrue(os.path.isfile(prefix.installed(KEPT_MARKER)))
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

    def test_reinstall_over_kept_account_folders(self):
        prefix = self.fresh_prefix()
        self.assertEqual(prefix.setup("/SERVICE=courier.example:8080"), 0)
        account = self.make_account_folder(prefix)
        # Uninstalled, the account folders stay with the marker and the user's settings.
        self.assertEqual(prefix.uninstall(), 0)
        self.assertEqual(sorted(os.listdir(prefix.installed())), sorted([KEPT_MARKER, "shop=clerk"]))
        self.assertEqual(self.setting(prefix), "courier.example:8080")

        # Installed again into the same folder, which holds only what we kept.
        self.assertEqual(prefix.setup(), 0)
        self.assert_installed(prefix)
        self.assertTrue(os.path.isfile(os.path.join(account, "notes.txt")))
        self.assertFalse(os.path.exists(prefix.installed(KEPT_MARKER)))
        self.assertEqual(self.setting(prefix), "courier.example:8080")
        self.assert_serves(prefix)

        # Without account folders nothing is kept: neither the folder nor the settings.
        self.assertEqual(prefix.uninstall("/PURGE"), 0)
        self.assertFalse(os.path.exists(prefix.installed()))
        self.assertFalse(prefix.key_exists(SETTINGS_KEY))


class Folders(Case):
    def test_a_folder_of_other_files_is_refused(self):
        prefix = self.fresh_prefix()
        # Inside the prefix's own drive: the user folders of a prefix lead to the home.
        other = r"C:\Data\Reports"
        keep = os.path.join(prefix.unix(other), "report.txt")
        os.makedirs(os.path.dirname(keep))
        with open(keep, "w") as f:
            f.write("not ours")
        # Folders of someone else's, and the same beside a marker of ours.
        folders = r"C:\Data\Folders"
        os.makedirs(os.path.join(prefix.unix(folders), "shop=clerk"))
        mixed = r"C:\Data\Mixed"
        os.makedirs(prefix.unix(mixed))
        for name in (KEPT_MARKER, "report.txt"):
            with open(os.path.join(prefix.unix(mixed), name), "w") as f:
                f.write("x")
        for folder in (other, folders, mixed):
            before = sorted(os.listdir(prefix.unix(folder)))
            self.assertEqual(prefix.setup("/D=" + folder), 2, folder)
            self.assertEqual(sorted(os.listdir(prefix.unix(folder))), before, folder)
        self.assertFalse(prefix.key_exists(UNINSTALL_KEY))
        for progid in ARGS.servers.values():
            self.assertFalse(prefix.key_exists(USER_CLASSES + "\\" + progid), progid)

        # An empty folder of the user's choice is fine.
        chosen = r"C:\Tools\Workbench"
        os.makedirs(prefix.unix(chosen))
        self.assertEqual(prefix.setup("/D=" + chosen), 0)
        self.assertTrue(os.path.isfile(prefix.unix(chosen + r"\ParcelDesk.dll")))

    def test_a_second_folder_is_refused_while_one_is_installed(self):
        prefix = self.fresh_prefix()
        self.assertEqual(prefix.setup(), 0)
        classes = prefix.class_keys()
        second = r"C:\Tools\Second"
        self.assertEqual(prefix.setup("/D=" + second), 4)
        self.assertFalse(os.path.exists(prefix.unix(second)))
        self.assertEqual(self.recorded(prefix, "InstallLocation"), prefix.install_dir)
        self.assertEqual(prefix.class_keys(), classes)
        self.assert_serves(prefix)

        # Once the first is uninstalled the other folder is free to take.
        self.assertEqual(prefix.uninstall(), 0)
        self.assertEqual(prefix.setup("/D=" + second), 0)
        self.assertEqual(self.recorded(prefix, "InstallLocation"), second)
        # A record whose folder was deleted by hand holds nothing back either.
        shutil.rmtree(prefix.unix(second))
        self.assertEqual(prefix.setup("/D=" + prefix.install_dir), 0)
        self.assertEqual(self.recorded(prefix, "InstallLocation"), prefix.install_dir)


class Versions(Case):
    def test_newer_upgrades_older_is_refused_unless_forced(self):
        prefix = self.fresh_prefix()
        # Two setups from the same script and files, one version below the build's and
        # one above.
        major = ARGS.version_tuple[0]
        older_version = "0.9.0" if major >= 1 else "0.0.1"
        newer_version = "%d.0.0" % (major + 1)
        older = build_setup(prefix.work, older_version)
        newer = build_setup(prefix.work, newer_version)

        self.assertEqual(prefix.setup(program=older), 0)
        self.assertEqual(self.recorded(prefix, "DisplayVersion"), older_version)
        # Newer over older, and newer again over the build's own version.
        self.assertEqual(prefix.setup(), 0)
        self.assertEqual(self.recorded(prefix, "DisplayVersion"), ARGS.version)
        self.assertEqual(prefix.setup(program=newer), 0)
        self.assertEqual(self.recorded(prefix, "DisplayVersion"), newer_version)

        # Older over newer: refused, nothing written.
        files = prefix.files_state()
        for program in (ARGS.setup, older):
            self.assertEqual(prefix.setup(program=program), 5, program)
            self.assertEqual(self.recorded(prefix, "DisplayVersion"), newer_version)
            self.assertEqual(prefix.files_state(), files)

        # Forced, it goes in.
        self.assertEqual(prefix.setup("/FORCE", program=older), 0)
        self.assertEqual(self.recorded(prefix, "DisplayVersion"), older_version)
        self.assert_serves(prefix)


class FilesInUse(Case):
    def registration(self, prefix):
        return prefix.class_keys(), prefix.export(UNINSTALL_KEY.replace("HKCU", "HKEY_CURRENT_USER"))

    def test_silent_setup_and_uninstaller_change_nothing(self):
        prefix = self.fresh_prefix()
        self.assertEqual(prefix.setup("/SERVICE=courier.example"), 0)
        files = prefix.files_state()
        registration = self.registration(prefix)

        holder = prefix.hold("ParcelDesk.dll")
        self.assertEqual(prefix.setup(), 6)
        self.assertEqual(prefix.files_state(), files)
        self.assertEqual(prefix.uninstall("/PURGE"), 6)
        self.assertEqual(prefix.files_state(), files)
        self.assertEqual(self.registration(prefix), registration)
        self.assertEqual(self.setting(prefix), "courier.example")
        prefix.release(holder)

        self.assertEqual(prefix.uninstall("/PURGE"), 0)
        self.assertFalse(os.path.exists(prefix.installed()))
        self.assertFalse(prefix.key_exists(UNINSTALL_KEY))

    def test_interactive_setup_asks_to_close_the_host_and_retries(self):
        prefix = self.fresh_prefix()
        self.assertEqual(prefix.setup(), 0)
        files = prefix.files_state()
        holder = prefix.hold("ParcelDesk.dll")
        # An upgrade shows no folder page: setup goes straight to work, and asks.
        setup = prefix.start(ARGS.setup)
        prefix.press("find", "in use")
        self.assertEqual(prefix.files_state(), files)
        prefix.release(holder)
        prefix.press(4, "in use")  # Retry
        prefix.press(1, "Completed")  # Close
        self.assertEqual(setup.wait(timeout=120), 0)
        after = prefix.files_state()
        self.assertEqual(after.keys(), files.keys())
        self.assertNotEqual(after["ParcelDesk.dll"], files["ParcelDesk.dll"])
        self.assert_serves(prefix)

    def test_interactive_uninstaller_cancelled_changes_nothing(self):
        prefix = self.fresh_prefix()
        self.assertEqual(prefix.setup(), 0)
        files = prefix.files_state()
        registration = self.registration(prefix)
        holder = prefix.hold("ParcelDesk.dll")
        uninstaller = prefix.start(prefix.uninstaller_copy(), "_?=" + prefix.install_dir)
        prefix.press(1)  # Uninstall, on the confirmation page
        prefix.press(2, "in use")  # Cancel
        self.assertEqual(uninstaller.wait(timeout=120), 6)
        self.assertEqual(prefix.files_state(), files)
        self.assertEqual(self.registration(prefix), registration)
        prefix.release(holder)


class ServiceSetting(Case):
    def test_setup_writes_a_valid_address_the_dll_reads(self):
        prefix = self.fresh_prefix()
        service = os.environ.get("PARCELDESK_SERVICE", "")
        self.assertTrue(service, "needs the service stand-in (tools/with-stand-in.sh)")
        self.assertEqual(prefix.setup("/SERVICE=" + service), 0)
        self.assertEqual(self.setting(prefix), service)
        prefix.merge_user_classes()
        # The form finds the stand-in through the setting alone.
        without = dict(prefix.env)
        without.pop("PARCELDESK_SERVICE")
        self.assertEqual(workbench_combo_items(prefix, env=without), COMPANIES)
        # The environment still wins over a setting that names a port nothing answers on.
        self.assertEqual(prefix.setup("/SERVICE=127.0.0.1:1"), 0)
        self.assertEqual(workbench_combo_items(prefix), COMPANIES)

        # A bad value that reaches the DLL another way is ignored for the built-in host.
        # This one (a port with a leading zero) would still reach the stand-in if used;
        # the built-in host cannot be reached here, so the list stays empty. The time
        # limit only bounds how long that takes.
        host, port = service.rsplit(":", 1)
        prefix.wine("reg", "add", SETTINGS_KEY, "/v", "ServiceAddress", "/d",
                    "%s:0%s" % (host, port), "/f")
        bounded = dict(without, PARCELDESK_TIME_LIMIT_MS="5000")
        self.assertEqual(workbench_combo_items(prefix, env=bounded), [])

        # Setup again without /SERVICE keeps it; an empty one removes it.
        self.assertEqual(prefix.setup("/SERVICE=" + service), 0)
        self.assertEqual(prefix.setup(), 0)
        self.assertEqual(self.setting(prefix), service)
        self.assertEqual(prefix.setup("/SERVICE="), 0)
        self.assertIsNone(self.setting(prefix))

    def test_setup_refuses_a_bad_address(self):
        prefix = self.fresh_prefix()
        for bad in ["not a host", "courier.example:0", "courier.example:65536", "courier.example:",
                    ":8080", "-courier.example", "courier..example", "courier.example/path",
                    "256.1.1.1", "1.2.3", "12345", "a:b:c", "x" * 64 + ".example"]:
            self.assertEqual(prefix.setup("/SERVICE=" + bad), 7, bad)
        self.assertFalse(prefix.key_exists(UNINSTALL_KEY))
        self.assertFalse(prefix.key_exists(SETTINGS_KEY))
        self.assertFalse(os.path.exists(prefix.installed()))
        for good in ["localhost", "10.0.0.1:65535", "my-courier.example.cn:80", "x" * 63 + ".example"]:
            self.assertEqual(prefix.setup("/SERVICE=" + good), 0, good)
            self.assertEqual(self.setting(prefix), good)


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
!macro PdForEachFile action
  !insertmacro ${{action}} "Broken.dll"
!macroend
"""


class FailingServer(Case):
    def test_a_server_that_does_not_register_fails_the_setup(self):
        prefix = self.fresh_prefix()
        # The same script, carrying one "server" that cannot be loaded.
        broken = os.path.join(prefix.work, "broken.dll")
        with open(broken, "w") as f:
            f.write("not a library")
        deliverables = os.path.join(prefix.work, "deliverables.nsh")
        with open(deliverables, "w") as f:
            f.write(BROKEN_DELIVERABLES.format(file=broken))
        setup = build_setup(prefix.work, ARGS.version, deliverables, "broken-setup.exe")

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
    parser.add_argument("--deliverables", required=True)
    parser.add_argument("--hold-library", required=True)
    parser.add_argument("--press-button", required=True)
    parser.add_argument("--make-template", action="store_true",
                        help="boot the prefix the cases start from, and end")
    parser.add_argument("--only", action="append", default=[], help="run this case only")
    parser.add_argument("packaged", nargs="+", help="FILE or FILE=PROGID")
    ARGS = parser.parse_args()
    ARGS.files = [item.split("=")[0] for item in ARGS.packaged]
    ARGS.servers = dict(item.split("=", 1) for item in ARGS.packaged if "=" in item)
    ARGS.version_tuple = tuple(int(p) for p in ARGS.version.split(".")) + (0,)
    if ARGS.make_template:
        make_template()
        return
    global DISPLAY
    DISPLAY = Display()
    try:
        unittest.main(argv=[sys.argv[0]] + ARGS.only, verbosity=2)
    finally:
        DISPLAY.close()


if __name__ == "__main__":
    main()
