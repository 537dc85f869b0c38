# SPDX-License-Identifier: MIT
"""Resident memory by mapping: each file's segments summed under its name,
the heap, another thread's malloc arena (64 MiB-aligned, its reserve left
out), a thread's stack and the other anonymous mappings told apart."""

import sys
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
sys.path.insert(0, str(ROOT / "bench"))
import smaps_by_mapping as sm  # noqa: E402

SMAPS = str(ROOT / "tests/fixtures/smaps/two_threads.smaps")


class ByMappingTest(unittest.TestCase):
    def test_each_mapping_by_what_it_is(self):
        rows = sm.by_mapping(SMAPS)
        expected = {
            "orvane": (304, 40, 40),
            "libc.so": (1368, 16, 16),
            "[heap]": (752, 752, 752),
            "[malloc arena]": (100, 100, 100),
            "[thread stack]": (12, 12, 12),
            "[anonymous, other]": (32, 32, 32),
            "[guard or reserve]": (0, 0, 0),
        }
        self.assertEqual(set(rows), set(expected))
        for name, (rss, dirty, anonymous) in expected.items():
            with self.subTest(name):
                row = rows[name]
                self.assertEqual((row["Rss"], row["Private_Dirty"], row["Anonymous"]), (rss, dirty, anonymous))


if __name__ == "__main__":
    unittest.main()
