#!/bin/sh
# Runs the settings-access benchmark and, on the very same family file, Python's
# configparser (parse the file, then get the key), and prints the medians side by side.
# Usage: bench/ini_vs_configparser.sh [build folder]   (default: build)
set -eu
build=${1:-build}
bench="$build/bench/ini_bench"
[ -x "$bench" ] || { echo "no $bench: build the project first" >&2; exit 1; }

dir=$(mktemp -d /tmp/ini-vs-configparser-XXXXXX)
trap 'rm -rf "$dir"' EXIT
INI_BENCH_DIR="$dir" "$bench" --benchmark_repetitions=10 --benchmark_report_aggregates_only=true \
    --benchmark_format=json --benchmark_out="$dir/bench.json" --benchmark_out_format=json \
    >"$dir/bench.log" 2>&1 || { cat "$dir/bench.log" >&2; exit 1; }

python3 - "$dir" <<'PY'
import configparser, json, statistics, sys, timeit

folder = sys.argv[1]
path = folder + "/Ranova16.ini"

def parse_and_get(key):
    cp = configparser.ConfigParser(interpolation=None, strict=False)
    cp.read(path, encoding="cp1252")
    return cp.get("Abschnitt20", key, fallback="vorgabe")

def median_ns(fn):
    timer = timeit.Timer(fn)
    number, _ = timer.autorange()
    runs = timer.repeat(repeat=10, number=number)
    return statistics.median(runs) / number * 1e9

with open(folder + "/bench.json") as f:
    results = json.load(f)["benchmarks"]
scale = {"ns": 1, "us": 1e3, "ms": 1e6}
def aggregate(kind, field="real_time"):
    return {b["run_name"]: b[field] * scale[b["time_unit"]]
            for b in results if b.get("aggregate_name") == kind}
ours = aggregate("median")

rows = [
    ("read, existing key", "BM_IniLesen_vorhanden", lambda: parse_and_get("Schluessel12")),
    ("read, missing key", "BM_IniLesen_fehlt", lambda: parse_and_get("Fehlt")),
    ("read, existing key, no cache", "BM_IniLesen_vorhanden_ohneCache",
     lambda: parse_and_get("Schluessel12")),
    ("read, missing key, no cache", "BM_IniLesen_fehlt_ohneCache", lambda: parse_and_get("Fehlt")),
]
print(f"family file: 40 sections x 25 keys, {sum(1 for _ in open(path, 'rb'))} lines")
print(f"{'operation':32} {'IniLesen':>12} {'configparser':>14} {'factor':>8}")
for label, name, fn in rows:
    py = median_ns(fn)
    print(f"{label:32} {ours[name]/1e3:10.2f} us {py/1e3:12.2f} us {py/ours[name]:7.1f}x")
w = ours["BM_IniSchreiben"]
fastest = aggregate("min")["BM_IniSchreiben"]
cpu = aggregate("median", "cpu_time")["BM_IniSchreiben"]
print(f"{'write one key (IniSchreiben)':32} {w/1e3:10.2f} us  (median wall time; fastest repetition"
      f" {fastest/1e3:.2f} us, CPU {cpu/1e3:.2f} us)")
print("  a write takes the lock, re-reads and parses the file, writes a temporary file,")
print("  fsyncs it and renames it; its wall time follows the load on the disk")
PY
