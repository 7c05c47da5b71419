#!/usr/bin/env python3
"""The main form driven through workbench.exe, as a person and a host drive it: the
dispatch of Enter, the search box's prompt and icons, the layout, unload and reload.
Each scenario runs in one workbench process; --unload --load between cases gives each
a freshly loaded form."""
import json
import os
import subprocess
import sys
import unittest

PROGID = "LanvoAppExpressApp.AppExpressDelivery"
PROMPT = "输入单号/买家收件地址后按 Enter 进行搜索"
NO_INPUT = "请输入数据再按 Enter"
GREY = 0x808080

WORKBENCH = None
WINE_RUN = None


def run_workbench(*steps, size=None):
    """Runs the workbench with the steps; returns one dict per --dump, by control name."""
    command = ["bash", WINE_RUN, WORKBENCH, "--progid", PROGID]
    if size:
        command += ["--size", size]
    done = subprocess.run(command + list(steps), capture_output=True, timeout=120)
    if done.returncode != 0:
        raise AssertionError("workbench failed: " + done.stderr.decode("utf-8", "replace"))
    dumps = []
    for line in done.stdout.decode("utf-8").splitlines():
        item = json.loads(line)
        if item["kind"] == "form":
            dumps.append({})
        dumps[-1][item["name"]] = item
    return dumps


def fresh(*steps):
    """Steps for one case on a freshly loaded form, ending with a dump."""
    return ["--unload", "--load", *steps, "--dump"]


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

    def test_too_small_a_form_keeps_the_last_layout(self):
        (dump,) = run_workbench("--move", "9000,6000", "--move", "9000,600", "--dump")
        self.assertEqual(dump["RichTextBox2"]["height"], 6000 - 840 + 15)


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
    WORKBENCH, WINE_RUN = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
