# SPDX-License-Identifier: MIT
"""The peer comparison's own arithmetic: paint phases from an strace excerpt,
medians of figures with gaps, the probe's output, the table's goals."""

import sys
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
sys.path.insert(0, str(ROOT / "bench"))
import compare_peers as cp  # noqa: E402

TRACE = (ROOT / "tests/fixtures/paint_phases/xclock_writes.strace").read_text().splitlines()


class PaintPhaseTest(unittest.TestCase):
    def test_a_paint_is_the_first_write_after_a_pause(self):
        # Bursts (another thread's write, a resumed call, a burst across the
        # turn of a second) are one paint; a signal or an exit is no write.
        expected = [602.0, 1.21, 0.31, 999.5, 4.0, 2.0]
        for phase, want in zip(cp.paint_phases(TRACE), expected, strict=True):
            self.assertAlmostEqual(phase, want, places=6)

    def test_median_and_spread_leave_out_the_first_paint(self):
        # The paint just before the turn stays a phase of 999.5 ms: a paint
        # early is a paint a second late, and the spread shows it.
        median, spread = cp.phase_figures(TRACE)
        self.assertAlmostEqual(median, 2.0, places=6)
        self.assertAlmostEqual(spread, 999.5 - 0.31, places=6)

    def test_no_paint_after_the_first_gives_no_figures(self):
        self.assertIsNone(cp.phase_figures(TRACE[:2]))
        self.assertIsNone(cp.phase_figures([]))


class ParsingTest(unittest.TestCase):
    def test_median_skips_figures_not_taken(self):
        cases = [([3, 1, 2], 2), ([4, 1, 3, 2], 2.5), ([None, 5, None], 5), ([], None), ([None], None)]
        for values, want in cases:
            with self.subTest(values=values):
                self.assertEqual(cp.median(values), want)

    def test_launch_result_with_and_without_a_window(self):
        self.assertEqual(cp.parse_launch("4242 35.21 38.51 1765934400.123456789\n"),
                         {"pid": 4242, "mapped": 35.21, "painted": 38.51, "launched": 1765934400.123456789})
        self.assertEqual(cp.parse_launch("4242 - - 1765934400.5")["painted"], None)

    def test_first_paint_trace_is_read_against_the_launch(self):
        log = "orvane: something else\nfirst-paint 1765934400.540000000\n"
        self.assertAlmostEqual(cp.first_paint_ms(log, 1765934400.5), 40.0, places=3)
        self.assertIsNone(cp.first_paint_ms("first-paint soon\n", 1765934400.5))

    def test_blank_output_keeps_whole_samples_only(self):
        out = "0.74 2.06 0.57 2.33\n0.80 2.10\n3.49 4.70 0.93 2.74\nreadback 0.49\n"
        self.assertEqual(cp.parse_blank(out), ([[0.74, 2.06, 0.57, 2.33], [3.49, 4.70, 0.93, 2.74]], 0.49))
        self.assertEqual(cp.parse_blank(""), ([], None))

    def test_motion_output(self):
        self.assertEqual(cp.parse_motion("4000 20.00 200.0 8.31\n"), (200.0, 8.31))
        self.assertEqual(cp.parse_motion(""), (None, None))

    def test_switches_add_voluntary_and_involuntary(self):
        status = "Name:\torvane\nvoluntary_ctxt_switches:\t60\nnonvoluntary_ctxt_switches:\t3\n"
        self.assertEqual(cp.count_switches(status), 63)
        self.assertEqual(cp.count_switches(status, "non"), 3)


class TableTest(unittest.TestCase):
    def test_rows_and_their_goals(self):
        cases = [  # arguments of row(), then ratio, goal and met as shown
            (("first paint", 39.0, "xclock", 80.0, 0.5), "0.49", "≤ 0.5× xclock", "yes"),
            (("first paint", 41.0, "xclock", 80.0, 0.5), "0.51", "≤ 0.5× xclock", "no"),
            (("first paint", 40.2, "xclock", 80.0, 0.5), "0.50", "≤ 0.5× xclock", "yes"),  # as shown
            (("RSS", 8500.0, "xclock", None, 1.1), "-", "≤ 1.1× xclock", "-"),  # no peer figure
            (("idle CPU", 5.0, "xclock", 0.0, 0.8), "-", "≤ 0.8× xclock", "-"),  # a peer that took nothing
            (("switches", 121.0, None, None, None, 120), "-", "≤ 120", "no"),
            (("switches", 120.0, None, None, None, 120), "-", "≤ 120", "yes"),
            (("phase", 0.31, "xclock", 1.19, None, 5), "0.26", "≤ 5", "yes"),
            (("phase", None, "xclock", 1.19, None, 5), "-", "≤ 5", "-"),
            (("PSS", 3700.0, "xclock", 3900.0), "0.95", "-", "-"),
        ]
        for args, ratio, goal, met in cases:
            with self.subTest(args=args):
                cells = [c.strip() for c in cp.row(*args).strip("|").split("|")]
                self.assertEqual(cells[4:], [ratio, goal, met])

    def test_table_takes_medians_and_scales_the_switch_goals(self):
        settings = cp.parse_args(["--quick", "--idle-seconds", "30"], environ={})
        figures = cp.Figures()
        for mine, theirs in [(30.0, 80.0), (40.0, 70.0), (90.0, 90.0)]:
            figures.record("paint_ms", "orvane", mine)
            figures.record("paint_ms", "xclock", theirs)
        for value in (59, 61, None):
            figures.record("idle_switches", "orvane", value)
        rows = cp.table_rows(figures, settings)
        self.assertIn("| launch → first paint, ms | 40.00 | xclock | 80.00 | 0.50 | ≤ 0.5× xclock | yes |", rows)
        self.assertIn("| context switches over 30 s idle | 60.00 | - | - | - | ≤ 60 | yes |", rows)
        self.assertIn("dark (orvane --blank) | - | - | - | - | ≤ 10 | - |", rows[-1])

    def test_the_table_checks_the_goals_of_today(self):
        settings = cp.parse_args([], environ={})
        figures = cp.Figures()
        for program, rss, cpu in [("orvane", 8700.0, 7.0), ("xclock", 7700.0, 7.5), ("conky", 12000.0, 34.0)]:
            figures.record("rss_kib", program, rss)
            figures.record("idle_cpu_ms", program, cpu)
        figures.record("idle_switches", "orvane", 122)
        rows = cp.table_rows(figures, settings)
        self.assertIn("| RSS after 60 s idle, bus connected, KiB | 8700.00 | xclock | 7700.00 | 1.13 | ≤ 1.15× xclock "
                      "| yes |", rows)
        self.assertIn("| CPU over 60 s idle, ms | 7.00 | xclock | 7.50 | 0.93 | ≤ 1× xclock | yes |", rows)
        self.assertIn("| CPU over 60 s idle, ms | 7.00 | conky | 34.00 | 0.21 | ≤ 0.25× conky | yes |", rows)
        self.assertIn("| context switches over 60 s idle | 122.00 | - | - | - | ≤ 121 | no |", rows)

    def test_the_bus_line_says_when_orvane_was_not_connected(self):
        for values, state in [((1, 1, 1), "connected (org.freedesktop.ScreenSaver owned by orvane at the end of 3 of 3"),
                              ((1, 0, 1), "NOT connected in every round (org.freedesktop.ScreenSaver owned by orvane "
                                          "at the end of 2 of 3"),
                              ((), "NOT connected in every round")]:
            figures = cp.Figures()
            for value in values:
                figures.record("bus_owned", "orvane", value)
            with self.subTest(values=values):
                self.assertIn(state, cp.bus_summary(figures))


class SettingsTest(unittest.TestCase):
    def test_an_option_beats_the_environment_which_beats_quick(self):
        s = cp.parse_args(["/b", "--quick", "--rounds", "5"], environ={"ROUNDS": "7", "IDLE_SECONDS": "9"})
        self.assertEqual((s.build, s.rounds, s.idle_seconds, s.motion_seconds), (Path("/b"), 5, 9, 3))
        s = cp.parse_args([], environ={"QUICK": "1", "RESULTS": "/tmp/t.md"})
        self.assertEqual((s.rounds, s.blank_samples, s.results), (2, 2, Path("/tmp/t.md")))
        s = cp.parse_args([], environ={})
        self.assertEqual((s.rounds, s.idle_seconds, s.phase_seconds, s.dark_seconds), (3, 60, 20, 20))


if __name__ == "__main__":
    unittest.main()
