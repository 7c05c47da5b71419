"""Drives a plug-in in workbench.exe under Wine through a step script (--script) and
collects what the workbench's --counts steps print (working set, the plug-in's live
objects, milliseconds since the steps began) together with the host process's resident
memory as Linux sees it (VmRSS from /proc, read once a second)."""
import json
import os
import subprocess
import tempfile
import threading
import time

PARCELDESK = "LanvoAppExpressApp.AppExpressDelivery"
WEBDESK = "LanvoIeApp.IeApp"
# What --counts reports of a plug-in's live objects (the workbench prints them by name).
KINDS = ["gdi", "windows", "timers", "handles", "requests", "answers", "results"]

# One search of each kind, as a person makes it.
WAYBILL_SEARCH = ["--click TextClear", "--focus OrderSearchText", "--type YT12345678",
                  "--key enter", "--idle"]
# The address has three companies; the first lists outlets, the first outlet has a card.
ADDRESS_SEARCH = ["--call 上海 上海市 浦东新区 张杨路1号", "--idle", "--click Combo1:0", "--idle",
                  "--click List1:0"]
# Typing a number without searching.
TYPING = ["--click TextClear", "--focus OrderSearchText", "--type YT12345678"]
CYCLE = ["--unload", "--load"]


def repeat(times, steps):
    return ["--repeat %d" % times, *steps, "--end"]


class Run:
    def __init__(self):
        self.counts = []      # one dict per --counts line of the plug-in's module
        self.rss_kb = []      # VmRSS samples, one a second
        self.seconds = 0.0
        self.returncode = None
        self.stderr = ""
        self.stdout = ""

    def module_counts(self, module):
        return [c for c in self.counts if c["module"].lower() == module.lower()]


def _vm_rss_kb(pid):
    try:
        with open("/proc/%d/status" % pid) as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def _program_pid(root_pid, program):
    """The process running `program` (an .exe name): the one started (Wine runs it in
    place of the shell that starts it) or a descendant; None until it runs."""
    pending = [root_pid]
    while pending:
        pid = pending.pop()
        try:
            with open("/proc/%d/cmdline" % pid, "rb") as cmdline:
                if program in cmdline.read().lower():
                    return pid
            with open("/proc/%d/task/%d/children" % (pid, pid)) as children:
                pending += [int(c) for c in children.read().split()]
        except OSError:
            continue
    return None


def run_script(workbench, wine_run, progid, steps, extra=(), timeout=1800, poll=1.0):
    """Runs the workbench with `steps` (lines of a script file); returns a Run."""
    with tempfile.TemporaryDirectory() as folder:
        script = os.path.join(folder, "steps.txt")
        with open(script, "w", encoding="utf-8") as out:
            out.write("\n".join(steps) + "\n")
        # Wine's drive Z: is the Linux root.
        windows_path = "Z:" + script.replace("/", "\\")
        return run_program(wine_run, workbench, ["--progid", progid, *extra, "--script", windows_path],
                           timeout, poll)


def run_program(wine_run, program, args, timeout=1800, poll=1.0):
    """Runs a Windows program under Wine, sampling its resident memory; returns a Run
    with the --counts lines it printed."""
    run = Run()
    started = time.monotonic()
    name = os.path.basename(program).lower().encode()
    with subprocess.Popen(["bash", wine_run, program, *args], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE) as process:
        lines, errors = _watch(process, name, run, started, timeout, poll)
    run.seconds = time.monotonic() - started
    run.returncode = process.returncode
    run.stderr = b"".join(errors).decode("utf-8", "replace")
    run.stdout = b"\n".join(lines).decode("utf-8", "replace")
    for line in lines:
        if line.startswith(b"{"):
            item = json.loads(line.decode("utf-8"))
            if item.get("kind") == "counts":
                run.counts.append(item)
    return run


def _watch(process, program, run, started, timeout, poll):
    """Samples the process's memory until it ends; returns its output and error lines."""
    lines, errors = [], []
    readers = [threading.Thread(target=lambda: lines.extend(process.stdout.read().splitlines())),
               threading.Thread(target=lambda: errors.append(process.stderr.read()))]
    for reader in readers:
        reader.start()
    pid = None
    while process.poll() is None:
        if time.monotonic() - started > timeout:
            process.kill()
            break
        pid = pid or _program_pid(process.pid, program)
        sample = _vm_rss_kb(pid) if pid else None
        if sample:
            run.rss_kb.append(sample)
        time.sleep(poll)
    process.wait()
    for reader in readers:
        reader.join()
    return lines, errors
