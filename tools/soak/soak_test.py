#!/usr/bin/env python3
"""A day at the desk, shortened: a few hundred searches of each kind and load/unload
cycles of each plug-in in one workbench run, with the working set and the plug-in's
own live-object counts read between them. After a warm-up the last quarter may grow by
no more than the allowances below, and every unload brings each count back to where
the first unload left it (the module's lasting caches, such as its default font, are
made once, at the first load)."""
import sys
import unittest

import soak

WORKBENCH = None
WINE_RUN = None

# Growth allowed over the last quarter of a run, after a warm-up. Live objects: none at
# all. Memory: 2 MB over the last 100 searches, 20 KB a search; the allocator takes
# memory from the system in steps of up to about 1.5 MB, so a smaller figure would
# catch a step rather than a leak, while keeping a search's answers, results or text
# boxes' histories (tens of kilobytes a search) exceeds it.
OBJECT_ALLOWANCE = 0
MEMORY_ALLOWANCE = 2 * 1024 * 1024


class Soak(unittest.TestCase):
    def run_soak(self, progid, steps, module):
        run = soak.run_script(WORKBENCH, WINE_RUN, progid, steps, timeout=600)
        self.assertEqual(run.returncode, 0, run.stderr)
        return run.module_counts(module)

    def assert_last_quarter_flat(self, samples, what):
        quarter = len(samples) * 3 // 4
        for kind in soak.KINDS:
            grown = samples[-1][kind] - samples[quarter - 1][kind]
            self.assertLessEqual(grown, OBJECT_ALLOWANCE,
                                 "%s: %s grew by %d over the last quarter: %s"
                                 % (what, kind, grown, [s[kind] for s in samples]))
        grown = samples[-1]["workingSet"] - samples[quarter - 1]["workingSet"]
        self.assertLess(grown, MEMORY_ALLOWANCE,
                        "%s: the working set grew by %d bytes over the last quarter: %s"
                        % (what, grown, [s["workingSet"] for s in samples]))

    def assert_back_to_start(self, start, unloaded, what):
        for index, counts in enumerate(unloaded):
            for kind in soak.KINDS:
                self.assertEqual(counts[kind], start[kind],
                                 "%s: after unload %d, %s is %d, not %d as after the first"
                                 % (what, index + 1, kind, counts[kind], start[kind]))

    def test_parceldesk_searches_and_cycles(self):
        blocks, rounds, cycles = 8, 25, 24
        # The first unload sets the start; then blocks of rounds (a waybill search, an
        # address search with an outlet pick and its card), counted after each block;
        # then load/unload cycles, counted after each unload.
        steps = ["--unload", "--counts", "--load"]
        steps += soak.repeat(blocks, [*soak.repeat(rounds, soak.WAYBILL_SEARCH + soak.ADDRESS_SEARCH),
                                      "--counts"])
        steps += soak.repeat(cycles, ["--unload", "--counts", "--load"])
        counts = self.run_soak(soak.PARCELDESK, steps, "ParcelDesk.dll")
        self.assertEqual(len(counts), 1 + blocks + cycles)
        start, searched, unloaded = counts[0], counts[1:1 + blocks], counts[1 + blocks:]
        # The searches really ran: each round leaves the outlets of its last search.
        self.assertGreater(searched[-1]["results"], 0)
        self.assert_last_quarter_flat(searched, "searches")
        self.assert_last_quarter_flat(unloaded, "load/unload cycles")
        self.assert_back_to_start(start, unloaded, "ParcelDesk")

    def test_webdesk_cycles(self):
        cycles = 24
        steps = ["--unload", "--counts", "--load"]
        steps += soak.repeat(cycles, ["--unload", "--counts", "--load"])
        counts = self.run_soak(soak.WEBDESK, steps, "WebDesk.dll")
        self.assertEqual(len(counts), 1 + cycles)
        self.assert_last_quarter_flat(counts[1:], "WebDesk load/unload cycles")
        self.assert_back_to_start(counts[0], counts[1:], "WebDesk")


if __name__ == "__main__":
    WORKBENCH, WINE_RUN = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
