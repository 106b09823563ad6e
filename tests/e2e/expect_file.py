"""Compares a file's bytes with a template; placeholders stand for run-dependent parts."""
import re
import sys

PLACEHOLDERS = {
    b"{STAMP}": rb"\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d",
    b"{DATE}": rb"\d\d\.\d\d\.\d{4}",
    b"{TIME}": rb"\d\d:\d\d:\d\d",
    b"{NUM}": rb"-?\d+",
    b"{ANY}": rb"[^\r\n]*",
}


def main() -> int:
    path, template = sys.argv[1], sys.argv[2].encode("latin-1").decode("unicode_escape").encode("latin-1")
    try:
        data = open(path, "rb").read()
    except FileNotFoundError:
        print(f"{path}: missing", file=sys.stderr)
        return 1
    pattern = re.escape(template)
    for key, rx in PLACEHOLDERS.items():
        pattern = pattern.replace(re.escape(key), rx)
    if re.fullmatch(pattern, data, re.DOTALL):
        return 0
    print(f"{path}: unexpected contents\n--- expected (template) ---\n{template!r}\n--- actual ---\n{data!r}",
          file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
