#!/usr/bin/env python3
"""Lists each CTest test's time beside its time limit.

    test_times.py BUILD_DIR JUNIT.xml [--markdown]

BUILD_DIR is the build tree the tests ran in (its limits are read with
`ctest --show-only=json-v1`), JUNIT.xml what `ctest --output-junit` wrote.
A limit catches a hang, not a slow machine: a test that takes more than a
fifth of its limit is marked, and the list ends with how many are.
"""
import json
import subprocess
import sys
import xml.etree.ElementTree as ET

# What CTest gives a test that sets no limit of its own.
DEFAULT_LIMIT = 1500.0


def limits(build_dir):
    out = subprocess.run(["ctest", "--test-dir", build_dir, "--show-only=json-v1"],
                         check=True, capture_output=True, text=True).stdout
    found = {}
    for test in json.loads(out)["tests"]:
        limit = DEFAULT_LIMIT
        for prop in test.get("properties", []):
            if prop["name"] == "TIMEOUT":
                limit = float(prop["value"])
        found[test["name"]] = limit
    return found


def times(junit):
    found = {}
    for case in ET.parse(junit).getroot().iter("testcase"):
        status = case.get("status", "run")
        if case.find("failure") is not None:
            status = "failed"
        found[case.get("name")] = (float(case.get("time", "0")), status)
    return found


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    markdown = "--markdown" in argv[3:]
    limit_of = limits(argv[1])
    rows = sorted(times(argv[2]).items(), key=lambda kv: -kv[1][0])
    over = 0
    if markdown:
        print("| test | time (s) | limit (s) | share |")
        print("|---|---|---|---|")
    for name, (secs, status) in rows:
        limit = limit_of.get(name, DEFAULT_LIMIT)
        share = secs / limit
        mark = ""
        if share > 0.2:
            over += 1
            mark = " over a fifth"
        if status not in ("run", "passed"):
            mark += " (" + status + ")"
        if markdown:
            print(f"| `{name}` | {secs:.0f} | {limit:.0f} | {share:.0%}{mark} |")
        else:
            print(f"{secs:8.1f} s of {limit:5.0f} s  {share:4.0%}  {name}{mark}")
    print(f"{over} of {len(rows)} tests took more than a fifth of their limit")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
