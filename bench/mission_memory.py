#!/usr/bin/env python3
"""Resident memory of a mission window: runs the game with the autopilot driving a mission (and,
once it has parked, showing the result dialogs) and reads the process's resident set (current
and peak) after a number of seconds of game time (fixed 1/60 s frames), with where it lies (the
heap, other anonymous memory such as the software renderer's textures and thread stacks, and the
code and data of each library).

Usage (the window needs a display; the software renderer as the budget assumes it):
  LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1920x1080x24" \
      bench/mission_memory.py build/release/app/parking [--car 1] [--mission 4] [--theme 0]
      [--at 60] [--sound none|null] [--quality 0..3] [--runs 1] [--json]

--sound null opens OpenAL Soft's null device (a sound device that plays in real time), as a
machine with a sound card would; none leaves the game without a device where the machine has
none. Every run is reported; with several runs the medians close the report. Budget: 150 MB.
"""

import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

BUDGET_MB = 150.0
MAPPING = re.compile(r"^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$")


def status_kb(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    raise RuntimeError(f"{key} missing from /proc/{pid}/status")


def category(name):
    """Groups a mapping by what it holds."""
    if name == "[heap]":
        return "heap (brk)"
    if name == "":
        return "anonymous (malloc arenas, mmap'd blocks, GL buffers, stacks)"
    if name.startswith("["):
        return "other " + name
    base = os.path.basename(name)
    if "LLVM" in base:
        return "libLLVM"
    if "dri" in name or "gallium" in base or base.startswith("libGLX_mesa") or base.startswith("libglapi"):
        return "Mesa driver"
    if base.startswith("parking"):
        return "game executable"
    if base.startswith("libopenal"):
        return "OpenAL"
    if name.startswith("/dev/") or name.startswith("/memfd") or "(deleted)" in name:
        return "shared buffers (" + base.split(" ")[0] + ")"
    if name.endswith(".so") or ".so." in base:
        return "other libraries"
    return "mapped files"


def breakdown(pid):
    """Resident kB by category, from /proc/PID/smaps."""
    totals = {}
    current = None
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            m = MAPPING.match(line)
            if m:
                current = category(m.group(1).strip())
                continue
            if line.startswith("Rss:") and current is not None:
                totals[current] = totals.get(current, 0) + int(line.split()[1])
    return totals


def run_once(args):
    env = dict(os.environ)
    if args.sound == "null":
        env["ALSOFT_DRIVERS"] = "null"
    with tempfile.TemporaryDirectory(prefix="mission_memory_") as data_dir:
        # A screenshot run steps fixed 1/60 s frames, so the reading comes after the same game
        # time however fast the machine draws, and it keeps the window open on the result
        # dialogs once the car has parked (a plain autopilot run ends with its mission). The
        # picture is written in the last frame.
        shot = os.path.join(data_dir, "last_frame.png")
        command = [args.parking, "--car", str(args.car), "--mission", str(args.mission), "--theme",
                   str(args.theme), "--autopilot", "--seconds", f"{args.at:g}", "--data-dir", data_dir,
                   "--screenshot", shot]
        if args.quality is not None:
            command += ["--quality", str(args.quality)]
        log_path = os.path.join(data_dir, "game.log")
        log = open(log_path, "w")
        process = subprocess.Popen(command, env=env, stdout=log, stderr=subprocess.STDOUT)
        # Readings every half second while the game runs. The last frame reads the picture back
        # and encodes it (a frame-sized buffer of its own, 3.5 MiB at 1280x720) before the file
        # appears, so the last reading may have caught that: the one before it is the reading
        # at the end of the run. The teardown that follows the picture frees memory, so nothing
        # after it counts.
        readings = []
        try:
            while True:
                if process.poll() is not None and not os.path.exists(shot):
                    with open(log_path) as f:
                        raise RuntimeError(f"the game ended before {args.at:g} s of game time:\n{f.read()}")
                try:
                    rss_kb = status_kb(process.pid, "VmRSS")
                    peak_kb = status_kb(process.pid, "VmHWM")
                    where = breakdown(process.pid)
                except (OSError, RuntimeError):
                    break
                if os.path.exists(shot):
                    break
                readings.append({"rss_mb": rss_kb / 1024.0, "peak_mb": peak_kb / 1024.0,
                                 "where_mb": {k: v / 1024.0 for k, v in where.items()}})
                time.sleep(0.5)
        finally:
            process.kill()
            process.wait()
            log.close()
    if len(readings) < 2:
        raise RuntimeError("the game ended before the second reading")
    return readings[-2]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("parking", help="the game executable")
    parser.add_argument("--car", type=int, default=1)
    parser.add_argument("--mission", type=int, default=4)
    parser.add_argument("--theme", type=int, default=0)
    parser.add_argument("--at", type=float, default=60.0, help="seconds of game time before the reading")
    parser.add_argument("--sound", choices=["none", "null"], default="none")
    parser.add_argument("--quality", type=int, choices=range(4),
                        help="quality level (a direct run keeps 3; a player starts at 1)")
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--json", action="store_true")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        parser.error("no DISPLAY: run under xvfb-run")

    samples = [run_once(args) for _ in range(args.runs)]
    if args.json:
        print(json.dumps(samples, indent=1))
        return 0
    label = f"car {args.car} mission {args.mission} theme {args.theme}, sound {args.sound}"
    if args.quality is not None:
        label += f", quality {args.quality}"
    for i, s in enumerate(samples):
        print(f"run {i + 1} ({label}) after {args.at:g} s of game time: resident {s['rss_mb']:.1f} MiB, peak {s['peak_mb']:.1f} MiB")
        for name, mb in sorted(s["where_mb"].items(), key=lambda kv: -kv[1]):
            if mb >= 0.05:
                print(f"  {mb:7.1f} MiB  {name}")
    rss = statistics.median(s["rss_mb"] for s in samples)
    peak = statistics.median(s["peak_mb"] for s in samples)
    # The budget holds for the window as it runs after the reading's game time; the peak (the
    # scene's load, a picture decoded beside its GPU copy) is shown beside it.
    verdict = "within" if rss * 1.048576 <= BUDGET_MB else "over"
    print(f"median of {len(samples)}: resident {rss:.1f} MiB ({rss * 1.048576:.1f} MB, {verdict} the "
          f"{BUDGET_MB:g} MB budget), peak {peak:.1f} MiB ({peak * 1.048576:.1f} MB)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
