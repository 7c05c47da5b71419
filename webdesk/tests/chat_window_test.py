#!/usr/bin/env python3
"""LoadMod looks up the chat window the host names: chat-sim builds a chat window in a
process of its own, the workbench passes its handle, and the form's description shows
the rich-edit window LoadMod kept (the last one met, depth first)."""
import json
import os
import subprocess
import sys
import unittest

WORKBENCH = WINE_RUN = CHAT_SIM = None


class ChatWindow(unittest.TestCase):
    def start_chat_sim(self, lines):
        command = ["bash", WINE_RUN, CHAT_SIM]
        for line in lines:
            command += ["--line", line]
        sim = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.addCleanup(lambda: (sim.stdin.write(b"quit\n"), sim.stdin.close(), sim.wait(30)))
        handles = {}
        for raw in sim.stdout:
            text = raw.decode("utf-8").strip()
            if text == "ready":
                return handles
            index, _, handle = text.partition(" ")
            handles[int(index)] = int(handle)
        self.fail("chat-sim ended before its windows were ready")

    def dump(self, *args):
        done = subprocess.run(["bash", WINE_RUN, WORKBENCH, "--progid", "LanvoIeApp.IeApp", *args, "--dump"],
                              capture_output=True, timeout=120)
        self.assertEqual(done.returncode, 0, done.stderr.decode("utf-8", "replace"))
        for line in done.stdout.decode("utf-8").splitlines():
            item = json.loads(line)
            if item["kind"] == "form":
                return item
        self.fail("no form in the dump")

    def test_the_last_rich_edit_under_the_named_chat_window_is_kept(self):
        title = "wd-chat-%d" % os.getpid()
        handles = self.start_chat_sim([
            "StandardFrame|" + title,
            " SplitterBar|",
            "  EditComponent|",
            "   RichEditComponent|",
            " SuperTabCtrl|",
            " RichEditComponent|",
        ])
        form = self.dump("--chat-window", title)
        self.assertEqual(form["chatRichEdit"], handles[5])

    def test_a_chat_window_without_one_leaves_nothing(self):
        title = "wd-plain-%d" % os.getpid()
        self.start_chat_sim(["StandardFrame|" + title, " SplitterBar|"])
        form = self.dump("--chat-window", title)
        self.assertEqual(form["chatRichEdit"], 0)


if __name__ == "__main__":
    WORKBENCH, WINE_RUN, CHAT_SIM = sys.argv[1], sys.argv[2], sys.argv[3]
    unittest.main(argv=sys.argv[:1], verbosity=2)
