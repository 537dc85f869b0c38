#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""orvane beside its peers on one private Xvfb, round after round, each
program in turn; prints the medians, orvane's ratio to each peer and the goals
as a Markdown table (docs/performance.md holds the last one taken):

- launch to the window mapped and to its first paint (the window holds two
  pixel values) for orvane, `xclock -digital -update 1` and conky showing the
  time and the available memory; orvane's own first-paint trace too;
- over an idle stretch with all three running: CPU time and context switches
  of every thread, and the resident memory at the end, with orvane connected
  to the session bus (the run goes inside `dbus-run-session` when there is no
  bus; the output says whether orvane owned org.freedesktop.ScreenSaver);
- then, for orvane and xclock, the phase of each paint within the wall-clock
  second (the first X write of its main thread after a pause, traced with
  `strace -ttt` after the idle figures are taken, since tracing costs CPU):
  the median and the spread;
- CPU time and context switches during synthetic pointer motion (XTEST) for
  orvane (which installs the saver), xscreensaver and xautolock, each alone;
  then orvane and xscreensaver side by side;
- blanking with orvane's saver: pointer into the top-right corner to the
  cover mapped and to a black screen read back, a key to the cover unmapped
  and to the screen read back as it was; then orvane's context switches with
  the screen lit and with it dark (`orvane --blank`).

Times are taken by bench/peer_probe.c, built with the project into
BUILD/bench/peer_probe. The display, the waits and the clean-up are the
end-to-end harness's (tests/e2e/harness.py). Installs the peers from Debian
when they are missing.
Prints figures, asserts nothing.
"""

import argparse
import glob
import os
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

SOURCE_DIR = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(SOURCE_DIR / "tests" / "e2e"))
import harness  # noqa: E402

PEER_PACKAGES = ["x11-apps", "conky-std", "xscreensaver", "xautolock", "strace", "dbus-daemon", "dbus-bin"]
WINDOW_PROGRAMS = ["orvane", "xclock", "conky"]
ALL_PROGRAMS = WINDOW_PROGRAMS + ["xscreensaver", "xautolock"]
BUS_NAME = "org.freedesktop.ScreenSaver"
PAINT_PAUSE_S = 0.3  # an X write after this long without one starts a paint
SWITCHES_PER_MINUTE = 121  # the idle goal: one wake-up a second for each of two threads, and one more

# name, environment variable, default, default with --quick
SETTINGS = [
    ("rounds", "ROUNDS", 3, 2),
    ("idle_seconds", "IDLE_SECONDS", 60, 5),
    ("phase_seconds", "PHASE_SECONDS", 20, 5),
    ("motion_seconds", "MOTION_SECONDS", 20, 3),
    ("motion_hz", "MOTION_HZ", 200, 200),
    ("blank_samples", "BLANK_SAMPLES", 5, 2),
    ("dark_seconds", "DARK_SECONDS", 20, 5),
]

CONKYRC = """conky.config = {
    out_to_x = true, out_to_console = false, background = false,
    own_window = true, own_window_type = 'normal', own_window_title = 'conky-peer',
    update_interval = 1, double_buffer = false, use_xft = false,
    alignment = 'top_left', gap_x = 300, gap_y = 20,
}
conky.text = [[${time %a %d.%m.%Y %H:%M:%S}
${memavail} available]]
"""

DETAIL_METRICS = [
    "paint_ms", "mapped_ms", "trace_paint_ms", "rss_kib", "pss_kib", "bus_owned", "idle_cpu_ms", "idle_switches",
    "idle_preempted", "phase_ms", "phase_spread_ms", "motion_cpu_ms", "motion_switches", "motion_preempted",
    "motion_rate_hz", "motion_gap_ms", "paired_cpu_ms", "paired_switches", "paired_preempted", "paired_rate_hz",
    "paired_gap_ms", "corner_mapped_ms", "corner_black_ms", "key_unmapped_ms", "key_restored_ms", "readback_ms",
    "lit_switches", "dark_switches",
]


class BenchError(Exception):
    """A step the run cannot go on without."""


# ---- pure parts: parsing, arithmetic, the table ------------------------------


def median(values):
    """The median of the values that were taken (None is a figure not taken)."""
    taken = [v for v in values if v is not None]
    return statistics.median(taken) if taken else None


def paint_phases(lines):
    """From `strace -ttt` lines of X writes (with or without a PID in front):
    the phase in ms within its wall-clock second of each write that follows
    PAINT_PAUSE_S without one (the first request of a paint)."""
    phases, last = [], None
    for line in lines:
        # [PID] TIME, then a call: a signal (---) or an exit (+++) is no write
        found = re.match(r"(?:\[pid\s+\d+\]\s+|\d+\s+)?(\d+\.\d+) (?!---|\+\+\+)", line)
        if not found:
            continue
        stamp = found.group(1)
        now = float(stamp)
        if last is None or now - last > PAINT_PAUSE_S:
            phases.append(float("0." + stamp.split(".")[1]) * 1000)
        last = now
    return phases


def phase_figures(lines):
    """The median phase of the paints and their spread (highest less lowest),
    the first paint left out (tracing may start mid-paint); None without any."""
    phases = paint_phases(lines)[1:]
    if not phases:
        return None
    return statistics.median(phases), max(phases) - min(phases)


def number(word):
    """A figure the probe printed; "-" is one it could not take."""
    return None if word == "-" else float(word)


def parse_launch(text):
    """The probe's launch result: "PID MAPPED_MS PAINTED_MS LAUNCHED"."""
    pid, mapped, painted, launched = text.split()
    return {"pid": int(pid), "mapped": number(mapped), "painted": number(painted), "launched": float(launched)}


def first_paint_ms(log_text, launched):
    """orvane's own first-paint trace ("first-paint SECONDS" on stderr), in ms
    after the launch; None when it is not there."""
    found = re.search(r"^first-paint (\d+\.\d+)$", log_text, re.MULTILINE)
    return (float(found.group(1)) - launched) * 1000 if found else None


def parse_blank(text):
    """The probe's blank output: one line of four latencies a sample, then
    "readback MS". Returns (samples, readback)."""
    samples, readback = [], None
    for line in text.splitlines():
        words = line.split()
        if len(words) == 2 and words[0] == "readback":
            readback = float(words[1])
        elif len(words) == 4:
            samples.append([float(w) for w in words])
    return samples, readback


def parse_motion(text):
    """The probe's motion output "SENT SECONDS RATE_HZ LONGEST_GAP_MS": the rate and the gap."""
    words = text.split()
    return (float(words[2]), float(words[3])) if len(words) == 4 else (None, None)


def count_switches(status_text, kinds="(?:non)?"):
    """Voluntary and involuntary context switches in a /proc task status, or
    only the involuntary ones (kinds="non"): the thread was preempted, by the
    X server it had just woken as often as not."""
    return sum(int(n) for n in re.findall(rf"^{kinds}voluntary_ctxt_switches:\s+(\d+)", status_text, re.MULTILINE))


def shown(value):
    return "-" if value is None else f"{value:.2f}"


def row(label, mine, peer=None, theirs=None, ratio_goal=None, absolute_goal=None):
    """One line of the table. A goal is met or not by the figure as shown;
    without the figures it needs, it is neither."""
    ratio = round(mine / theirs, 2) if mine is not None and theirs else None
    goal, met = "-", None
    if ratio_goal is not None:
        goal = f"≤ {ratio_goal:g}× {peer}"
        met = None if ratio is None else ratio <= ratio_goal
    elif absolute_goal is not None:
        goal = f"≤ {absolute_goal:g}"
        met = None if mine is None else round(mine, 2) <= absolute_goal
    met_text = "-" if met is None else "yes" if met else "no"
    return f"| {label} | {shown(mine)} | {peer or '-'} | {shown(theirs)} | {shown(ratio)} | {goal} | {met_text} |"


class Figures:
    """Every figure of every round, by metric and program."""

    def __init__(self):
        self.values = {}

    def record(self, metric, program, value):
        self.values.setdefault((metric, program), []).append(value)

    def all(self, metric, program):
        return self.values.get((metric, program), [])

    def median(self, metric, program):
        return median(self.all(metric, program))


def table_rows(figures, s):
    """The table: each row is (label, metric, peer, ratio goal, absolute goal)."""
    idle, motion = f"{s.idle_seconds} s idle", f"{s.motion_seconds} s of {s.motion_hz} Hz motion"
    idle_goal = SWITCHES_PER_MINUTE * s.idle_seconds // 60
    dark_goal = SWITCHES_PER_MINUTE * s.dark_seconds // 60
    rows = [
        ("launch → first paint, ms", "paint_ms", "xclock", 0.5, None),
        ("launch → first paint, ms", "paint_ms", "conky", None, None),
        ("launch → window mapped, ms", "mapped_ms", "xclock", None, None),
        ("launch → window mapped, ms", "mapped_ms", "conky", None, None),
        ("launch → first paint by orvane's own trace, ms", "trace_paint_ms", None, None, None),
        (f"RSS after {idle}, bus connected, KiB", "rss_kib", "xclock", 1.15, None),
        (f"RSS after {idle}, bus connected, KiB", "rss_kib", "conky", None, None),
        (f"PSS after {idle}, KiB", "pss_kib", "xclock", None, None),
        (f"PSS after {idle}, KiB", "pss_kib", "conky", None, None),
        (f"CPU over {idle}, ms", "idle_cpu_ms", "xclock", 1.0, None),
        (f"CPU over {idle}, ms", "idle_cpu_ms", "conky", 0.25, None),
        (f"context switches over {idle}", "idle_switches", None, None, idle_goal),
        (f"context switches over {idle}", "idle_switches", "xclock", None, None),
        (f"context switches over {idle}", "idle_switches", "conky", None, None),
        (f"of them involuntary (preempted) over {idle}", "idle_preempted", "xclock", None, None),
        ("paint's phase in the wall-clock second, median, ms", "phase_ms", "xclock", None, 5),
        ("paint's phase in the wall-clock second, spread, ms", "phase_spread_ms", "xclock", None, None),
        (f"CPU during {motion}, each alone, ms", "motion_cpu_ms", "xscreensaver", 0.25, None),
        (f"CPU during {motion}, each alone, ms", "motion_cpu_ms", "xautolock", None, None),
        ("CPU during the same motion, side by side, ms", "paired_cpu_ms", "xscreensaver", None, None),
        ("context switches during the motion, each alone", "motion_switches", "xscreensaver", None, None),
        ("context switches during the motion, each alone", "motion_switches", "xautolock", None, None),
        ("corner → cover mapped, ms", "corner_mapped_ms", None, None, None),
        ("corner → black screen read back, ms", "corner_black_ms", None, None, 50),
        ("key → cover unmapped, ms", "key_unmapped_ms", None, None, None),
        ("key → screen read back as before, ms", "key_restored_ms", None, None, 20),
        (f"context switches over {s.dark_seconds} s, screen lit", "lit_switches", None, None, None),
        (f"context switches over {s.dark_seconds} s, screen dark (orvane --blank)", "dark_switches", None, None,
         dark_goal),
    ]
    lines = [f"| Metric (median of {s.rounds} rounds) | orvane | peer | peer's | ratio | goal | met |",
             "|---|---|---|---|---|---|---|"]
    for label, metric, peer, ratio_goal, absolute_goal in rows:
        theirs = figures.median(metric, peer) if peer else None
        lines.append(row(label, figures.median(metric, "orvane"), peer, theirs, ratio_goal, absolute_goal))
    return lines


def bus_summary(figures):
    """Whether orvane held its name on the session bus when its memory was read."""
    owned = figures.all("bus_owned", "orvane")
    state = "connected" if owned and all(owned) else "NOT connected in every round"
    return (f"orvane's session bus: {state} ({BUS_NAME} owned by orvane at the end of {sum(owned)} of "
            f"{len(owned)} idle stretches)")


def details(figures):
    lines = ["", "Every round (launch figures in launch order of the round; blank figures per sample):"]
    for metric in DETAIL_METRICS:
        for program in ALL_PROGRAMS:
            values = figures.all(metric, program)
            if values:
                text = " ".join("-" if v is None else str(v) if isinstance(v, int) else f"{v:.2f}"
                                for v in values)
                lines.append(f"  {metric:<16} {program:<13} {text}")
    return lines


# ---- settings ----------------------------------------------------------------


def parse_args(argv, environ=os.environ):
    parser = argparse.ArgumentParser(
        description="orvane beside xclock, conky, xscreensaver and xautolock on a private Xvfb.",
        epilog="Each option can also come from the environment variable named beside it.")
    parser.add_argument("build", nargs="?", type=Path, default=SOURCE_DIR / "build",
                        help="the build directory (default: build)")
    parser.add_argument("--quick", action="store_true", default=environ.get("QUICK") == "1",
                        help="short stretches and 2 rounds, to try it out (QUICK=1)")
    for name, variable, normal, quick in SETTINGS:
        parser.add_argument("--" + name.replace("_", "-"), type=int,
                            help=f"({variable}; default {normal}, with --quick {quick})")
    parser.add_argument("--quiet-load", type=float, default=float(environ.get("QUIET_LOAD", 1.5)),
                        help="the 1-minute load average to wait for before starting (QUIET_LOAD; 1.5)")
    parser.add_argument("--quiet-wait", type=int, default=int(environ.get("QUIET_WAIT", 0)),
                        help="wait up to this many seconds for it (QUIET_WAIT; 0)")
    parser.add_argument("--results", type=Path, default=environ.get("RESULTS") or None,
                        help="a file that also gets the table (RESULTS)")
    args = parser.parse_args(argv)
    for name, variable, normal, quick in SETTINGS:
        if getattr(args, name) is None:
            setattr(args, name, int(environ.get(variable, quick if args.quick else normal)))
    args.build = args.build.resolve()
    return args


def load_average():
    return " ".join(Path("/proc/loadavg").read_text().split()[:3])


def await_quiet(s):
    waited = 0
    while float(load_average().split()[0]) >= s.quiet_load and waited < s.quiet_wait:
        print(f"load {load_average()}: waiting for it to fall below {s.quiet_load}", flush=True)
        time.sleep(30)
        waited += 30


def install_peers():
    def installed(package):
        query = subprocess.run(["dpkg-query", "-W", "-f=${Status}", package], capture_output=True, text=True)
        return "install ok installed" in query.stdout

    missing = [p for p in PEER_PACKAGES if not installed(p)]
    if not missing:
        return
    print("Installing: " + " ".join(missing), flush=True)
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    subprocess.run(sudo + ["apt-get", "update", "-qq"], check=True)
    subprocess.run(sudo + ["env", "DEBIAN_FRONTEND=noninteractive", "apt-get", "install", "-y", "-qq",
                           "--no-install-recommends"] + missing, check=True, stdout=subprocess.DEVNULL)


# ---- processes ---------------------------------------------------------------


def usage(pgid):
    """CPU time (ns), context switches and of them the involuntary ones, of
    every thread of the group, each thread's two files read together."""
    cpu = switches = involuntary = 0
    for pid in harness.group_members(pgid):
        for task in glob.glob(f"/proc/{pid}/task/*"):
            try:
                schedstat, status = (Path(task, name).read_text() for name in ("schedstat", "status"))
            except OSError:
                continue  # the thread ended
            cpu += int(schedstat.split()[0])
            switches += count_switches(status)
            involuntary += count_switches(status, "non")
    return cpu, switches, involuntary


def proc_field(path, field):
    try:
        found = re.search(rf"^{field}:\s+(\d+)", Path(path).read_text(), re.MULTILINE)
    except OSError:
        return None
    return int(found.group(1)) if found else None


# ---- the run -----------------------------------------------------------------


def run_briefly(argv):
    """A command that answers at once; None when it does not within the slack."""
    try:
        return subprocess.run(argv, capture_output=True, text=True, timeout=harness.settings().slack)
    except subprocess.TimeoutExpired:
        return None


def bus_name_owner():
    """The process that owns BUS_NAME on the session bus, or None."""
    query = run_briefly(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                         "/org/freedesktop/DBus", "org.freedesktop.DBus.GetConnectionUnixProcessID",
                         f"string:{BUS_NAME}"])
    found = query and query.returncode == 0 and re.search(r"uint32 (\d+)", query.stdout)
    return int(found.group(1)) if found else None


class Bench:
    def __init__(self, s, work, orvane, probe):
        self.s, self.work, self.orvane, self.probe = s, work, orvane, probe
        self.figures = Figures()
        self.processes = harness.Processes(work)

    # -- set-up --

    def private_home(self):
        for variable, folder in [("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_RUNTIME_DIR", "runtime"),
                                 ("XDG_CACHE_HOME", "cache")]:
            path = self.work / folder
            path.mkdir(mode=0o700)
            os.environ[variable] = str(path)
        os.environ.pop("SESSION_MANAGER", None)
        (self.work / "conkyrc").write_text(CONKYRC)

    # -- launching --

    def program(self, name):
        """The window title the probe waits for, the command and its environment."""
        if name == "orvane":
            # Private profile and runtime folders for each start (its saver's
            # shared area lives in the runtime folder), so no start inherits another's.
            dirs = Path(tempfile.mkdtemp(prefix="orvane.", dir=self.work))
            for sub in ("config", "runtime"):
                (dirs / sub).mkdir(mode=0o700)
            env = dict(os.environ, XDG_CONFIG_HOME=str(dirs / "config"), XDG_RUNTIME_DIR=str(dirs / "runtime"),
                       ORVANE_TRACE_FIRST_PAINT="1")
            return "Orvane", [str(self.orvane)], env
        if name == "xclock":
            return "xclock", ["xclock", "-digital", "-update", "1"], None
        return "conky-peer", ["conky", "-c", str(self.work / "conkyrc")], None

    def launch(self, name, timed=True):
        """Starts a window program through the probe (it becomes the program)
        and records its start-up figures unless untimed."""
        result = self.work / f"launch.{name}"
        result.unlink(missing_ok=True)
        title, command, env = self.program(name)
        process = self.processes.start([str(self.probe), "launch", str(result), title] + command, f"{name}.log",
                                       env=env)
        if not harness.wait_until(result.exists, pause=0.05):
            print(f"{name}: no window", file=sys.stderr)
            return process
        if timed:
            launch = parse_launch(result.read_text())
            if name == "orvane":
                log = (self.work / "orvane.log").read_text(errors="replace")
                self.figures.record("trace_paint_ms", name, first_paint_ms(log, launch["launched"]))
            self.figures.record("mapped_ms", name, launch["mapped"])
            self.figures.record("paint_ms", name, launch["painted"])
        return process

    # -- one round --

    def window_round(self, round_number):
        """Start-up of each window program in turn (the order turns with the
        round), then all three idle together; returns orvane, still running."""
        order = [WINDOW_PROGRAMS[(i + round_number) % 3] for i in range(3)]
        started = {}
        for name in order:
            started[name] = self.launch(name)
            time.sleep(1)
        time.sleep(2)
        before = {name: usage(p.pid) for name, p in started.items()}
        time.sleep(self.s.idle_seconds)
        self.record_usage("idle", started, before)
        for name, process in started.items():
            self.figures.record("rss_kib", name, proc_field(f"/proc/{process.pid}/status", "VmRSS"))
            self.figures.record("pss_kib", name, proc_field(f"/proc/{process.pid}/smaps_rollup", "Pss"))
        self.figures.record("bus_owned", "orvane", int(bus_name_owner() == started["orvane"].pid))
        self.phase_stretch({"orvane": started["orvane"], "xclock": started["xclock"]})
        self.processes.stop(started["xclock"], started["conky"])
        return started["orvane"]

    def phase_stretch(self, programs):
        """Traces the X writes of each program's main thread, which paints,
        for phase_seconds and records the median phase of its paints and their
        spread. Other threads are left out: orvane's hold watch asks the X
        server for its windows once a second at a phase of its own, and its
        writes would hide the paints that follow them within PAINT_PAUSE_S."""
        tracers = [self.processes.start(["strace", "-ttt", "-e", "trace=writev,write", "-o",
                                         str(self.work / f"trace.{name}"), "-p", str(p.pid)], f"strace.{name}.log")
                   for name, p in programs.items()]
        time.sleep(self.s.phase_seconds)
        self.processes.stop(*tracers, first=signal.SIGINT)
        for name in programs:
            trace = self.work / f"trace.{name}"
            figures = phase_figures(trace.read_text().splitlines()) if trace.exists() else None
            if figures:
                self.figures.record("phase_ms", name, figures[0])
                self.figures.record("phase_spread_ms", name, figures[1])

    def motion(self, stretch, programs):
        """CPU time and context switches of each program's group during one
        stretch of motion; STRETCH names the figures."""
        time.sleep(2)
        before = {name: usage(p.pid) for name, p in programs.items()}
        out = self.processes.run([str(self.probe), "motion", str(self.s.motion_seconds), str(self.s.motion_hz)],
                                 "motion", self.s.motion_seconds)
        rate, gap = parse_motion(out)
        self.record_usage(stretch, programs, before)
        for name in programs:
            self.figures.record(f"{stretch}_rate_hz", name, rate)
            self.figures.record(f"{stretch}_gap_ms", name, gap)

    def record_usage(self, stretch, programs, before):
        """Each program's CPU time, context switches and involuntary ones since
        BEFORE (its usage() then), as STRETCH_cpu_ms, _switches, _preempted."""
        for name, process in programs.items():
            cpu, switches, preempted = (now - then for now, then in zip(usage(process.pid), before[name]))
            self.figures.record(f"{stretch}_cpu_ms", name, cpu / 1e6)
            self.figures.record(f"{stretch}_switches", name, switches)
            self.figures.record(f"{stretch}_preempted", name, preempted)

    def start_xscreensaver(self):
        return self.processes.start(["xscreensaver", "-no-splash"], "xscreensaver.log")

    def saver_round(self, orvane):
        """Each saver alone, then orvane and xscreensaver side by side under
        the same motion, so that both meet the same load on the machine."""
        self.motion("motion", {"orvane": orvane})
        self.processes.stop(orvane)
        xscreensaver = self.start_xscreensaver()
        self.motion("motion", {"xscreensaver": xscreensaver})
        self.processes.stop(xscreensaver)
        xautolock = self.processes.start(["xautolock", "-time", "1", "-locker", "true"], "xautolock.log")
        self.motion("motion", {"xautolock": xautolock})
        self.processes.stop(xautolock)
        orvane = self.launch("orvane", timed=False)
        xscreensaver = self.start_xscreensaver()
        self.motion("paired", {"orvane": orvane, "xscreensaver": xscreensaver})
        self.processes.stop(orvane, xscreensaver)

    def blank_round(self):
        """Corner and key samples against a full-screen backdrop, then the
        dark stretch; orvane keeps its default settings (saver on, 300 s delay)."""
        backdrop = self.processes.start(["xlogo", "-geometry", "1024x768+0+0"], "xlogo.log")
        time.sleep(1)
        orvane = self.launch("orvane", timed=False)
        # The samples start once this copy serves the saver: a copy of the
        # stretch before may still hold it for a moment, and the corner of a
        # copy waiting to take it over blanks nothing.
        if not harness.wait_until(lambda: bus_name_owner() == orvane.pid, pause=0.1):
            print(f"blank round: orvane never owned {BUS_NAME}", file=sys.stderr)
        time.sleep(1)
        # The probe gives up on the window after 10 s and on a sample within 10 s.
        out = self.processes.run([str(self.probe), "blank", str(self.s.blank_samples), "Orvane"], "blank",
                                 10 + 10 * self.s.blank_samples)
        samples, readback = parse_blank(out)
        if len(samples) < self.s.blank_samples:
            print("blank round failed: " + (self.work / "blank").read_text().strip(), file=sys.stderr)
        for sample in samples:
            for metric, value in zip(["corner_mapped_ms", "corner_black_ms", "key_unmapped_ms", "key_restored_ms"],
                                     sample):
                self.figures.record(metric, "orvane", value)
        self.figures.record("readback_ms", "orvane", readback)
        self.dark_stretch(orvane)
        self.processes.stop(orvane, backdrop)

    def verb(self, *args):
        """orvane's command line to the running copy; its standard output, or None."""
        done = run_briefly([str(self.orvane), *args])
        return done.stdout if done and done.returncode == 0 else None

    def dark_stretch(self, orvane):
        """orvane's context switches over dark_seconds lit, then as long dark."""
        def blanked():
            return "screen: blanked" in (self.verb("--status") or "")

        if bus_name_owner() != orvane.pid:
            print(f"no dark stretch: orvane does not own {BUS_NAME}", file=sys.stderr)
            return
        self.figures.record("lit_switches", "orvane", self.switches_over(orvane))
        if self.verb("--blank") is None or not harness.wait_within(harness.settings().slack, blanked, pause=0.2):
            print("no dark stretch: orvane --blank did not blank", file=sys.stderr)
            return
        time.sleep(1)
        self.figures.record("dark_switches", "orvane", self.switches_over(orvane))
        self.verb("--wake")

    def switches_over(self, process):
        before = usage(process.pid)[1]
        time.sleep(self.s.dark_seconds)
        return usage(process.pid)[1] - before

    # -- the whole run --

    def run(self):
        self.private_home()
        harness.start_xvfb(self.processes)
        load_start = load_average()
        s = self.s
        print(time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime()) + f", load average at start: {load_start}")
        print(f"{s.rounds} rounds; idle {s.idle_seconds} s, phase {s.phase_seconds} s, motion {s.motion_seconds} s "
              f"at {s.motion_hz} Hz, {s.blank_samples} blank samples and {s.dark_seconds} s lit and dark a round",
              flush=True)
        # One untimed start of each first, so every timed start finds its files in the page cache.
        for name in WINDOW_PROGRAMS:
            self.processes.stop(self.launch(name, timed=False))
        for round_number in range(1, s.rounds + 1):
            print(f"round {round_number}: windows", flush=True)
            orvane = self.window_round(round_number)
            print(f"round {round_number}: pointer motion", flush=True)
            self.saver_round(orvane)
            print(f"round {round_number}: blanking", flush=True)
            self.blank_round()
        print(f"load average at end: {load_average()} (at start: {load_start}; {os.cpu_count()} CPUs)")
        print()
        return [bus_summary(self.figures), ""] + table_rows(self.figures, s) + details(self.figures)


def main(argv):
    s = parse_args(argv)
    orvane, probe = s.build / "monitor" / "orvane", s.build / "bench" / "peer_probe"
    for path in (orvane, probe):
        if not os.access(path, os.X_OK):
            print(f"not built: {path} (run scripts/setup.sh)", file=sys.stderr)
            return 1
    install_peers()
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        # orvane's memory is measured with its bus connection up.
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable, str(Path(__file__).resolve())] + argv)
    if s.quiet_wait > 0:
        await_quiet(s)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    with tempfile.TemporaryDirectory(prefix="compare-peers.") as work:
        bench = Bench(s, Path(work), orvane, probe)
        try:
            lines = bench.run()
        except (BenchError, harness.HarnessError) as error:
            print(error, file=sys.stderr)
            return 1
        finally:
            signal.signal(signal.SIGINT, signal.SIG_IGN)  # a second ^C must not cut the clean-up short
            signal.signal(signal.SIGTERM, signal.SIG_IGN)
            bench.processes.stop_all()
    text = "\n".join(lines) + "\n"
    print(text, end="")
    if s.results:
        s.results.write_text(text)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except KeyboardInterrupt:
        sys.exit(130)
