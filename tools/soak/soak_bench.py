#!/usr/bin/env python3
"""The soak benchmark (run it through tools/soak-bench.sh).

Default: SEARCHES waybill searches and SEARCHES address searches (with an outlet pick
and its card), each kind in one workbench run, counted every 100. Prints, per 1,000
searches, the growth of the working set and of the plug-in's own GDI objects, windows,
timers and kernel handles, and the time of the first and of the last 100 searches.

--table: the rows of the day-at-the-desk table, each in a run of its own, with the host
process's resident memory (VmRSS) read from Linux once a second: from the plug-in's
load to the end, and from the end of the first quarter (the warm-up) to the end, with
the growth per repetition."""
import argparse
import os
import sys

import soak

HANDLE_KINDS = ["gdi", "windows", "timers", "handles"]


def mb(kb):
    return "%.1f MB" % (kb / 1024.0)


def searches(args, kind, steps):
    blocks = args.searches // 100
    script = ["--counts", *soak.repeat(blocks, [*soak.repeat(100, steps), "--counts"])]
    run = soak.run_script(args.workbench, args.wine_run, soak.PARCELDESK, script)
    if run.returncode != 0:
        sys.exit("workbench failed: " + run.stderr)
    counts = run.module_counts("ParcelDesk.dll")
    # The first block warms up (libraries loaded, caches filled): growth is taken from
    # its end.
    first, last = counts[1], counts[-1]
    memory = (last["workingSet"] - first["workingSet"]) / 1024.0 * 1000.0 / ((blocks - 1) * 100)
    handles = sum(last[k] - first[k] for k in HANDLE_KINDS) * 1000.0 / ((blocks - 1) * 100)
    first_ms = counts[1]["ms"] - counts[0]["ms"]
    last_ms = counts[-1]["ms"] - counts[-2]["ms"]
    print("%-8s %6d searches in %5.0f s | per 1,000 after the first 100: memory %+8.1f KB, "
          "GDI/windows/timers/handles %+5.1f | first 100: %6.0f ms, last 100: %6.0f ms | "
          "resident %s after the load -> %s | live at the end: %s"
          % (kind, blocks * 100, run.seconds, memory, handles, first_ms, last_ms,
             mb(counts[0]["workingSet"] / 1024.0), mb(max(run.rss_kb[-3:])),
             ", ".join("%s %d" % (k, last[k]) for k in soak.KINDS)))


# Repetitions of a table row that count as its warm-up: the first search loads the
# request object's and the controls' libraries, the first hundreds fill the allocator.
WARM_UP = 0.25


def table_row(args, label, progid, steps, repetitions, extra=()):
    # The first figure is the working set right after the plug-in's load (Wine reads it
    # from VmRSS); the second set of figures starts after the warm-up.
    warm = int(repetitions * WARM_UP)
    script = ["--counts", *soak.repeat(warm, steps), "--counts", *soak.repeat(repetitions - warm, steps)]
    run = soak.run_script(args.workbench, args.wine_run, progid, script, extra=extra)
    if run.returncode != 0:
        sys.exit("%s failed: %s" % (label, run.stderr))
    loaded, warmed = (c["workingSet"] / 1024.0 for c in run.counts[:2])
    report(label, run, repetitions, loaded, (warmed, repetitions - warm))


def report(label, run, repetitions, first=None, warmed=None):
    if run.returncode != 0:
        sys.exit("%s failed: %s" % (label, run.stderr))
    # The process may be tearing down at the last sample: the end is the largest of the
    # last three.
    # Without a load to go by, the third sample: Wine has started the program by then.
    first, last = first or run.rss_kb[min(2, len(run.rss_kb) - 1)], max(run.rss_kb[-3:])
    after = "–"
    if warmed:
        after = "%s → %s (%+.1f KB each)" % (mb(warmed[0]), mb(last), (last - warmed[0]) / warmed[1])
    print("| %s | %s → %s (%+.1f KB each) | %s | %.0f s |"
          % (label, mb(first), mb(last), (last - first) / repetitions, after, run.seconds))


def table(args):
    service = os.environ.get("PARCELDESK_SERVICE", "")
    print("| What was repeated (one workbench run) | Resident memory of the host, from the load "
          "| After the first quarter | Run time |")
    print("|---|---|---|---|")
    pd = soak.PARCELDESK
    table_row(args, "typing a waybill number, 400 times, no Enter", pd, soak.TYPING, 400)
    table_row(args, "waybill search `YT12345678`, 400 times", pd, soak.WAYBILL_SEARCH, 400)
    table_row(args, "address search (three companies, outlets, a card), 400 times", pd,
              soak.ADDRESS_SEARCH, 400)
    table_row(args, "both, 250 rounds", pd, soak.WAYBILL_SEARCH + soak.ADDRESS_SEARCH, 250)
    table_row(args, "ParcelDesk `UnloadMod` + `LoadMod`, 1,000 times", pd, soak.CYCLE, 1000)
    page = "--call http://%s/webdesk/page?n=1" % service
    table_row(args, "WebDesk: 300 `Loadie` calls", soak.WEBDESK, [page], 300)
    table_row(args, "WebDesk: 300 unload/load cycles", soak.WEBDESK, soak.CYCLE, 300)
    if args.http_bench:
        run = soak.run_program(args.wine_run, args.http_bench, ["1500"])
        report("the HTTP helper alone, 3,000 GETs (1,500 pumped, 1,500 blocking)", run, 3000)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("workbench")
    parser.add_argument("wine_run")
    parser.add_argument("--http-bench", help="bench_http_wait.exe, for the table's last row")
    parser.add_argument("--searches", type=int, default=2000, help="searches of each kind (a multiple of 100)")
    parser.add_argument("--table", action="store_true", help="measure the day-at-the-desk table instead")
    args = parser.parse_args()
    if args.table:
        table(args)
        return
    if args.searches < 200 or args.searches % 100:
        sys.exit("--searches takes a multiple of 100, at least 200")
    searches(args, "waybill", soak.WAYBILL_SEARCH)
    searches(args, "address", soak.ADDRESS_SEARCH)


if __name__ == "__main__":
    main()
