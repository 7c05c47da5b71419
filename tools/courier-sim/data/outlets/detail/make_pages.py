#!/usr/bin/env python3
"""Writes the outlet detail pages the stand-in serves: both page kinds (the outlet card
and the telephone-order block), each in GB2312 and in UTF-8. Run it from anywhere."""
from pathlib import Path

HERE = Path(__file__).resolve().parent

CARD = """<!DOCTYPE html>
<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset={charset}" />
<title>{name}_快递网点查询</title>
</head>
<body>
<div class="header"><a href="/">首页</a> &gt; <a href="/network/">快递网点</a> &gt; {name}</div>
<!-- 网点信息开始 -->
<div class="kd-info">
\t<h1>{name} <a class="claim" href="/network/claim.htm">认领网点</a></h1>
\t<p><span>所属公司：</span>{company}</p>
\t<p><span>网点地址：</span>{address}</p>
\t<p><span>联系电话：</span>{tel}</p>


\t<p><span>负责人：</span>{manager}&nbsp;先生</p>
\t<p><span>派送范围：</span>{area}</p>
\t<p><span>本站更新：</span>2026-11-30</p>
\t<p><a href="/network/edit.htm">[网点数据有更新，我要提交]</a> 联系时，请一定说明是在快递100看到的信息，谢谢！</p>
</div>
<!-- 网点信息结束 -->
<div class="footer">Copyright &copy; 快递查询</div>
</body>
</html>
"""

TELEPHONE = """<!DOCTYPE html>
<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset={charset}" />
<title>{name}_快递网点查询</title>
</head>
<body>
<div class="kd-info"><h1>{name}</h1></div>
<div class="tel_tian">
\t<h2>该网点暂不支持在线下单，请电话联系快递网点下单</h2>

\t<p class="tel">{manager}&nbsp;{tel} <a href="/network/claim.htm">认领网点</a></p>
\t<p>请告知我：您是从快递100找到我的，谢谢！</p>
\t<p class="rate">好评+1分 中评0分 差评-1分</p>
\t<p class="tip">未反馈时默认为好评</p>
\t<!-- 评价 -->
\t<p><a href="/network/edit.htm">[网点数据有更新，我要提交]</a></p>
<div class="shrapnel01" id="ad"></div>
</div>
</body>
</html>
"""

PAGES = [
    # id, template, encoding, name, company, address, tel, manager, area
    ("310115001", CARD, "gb2312", "申通快递浦东张杨路分部", "申通快递",
     "上海市浦东新区张杨路500号华润时代广场B1层", "021-58301234 13812345678", "王建国",
     "张杨路1号至500号，浦东南路1000号至1500号"),
    ("310115002", TELEPHONE, "utf-8", "申通快递陆家嘴营业部", "申通快递",
     "上海市浦东新区世纪大道88号", "13512345678", "李师傅", "世纪大道全段"),
    ("310115003", CARD, "utf-8", "申通快递金桥分部", "申通快递",
     "上海市浦东新区金桥路1399号", "021-50301234", "张明", "金桥出口加工区"),
    ("310115004", TELEPHONE, "gb2312", "申通快递花木营业部", "申通快递",
     "上海市浦东新区花木路1500号", "13912345678", "赵师傅", "花木路、锦绣路"),
]

for page_id, template, encoding, name, company, address, tel, manager, area in PAGES:
    text = template.format(charset=encoding, name=name, company=company, address=address,
                           tel=tel, manager=manager, area=area)
    (HERE / f"{page_id}.htm").write_bytes(text.replace("\n", "\r\n").encode(encoding))
