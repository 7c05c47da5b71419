#!/usr/bin/env python3
"""ParcelDesk in the workbench under hostile input: answers a hostile or broken
service might send, a request object that refuses its address, and another program
on the desktop sending the kit's old registered messages with pointers of its own.
Every case must leave the workbench alive, the form consistent and responsive."""
import json
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "tools", "workbench", "testing"))
import workbench_driver
from workbench_driver import run, run_workbench, sim

PROGID = "LanvoAppExpressApp.AppExpressDelivery"
SENDER = None

NINE_MB = 9 * 1024 * 1024
ADDRESS = "上海 上海市 浦东新区 张杨路1号"
HOSTILE_ADDRESS = "广东省 东莞市 南城区"
MOST_LISTED = 2000
MOST_VALUE = 1000
MOST_COLOURED = 5000


def logged_paths():
    return [line.split(" ", 1)[1] for line in sim("/__sim/log").splitlines()
            if line.startswith("path ")]


def red_count(box):
    return sum(length for _, length in box["red"])


class HostileAnswers(unittest.TestCase):
    def setUp(self):
        sim("/__sim/disarm")
        sim("/__sim/clear")

    def test_a_detection_answer_that_offers_an_empty_code_first(self):
        # The first code is "yuantong", but the candidate list starts with an empty
        # entry: its pick must not detect again (and again, until the stack is gone).
        (dump,) = run_workbench("--focus", "OrderSearchText", "--type", "EMPTYPICK1", "--key", "enter",
                                "--idle", "--dump")
        self.assertEqual(dump["Combo1"]["items"], ["", "yuantong"])
        self.assertTrue(dump["RichTextBox2"]["text"].startswith("EMPTYPICK1 快递公司代码:yuantong"))
        self.assertEqual(logged_paths().count("/autonumber/auto"), 1)
        self.assertFalse(dump["LoadGif"]["visible"])

    def test_an_answer_over_eight_megabytes_counts_as_a_failed_request(self):
        search = ("--call", ADDRESS, "--idle")
        cases = [
            # (path answered with 9 MB, steps, what the form shows then)
            ("/autonumber/auto",
             ("--focus", "OrderSearchText", "--type", "YT12345678", "--key", "enter", "--idle"),
             {"Label4": "YT12345678 无法识别快递的单号",
              "RichTextBox2": "智能识别快递单号失败,请检查快递单号输入是否有误!"}),
            ("/query",
             ("--focus", "OrderSearchText", "--type", "YT12345678", "--key", "enter", "--idle"),
             {"RichTextBox2": "YT12345678 快递公司代码:yuantong\r\n返回错误数据:状态,详情:"}),
            ("/network/www/searchapi.do", search,
             {"Label4": "没有符合查询条件的快递分公司。"}),
            ("/network/networkDt310115001.htm",
             search + ("--click", "Combo1:0", "--idle", "--click", "List1:0",
                       "--dblclick", "List1:0", "--idle"),
             {"RichTextBox2": ""}),
        ]
        for path, steps, shown in cases:
            with self.subTest(path=path):
                sim("/__sim/clear")
                sim("/__sim/arm?mode=oversize&bytes=%d&times=1&path=%s" % (NINE_MB, path))
                (dump,) = run_workbench(*steps, "--dump")
                for name, text in shown.items():
                    self.assertEqual(dump[name]["text"], text, name)
                self.assertFalse(dump["LoadGif"]["visible"])
                if path == "/network/www/searchapi.do":
                    self.assertEqual(dump["Combo1"]["items"], [])
                    self.assertFalse(dump["Combo1"]["visible"])
                if path == "/autonumber/auto":
                    self.assertNotIn("/query", logged_paths())

    def test_a_hundred_thousand_outlets_list_the_first_two_thousand(self):
        (dump,) = run_workbench("--call", HOSTILE_ADDRESS, "--idle", "--click", "Combo1:0", "--idle",
                                "--focus", "OrderSearchText", "--type", "x", "--dump")
        items = dump["List1"]["items"]
        self.assertEqual(len(items), MOST_LISTED)
        self.assertEqual((items[0], items[-1]), ("N1", "N%d" % MOST_LISTED))
        self.assertEqual(dump["Label4"]["text"],
                         "海量网点快递 中查询到了%d条符合条件的快递分公司。您还可以选择其他快递" % MOST_LISTED)
        # Still answering keys afterwards.
        text = dump["OrderSearchText"]["text"]
        self.assertEqual((len(text), text.replace("x", "", 1)), (len(HOSTILE_ADDRESS) + 1, HOSTILE_ADDRESS))

    def test_a_megabyte_telephone_field_is_cut_and_its_number_picked(self):
        (dump,) = run_workbench("--call", HOSTILE_ADDRESS, "--idle", "--click", "Combo1:1", "--idle",
                                "--click", "List1:0", "--dump")
        box = dump["Text4"]
        self.assertEqual(box["text"], "电话：0755-" + "8" * (MOST_VALUE - 5))
        # The number picked is the area code and the first eight digits; the box shows a
        # dash after the area code, so the digits after it are selected.
        self.assertEqual((box["selStart"], box["selLength"]), (len("电话：0755-"), 8))
        self.assertTrue(dump["Image1"]["visible"])

    def test_a_two_megabyte_history_of_keywords(self):
        (dump,) = run_workbench("--focus", "OrderSearchText", "--type", "KEYWORDS2M", "--key", "enter",
                                "--idle", "--type", "x", "--dump")
        box = dump["RichTextBox2"]
        self.assertTrue(box["text"].startswith(
            "KEYWORDS2M 快递公司代码:zhongtong\r\n2026-12-01 10:00:00  到达离开已签收"))
        # The history keeps its first events, as many as a list keeps entries.
        self.assertEqual(box["text"].count("\r\n"), MOST_LISTED)
        # The first pairs are red, up to the limit, and nothing beyond it. Each history
        # line holds 24 keyword pairs over its 26 characters.
        self.assertEqual(box["red"][0][0], len("KEYWORDS2M 快递公司代码:zhongtong\r\n2026-12-01 10:00:00  "))
        full_lines, rest = divmod(MOST_COLOURED, 24)
        self.assertEqual(red_count(box), full_lines * 26 + rest + 1)
        self.assertEqual(dump["OrderSearchText"]["text"], "KEYWORDS2Mx")


class FailingRequestObject(unittest.TestCase):
    def test_enter_on_an_address_leaves_the_form_consistent(self):
        # The request object refuses this address when it is opened.
        env = dict(os.environ, PARCELDESK_SERVICE="127.0.0.1:99999999")
        (address, number) = run(
            "--focus", "OrderSearchText", "--type", ADDRESS, "--key", "enter", "--idle", "--dump",
            "--unload", "--load",
            "--focus", "OrderSearchText", "--type", "YT12345678", "--key", "enter", "--idle", "--dump",
            env=env).dumps
        self.assertEqual(address["Label4"]["text"], "没有符合查询条件的快递分公司。")
        self.assertFalse(address["AppForm"]["trackingMode"])
        self.assertEqual(number["Label4"]["text"], "YT12345678 无法识别快递的单号")
        self.assertEqual(number["RichTextBox2"]["text"], "智能识别快递单号失败,请检查快递单号输入是否有误!")
        for dump in (address, number):
            self.assertFalse(dump["LoadGif"]["visible"])


class BusyAnimation(unittest.TestCase):
    def setUp(self):
        sim("/__sim/disarm")
        sim("/__sim/clear")

    def test_is_seen_and_moves_while_a_request_is_held(self):
        sim("/__sim/arm?mode=stall&delay=2500&times=1&path=/network/www/searchapi.do")
        done = run("--after", "700", "--sample", "LoadGif", "--call", ADDRESS, "--idle", "--dump")
        (dump,), (sample,) = done.dumps, done.samples
        self.assertEqual(sample["under"], "LoadGif")
        self.assertTrue(sample["changed"])
        self.assertFalse(dump["LoadGif"]["visible"])


class ForeignProgram(unittest.TestCase):
    def test_registered_messages_with_bogus_pointers_leave_the_workbench_alive(self):
        workbench = subprocess.Popen(
            ["bash", workbench_driver.WINE_RUN, workbench_driver.WORKBENCH, "--progid", PROGID,
             "--wait", "6000", "--dump"],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        sender = subprocess.run(["bash", workbench_driver.WINE_RUN, SENDER], capture_output=True, timeout=120)
        out, err = workbench.communicate(timeout=120)
        self.assertEqual(sender.returncode, 0, sender.stdout + sender.stderr)
        self.assertIn(b"planted in 2 framed windows", sender.stdout)
        self.assertEqual(workbench.returncode, 0, err.decode("utf-8", "replace"))
        names = [json.loads(line)["name"] for line in out.decode("utf-8").splitlines()]
        self.assertIn("OrderSearchText", names)


if __name__ == "__main__":
    workbench_driver.configure(sys.argv[1], sys.argv[2], PROGID)
    SENDER = sys.argv[3]
    unittest.main(argv=sys.argv[:1], verbosity=2)
