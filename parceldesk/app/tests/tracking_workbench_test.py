#!/usr/bin/env python3
"""The tracking query through workbench.exe against the service stand-in: what the
result box, the tip line and the company list show, which text is red, and what the
stand-in received."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "tools", "workbench", "testing"))
import workbench_driver as workbench
from workbench_driver import CLOCK, EPOCH, SERVICE, sim, sim_log

PROGID = "LanvoAppExpressApp.AppExpressDelivery"
TOKEN = "3G56Z9M27A9U96T5T3U7U8Z65R0J1N23.eqnft28pag"
# The result box after the query for the number of one company (yunda).
ONE_COMPANY_BOX = ("3101234567890 快递公司代码:yunda"
                   "\r\n2026-12-02 09:10:21  [上海市]已签收,签收人是本人"
                   "\r\n2026-12-02 07:30:02  [上海市]浦东新区张江公司派件员王师傅13812345678正在派件"
                   "\r\n2026-12-01 22:15:40  [上海市]快件到达上海浦东分拨中心"
                   "\r\n2026-12-01 08:02:11  [杭州市]快件离开杭州分拨中心已发往上海")


def track(number, *extra):
    """Types a number into the search box, presses Enter, waits for the requests and
    dumps the form."""
    (dump,) = workbench.run_workbench("--focus", "OrderSearchText", "--type", number,
                                      "--key", "enter", *extra, "--idle", "--dump")
    return dump


def red_characters(box):
    marked = set()
    for start, length in box["red"]:
        marked.update(range(start, start + length))
    return marked


def query(company, number):
    return ("type=%s&postid=%s&id=4&valicode=&nooralce=1&sessionid=%s&time=%s"
            % (company, number, TOKEN, EPOCH))


class Tracking(unittest.TestCase):
    def setUp(self):
        sim("/__sim/disarm")
        sim("/__sim/clear")
        os.environ["PARCELDESK_CLOCK"] = CLOCK
        os.environ.pop("PARCELDESK_TIME_LIMIT_MS", None)

    def tearDown(self):
        sim("/__sim/disarm")

    def test_a_number_of_one_company(self):
        dump = track("3101234567890")
        box = dump["RichTextBox2"]
        self.assertEqual(box["text"], ONE_COMPANY_BOX)
        self.assertEqual(dump["Label4"]["text"], "搜索到yunda快递返回的数据")
        self.assertFalse(dump["Combo1"]["visible"])
        self.assertFalse(dump["LoadGif"]["visible"])
        self.assertTrue(dump["AppForm"]["trackingMode"])

        text, red = box["text"], red_characters(box)
        for word in ("已签收", "签收人是", "正在派件", "到达", "离开"):
            at = text.index(word)
            self.assertTrue(set(range(at, at + len(word))) <= red, word)
        # Single keyword characters and the number itself stay black.
        self.assertNotIn(text.index("已发往"), red)
        self.assertFalse(red & set(range(0, 13)))

        detect, history = sim_log()
        self.assertEqual((detect["method"], detect["path"], detect["query"]),
                         ("POST", "/autonumber/auto", "num=3101234567890&" + EPOCH))
        self.assertEqual((history["method"], history["path"], history["query"]),
                         ("GET", "/query", query("yunda", "3101234567890")))
        headers = dict(history["headers"])
        self.assertEqual(headers["Host"], SERVICE)
        self.assertEqual(headers["Referer"], "http://%s/frame/app/index2.html" % SERVICE)

    def test_a_number_of_two_companies_offers_both(self):
        dump = track("75312345678901")
        combo = dump["Combo1"]
        self.assertEqual(combo["items"], ["zhongtong", "shentong"])
        self.assertEqual(combo["index"], 0)
        self.assertTrue(combo["visible"])
        label = dump["Label4"]
        self.assertEqual(label["text"], "单号发现可以匹配多个快递公司,如果没有数据,可以选择其他快递")
        self.assertEqual((combo["left"], combo["top"]),
                         (label["left"] + label["width"] + 30, label["top"] - 65))
        self.assertEqual(dump["RichTextBox2"]["text"],
                         "75312345678901 快递公司代码:zhongtong"
                         "\r\n2026-12-04 10:20:30  [深圳市]快件离开深圳转运中心")
        # Once for the pick the list raises, once for the query itself.
        queries = [r["query"] for r in sim_log() if r["path"] == "/query"]
        self.assertEqual(queries, [query("zhongtong", "75312345678901")] * 2)

    def test_picking_another_company_queries_it(self):
        dump = track("75312345678901", "--idle", "--click", "Combo1:1")
        self.assertEqual(dump["RichTextBox2"]["text"],
                         "75312345678901 快递公司代码:shentong\r\n2026-12-05 12:00:00  [成都市]已签收")
        self.assertEqual(dump["Combo1"]["items"], ["zhongtong", "shentong"])
        self.assertEqual(sim_log()[-1]["query"], query("shentong", "75312345678901"))

    def test_an_unknown_number_sends_no_query(self):
        dump = track("0000")
        self.assertEqual(dump["RichTextBox2"]["text"], "智能识别快递单号失败,请检查快递单号输入是否有误!")
        self.assertEqual(dump["Label4"]["text"], "0000 无法识别快递的单号")
        self.assertFalse(dump["Combo1"]["visible"])
        self.assertEqual([r["path"] for r in sim_log()], ["/autonumber/auto"])

    def test_typed_separators_stay_inside_the_number(self):
        track("12#34&type=yunda")
        detect = sim_log()[0]
        self.assertEqual(detect["query"], "num=12%2334%26type%3Dyunda&" + EPOCH)

    def test_failed_queries_show_the_error_line(self):
        header = "3101234567890 快递公司代码:yunda"
        cases = [
            # (armed fault on the query path, time limit, result box)
            ("mode=stall&delay=4000", "1500", header + "\r\n返回错误数据:状态,详情:"),
            ("mode=unavailable", None, header + "\r\n返回错误数据:状态,详情:"),
        ]
        for fault, limit, text in cases:
            with self.subTest(fault=fault):
                sim("/__sim/arm?path=/query&" + fault)
                if limit:
                    os.environ["PARCELDESK_TIME_LIMIT_MS"] = limit
                dump = track("3101234567890")
                os.environ.pop("PARCELDESK_TIME_LIMIT_MS", None)
                sim("/__sim/disarm")
                self.assertEqual(dump["RichTextBox2"]["text"], text)
                self.assertFalse(dump["LoadGif"]["visible"])

    def test_a_busy_detection_service_fails_the_detection(self):
        sim("/__sim/arm?path=/autonumber/auto&mode=unavailable")
        dump = track("3101234567890")
        self.assertEqual(dump["RichTextBox2"]["text"], "智能识别快递单号失败,请检查快递单号输入是否有误!")
        self.assertEqual(dump["Label4"]["text"], "3101234567890 无法识别快递的单号")

    def test_enter_again_while_a_query_waits(self):
        sim("/__sim/arm?path=/query&delay=1500&times=1")
        # The second Enter comes from a timer 600 ms after the first, while the first
        # query still waits for its slow answer: the nested search runs to its end
        # inside that wait, and the outer one, answered last, writes the box afresh.
        (dump,) = workbench.run_workbench(
            "--focus", "OrderSearchText", "--type", "3101234567890",
            "--after", "600", "--key", "enter", "--key", "enter", "--idle", "--dump")
        self.assertEqual(dump["AppForm"]["lastSearch"]["count"], 2)
        # One history, not the nested one's followed by the outer one's.
        self.assertEqual(dump["RichTextBox2"]["text"], ONE_COMPANY_BOX)
        self.assertFalse(dump["LoadGif"]["visible"])
        self.assertEqual(sorted(r["path"] for r in sim_log()),
                         ["/autonumber/auto", "/autonumber/auto", "/query", "/query"])

    def test_a_company_pick_while_a_query_waits(self):
        sim("/__sim/arm?path=/query&delay=1500&times=1")
        # The first company's query (started by the list's own selection) is slow; the
        # user picks the second company in the middle of its wait.
        (dump,) = workbench.run_workbench(
            "--focus", "OrderSearchText", "--type", "75312345678901",
            "--after", "600", "--click", "Combo1:1", "--key", "enter", "--idle", "--dump")
        # The pick ran to its end inside the wait; the slow query and the outer one,
        # both for the first company, returned after it and left that company's history.
        self.assertEqual(dump["RichTextBox2"]["text"],
                         "75312345678901 快递公司代码:zhongtong"
                         "\r\n2026-12-04 10:20:30  [深圳市]快件离开深圳转运中心")
        self.assertEqual(dump["Combo1"]["items"], ["zhongtong", "shentong"])
        self.assertTrue(dump["Combo1"]["visible"])
        self.assertFalse(dump["LoadGif"]["visible"])
        self.assertEqual(dump["AppForm"]["lastSearch"]["count"], 3)
        queries = sorted(r["query"] for r in sim_log() if r["path"] == "/query")
        self.assertEqual(queries, sorted([query("zhongtong", "75312345678901")] * 2
                                         + [query("shentong", "75312345678901")]))

    def test_host_unloads_while_a_query_waits(self):
        sim("/__sim/arm?path=/query&delay=2000&times=1")
        dumps = workbench.run_workbench("--focus", "OrderSearchText", "--type", "3101234567890",
                                        "--after", "700", "--unload", "--key", "enter", "--wait", "3000",
                                        "--load", "--dump")
        # The form loaded again afterwards is a fresh one, untouched by the late answer.
        (fresh,) = dumps
        self.assertEqual(fresh["RichTextBox2"]["text"], "")
        self.assertEqual(fresh["AppForm"]["lastSearch"]["count"], 0)
        # The unload lands in the detection or in the query, whichever waits then.
        self.assertIn([r["path"] for r in sim_log()],
                      (["/autonumber/auto"], ["/autonumber/auto", "/query"]))


class PhonePicking(unittest.TestCase):
    def test_selecting_in_the_telephone_box(self):
        cases = [
            # (box text, selection start and length, QR picture side, selection after)
            ("电话：021-62345678", 0, 15, 29, (7, 8)),
            ("联系：13812345678 王师傅", 0, 19, 29, (3, 11)),
            ("010-62345678/021-12345678", 0, 25, 29, (4, 8)),  # from the first digit after the dash
            ("暂无电话", 0, 4, 0, (0, 4)),
            ("电话:021-62345678", 0, 15, 0, (0, 15)),  # an ASCII colon survives and spoils it
        ]
        steps = []
        for text, start, length, _, _ in cases:
            steps += workbench.fresh("--focus", "Text4", "--type", text,
                                     "--select", "Text4:%d:%d" % (start, length), "--wait", "100")
        dumps = workbench.run_workbench(*steps)
        for (text, _, _, side, selection), dump in zip(cases, dumps):
            with self.subTest(text=text):
                image, box = dump["Image1"], dump["Text4"]
                self.assertEqual(image["picture"], {"width": side, "height": side})
                self.assertEqual(image["visible"], side > 0)
                self.assertEqual((box["selStart"], box["selLength"]), selection)
                if side:
                    self.assertEqual((image["width"], image["height"]), (1456, 1456))
                    self.assertEqual(dump["cmb2"]["items"], ["1"])

    def test_an_empty_selection_does_nothing(self):
        (dump,) = workbench.run_workbench(*workbench.fresh(
            "--focus", "Text4", "--type", "13812345678", "--select", "Text4:2:0", "--wait", "100"))
        self.assertEqual(dump["Image1"]["picture"], {"width": 0, "height": 0})
        self.assertEqual(dump["cmb2"]["items"], [])
        self.assertEqual((dump["Text4"]["selStart"], dump["Text4"]["selLength"]), (2, 0))


if __name__ == "__main__":
    workbench.configure(sys.argv[1], sys.argv[2], PROGID)
    unittest.main(argv=sys.argv[:1], verbosity=2)
