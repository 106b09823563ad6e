#!/bin/sh
# Runs the settings-access benchmark and, on the very same family file, Python's
# configparser doing the same work as each case, and prints the medians and their ratio:
# - a read that parses the file: configparser reads the file and gets the key;
# - a read served from the parse cache, which still checks the file's time stamp: the
#   parsed configparser kept, os.stat, then get; and the same with the parse kept as plain
#   dicts, the fastest way Python offers;
# - a write (lock, re-read, temporary file, fsync, rename, fsync of the folder): the same
#   steps with fcntl, configparser, os.replace and os.fsync.
# A factor above 1 means IniLesen/IniSchreiben took less time.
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
import configparser, fcntl, json, os, statistics, sys, tempfile, timeit

folder = sys.argv[1]
path = folder + "/Ranova16.ini"

def parse():
    cp = configparser.ConfigParser(interpolation=None, strict=False)
    cp.read(path, encoding="cp1252")
    return cp

def parse_and_get(key):
    return parse().get("Abschnitt20", key, fallback="vorgabe")

kept = parse()
def stat_and_get(key):
    os.stat(path)
    return kept.get("Abschnitt20", key, fallback="vorgabe")

# The fastest plain way to keep a parse: the sections as dicts.
kept_dict = {name: dict(kept[name]) for name in kept.sections()}
def stat_and_dict(key):
    os.stat(path)
    return kept_dict["Abschnitt20"].get(key.lower(), "vorgabe")

counter = [0]
def locked_replace():
    counter[0] += 1
    with open(path + ".lock", "a") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        cp = parse()
        cp.set("Abschnitt20", "Schluessel12", "eins" if counter[0] % 2 else "zwei")
        fd, tmp = tempfile.mkstemp(dir=folder, prefix=".Ranova16.")
        with os.fdopen(fd, "w", encoding="cp1252", newline="\r\n") as out:
            cp.write(out, space_around_delimiters=False)
            out.flush()
            os.fsync(out.fileno())
        os.replace(tmp, path)
        dfd = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
        os.fsync(dfd)
        os.close(dfd)

def median_ns(fn, repeat=10):
    timer = timeit.Timer(fn)
    number, _ = timer.autorange()
    runs = timer.repeat(repeat=repeat, number=number)
    return statistics.median(runs) / number * 1e9

with open(folder + "/bench.json") as f:
    results = json.load(f)["benchmarks"]
scale = {"ns": 1, "us": 1e3, "ms": 1e6}
def aggregate(kind, field="real_time"):
    return {b["run_name"]: b[field] * scale[b["time_unit"]]
            for b in results if b.get("aggregate_name") == kind}
ours = aggregate("median")

rows = [
    ("read, existing key, file parsed", "BM_IniLesen_vorhanden_ohneCache",
     lambda: parse_and_get("Schluessel12")),
    ("read, missing key, file parsed", "BM_IniLesen_fehlt_ohneCache", lambda: parse_and_get("Fehlt")),
    ("read, existing key, cached", "BM_IniLesen_vorhanden", lambda: stat_and_get("Schluessel12")),
    ("read, missing key, cached", "BM_IniLesen_fehlt", lambda: stat_and_get("Fehlt")),
    ("read, existing key, cached, dict", "BM_IniLesen_vorhanden", lambda: stat_and_dict("Schluessel12")),
    ("read, missing key, cached, dict", "BM_IniLesen_fehlt", lambda: stat_and_dict("Fehlt")),
]
print(f"family file: 40 sections x 25 keys, {sum(1 for _ in open(path, 'rb'))} lines")
print(f"{'operation':34} {'IniLesen':>12} {'configparser':>14} {'factor':>8}")
for label, name, fn in rows:
    py = median_ns(fn)
    print(f"{label:34} {ours[name]/1e3:9.2f} us {py/1e3:11.2f} us {py/ours[name]:7.2f}x")
w = ours["BM_IniSchreiben"]
py = median_ns(locked_replace, repeat=5)
print(f"{'write one key (lock..rename)':34} {w/1e3:9.2f} us {py/1e3:11.2f} us {py/w:7.2f}x")
print("  factor: configparser's time / ours (above 1: ours is faster)")
print("  cached: both sides check the file's time stamp (stat) and look the key up in the")
print("  parse they kept; writes are wall times and follow the load on the disk (fsync)")
PY
