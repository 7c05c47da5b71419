#!/usr/bin/env python3
"""The main form driven through workbench.exe, as a person and a host drive it: the
dispatch of Enter, the search box's prompt and icons, the layout, unload and reload.
Each scenario runs in one workbench process; --unload --load between cases gives each
a freshly loaded form.

Run under tools/with-dpi.sh (PD_DPI set), the layout and drawing checks hold the form
to that screen resolution: further arguments name the test classes to run."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "tools", "workbench", "testing"))
import screen_compare
import workbench_driver as workbench
from workbench_driver import DPI, fresh, px, run_at_96_dpi, run_workbench, windows_path

PROGID = "LanvoAppExpressApp.AppExpressDelivery"
PROMPT = "输入单号/买家收件地址后按 Enter 进行搜索"
NO_INPUT = "请输入数据再按 Enter"
GREY = 0x808080


class Dispatch(unittest.TestCase):
    def test_enter_dispatches_by_content(self):
        cases = [
            # (typed, routine started, text handed on and left in the box)
            ("YT 1234 5678", "GetWUliu", "YT12345678"),
            ("  上海市 浦东新区 张江路  ", "SearchWuliu", "上海市 浦东新区 张江路"),
            ("1234５678", "SearchWuliu", "1234５678"),
            ("1234\u30005678", "SearchWuliu", "1234\u30005678"),
            ("", None, ""),
            ("     ", None, "     "),
        ]
        steps = []
        for typed, _, _ in cases:
            case = ["--focus", "OrderSearchText"]
            if typed:
                case += ["--type", typed]
            steps += fresh(*case, "--key", "enter")
        dumps = run_workbench(*steps)
        self.assertEqual(len(dumps), len(cases))
        for (typed, routine, text), dump in zip(cases, dumps):
            with self.subTest(typed=typed):
                form = dump["AppForm"]
                self.assertEqual(dump["OrderSearchText"]["text"], text)
                if routine is None:
                    self.assertEqual(form["lastSearch"]["count"], 0)
                    self.assertEqual(dump["Label4"]["text"], NO_INPUT)
                else:
                    self.assertEqual(form["lastSearch"]["count"], 1)
                    self.assertEqual(form["lastSearch"]["routine"], routine)
                if routine == "GetWUliu":
                    self.assertEqual(form["lastSearch"]["kuaidistr"], "")
                    self.assertEqual(form["lastSearch"]["danhaoStr"], text)

    def test_search_button_on_the_prompt_starts_nothing(self):
        (dump,) = run_workbench(*fresh("--click", "OrderSearchButton"))
        self.assertEqual(dump["OrderSearchText"]["text"], PROMPT)
        self.assertEqual(dump["AppForm"]["lastSearch"]["count"], 0)
        self.assertEqual(dump["Label4"]["text"], NO_INPUT)

    def test_search_button_runs_like_enter(self):
        (dump,) = run_workbench(*fresh("--focus", "OrderSearchText", "--type", "SF 100 200",
                                       "--click", "OrderSearchButton"))
        self.assertEqual(dump["AppForm"]["lastSearch"]["routine"], "GetWUliu")
        self.assertEqual(dump["OrderSearchText"]["text"], "SF100200")

    def test_host_address_goes_to_outlet_search_even_when_digits(self):
        dumps = run_workbench("--call", "12345678", "--dump", "--call", "", "--dump")
        self.assertEqual(dumps[0]["OrderSearchText"]["text"], "12345678")
        self.assertEqual(dumps[0]["AppForm"]["lastSearch"]["routine"], "SearchWuliu")
        self.assertEqual(dumps[1]["OrderSearchText"]["text"], "")
        self.assertEqual(dumps[1]["AppForm"]["lastSearch"]["count"], 2)


class SearchBox(unittest.TestCase):
    def test_fresh_form_shows_only_the_search_bar(self):
        (dump,) = run_workbench("--dump")
        shown = {name for name, c in dump.items() if c.get("visible") and c["kind"] != "form"
                 and name not in ("Label1", "Label2", "Label3", "Image1", "Text4", "RichTextBox1")}
        self.assertEqual(shown, {"OrderSearchPanel", "OrderSearchText", "OrderSearchButton",
                                 "Label4", "Picture3"})
        self.assertEqual(dump["OrderSearchText"]["text"], PROMPT)
        self.assertEqual(dump["OrderSearchText"]["color"], GREY)
        self.assertTrue(dump["AppForm"]["trackingMode"])
        self.assertEqual(dump["Picture2"]["height"], dump["List1"]["height"])
        self.assertEqual(dump["cmb1(1)"]["items"][dump["cmb1(1)"]["index"]], "M - 15%")
        self.assertEqual(dump["cmb1(4)"]["index"], 1)

    def test_prompt_leaves_on_focus_and_returns_when_empty(self):
        focused, left, kept = run_workbench(
            "--focus", "OrderSearchText", "--dump",
            "--focus", "List2", "--dump",
            "--focus", "OrderSearchText", "--type", "a", "--focus", "List2", "--dump")
        self.assertEqual(focused["OrderSearchText"]["text"], "")
        self.assertEqual(focused["OrderSearchText"]["color"], 0)
        self.assertEqual(left["OrderSearchText"]["text"], PROMPT)
        self.assertEqual(left["OrderSearchText"]["color"], GREY)
        self.assertEqual(kept["OrderSearchText"]["text"], "a")

    def test_clear_button_empties_without_the_prompt(self):
        (dump,) = run_workbench("--focus", "OrderSearchText", "--type", "YT1",
                                "--click", "TextClear", "--dump")
        self.assertEqual(dump["OrderSearchText"]["text"], "")
        self.assertEqual(dump["OrderSearchText"]["color"], GREY)
        self.assertFalse(dump["TextClear"]["visible"])
        self.assertFalse(dump["Picture4"]["visible"])

    def test_icons_and_list_follow_what_is_typed(self):
        address, waybill = run_workbench(
            *fresh("--focus", "OrderSearchText", "--type", "上海"),
            *fresh("--focus", "OrderSearchText", "--type", "YT1"))
        # An address: address icon, the first key press brought up list and card.
        self.assertTrue(address["Picture4"]["visible"])
        self.assertEqual(address["Picture4"]["picture"], address["Image2"]["picture"])
        self.assertTrue(address["List1"]["visible"])
        self.assertTrue(address["Picture2"]["visible"])
        self.assertEqual(address["OrderSearchText"]["left"], 870)
        self.assertEqual(address["OrderSearchText"]["width"], 6675)
        self.assertTrue(address["TextClear"]["visible"])
        # A waybill number: waybill icon, list and card hidden again, result box stays.
        self.assertTrue(waybill["Picture4"]["visible"])
        self.assertFalse(waybill["List1"]["visible"])
        self.assertFalse(waybill["Picture2"]["visible"])
        self.assertTrue(waybill["RichTextBox2"]["visible"])

    def test_double_click_selects_all_but_not_the_prompt(self):
        prompt, typed = run_workbench(
            "--dblclick", "OrderSearchText", "--dump",
            "--focus", "OrderSearchText", "--type", "YT 12", "--dblclick", "OrderSearchText", "--dump")
        self.assertNotEqual(prompt["OrderSearchText"]["selLength"], len(PROMPT))
        self.assertEqual((typed["OrderSearchText"]["selStart"], typed["OrderSearchText"]["selLength"]), (0, 5))


class Lifecycle(unittest.TestCase):
    def test_unload_then_load_runs_form_load_again(self):
        (dump,) = run_workbench("--focus", "OrderSearchText", "--type", "YT1", "--key", "enter",
                                "--unload", "--load", "--dump")
        self.assertEqual(dump["OrderSearchText"]["text"], PROMPT)
        self.assertTrue(dump["AppForm"]["trackingMode"])
        self.assertEqual(dump["AppForm"]["lastSearch"]["count"], 0)
        self.assertFalse(dump["List1"]["visible"])


class Layout(unittest.TestCase):
    def test_result_box_follows_the_host_size_in_tracking_mode(self):
        first, moved = run_workbench("--dump", "--move", "9000,6000", "--dump")
        box = first["RichTextBox2"]
        height = first["AppForm"]["height"]
        self.assertEqual((box["left"], box["top"], box["width"]), (15, 825, 8055))
        self.assertEqual(box["height"], height - 840 + 15)
        self.assertEqual(moved["AppForm"]["width"], 9000)
        self.assertEqual(moved["RichTextBox2"]["height"], 6000 - 840 + 15)
        # Nothing else moves with the form.
        self.assertEqual(moved["List1"]["top"], 840)
        self.assertEqual(moved["OrderSearchPanel"]["width"], 7980)

    def test_controls_take_their_design_places_in_pixels(self):
        # With an address typed the icon, the clear button, the list and the card show.
        (dump,) = run_workbench("--focus", "OrderSearchText", "--type", "上海", "--dump")
        design = {  # left, top, width, height in twips, in the control's container
            "OrderSearchPanel": (30, 30, 7980, 420),
            "Picture4": (60, 75, 765, 255),
            "OrderSearchText": (870, 120, 6675, 255),
            "TextClear": (7350, 60, 300, 300),
            "OrderSearchButton": (7590, 30, 360, 360),
            "LoadGif": (7710, 120, 240, 240),
            "List1": (-15, 840, 2670, 3450),
            "Picture2": (2640, 840, 5400, 3450),
            "Text4": (45, 1200, 3795, 795),
            "RichTextBox1": (45, 2040, 5325, 1515),
            "RichTextBox2": (15, 825, 8055, dump["AppForm"]["height"] - 840 + 15),
        }
        for name, (left, top, width, height) in design.items():
            with self.subTest(control=name):
                got = dump[name]["pixels"]
                self.assertEqual((got["left"], got["top"], got["width"], got["height"]),
                                 (px(left), px(top), px(width), px(height)))
        # The search button and the clear button lie inside the search bar's frame.
        panel = dump["OrderSearchPanel"]["pixels"]
        for name in ("OrderSearchButton", "TextClear", "OrderSearchText"):
            got = dump[name]["pixels"]
            self.assertLessEqual(got["left"] + got["width"], panel["width"], name)
            self.assertLessEqual(got["top"] + got["height"], panel["height"], name)

    def test_too_small_a_form_keeps_the_last_layout(self):
        (dump,) = run_workbench("--move", "9000,6000", "--move", "9000,600", "--dump")
        self.assertEqual(dump["RichTextBox2"]["height"], 6000 - 840 + 15)


class Drawing(unittest.TestCase):
    def test_the_form_is_its_96_dpi_drawing_enlarged(self):
        if DPI == 96:
            self.skipTest("96 dpi is the reference drawing")
        compare = screen_compare
        steps = ("--leave", "--focus", "OrderSearchText", "--type", "上海", "--wait", "300")
        with tempfile.TemporaryDirectory() as folder:
            here, there = os.path.join(folder, "here.png"), os.path.join(folder, "96.png")
            (dump,) = run_workbench(*steps, "--shot", windows_path(here), "--dump")
            (reference_dump,) = run_at_96_dpi(*steps, "--shot", windows_path(there), "--dump")
            shot, reference = compare.read_png(here), compare.read_png(there)
        enlarged, original = compare.form_unmatched_share(shot, dump, reference, reference_dump, DPI / 96)
        self.assertLess(enlarged, 0.0015)
        self.assertLess(original, 0.0015)


class QrOptionLists(unittest.TestCase):
    def test_lists_tips_and_initial_choices(self):
        (dump,) = run_workbench("--dump")
        expected = [
            ("Version", "Automatic", 41, 0),
            ("Error correction level", "L - 7%", 4, 1),
            ("Mask type", "Automatic", 9, 0),
            ("Text encoding", "ANSI", 3, 1),
            ("Structured append", "Auto", 17, 1),
        ]
        for i, (tip, first, count, index) in enumerate(expected):
            with self.subTest(list=i):
                combo = dump["cmb1(%d)" % i]
                self.assertEqual(combo["toolTip"], tip)
                self.assertEqual(combo["items"][0], first)
                self.assertEqual(len(combo["items"]), count)
                self.assertEqual(combo["index"], index)
        self.assertEqual(dump["cmb1(1)"]["text"], "M - 15%")
        self.assertEqual(dump["cmb1(3)"]["text"], "UTF-8")
        self.assertEqual(dump["cmb1(4)"]["text"], "1")


if __name__ == "__main__":
    workbench.configure(sys.argv[1], sys.argv[2], PROGID)
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
