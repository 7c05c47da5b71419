"""Runs workbench.exe under Wine with a plug-in docked and reads back what it prints:
one JSON line per named control for each --dump (a "form" line starts a dump), "host"
lines for what LoadMod handed back, "sample" lines for --sample.

A test's main names the programs once: configure(WORKBENCH, WINE_RUN, PROGID)."""
import json
import math
import os
import subprocess
import urllib.request

WORKBENCH = None
WINE_RUN = None
PROGID = None
# The screen's resolution the tests run at (tools/with-dpi.sh sets it).
DPI = int(os.environ.get("PD_DPI", "96"))
SERVICE = os.environ.get("PARCELDESK_SERVICE", "")
# The clock the tests fix for the service's timestamps (PARCELDESK_CLOCK), and the
# timestamp it gives (China time, seconds since 1970).
CLOCK = "2026-12-12 17:35:54"
EPOCH = "1797096954"


def configure(workbench, wine_run, progid):
    global WORKBENCH, WINE_RUN, PROGID
    WORKBENCH, WINE_RUN, PROGID = workbench, wine_run, progid


def px(twips, dpi=None):
    """Screen pixels for a length in twips, rounded as the forms kit rounds them."""
    value = twips * (dpi or DPI) / 1440
    return int(math.copysign(math.floor(abs(value) + 0.5), value))


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def fresh(*steps):
    """Steps for one case on a freshly loaded form, ending with a dump."""
    return ["--unload", "--load", *steps, "--dump"]


class Output:
    """What a workbench's steps printed."""

    def __init__(self, text):
        self.dumps = []    # one dict per --dump, by control name
        self.host = []     # the host's own lines
        self.samples = []  # one per --sample
        for line in text.splitlines():
            item = json.loads(line)
            if item["kind"] == "host":
                self.host.append(item)
            elif item["kind"] == "sample":
                self.samples.append(item)
            else:
                if item["kind"] == "form":
                    self.dumps.append({})
                self.dumps[-1][item["name"]] = item


class Run(Output):
    """One workbench run: its exit code, its errors and what its steps printed."""

    def __init__(self, done):
        super().__init__(done.stdout.decode("utf-8"))
        self.returncode = done.returncode
        self.stderr = done.stderr.decode("utf-8", "replace")


def run(*steps, size=None, account=None, wrapper=(), env=None, check=True):
    """Runs the workbench with the steps; a failed run raises unless check is off."""
    command = [*wrapper, "bash", WINE_RUN, WORKBENCH, "--progid", PROGID]
    if size:
        command += ["--size", size]
    if account is not None:
        command += ["--account", account]
    done = Run(subprocess.run(command + list(steps), capture_output=True, timeout=300, env=env))
    if check and done.returncode != 0:
        raise AssertionError("workbench failed: " + done.stderr)
    return done


def run_workbench(*steps, size=None, wrapper=()):
    """Runs the workbench with the steps; returns one dict per --dump, by control name."""
    return run(*steps, size=size, wrapper=wrapper).dumps


def at_96_dpi():
    """The wrapper for a run on a 96-dpi screen of its own, the reference drawing; the
    servers this run registered (PD_DPI_REGISTER) are registered there too."""
    command = ["bash", os.path.join(os.path.dirname(os.path.abspath(WINE_RUN)), "with-dpi.sh"), "96"]
    for dll in filter(None, os.environ.get("PD_DPI_REGISTER", "").split(os.pathsep)):
        command += ["--register", dll]
    return command


def run_at_96_dpi(*steps, size=None):
    """run_workbench on a 96-dpi screen of its own."""
    return run_workbench(*steps, size=size, wrapper=at_96_dpi())


def sim(path):
    """A page of the service stand-in the workbench's plug-in talks to."""
    with urllib.request.urlopen("http://%s%s" % (SERVICE, path), timeout=10) as answer:
        return answer.read().decode("utf-8")


def sim_log():
    """The stand-in's request log as a list of dicts (method, path, query, headers, body)."""
    requests = []
    for line in sim("/__sim/log").splitlines():
        key, _, value = line.partition(" ")
        if key == "request":
            requests.append({"headers": []})
        elif key == "header":
            name, _, header_value = value.partition(": ")
            requests[-1]["headers"].append((name, header_value))
        elif key in ("method", "path", "query"):
            requests[-1][key] = value
        elif key == "body-hex":
            requests[-1]["body"] = value
    return requests
