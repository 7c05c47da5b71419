#!/usr/bin/env python3
"""WebDesk through its registered server and workbench.exe under Wine, with the real
browser control against the service stand-in: the account folder and the name
LoadMod hands back, Loadie and Enter reaching the stand-in, the address after a
download, the caption buttons, dragging, edge resizing, maximising and unloading.

Run under tools/with-dpi.sh (PD_DPI set), further arguments name the tests to run: the
layout and the drawing hold at any screen resolution, the pointer steps are given in
96-dpi pixels."""
import os
import tempfile
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tools", "workbench", "testing"))
import screen_compare
import workbench_driver
from workbench_driver import DPI, SERVICE, at_96_dpi, px, sim, sim_log, windows_path
from workbench_driver import run as workbench

PROGID = "LanvoIeApp.IeApp"
HOME = "https://www.taobao.com/"
# The workbench's client area is 722 x 519 pixels at 96 dpi: 10830 x 7785 twips.
WIDTH, HEIGHT = 10830, 7785

LIBRARY_FOLDER = None


def sim_paths():
    """Method and path with query of every request the stand-in logged."""
    return [(r.get("method"), r.get("path", "") + ("?" + r["query"] if r.get("query") else ""))
            for r in sim_log()]


def rect(dump):
    r = dump["AppForm"]["rect"]
    return (r["left"], r["top"], r["width"], r["height"])


class AccountFolder(unittest.TestCase):
    def entries(self):
        return set(os.listdir(LIBRARY_FOLDER))

    def tearDown(self):
        for name in ("shop=clerk", "旺铺=客服", "kept"):
            path = os.path.join(LIBRARY_FOLDER, name)
            if os.path.isdir(path):
                for inner in os.listdir(path):
                    os.remove(os.path.join(path, inner))
                os.rmdir(path)

    def test_plain_names_get_their_folder_and_the_caller_the_replaced_name(self):
        cases = [("shop:clerk", "shop=clerk"), ("旺铺:客服", "旺铺=客服")]
        for account, folder in cases:
            with self.subTest(account=account):
                run = workbench("--dump", account=account)
                self.assertEqual(run.host[0]["nameAfter"], folder)
                self.assertTrue(os.path.isdir(os.path.join(LIBRARY_FOLDER, folder)))
                self.assertEqual(run.dumps[0]["AppForm"]["userName"], folder)

    def test_an_existing_folder_stays_untouched_on_every_load(self):
        folder = os.path.join(LIBRARY_FOLDER, "kept")
        os.mkdir(folder)
        with open(os.path.join(folder, "note.txt"), "w") as note:
            note.write("mine")
        run = workbench("--unload", "--load", "--dump", account="kept")
        self.assertEqual([h["nameAfter"] for h in run.host], ["kept", "kept"])
        self.assertEqual(os.listdir(folder), ["note.txt"])

    def test_the_empty_name_uses_the_library_folder_itself(self):
        before = self.entries()
        run = workbench("--dump", account="")
        self.assertEqual(run.host[0]["nameAfter"], "")
        self.assertEqual(run.dumps[0]["AppForm"]["userName"], "")
        self.assertEqual(self.entries(), before)

    def test_names_that_are_not_one_plain_folder_fail_before_anything_is_created(self):
        cases = ["..", ".", "..\\..\\up", "a/b", "C:\\evil", "a|b", "con", "trailing.", "trailing "]
        before = self.entries()
        for account in cases:
            with self.subTest(account=account):
                run = workbench("--dump", account=account, check=False)
                self.assertEqual(run.returncode, 1)
                self.assertIn("cannot name a folder", run.stderr)
                self.assertIn("nothing was created", run.stderr)
                self.assertEqual(run.dumps, [])
                self.assertEqual(run.host[0]["nameAfter"], account.replace(":", "="))
        self.assertEqual(self.entries(), before)


class Browsing(unittest.TestCase):
    def setUp(self):
        sim("/__sim/disarm")
        sim("/__sim/clear")

    def test_loadie_and_enter_send_the_address_as_given_and_show_where_it_went(self):
        page = "http://%s/webdesk/page?n=1" % SERVICE
        typed = "http://%s/webdesk/typed?q=%%E4%%B8%%AD" % SERVICE
        run = workbench("--call", page, "--wait", "800", "--dump",
                        "--select", "Text1:0:200", "--focus", "Text1", "--type", typed,
                        "--key", "enter", "--wait", "800", "--dump")
        paths = [p for m, p in sim_paths() if m == "GET" and p.startswith("/webdesk/")]
        self.assertEqual(paths, ["/webdesk/page?n=1", "/webdesk/typed?q=%E4%B8%AD"])
        self.assertEqual(run.dumps[0]["Text1"]["text"], page)
        self.assertEqual(run.dumps[1]["Text1"]["text"], typed)

    def test_loadie_brings_a_minimised_form_back(self):
        run = workbench("--click", "iButton3", "--dump", "--call", "http://%s/webdesk/back" % SERVICE,
                        "--wait", "300", "--dump")
        self.assertTrue(run.dumps[0]["AppForm"]["minimised"])
        self.assertFalse(run.dumps[1]["AppForm"]["minimised"])
        self.assertTrue(run.dumps[1]["AppForm"]["visible"])

    def test_back_and_forward_without_history_change_nothing(self):
        run = workbench("--click", "iButton4", "--click", "iButton5", "--dump")
        self.assertEqual(run.dumps[0]["Text1"]["text"], HOME)
        self.assertEqual(rect(run.dumps[0]), (0, 0, WIDTH, HEIGHT))


class Window(unittest.TestCase):
    def test_load_state_and_layout(self):
        (dump,) = workbench("--dump").dumps
        form = dump["AppForm"]
        self.assertEqual(form["toolTip"], {"maxWidth": 300, "visibleTime": 10000, "delayTime": 10,
                                           "window": True})
        self.assertTrue(form["menuAndMinimiseStyles"])
        self.assertEqual((form["maximised"], form["cursor"], form["iButton1Face"]),
                         (False, "default", "Image2"))
        self.assertEqual(dump["Text1"]["text"], HOME)
        # The host's design size, to the screen's pixel: 10830 x 7785 twips at 96 dpi.
        width, height = form["width"], form["height"]
        self.assertLess(abs(width - WIDTH), 1440 / DPI)
        self.assertLess(abs(height - HEIGHT), 1440 / DPI)
        # Caption strip ends at the close button and sits 75 twips from the right edge.
        self.assertEqual((dump["Picture3"]["width"], dump["Picture3"]["height"]), (1185, 330))
        self.assertEqual(dump["Picture3"]["left"], width - 1185 - 75)
        self.assertEqual((dump["Picture1"]["left"], dump["Picture1"]["width"], dump["Picture1"]["height"]),
                         (45, width - 90, height - 870 - 45))
        self.assertEqual(dump["Picture2"]["width"], width - 1140 - 240)
        self.assertEqual(dump["Text1"]["width"], width - 1140 - 240 - 120)
        for face in ("Image1", "Image2"):
            self.assertEqual(dump[face]["picture"], {"width": 135, "height": 22})
        # On the screen, at its resolution: each control where its twips put it.
        design = {
            "Picture3": (width - 1185 - 75, 15, 1185, 330),
            "iButton3": (0, 0, 405, 330),
            "iButton1": (390, 0, 405, 330),
            "iButton2": (780, 0, 405, 330),
            "iButton4": (60, 420, 405, 330),
            "iButton5": (510, 420, 405, 330),
            "Picture2": (1140, 450, width - 1140 - 240, 315),
            "Text1": (120, 60, width - 1140 - 240 - 120, 195),
            "Picture1": (45, 870, width - 90, height - 870 - 45),
        }
        for name, (left, top, width, height) in design.items():
            with self.subTest(control=name):
                got = dump[name]["pixels"]
                self.assertEqual((got["left"], got["top"], got["width"], got["height"]),
                                 (px(left), px(top), px(width), px(height)))

    def test_movemod_only_resizes(self):
        run = workbench("--drag", "Background:-20,10", "--move", "12000,9000", "--dump")
        self.assertEqual(rect(run.dumps[0]), (0, 0, 12000, 9000))

    def test_edge_drags(self):
        # From a form 12000 twips (800 pixels) wide: (pointer start in pixels, movement,
        # resulting width and height in twips).
        cases = [
            ((100, 515), (0, -200), (12000, 7500)),         # bottom edge, stops at 7500
            ((100, 515), (0, 2), (12000, 517 * 15)),        # bottom edge, a little lower
            ((798, 100), (-300, 0), (11250, HEIGHT)),       # right edge, stops at 11250
            ((798, 100), (60, 0), (858 * 15, HEIGHT)),      # right edge, wider
            ((798, 516), (-400, -300), (11250, 7500)),      # corner, both minimums
        ]
        steps = []
        for start, move, _ in cases:
            steps += ["--unload", "--load", "--move", "12000,%d" % HEIGHT,
                      "--drag-form", "%d,%d:%d,%d" % (*start, *move), "--dump"]
        run = workbench(*steps)
        for (start, move, size), dump in zip(cases, run.dumps):
            with self.subTest(start=start, move=move):
                self.assertEqual(rect(dump)[2:], size)
                self.assertEqual(rect(dump)[:2], (0, 0))

    def test_a_low_form_ignores_edge_drags(self):
        run = workbench("--move", "%d,7485" % WIDTH, "--drag-form", "100,497:0,40", "--dump",
                        "--drag-form", "719,100:80,0", "--dump")
        for dump in run.dumps:
            self.assertEqual(rect(dump), (0, 0, WIDTH, 7485))
            self.assertEqual(dump["AppForm"]["cursor"], "default")

    def test_dragging_the_bare_surface_and_the_strip_moves_the_window(self):
        run = workbench("--drag-form", "300,300:-40,-30", "--dump", "--drag", "Background:-30,20", "--dump")
        self.assertEqual(rect(run.dumps[0]), (-600, -450, WIDTH, HEIGHT))
        self.assertEqual(rect(run.dumps[1]), (-1050, -150, WIDTH, HEIGHT))

    def test_maximise_and_restore(self):
        # A host of 900 x 600 pixels keeps the caption buttons in view.
        run = workbench("--drag-form", "300,300:-20,-10", "--drag-form", "898,100:-100,0", "--dump",
                        "--click", "iButton1", "--dump",
                        "--drag-form", "100,300:50,50", "--drag-form", "300,1000:0,-200", "--dump",
                        "--drag", "Background:-10,-10", "--dump",
                        "--dblclick-form", "300,20", "--dump",
                        "--dblclick-form", "300,20", "--dblclick-form", "300,20", "--dump",
                        size="900,600")
        before, maximised, moved, dragged, restored, again = run.dumps
        self.assertEqual(rect(before), (-300, -150, 798 * 15, 9000))
        # Docked, maximised is the host's client area from its origin, not the screen.
        self.assertTrue(maximised["AppForm"]["maximised"])
        self.assertEqual(maximised["AppForm"]["iButton1Face"], "Image1")
        self.assertEqual(rect(maximised), (0, 0, 900 * 15, 600 * 15))
        # Mouse moves over a maximised form change nothing; the strip still drags.
        self.assertEqual(rect(moved), rect(maximised))
        self.assertEqual(rect(dragged), (-150, -150) + rect(maximised)[2:])
        # A double-click on the bare surface restores the saved rectangle exactly.
        self.assertFalse(restored["AppForm"]["maximised"])
        self.assertEqual(restored["AppForm"]["iButton1Face"], "Image2")
        self.assertEqual(rect(restored), rect(before))
        self.assertEqual(rect(again), rect(before))

    def test_close_unloads_and_the_next_use_starts_fresh(self):
        run = workbench("--select", "Text1:0:200", "--focus", "Text1", "--type", "typed", "--dump",
                        "--click", "iButton2", "--dump", "--load", "--dump")
        self.assertEqual(len(run.dumps), 2)
        self.assertEqual(run.dumps[0]["Text1"]["text"], "typed")
        self.assertEqual(rect(run.dumps[1]), (0, 0, WIDTH, HEIGHT))
        self.assertEqual(run.dumps[1]["Text1"]["text"], HOME)


class Drawing(unittest.TestCase):
    """The form at this resolution against its 96-dpi drawing (PD_DPI other than 96)."""

    def shots(self, *steps):
        """(dump, shot) here and at 96 dpi after the same steps."""
        if DPI == 96:
            self.skipTest("96 dpi is the reference drawing")
        with tempfile.TemporaryDirectory() as folder:
            def take(wrapper, name):
                path = os.path.join(folder, name)
                run = workbench(*steps, "--shot", windows_path(path), "--dump", wrapper=wrapper)
                return run.dumps[-1], screen_compare.read_png(path)
            return screen_compare, take((), "here.png"), take(at_96_dpi(), "96.png")

    def test_the_form_is_its_96_dpi_drawing_enlarged(self):
        compare, (dump, shot), (reference_dump, reference) = self.shots("--leave", "--wait", "300")
        enlarged, original = compare.form_unmatched_share(shot, dump, reference, reference_dump, DPI / 96)
        self.assertLess(enlarged, 0.0015)
        self.assertLess(original, 0.0015)
        # Every caption button shows one look: its 96-dpi frame, enlarged smoothly.
        for name in ("iButton1", "iButton2", "iButton3", "iButton4", "iButton5"):
            with self.subTest(button=name):
                here, there = dump[name]["pixels"], reference_dump[name]["pixels"]
                got = shot.crop(here["screenLeft"], here["screenTop"], here["width"], here["height"])
                frame = reference.crop(there["screenLeft"], there["screenTop"], there["width"], there["height"])
                self.assertLessEqual(
                    compare.largest_difference(got, compare.scale(frame, here["width"], here["height"])), 24)


if __name__ == "__main__":
    workbench_driver.configure(sys.argv[1], sys.argv[2], PROGID)
    LIBRARY_FOLDER = sys.argv[3]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
