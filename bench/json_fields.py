#!/usr/bin/env python3
"""Times a 40,000-item JSON document read field by field (bench/compare/json_fields.ol)
on every engine, before and after, against Python 3 reading the same fields.

    python3 bench/json_fields.py --orlith build/orlith --interp build/orlith_interp_run \
        --baseline /tmp/before/orlith --baseline-interp /tmp/before/orlith_interp_run --runs 5

The document (written once to a temporary file) is {"items": [...]} with
40,000 objects of six members (about 4.3 MB); the program reads items 0 to
N-1, three queries an item (json_get_int, json_get_str, json_get_bool).
Each candidate reads every item (N = 40,000), except the --baseline ones,
whose every query read the whole document: they read --baseline-items items
and their whole time is given for that many, with the time a query took
and the time all 40,000 items would take at that rate. The native candidates
are built first (`orlith compile --target linux`) and their executables timed.
The reference is python3 running the same reads with json.load once.
Runs are interleaved round by round; a run's time is its processor time
(user plus system, from wait4); the table gives medians and the spread
(slowest / fastest).
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
PROGRAM = HERE / "compare" / "json_fields.ol"
ITEMS = 40000

PYTHON_READER = """
import json, sys
doc = json.load(open(sys.argv[1]))
n = int(sys.argv[2])
ids = chars = ok = 0
for i in range(n):
    item = doc["items"][i]
    ids += item["id"]
    chars += len(item["name"])
    ok += 1 if item["ok"] is True else 0
print(ids, chars, ok)
"""


def document(count=ITEMS):
    """The document's text: {"items": [...]} with `count` objects."""
    items = []
    for i in range(count):
        items.append({"id": i, "name": "item-%d" % i, "score": (i * 37 % 1000) / 8, "ok": i % 3 != 0,
                      "tags": ["a", "b%d" % (i % 7), "c"], "note": "x" * 14})
    return json.dumps({"items": items})


def timed(cmd):
    """(processor seconds, stdout) of one run."""
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    out = proc.stdout.read()
    err = proc.stderr.read()
    _, status, usage = os.wait4(proc.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{' '.join(map(str, cmd))} failed: {err.decode(errors='replace')}")
    return usage.ru_utime + usage.ru_stime, out.decode().strip()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--orlith", required=True)
    ap.add_argument("--interp", help="orlith_interp_run of the same build")
    ap.add_argument("--baseline", help="an earlier orlith (before)")
    ap.add_argument("--baseline-interp", help="orlith_interp_run of the earlier build")
    ap.add_argument("--baseline-items", type=int, default=20)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--no-native", action="store_true")
    args = ap.parse_args()

    work = Path(tempfile.mkdtemp(prefix="json_fields_"))
    # A copy, so that the C files of the native builds are written there.
    program = work / PROGRAM.name
    program.write_text(PROGRAM.read_text())
    doc = work / "items.json"
    doc.write_text(document())
    reader = work / "reader.py"
    reader.write_text(PYTHON_READER)
    print(f"document: {doc.stat().st_size:,} bytes, {ITEMS:,} items", flush=True)

    # name -> (command without the item count, items read)
    candidates = {}
    def add(name, cmd, items):
        candidates[name] = (cmd, items)

    add("vm after", [args.orlith, "run", str(program), str(doc)], ITEMS)
    if args.interp:
        add("interp after", [args.interp, "run", str(program), str(doc)], ITEMS)
    if not args.no_native:
        exe = work / "after_native"
        subprocess.run([args.orlith, "compile", "--target", "linux", "-o", str(exe), str(program)], check=True,
                       capture_output=True)
        add("native after", [str(exe), str(doc)], ITEMS)
    if args.baseline:
        add("vm before", [args.baseline, "run", str(program), str(doc)], args.baseline_items)
        if not args.no_native:
            exe = work / "before_native"
            subprocess.run([args.baseline, "compile", "--target", "linux", "-o", str(exe), str(program)],
                           check=True, capture_output=True)
            add("native before", [str(exe), str(doc)], args.baseline_items)
    if args.baseline_interp:
        add("interp before", [args.baseline_interp, "run", str(program), str(doc)], args.baseline_items)
    add("python3", [sys.executable, str(reader), str(doc)], ITEMS)

    times = {name: [] for name in candidates}
    outputs = {}
    names = list(candidates)
    for r in range(args.runs):
        order = names if r % 2 == 0 else list(reversed(names))
        for name in order:
            cmd, items = candidates[name]
            t, out = timed(cmd + [str(items)])
            times[name].append(t)
            outputs.setdefault(items, set()).add(out)
    for items, outs in outputs.items():
        if len(outs) != 1:
            sys.exit(f"outputs differ for {items} items: {outs}")

    load = os.getloadavg()
    print(f"load average {load[0]:.1f} {load[1]:.1f} {load[2]:.1f}; medians of {args.runs} interleaved runs")
    print("| candidate | items read | time (spread) | per query | all 40,000 items |")
    print("|---|---:|---:|---:|---:|")
    for name in names:
        cmd, items = candidates[name]
        med = statistics.median(times[name])
        spread = max(times[name]) / min(times[name])
        per_query = med / (3 * items)
        whole = per_query * 3 * ITEMS
        print(f"| {name} | {items:,} | {med:.3f} s ({spread:.2f}) | {per_query * 1e3:.3f} ms | {whole:,.1f} s |")


if __name__ == "__main__":
    main()
