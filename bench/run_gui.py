#!/usr/bin/env python3
"""Times bench/gui/scene.ol on the virtual machine against its Pillow twin
bench/gui/scene.py (Debian python3-pil), interleaved round by round: 200
frames of an 800 x 600 scene with every drawing primitive and text in fonts
0 to 3. Both print the same line, which the script checks; it prints the
median processor time of each, the spread of its runs (slowest / fastest)
and the ratio.

    python3 bench/run_gui.py --orlith build-perf/orlith --runs 7

The scene is timed on the virtual machine explicitly: it is compiled once
with `orlith build` to a bytecode image (NAME.olbc, in a scratch folder),
and `orlith run` always runs an image on the machine, whereas `run` of a
source that mentions "gui" may take the native route. Compiling is not part
of the time. The Pillow twin runs under the first Python 3 that can import
PIL (this one, then /usr/bin/python3). Both draw text with the committed
DejaVu Sans.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from run_compare import build_type, fmt_ratio, fmt_timing, interleaved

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
    with tempfile.TemporaryDirectory(prefix="orlith-gui-bench-") as work:
        source = Path(work) / "scene.ol"
        shutil.copy(HERE / "gui" / "scene.ol", source)
        subprocess.run([args.orlith, "build", str(source)], check=True, stdout=subprocess.DEVNULL)
        image = source.with_suffix(".olbc")
        if not image.exists():
            sys.exit(f"orlith build wrote no image at {image}")
        timings = interleaved({"orlith": [args.orlith, "run", str(image)],
                               "pillow": [pillow_python(), str(HERE / "gui" / "scene.py"), str(FONT)]},
                              args.runs, args.clock)
    ours, theirs = timings["orlith"], timings["pillow"]
    if ours.output != theirs.output:
        sys.exit(f"outputs differ: orlith '{ours.output}', Pillow '{theirs.output}'")
    print(f"Median of {args.runs} interleaved rounds, {'processor' if args.clock == 'cpu' else 'wall-clock'} time, "
          "~ the spread (slowest / fastest run); orlith on the virtual machine:\n")
    print("| program | orlith | Python 3 + Pillow | orlith/Pillow |")
    print("|---|---:|---:|---:|")
    print(f"| 200 frames, 800 x 600 | {fmt_timing(ours)} | {fmt_timing(theirs)} | "
          f"{fmt_ratio(ours.median / theirs.median)} |")


if __name__ == "__main__":
    main()
