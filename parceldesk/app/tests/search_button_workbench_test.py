#!/usr/bin/env python3
"""The search button driven through workbench.exe as a person's mouse and keys drive it:
its looks (the frame on show, and the pixels of a screenshot), its events in order, and
the search its click starts."""
import os
import struct
import sys
import tempfile
import unittest
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "tools", "workbench", "testing"))
import screen_compare
import workbench_driver as workbench

PROGID = "LanvoAppExpressApp.AppExpressDelivery"
NO_INPUT = "请输入数据再按 Enter"

BUTTON = "OrderSearchButton"
BLUE = (0x44, 0x8F, 0xF4)        # the magnifier, and the pressed face
HOVER_BACK = (0xE3, 0xEE, 0xFD)  # the hover face


def read_png(path):
    """(width, height, rows of (r, g, b)) of the workbench's 8-bit RGB screenshots."""
    with open(path, "rb") as f:
        data = f.read()
    at, width, height, packed = 8, 0, 0, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            packed += body
        at += 12 + length
    raw = zlib.decompress(packed)
    stride = 1 + 3 * width
    rows = []
    for y in range(height):
        line = raw[y * stride + 1:(y + 1) * stride]
        rows.append([tuple(line[x * 3:x * 3 + 3]) for x in range(width)])
    return width, height, rows


def count(rows, colour):
    return sum(row.count(colour) for row in rows)


def button(dump):
    return dump[BUTTON]


def key_events(dump):
    """The button's key and click events (the pointer's come whenever the hover timer
    ticks)."""
    return [e for e in button(dump)["events"] if e.startswith("Key") or e == "Click"]


class Pointer(unittest.TestCase):
    def test_hover_press_release_show_frames_one_two_one(self):
        hovered, pressed, released = workbench.run_workbench(
            "--hover", BUTTON, "--dump", "--press", BUTTON, "--dump", "--release", "--dump")
        self.assertEqual([button(d)["frame"] for d in (hovered, pressed, released)], [1, 2, 1])
        events = [button(d)["events"] for d in (hovered, pressed, released)]
        self.assertIn("MouseOver", events[0])
        self.assertLess(events[0].index("MouseMove"), events[0].index("MouseOver"))
        self.assertIn("MouseDown", events[1])
        self.assertNotIn("Click", events[1])
        self.assertEqual(events[2], ["MouseUp", "Click"])
        # The click ran the search box's Enter: on the prompt, the hint for no input.
        self.assertEqual(released["Label4"]["text"], NO_INPUT)
        self.assertFalse(button(released)["value"])

    def test_leaving_ends_the_hover_once(self):
        hovered, left = workbench.run_workbench("--hover", BUTTON, "--dump", "--leave", "--wait", "300",
                                                "--dump")
        self.assertTrue(button(hovered)["hover"])
        self.assertFalse(button(left)["hover"])
        self.assertEqual(button(left)["frame"], 0)
        self.assertEqual(button(left)["events"].count("MouseOut"), 1)

    def test_press_move_away_and_release_outside_clicks_nothing(self):
        (dump,) = workbench.run_workbench("--press", BUTTON, "--leave", "--wait", "200", "--release",
                                          "--wait", "200", "--dump")
        self.assertEqual(button(dump)["frame"], 0)
        self.assertFalse(button(dump)["hover"])
        self.assertNotIn("Click", button(dump)["events"])
        self.assertEqual(dump["Label4"]["text"], "")
        self.assertEqual(dump["AppForm"]["lastSearch"]["count"], 0)

    def test_right_button_raises_no_click(self):
        (dump,) = workbench.run_workbench("--press", BUTTON + ":right", "--release", ":right", "--dump")
        self.assertEqual(button(dump)["events"].count("Click"), 0)
        self.assertIn("MouseDown", button(dump)["events"])
        self.assertIn("MouseUp", button(dump)["events"])
        self.assertEqual(dump["Label4"]["text"], "")


class Keys(unittest.TestCase):
    def test_enter_on_the_button_searches_like_enter_in_the_box(self):
        (dump,) = workbench.run_workbench("--leave", "--focus", "OrderSearchText", "--type", "SF 100 200",
                                          "--keydown", BUTTON + ":enter", "--dump")
        self.assertEqual(key_events(dump)[:2], ["KeyDown", "Click"])
        self.assertEqual(dump["AppForm"]["lastSearch"]["routine"], "GetWUliu")
        self.assertEqual(dump["OrderSearchText"]["text"], "SF100200")

    def test_space_presses_on_key_down_and_clicks_on_key_up(self):
        # The wait lets the first hover tick, which draws the normal look, pass first.
        down, up = workbench.run_workbench("--leave", "--wait", "500", "--keydown", BUTTON + ":space", "--dump",
                                           "--keyup", BUTTON + ":space", "--dump")
        self.assertEqual(button(down)["frame"], 2)
        self.assertNotIn("Click", button(down)["events"])
        self.assertEqual(button(up)["frame"], 0)
        self.assertEqual(key_events(up), ["KeyUP", "Click"])
        self.assertEqual(up["Label4"]["text"], NO_INPUT)


class Skin(unittest.TestCase):
    def test_screenshots_show_the_skin_in_each_look(self):
        with tempfile.TemporaryDirectory() as folder:
            def shot(name):
                return "Z:" + os.path.join(folder, name).replace("/", "\\")
            workbench.run_workbench("--leave", "--shot", shot("normal.png"),
                                    "--hover", BUTTON, "--shot", shot("hover.png"),
                                    "--press", BUTTON, "--shot", shot("pressed.png"), "--release")
            looks = {name: read_png(os.path.join(folder, name + ".png"))[2]
                     for name in ("normal", "hover", "pressed")}
        # Normal: a blue magnifier on white; hover: on a pale blue face; pressed: a
        # solid blue face.
        self.assertGreater(count(looks["normal"], BLUE), 20)
        self.assertEqual(count(looks["normal"], HOVER_BACK), 0)
        self.assertGreater(count(looks["hover"], HOVER_BACK), 200)
        self.assertGreater(count(looks["pressed"], BLUE), 300)
        self.assertEqual(count(looks["pressed"], HOVER_BACK), 0)


    def test_each_look_is_its_96_dpi_frame_enlarged_to_the_button(self):
        if workbench.DPI == 96:
            self.skipTest("96 dpi shows the frames as cut")
        compare = screen_compare
        names = ("normal", "hover", "pressed")

        def take(run, folder):
            shots = [workbench.windows_path(os.path.join(folder, name + ".png")) for name in names]
            (dump,) = run("--leave", "--wait", "300", "--shot", shots[0], "--hover", BUTTON, "--shot", shots[1],
                          "--press", BUTTON, "--shot", shots[2], "--release", "--leave", "--dump")
            where = dump[BUTTON]["pixels"]
            return [compare.read_png(os.path.join(folder, name + ".png")).crop(
                where["screenLeft"], where["screenTop"], where["width"], where["height"]) for name in names]

        with tempfile.TemporaryDirectory() as here, tempfile.TemporaryDirectory() as there:
            looks = take(workbench.run_workbench, here)
            frames = take(workbench.run_at_96_dpi, there)
        for name, look, frame in zip(names, looks, frames):
            with self.subTest(look=name):
                # One look, smoothly enlarged: not parts of two frames, not blocks of
                # repeated pixels.
                self.assertEqual((look.width, look.height), (workbench.px(360), workbench.px(360)))
                self.assertLessEqual(compare.largest_difference(look, compare.scale(frame, look.width, look.height)),
                                     24)


if __name__ == "__main__":
    workbench.configure(sys.argv[1], sys.argv[2], PROGID)
    unittest.main(argv=sys.argv[:1] + sys.argv[3:])
