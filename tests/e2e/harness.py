# SPDX-License-Identifier: MIT
"""The end-to-end harness (harness.sh) for Python programs, the peer
comparison among them: its X server, its waits and its clean-up. The settings
come from harness.sh itself (the patience, the slack, the X server's flags
and the screen's size), so they are defined once for every script, and so
does the X server: harness.sh's start_xvfb starts it, in a shell that keeps
it. The waits and the process groups stay here: they wait on Python
conditions, and stop whole groups of processes that fork.

A program keeps a Processes, starts its display with start_xvfb and its other
processes with Processes.start, waits with wait_until or wait_within, and ends
with Processes.stop_all: every process it started, newest first, each group
sent SIGTERM and SIGKILL after the slack, the X servers last.
"""

import ctypes
import functools
import glob
import os
import select
import signal
import subprocess
import sys
import time
from pathlib import Path
from types import SimpleNamespace

HARNESS_SH = Path(__file__).resolve().with_name("harness.sh")
LIBC = ctypes.CDLL(None, use_errno=True)
PR_SET_PDEATHSIG = 1


class HarnessError(Exception):
    """A display that did not come up."""


@functools.cache
def settings():
    """E2E_PATIENCE and E2E_SLACK in seconds, X_SERVER_FLAGS and the screen's
    width and height, as harness.sh sets them (from the environment when it
    names them)."""
    lines = subprocess.run(
        ["bash", "-c", 'source "$1" && printf "%s\\n" "$E2E_PATIENCE" "$E2E_SLACK" "$SCREEN_W" "$SCREEN_H" '
                       '"${X_SERVER_FLAGS[@]}"', "harness", str(HARNESS_SH)],
        capture_output=True, text=True, check=True).stdout.splitlines()
    patience, slack, width, height = lines[:4]
    return SimpleNamespace(patience=float(patience), slack=float(slack), size=f"{width}x{height}",
                           x_server_flags=lines[4:])


# ---- waiting -----------------------------------------------------------------


def wait_within(seconds, condition, pause=0.02):
    """True once CONDITION() holds; False when a try that started SECONDS
    after the first still fails, so a slow try never eats the time it waits for."""
    deadline = time.monotonic() + seconds
    while True:
        started = time.monotonic()
        if condition():
            return True
        if started >= deadline:
            return False
        time.sleep(pause)


def wait_until(condition, pause=0.02):
    """For what must come: CONDITION() waited for up to the patience."""
    return wait_within(settings().patience, condition, pause)


# ---- processes ---------------------------------------------------------------


def group_members(pgid):
    """The live processes of a process group."""
    members = []
    for stat in glob.glob("/proc/[0-9]*/stat"):
        try:
            text = Path(stat).read_text()
        except OSError:
            continue
        state, _ppid, group = text[text.rindex(")") + 2:].split()[:3]
        if int(group) == pgid and state != "Z":
            members.append(int(stat.split("/")[2]))
    return members


def die_with_parent(signum=signal.SIGKILL):
    """In a child before its exec: sent SIGNUM (SIGKILL) when the program
    ends, even by SIGKILL."""
    LIBC.prctl(PR_SET_PDEATHSIG, signum)


def signal_group(process, signum):
    try:
        os.killpg(process.pid, signum)
    except ProcessLookupError:
        pass


def group_alive(process):
    process.poll()  # reaps the leader, which else stays in the group as a zombie
    return bool(group_members(process.pid))


class Processes:
    """Every process a program starts, each the leader of a process group
    (and session) of its own, so that whatever it forks is stopped with it and
    Ctrl+C reaches only the program; logs in the folder WORK."""

    def __init__(self, work):
        self.work = Path(work)
        self.running = []
        self.servers = []

    def start(self, argv, log_name, env=None, stdout=None, pass_fds=(), death_signal=signal.SIGKILL):
        """DEATH_SIGNAL reaches the process when the program ends (SIGKILL;
        SIGTERM for one that must clean up after itself)."""
        with open(self.work / log_name, "wb") as log:
            process = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=stdout or log, stderr=log, env=env,
                                       start_new_session=True, pass_fds=pass_fds,
                                       preexec_fn=functools.partial(die_with_parent, death_signal))
        self.running.append(process)
        return process

    def stop(self, *processes, first=signal.SIGTERM):
        """FIRST (SIGTERM) to each group, SIGKILL to whatever is left of them
        after the slack; each leader reaped, and the rest of each group given
        the slack to die: a process SIGKILL reached is not gone until the
        kernel has run its exit, which a loaded machine may put off."""
        for process in processes:
            signal_group(process, first)
        wait_within(settings().slack, lambda: not any(group_alive(p) for p in processes), pause=0.05)
        for process in processes:
            signal_group(process, signal.SIGKILL)
            process.wait()
            wait_within(settings().slack, lambda p=process: not group_alive(p), pause=0.05)
            self.running.remove(process)
            if process in self.servers:
                self.servers.remove(process)

    def run(self, argv, log_name, seconds):
        """Runs a command to its end, or stops it once it has taken SECONDS
        and the slack; its standard output."""
        out_path = self.work / (log_name + ".out")
        with open(out_path, "wb") as out:
            process = self.start(argv, log_name, stdout=out)
        try:
            process.wait(timeout=seconds + settings().slack)
        except subprocess.TimeoutExpired:
            print(f"{argv[0]} {argv[1]} took longer than {seconds} s", file=sys.stderr)
        self.stop(process)
        return out_path.read_text()

    def stop_all(self):
        """Everything still running, newest first, then the X servers."""
        for process in reversed([p for p in self.running if p not in self.servers]):
            self.stop(process)
        for server in reversed(list(self.servers)):
            self.stop(server)


# ---- the X server ------------------------------------------------------------


def read_line(fd, seconds):
    """One line from a pipe, or what came before it closed or SECONDS passed."""
    text, deadline = b"", time.monotonic() + seconds
    while not text.endswith(b"\n") and time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], max(0.0, deadline - time.monotonic()))
        chunk = os.read(fd, 64) if ready else b""
        if ready and not chunk:
            break
        text += chunk
    return text.decode().strip()


# harness.sh's start_xvfb in a shell that says the display once the server
# answers, then waits; stopped (SIGTERM, also when the program ends however
# it ends), its clean-up stops the server and removes its folder.
XVFB_KEEPER = 'source "$1"; harness_begin; start_xvfb; echo "$DISPLAY"; exec >&2; sleep infinity & wait "$!"'


def start_xvfb(processes):
    """A private Xvfb as harness.sh's start_xvfb starts it; DISPLAY names it
    once it answers. Returns the shell that keeps it, which stop_all stops
    last, and the server with it."""
    keeper = processes.start(["bash", "-c", XVFB_KEEPER, "xvfb", str(HARNESS_SH)], "xvfb.log",
                             stdout=subprocess.PIPE, death_signal=signal.SIGTERM)
    processes.servers.append(keeper)
    display = read_line(keeper.stdout.fileno(), settings().patience + settings().slack)
    keeper.stdout.close()
    if not display.startswith(":"):
        raise HarnessError("Xvfb did not start: " + (processes.work / "xvfb.log").read_text())
    os.environ["DISPLAY"] = display
    return keeper
