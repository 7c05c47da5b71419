#!/usr/bin/env python3
"""The outlet search through workbench.exe against the service stand-in: companies,
outlets, the contact card with its QR Code, the detail page, and the bodies the
stand-in received."""
import os
import subprocess
import sys
import tempfile
import unittest
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "tools", "workbench", "testing"))
import workbench_driver as workbench
from workbench_driver import CLOCK, EPOCH, sim, sim_log

PROGID = "LanvoAppExpressApp.AppExpressDelivery"

ADDRESS = "上海 上海市 浦东新区 张杨路1号"
AREA = urllib.parse.quote("上海市") + "-" + urllib.parse.quote("浦东新区")
KEYWORD = urllib.parse.quote("张杨路1号")
RULE = "您查询的地址不符合规则,请通过订单详情中复制快递地址查询。"


def body(company=""):
    return ("method=searchnetwork&area=%s&company=%s&keyword=%s&offset=0&size=500&%s"
            % (AREA, company, KEYWORD, EPOCH))


def posted_bodies():
    return [bytes.fromhex(r["body"]).decode("utf-8") for r in sim_log()
            if r["path"] == "/network/www/searchapi.do"]


def search_in(address, *steps):
    (dump,) = workbench.run_workbench("--call", address, "--idle", *steps, "--dump")
    return dump


def search(*steps):
    return search_in(ADDRESS, *steps)


class OutletSearch(unittest.TestCase):
    def setUp(self):
        sim("/__sim/disarm")
        sim("/__sim/clear")
        os.environ["PARCELDESK_CLOCK"] = CLOCK

    def test_first_search_offers_the_companies(self):
        dump = search()
        combo, label = dump["Combo1"], dump["Label4"]
        self.assertEqual(combo["items"], ["申通快递", "圆通速递", "中通快递"])
        self.assertEqual(dump["List2"]["items"], ["1101", "1102", "1103"])
        self.assertTrue(combo["visible"])
        self.assertEqual(label["text"], "选择一个您要查询的快递公司")
        self.assertEqual((combo["left"], combo["top"]),
                         (label["left"] + label["width"] + 30, label["top"] - 65))
        self.assertFalse(dump["AppForm"]["trackingMode"])
        self.assertEqual(dump["OrderSearchText"]["text"], ADDRESS)
        self.assertEqual(posted_bodies(), [body()])

    def test_an_address_no_company_serves(self):
        dump = search_in("西藏自治区 拉萨市 城关区 北京中路1号")
        self.assertEqual(dump["Label4"]["text"], "没有符合查询条件的快递分公司。")
        self.assertEqual(dump["Label4"]["color"], 0)
        self.assertFalse(dump["Combo1"]["visible"])
        self.assertEqual(dump["Combo1"]["items"], [])
        self.assertEqual(dump["List2"]["items"], [])
        self.assertEqual(len(posted_bodies()), 1)

    def test_picking_a_company_lists_its_outlets(self):
        dump = search("--click", "Combo1:0", "--idle")
        self.assertEqual(dump["List1"]["items"],
                         ["申通快递浦东张杨路分部", "申通快递陆家嘴营业部", "申通快递花木营业部"])
        self.assertEqual(dump["Label4"]["text"],
                         "申通快递 中查询到了3条符合条件的快递分公司。您还可以选择其他快递")
        self.assertEqual(dump["RichTextBox2"]["text"], "双击上方快递公司列表可以加载更加详细的派送信息")
        self.assertEqual(posted_bodies(), [body(), body("1101")])

    def test_a_company_without_outlets(self):
        dump = search("--click", "Combo1:2", "--idle")
        self.assertEqual(dump["List1"]["items"], [])
        self.assertEqual(dump["Label4"]["text"], "没有符合查询条件的快递分公司。您还可以选择其他快递")
        self.assertTrue(dump["Combo1"]["visible"])

    def test_the_contact_card_of_an_outlet(self):
        dump = search("--click", "Combo1:0", "--idle", "--click", "List1:0")
        self.assertEqual(dump["Label1"]["text"], "申通快递浦东张杨路分部")
        self.assertEqual(dump["Label2"]["text"], "地区：上海,上海市,浦东新区")
        self.assertEqual(dump["Label3"]["text"], "地址：上海市浦东新区张杨路500号华润时代广场B1层")
        box = dump["Text4"]
        self.assertEqual(box["text"], "电话：021-58301234 13812345678")
        # The landline is picked; the box marks its local number after the dash.
        self.assertEqual((box["selStart"], box["selLength"]), (7, 8))
        self.assertEqual(dump["Image1"]["picture"], {"width": 29, "height": 29})
        areas = dump["RichTextBox1"]
        self.assertTrue(areas["text"].startswith("可派送范围：张杨路1号至500号，"))
        self.assertIn("\r\n不派送范围：陆家嘴金融区写字楼（需自取）", areas["text"])
        # The searched address's character pairs turn red: 张杨路1号 in the area text.
        at = areas["text"].index("张杨路1号")
        self.assertIn([at, 5], areas["red"])

    def test_the_code_on_screen_reads_back_as_the_number(self):
        # Read by a decoder no one here wrote, from a screenshot of the docked form.
        with tempfile.TemporaryDirectory() as folder:
            shot = os.path.join(folder, "card.png")
            search("--click", "Combo1:0", "--idle", "--click", "List1:0",
                   "--shot", "Z:" + shot.replace("/", "\\"))
            read = subprocess.run(["zbarimg", "--raw", "-q", shot], capture_output=True)
        self.assertEqual(read.stdout.decode().strip(), "TEL:02158301234")

    def test_an_outlet_without_a_telephone(self):
        dump = search("--click", "Combo1:0", "--idle", "--click", "List1:1")
        self.assertEqual(dump["Text4"]["text"], "电话：")
        self.assertFalse(dump["Image1"]["visible"])
        self.assertEqual(dump["Text4"]["selLength"], 0)

    def test_the_detail_page(self):
        dump = search("--click", "Combo1:0", "--idle", "--dblclick", "List1:0", "--idle")
        text = dump["RichTextBox2"]["text"]
        self.assertIn("申通快递浦东张杨路分部\r\n所属公司：申通快递", text)
        self.assertIn("网点地址：上海市浦东新区张杨路500号华润时代广场B1层", text)
        self.assertIn("数据更新时间：2026-11-30", text)
        self.assertNotIn("<", text)
        self.assertEqual(sim_log()[-1]["path"], "/network/networkDt310115001.htm")

    def test_a_company_the_answer_no_longer_offers(self):
        # 百世快递 is offered in Hangzhou; the Shanghai answer lists other companies but
        # still carries outlets of the company picked before.
        dump = search_in("浙江省 杭州市 西湖区 文三路1号", "--click", "Combo1:1", "--idle",
                         "--call", ADDRESS, "--idle")
        self.assertEqual(dump["Combo1"]["items"], ["申通快递", "圆通速递", "中通快递"])
        self.assertEqual(dump["Label4"]["text"],
                         " 中查询到了1条符合条件的快递分公司。您还可以选择其他快递")
        self.assertEqual(len(dump["List1"]["items"]), 1)
        self.assertEqual(posted_bodies()[-1], body("1199"))

    def test_the_rule_message_for_an_address_without_parts(self):
        (dump,) = workbench.run_workbench("--call", "北京市朝阳区建国路88号", "--idle", "--dump")
        self.assertEqual(dump["Label4"]["text"], RULE)
        self.assertEqual(dump["Label4"]["color"], 255)
        self.assertEqual(posted_bodies(), [])

    def test_a_company_pick_while_a_search_waits(self):
        # The first search and the pick of 申通快递 are slow; 圆通速递 is picked in the
        # middle of the second wait.
        sim("/__sim/arm?path=/network/www/searchapi.do&delay=1500&times=2")
        dump = search("--after", "600", "--click", "Combo1:1", "--click", "Combo1:0", "--idle")
        # The pick made inside the wait finished first; the outer search, answered last,
        # leaves its own results, and the outlet list matches the outlet records.
        self.assertEqual(dump["List1"]["items"],
                         ["申通快递浦东张杨路分部", "申通快递陆家嘴营业部", "申通快递花木营业部"])
        self.assertEqual(dump["Label4"]["text"],
                         "申通快递 中查询到了3条符合条件的快递分公司。您还可以选择其他快递")
        # The first search had ended before the picks; the two picks overlap, so the
        # order in which their requests arrived proves nothing.
        posted = posted_bodies()
        self.assertEqual(posted[0], body())
        self.assertEqual(sorted(posted[1:]), sorted([body("1101"), body("1102")]))

    def test_host_unloads_while_a_search_waits(self):
        sim("/__sim/arm?path=/network/www/searchapi.do&delay=2000&times=1")
        (fresh,) = workbench.run_workbench("--after", "700", "--unload", "--call", ADDRESS, "--wait", "2500",
                                           "--load", "--dump")
        self.assertEqual(fresh["Combo1"]["items"], [])
        self.assertEqual(fresh["AppForm"]["lastSearch"]["count"], 0)
        self.assertEqual(posted_bodies(), [body()])


if __name__ == "__main__":
    workbench.configure(sys.argv[1], sys.argv[2], PROGID)
    unittest.main(argv=sys.argv[:1], verbosity=2)
