#!/usr/bin/env python3
"""What a kept JSON document costs in memory, on every engine.

    python3 bench/json_memory.py --orlith build/orlith --interp build/orlith_interp_run \
        [--baseline BEFORE/orlith --baseline-interp BEFORE/orlith_interp_run] [--items 400000] [--runs 3]

bench/compare/json_memory.ol reads a document from a file and, with the word
"query", asks it for one field, so that the document is read and kept (the
JSON built-ins keep the last documents read with their texts). The cost of
the kept document is the peak resident memory of that run less the peak of
the same run without the query (GNU time's maximum resident set size,
median of the runs). Three documents of --items values each:

  records  {"items": [{"id": 0, "name": "item-0", "score": 0.0, "ok": false,
           "tags": ["a", "b0", "c"], "note": "xxxxxxxxxxxxxx"}, ...]}
           (the shape of bench/json_fields.py; --items / 10 records)
  numbers  [0, 1, 2, ...]
  texts    ["a text of 60 characters ...", ...]

A value is every JSON value but an object's keys, which are counted with
their member's value. The native candidates are built first (`orlith
compile --target linux`).
"""

import argparse
import json
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

import json_fields

HERE = Path(__file__).resolve().parent
PROGRAM = HERE / "compare" / "json_memory.ol"


def documents(items):
    records = items // 10  # ten values each
    return {
        "records": (json_fields.document(records), 2 + 10 * records),
        "numbers": (json.dumps(list(range(items))), 1 + items),
        "texts": (json.dumps(["%08d %s" % (i, "t" * 51) for i in range(items)]), 1 + items),
    }


def peak_kb(cmd):
    """Peak resident memory of one run, in KiB."""
    proc = subprocess.run(["/usr/bin/time", "-f", "%M"] + cmd, capture_output=True, text=True)
    if proc.returncode != 0:
        sys.exit(f"{' '.join(map(str, cmd))} failed: {proc.stderr}")
    return int(proc.stderr.strip().splitlines()[-1])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--orlith", required=True)
    ap.add_argument("--interp", help="orlith_interp_run of the same build")
    ap.add_argument("--baseline", help="an earlier orlith (before)")
    ap.add_argument("--baseline-interp", help="orlith_interp_run of the earlier build")
    ap.add_argument("--items", type=int, default=400000, help="values per document")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--no-native", action="store_true")
    args = ap.parse_args()

    work = Path(tempfile.mkdtemp(prefix="json_memory_"))
    program = work / PROGRAM.name
    program.write_text(PROGRAM.read_text())

    candidates = {}
    def add(name, orlith, interp):
        candidates[name] = [orlith, "run", str(program)]
        if interp:
            candidates[name.replace("vm", "interp")] = [interp, "run", str(program)]
        if not args.no_native:
            exe = work / (name.replace(" ", "_") + "_native")
            subprocess.run([orlith, "compile", "--target", "linux", "-o", str(exe), str(program)], check=True,
                           capture_output=True)
            candidates[name.replace("vm", "native")] = [str(exe)]
    add("vm", args.orlith, args.interp)
    if args.baseline:
        add("vm before", args.baseline, args.baseline_interp)

    print("| document | text | values | candidate | kept | kept / text | per value |")
    print("|---|---:|---:|---|---:|---:|---:|")
    for kind, (text, values) in documents(args.items).items():
        doc = work / (kind + ".json")
        doc.write_text(text)
        size = len(text.encode())
        for name, cmd in candidates.items():
            without = statistics.median(peak_kb(cmd + [str(doc), "none"]) for _ in range(args.runs))
            kept = statistics.median(peak_kb(cmd + [str(doc), "query"]) for _ in range(args.runs)) - without
            kept_bytes = kept * 1024
            print(f"| {kind} | {size / 1e6:.1f} MB | {values:,} | {name} | {kept_bytes / 1e6:.0f} MB "
                  f"| {kept_bytes / size:.1f}x | {kept_bytes / values:.0f} B |", flush=True)


if __name__ == "__main__":
    main()
