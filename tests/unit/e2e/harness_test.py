# SPDX-License-Identifier: MIT
"""The end-to-end harness's Python face (tests/e2e/harness.py): the settings
it takes from harness.sh, its waits, its clean-up's SIGTERM, SIGKILL after
the slack, and order, and harness.sh's Xvfb, which goes with the clean-up or
with the program however it ends."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path
from unittest import mock

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "e2e"))
import harness  # noqa: E402


def fresh_settings(**environ):
    harness.settings.cache_clear()
    with mock.patch.dict(os.environ, environ):
        return harness.settings()


class SettingsTest(unittest.TestCase):
    def tearDown(self):
        harness.settings.cache_clear()

    def test_the_shell_harness_and_its_environment_decide(self):
        s = fresh_settings(E2E_PATIENCE="7", E2E_SLACK="2")
        self.assertEqual((s.patience, s.slack, s.size), (7.0, 2.0, "1024x768"))
        # A server that resets when its last client leaves drops connections being made.
        self.assertIn("-noreset", s.x_server_flags)


class WaitTest(unittest.TestCase):
    def test_a_wait_ends_on_success_or_after_a_try_past_the_deadline(self):
        answers = iter([(0.3, False), (0, True)])

        def slow_first_try():  # it outlasts the deadline, so one more try is taken
            pause, answer = next(answers)
            time.sleep(pause)
            return answer

        cases = [(lambda: True, True), (lambda: False, False), (slow_first_try, True)]
        for condition, want in cases:
            with self.subTest(condition=condition):
                self.assertEqual(harness.wait_within(0.1, condition), want)


class CleanUpTest(unittest.TestCase):
    def setUp(self):
        fresh_settings(E2E_SLACK="1")
        self.work = Path(tempfile.mkdtemp(prefix="harness-test."))
        self.processes = harness.Processes(self.work)

    def tearDown(self):
        self.processes.stop_all()
        shutil.rmtree(self.work)
        harness.settings.cache_clear()

    def start_shell(self, script, name):
        process = self.processes.start(["sh", "-c", script], name)
        self.assertTrue(harness.wait_until(lambda: (self.work / name).read_text() != ""))
        return process

    def test_a_group_that_ignores_sigterm_is_killed_after_the_slack(self):
        # The shell forks a sleep of the same group; both must go.
        cases = [("trap '' TERM; echo up; sleep 60 & wait; sleep 60", -signal.SIGKILL),
                 ("echo up; exec sleep 60", -signal.SIGTERM)]
        for script, ended_by in cases:
            with self.subTest(script=script):
                process = self.start_shell(script, "group.log")
                self.processes.stop(process)
                self.assertEqual(process.returncode, ended_by)
                self.assertEqual(harness.group_members(process.pid), [])

    def test_servers_are_stopped_after_every_other_process(self):
        order = self.work / "order"
        says = "trap 'echo {0} >> {1}; exit' TERM; echo up; while :; do sleep 0.05; done"
        server = self.start_shell(says.format("server", order), "server.log")
        self.processes.servers.append(server)
        for name in ("older", "newer"):
            self.start_shell(says.format(name, order), f"{name}.log")
        self.processes.stop_all()
        self.assertEqual(order.read_text().split(), ["newer", "older", "server"])


def display_answers(display):
    return subprocess.run(["xdpyinfo", "-display", display], capture_output=True).returncode == 0


class XvfbTest(unittest.TestCase):
    def setUp(self):
        self.work = Path(tempfile.mkdtemp(prefix="harness-test."))
        self.addCleanup(shutil.rmtree, self.work)
        self.addCleanup(harness.settings.cache_clear)
        patch = mock.patch.dict(os.environ)
        patch.start()
        self.addCleanup(patch.stop)

    def test_the_server_answers_until_the_clean_up(self):
        processes = harness.Processes(self.work)
        self.addCleanup(processes.stop_all)
        harness.start_xvfb(processes)
        display = os.environ["DISPLAY"]
        self.assertTrue(display_answers(display))
        processes.stop_all()
        self.assertFalse(display_answers(display))

    def test_the_server_goes_with_a_program_killed(self):
        program = ("import os, sys, time; sys.path.insert(0, sys.argv[1]); import harness; "
                   "harness.start_xvfb(harness.Processes(sys.argv[2])); print(os.environ['DISPLAY'], flush=True); "
                   "time.sleep(600)")
        killed = subprocess.Popen([sys.executable, "-c", program, str(Path(harness.__file__).parent), str(self.work)],
                                  stdout=subprocess.PIPE, text=True)
        display = killed.stdout.readline().strip()
        self.assertTrue(display_answers(display))
        killed.kill()
        killed.wait()
        killed.stdout.close()
        self.assertTrue(harness.wait_until(lambda: not display_answers(display)))


if __name__ == "__main__":
    unittest.main()
