#!/usr/bin/env python3
"""Times bench/gui/scene.ol under `orlith run` against its Pillow twin
bench/gui/scene.py (Debian python3-pil) in one run: 200 frames of an 800 x 600
scene with every drawing primitive and text in fonts 0 to 3. Both print the
same line, which the script checks; it prints the median processor time of
each and the ratio.

    python3 bench/run_gui.py --orlith build-perf/orlith --runs 7

The Pillow twin runs under the first Python 3 that can import PIL (this one,
then /usr/bin/python3). Both draw text with the committed DejaVu Sans.
"""
import argparse
import os
import subprocess
import sys
from pathlib import Path

from run_compare import build_type, fmt_ratio, fmt_time, time_runs

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent
FONT = ROOT / "third_party" / "fonts" / "DejaVuSans.ttf"


def pillow_python():
    for python in (sys.executable, "/usr/bin/python3"):
        if os.path.exists(python) and subprocess.run([python, "-c", "import PIL"], capture_output=True).returncode == 0:
            return python
    sys.exit("Pillow not found: apt-get install python3-pil")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--orlith", default=os.environ.get("ORLITH", str(ROOT / "build" / "orlith")))
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--clock", choices=["cpu", "wall"], default="cpu")
    args = ap.parse_args()
    kind = build_type(args.orlith)
    if kind != "Release":
        print(f"note: {args.orlith} is a {kind} build; figures are meant for Release", file=sys.stderr)
    ours, our_out = time_runs([args.orlith, "run", str(HERE / "gui" / "scene.ol")], args.runs, args.clock)
    theirs, their_out = time_runs([pillow_python(), str(HERE / "gui" / "scene.py"), str(FONT)], args.runs, args.clock)
    if our_out != their_out:
        sys.exit(f"outputs differ: orlith '{our_out}', Pillow '{their_out}'")
    print(f"Median of {args.runs} runs, {'processor' if args.clock == 'cpu' else 'wall-clock'} time:\n")
    print("| program | orlith | Python 3 + Pillow | orlith/Pillow |")
    print("|---|---:|---:|---:|")
    print(f"| 200 frames, 800 x 600 | {fmt_time(ours)} | {fmt_time(theirs)} | {fmt_ratio(ours / theirs)} |")


if __name__ == "__main__":
    main()
