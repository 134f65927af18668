#!/usr/bin/env python3
"""Tests of soak_judge.py on made-up sampler files: what passes, what fails and why, the plot."""
import io
import os
import struct
import sys
import tempfile
import unittest
import zlib
from contextlib import redirect_stdout

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import soak_judge  # noqa: E402

HEADER = ("seconds,working_set_kb,private_kb,handles,gdi_objects,user_objects,threads,windows,"
          "wm_null_worst_ms,wm_null_probes,link_friends,link_calls")


def run_file(rows, png=None):
    """Exit code and output of the judge on a file made of rows (dicts over a steady base)."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "soak.csv")
        with open(path, "w", encoding="utf-8") as handle:
            handle.write(HEADER + "\n")
            for row in rows:
                handle.write(",".join(str(row[name]) for name in HEADER.split(",")) + "\n")
        args = [path] + (["--png", os.path.join(folder, png)] if png else [])
        out = io.StringIO()
        with redirect_stdout(out):
            code = soak_judge.main(args)
        picture = None
        if png:
            with open(os.path.join(folder, png), "rb") as handle:
                picture = handle.read()
        return code, out.getvalue(), picture


def steady(count=40, spacing=20.0, **changes):
    """count samples spacing seconds apart (a run long enough for its memory to be judged);
    changes maps a figure to a function of the index."""
    rows = []
    for i in range(count):
        row = {"seconds": spacing * (i + 1), "working_set_kb": 60000 + (i % 3) * 500,
               "private_kb": 30000 + (i % 2) * 300, "handles": 200 + i % 5,
               "gdi_objects": 0, "user_objects": 0, "threads": 6 + i % 2, "windows": 300,
               "wm_null_worst_ms": 3.5, "wm_null_probes": 20, "link_friends": 2000,
               "link_calls": i % 6}
        for name, value in changes.items():
            row[name] = value(i)
        rows.append(row)
    return rows


class JudgeTest(unittest.TestCase):
    def test_a_steady_run_passes_with_every_figure_reported(self):
        code, out, _ = run_file(steady())
        self.assertEqual(code, 0, out)
        for name in ("working_set_kb", "private_kb", "handles", "threads", "windows",
                     "link_friends", "link_calls", "wm_null"):
            self.assertIn("soak: " + name + ":", out)
        self.assertIn("soak: passed", out)

    def test_growth_beyond_the_allowance_fails_naming_the_figure(self):
        cases = [
            ("private_kb", lambda i: 30000 + 100 * i),  # 3 MB over the run: a leak
            ("handles", lambda i: 200 + i),  # one handle per sample
            ("link_calls", lambda i: 4 * i),  # past the hundred ended calls the link keeps
            ("link_friends", lambda i: 2000 + (i > 35)),  # a contact table must not grow at all
        ]
        for name, growth in cases:
            with self.subTest(name):
                code, out, _ = run_file(steady(**{name: growth}))
                self.assertEqual(code, 1, out)
                self.assertRegex(out, name + r": .*GREW")
                self.assertIn("soak: FAILED", out)

    def test_growth_within_the_allowance_and_a_fall_pass(self):
        code, out, _ = run_file(steady(private_kb=lambda i: 30000 + 20 * i,  # 0.8 MB
                                       windows=lambda i: 400 if i < 10 else 300,
                                       link_calls=lambda i: min(3 * i, 110)))  # ended calls kept
        self.assertEqual(code, 0, out)

    def test_a_short_run_prints_its_memory_without_judging_it(self):
        leak = {"private_kb": lambda i: 30000 + 100 * i}
        code, out, _ = run_file(steady(spacing=2.0, **leak))  # 80 s
        self.assertEqual(code, 0, out)
        self.assertRegex(out, r"private_kb: .*growth \+3\d\d\d: not judged in a run under 600 s")
        code, out, _ = run_file(steady(spacing=2.0, handles=lambda i: 200 + i))
        self.assertEqual(code, 1, out)
        self.assertRegex(out, r"handles: .*GREW")

    def test_one_slow_wm_null_answer_fails_the_run(self):
        code, out, _ = run_file(steady(wm_null_worst_ms=lambda i: 251.0 if i == 17 else 4.0))
        self.assertEqual(code, 1, out)
        self.assertIn("TOO SLOW at 360 s (251 ms)", out)
        code, out, _ = run_file(steady(wm_null_worst_ms=lambda i: 250.0 if i == 17 else 4.0))
        self.assertEqual(code, 0, out)

    def test_a_main_window_never_found_or_a_short_file_is_not_a_pass(self):
        code, out, _ = run_file(steady(wm_null_probes=lambda i: 0))
        self.assertEqual(code, 1, out)
        code, out, _ = run_file(steady(count=5))
        self.assertEqual(code, 2, out)

    def test_unanswered_table_queries_are_left_out(self):
        code, out, _ = run_file(steady(link_calls=lambda i: -1 if i > 30 else 1))
        self.assertEqual(code, 0, out)

    def test_the_plot_is_a_png_with_a_panel_per_figure_that_moved(self):
        code, out, png = run_file(steady(), png="plot.png")
        self.assertEqual(code, 0, out)
        self.assertEqual(png[:8], b"\x89PNG\r\n\x1a\n")
        width, height = struct.unpack(">II", png[16:24])
        # wm_null, then the moving figures: working set, private, handles, threads, link_calls.
        self.assertEqual((width, height), (1000, 6 * 90 + 10))
        start = png.index(b"IDAT") + 4
        length = struct.unpack(">I", png[start - 8:start - 4])[0]
        raw = zlib.decompress(png[start:start + length])
        self.assertEqual(len(raw), height * (1 + width * 3))
        self.assertIn(b"\x00\x46\xb4", raw)  # the figures' line colour was drawn


if __name__ == "__main__":
    unittest.main()
