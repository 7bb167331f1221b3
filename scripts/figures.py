#!/usr/bin/python3
"""Measures the figures that change with the code and the machine, and
writes them to one page, with the date, the commit and the machine's load
they were measured at.

Usage: scripts/figures.py SOURCE_DIR PAGE

Clones SOURCE_DIR's commit (HEAD) into a temporary folder and runs there,
one after the other: .ci/run, as CI runs it on a clean clone; the GCC
build's whole suite BUSY_PASSES times beside two busy loops
(scripts/busy-suite.sh); the fuzz replay that make test runs; make bench;
and a new Wine prefix. The machine's 1-minute load average is sampled every
5 seconds throughout. PAGE is written only when every step passed; the
clone is deleted either way.
"""

import glob
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

SAMPLE_SECONDS = 5
BUSY_PASSES = 3
WINESERVER = "/usr/lib/wine/wineserver"


class LoadSampler(threading.Thread):
    """The 1-minute load average, every SAMPLE_SECONDS until stopped."""

    def __init__(self):
        super().__init__(daemon=True)
        self.samples = []
        self.stopped = threading.Event()

    def run(self):
        while not self.stopped.is_set():
            with open("/proc/loadavg") as loadavg:
                self.samples.append(float(loadavg.read().split()[0]))
            self.stopped.wait(SAMPLE_SECONDS)

    def stop(self):
        self.stopped.set()
        self.join()


def output_of(command, **options):
    return subprocess.run(command, capture_output=True, text=True, check=True, **options).stdout.strip()


def run_step(what, command, cwd, log):
    """Runs the command, its output appended to log; its time in seconds."""
    print(f"figures: {what}...", flush=True)
    started = time.monotonic()
    with open(log, "a") as out:
        result = subprocess.run(command, cwd=cwd, stdout=out, stderr=subprocess.STDOUT)
    seconds = time.monotonic() - started
    if result.returncode != 0:
        with open(log) as out:
            tail = "".join(out.readlines()[-40:])
        sys.exit(f"{tail}figures.py: {what} failed (exit code {result.returncode}): nothing written")
    return seconds


def minutes(seconds):
    seconds = round(seconds)
    return f"{seconds} s" if seconds < 60 else f"{seconds} s ({seconds // 60} min {seconds % 60} s)"


def machine():
    with open("/proc/cpuinfo") as cpuinfo:
        model = re.search(r"^model name\s*:\s*(.+)$", cpuinfo.read(), re.M)
    with open("/proc/meminfo") as meminfo:
        memory = int(re.search(r"^MemTotal:\s*(\d+) kB", meminfo.read(), re.M).group(1)) / 1024 / 1024
    with open("/etc/os-release") as release:
        system = re.search(r'^PRETTY_NAME="(.+)"$', release.read(), re.M)
    wine = output_of(["/usr/lib/wine/wine64", "--version"])
    gcc = output_of(["x86_64-w64-mingw32-g++-posix", "-dumpfullversion"])
    clang = re.search(r"version (\S+)", output_of(["clang", "--version"])).group(1)
    return (f"{os.cpu_count()} cores ({model.group(1) if model else 'unknown processor'}), {memory:.1f} GB, "
            f"{system.group(1) if system else 'unknown system'}, {wine}, mingw-w64 GCC {gcc}, clang {clang}")


def suite_times(text):
    """Each test's seconds, in the order run, and the suite's total."""
    tests = re.findall(r"^\s*\d+/\d+ Test\s+#\d+: (\S+) \.+\s+Passed\s+([\d.]+) sec", text, re.M)
    total = re.search(r"^Total Test time \(real\) =\s*([\d.]+) sec", text, re.M)
    return [(name, float(seconds)) for name, seconds in tests], float(total.group(1))


def write_page(page, commit, started, ended, machine_text, loads, ci_log, busy_log, steps, after):
    """The page, in Markdown, from the logs of .ci/run and of the busy
    passes, and the steps after them."""
    ci = open(ci_log).read()
    busy = open(busy_log).read()
    busy_passes = [int(seconds) for seconds in re.findall(r"^== pass \d+ of \d+ beside two busy loops: (\d+) s$",
                                                          busy, re.M)]
    busy_tests = {}
    for part in re.split(r"^== pass .*$", busy, flags=re.M)[:-1]:
        for name, seconds in suite_times(part)[0]:
            busy_tests.setdefault(name, []).append(seconds)
    # .ci/run's own total last, after lint's line, which it prints at its end.
    step_times = re.findall(r"^== (.+): (\d+) s$", ci, re.M)
    step_times.sort(key=lambda step: step[0] == ".ci/run")
    gcc_part, clang_part = ci.split("== make test: ", 1)[0], ci.split("== make test: ", 1)[1]
    gcc_tests, gcc_total = suite_times(gcc_part)
    clang_tests, clang_total = suite_times(clang_part.split("== make test-clang: ", 1)[0])
    fuzzing = re.findall(r"^(\w+): #(\d+)\s+DONE\s+cov: (\d+) ft: (\d+) .*?exec/s: (\d+)", ci, re.M)
    # The exhaustive checks of make test: a line naming each program's subject,
    # then one line per space it covers.
    exhaustive = []
    subject = ""
    for line in ci.splitlines():
        space = re.match(r"^  (.+?)\s+(\d+) inputs\s+([\d.]+) s of CPU$", line)
        if space:
            exhaustive.append((subject, space.group(1), int(space.group(2)), float(space.group(3))))
        elif re.match(r"^[a-zA-Z][\w ]*:$", line):
            subject = line[:-1]

    lines = [
        "# Measured figures",
        "",
        "Written by `make figures` (`scripts/figures.py`) from one measuring run:",
        "`.ci/run` on a clean clone of the commit, then the GCC build's whole suite",
        f"{BUSY_PASSES} times beside two busy loops, the fuzz replay of `make test`,",
        "`make bench` and a new Wine prefix. Not edited by hand: run `make figures`",
        "again to bring it up to date. Every time here depends on the machine's",
        "load, given below.",
        "",
        f"- Commit: `{commit}`",
        f"- Measured: {started} to {ended} (UTC)",
        f"- Machine: {machine_text}",
        f"- Load (1-minute average, every {SAMPLE_SECONDS} s, this run's own work included): "
        f"{min(loads):.1f} to {max(loads):.1f}, median {statistics.median(loads):.1f}",
        "",
        "## `.ci/run` on a clean clone",
        "",
        "| Step | Time |",
        "|---|---|",
    ]
    lines += [f"| `{step}` | {minutes(int(seconds))} |" for step, seconds in step_times]
    lines += [
        "",
        "`make test` is the GCC build's suite and the fuzz replay; `make test-clang`",
        "builds with clang and runs its suite, the release test included; `make lint`",
        "runs beside them at the lowest priority, from the end of `make fuzz-build`.",
        "",
        "## The suites, test by test",
        "",
        f"The last column: the GCC build's whole suite, {BUSY_PASSES} times in a row beside two busy",
        "loops at its own priority (`scripts/busy-suite.sh`), the shortest and the",
        "longest of the passes. Each pass passed, in "
        + ", ".join(minutes(seconds) for seconds in busy_passes) + ".",
        "",
        "| Test | `make test` (GCC) | `make test-clang` (clang) | beside two busy loops (GCC) |",
        "|---|---|---|---|",
    ]
    clang_seconds = dict(clang_tests)
    names = [name for name, _ in gcc_tests] + [name for name, _ in clang_tests if name not in dict(gcc_tests)]
    for name in names:
        gcc = dict(gcc_tests).get(name)
        clang = clang_seconds.get(name)
        busy_range = busy_tests.get(name)
        lines.append(f"| `{name}` | {f'{gcc:.1f} s' if gcc is not None else '-'} | "
                     f"{f'{clang:.1f} s' if clang is not None else '-'} | "
                     f"{f'{min(busy_range):.1f} to {max(busy_range):.1f} s' if busy_range else '-'} |")
    lines.append(f"| the whole suite | {minutes(gcc_total)} | {minutes(clang_total)} | "
                 f"{minutes(min(busy_passes))} to {minutes(max(busy_passes))} |")
    lines += [
        "",
        "## Fuzzing in `.ci/run`, 12 s a target",
        "",
        "| Target | Executions | Per second | cov | ft |",
        "|---|---|---|---|---|",
    ]
    lines += [f"| `{target}` | {int(runs):,} | {int(rate):,} | {cov} | {ft} |"
              for target, runs, cov, ft, rate in fuzzing]
    lines += [
        "",
        "## The exhaustive checks of `make test`",
        "",
        "Each space's inputs and the CPU time it took, in `.ci/run`'s `make test`,",
        "beside lint.",
        "",
        "| Check | Space | Inputs | CPU |",
        "|---|---|---|---|",
    ]
    lines += [f"| {subject} | {space} | {inputs:,} | {seconds:.1f} s |"
              for subject, space, inputs, seconds in exhaustive]
    lines.append(f"| all | | {sum(row[2] for row in exhaustive):,} | "
                 f"{sum(row[3] for row in exhaustive):.1f} s |")
    lines += [
        "",
        "## After `.ci/run`",
        "",
        "| Step | Time |",
        "|---|---|",
    ]
    lines += [f"| {what} | {minutes(seconds)} |" for what, seconds in steps]
    lines += ["", "## `clavonet.dll`", "", "| Build | Size |", "|---|---|"]
    lines += [f"| {what} | {size:,} bytes ({size / 1024:.1f} KB) |" for what, size in after["sizes"]]
    lines += [
        "",
        f"A new Wine prefix takes {after['prefix_mb']:,} MB.",
        "",
        "## `make bench`",
        "",
        "```",
        "Clavonet benchmark:" + after["bench"].rstrip(),
        "```",
        "",
    ]
    with open(page, "w") as out:
        out.write("\n".join(lines))


def main(source, page):
    commit = output_of(["git", "-C", source, "rev-parse", "HEAD"])
    if output_of(["git", "-C", source, "status", "--porcelain"]):
        print(f"figures: changes not committed are not measured: the clone is of {commit}", flush=True)
    work = tempfile.mkdtemp(prefix="clavonet-figures-")
    clone = os.path.join(work, "clavonet")
    log = os.path.join(work, "ci.log")
    sampler = LoadSampler()
    sampler.start()
    started = time.strftime("%Y-%m-%d %H:%M", time.gmtime())
    try:
        subprocess.run(["git", "clone", "--quiet", "--no-checkout", source, clone], check=True)
        subprocess.run(["git", "-C", clone, "checkout", "--quiet", commit], check=True)
        run_step(".ci/run", [".ci/run"], clone, log)
        busy_log = os.path.join(work, "busy.log")
        run_step("the suite beside two busy loops",
                 ["scripts/busy-suite.sh", os.path.join(clone, "build"), str(BUSY_PASSES)], clone, busy_log)
        after_log = os.path.join(work, "after.log")
        steps = [
            ("the fuzz replay (`fuzz/run.sh replay`)",
             run_step("the fuzz replay", ["fuzz/run.sh", "replay", "build-fuzz"], clone, after_log)),
        ]
        bench_log = os.path.join(work, "bench.log")
        steps.append(("`make bench`, the build done",
                      run_step("make bench", ["make", "--no-print-directory", "bench"], clone, bench_log)))
        # The user's prefix of the clone: nothing in .ci/run makes it.
        steps.append(("a new Wine prefix",
                      run_step("a new Wine prefix", ["build/wine-run", "cmd", "/c", "exit"], clone, after_log)))
        prefix_kb = int(output_of(["du", "-sk", os.path.join(clone, "build", "wineprefix")]).split()[0])
        after = {
            "bench": open(bench_log).read().partition("Clavonet benchmark:")[2],
            "prefix_mb": prefix_kb // 1024,
            "sizes": [("GCC, `build/bin/clavonet.dll`", os.path.getsize(os.path.join(clone, "build/bin/clavonet.dll"))),
                      ("clang, the release, `build-clang/bin/clavonet.dll`",
                       os.path.getsize(os.path.join(clone, "build-clang/bin/clavonet.dll")))],
        }
        ended = time.strftime("%Y-%m-%d %H:%M", time.gmtime())
        sampler.stop()
        write_page(page, commit, started, ended, machine(), sampler.samples, log, busy_log, steps, after)
    finally:
        sampler.stop()
        # A prefix's Wine server writes its registry as it ends, some seconds
        # after the last program: the clone goes once they have ended.
        for prefix in glob.glob(os.path.join(clone, "build*", "wineprefix")) + glob.glob(
                os.path.join(clone, "build*", "scratch", "wineprefix")):
            subprocess.run([WINESERVER, "-w"], env=dict(os.environ, WINEPREFIX=prefix))
        shutil.rmtree(work, ignore_errors=True)
    print(f"figures: wrote {page}")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[2])
    main(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]))
