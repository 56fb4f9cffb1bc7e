#!/usr/bin/env python3
"""ruvanta-levels end to end: exit codes, FILE:LINE messages, the JSON of dump."""
import json
import os
import re
import subprocess
import sys
import tempfile

tool, shipped, broken = sys.argv[1:4]


def run(*args):
    return subprocess.run([tool, *args], capture_output=True, text=True)


def expect(cond, what):
    if not cond:
        print("FAIL:", what)
        sys.exit(1)


r = run("check", shipped)
expect(r.returncode == 0 and r.stdout == "", f"shipped data checks clean: {r.returncode} {r.stdout}")

r = run("check", broken)
expect(r.returncode == 1, f"broken data exits 1, got {r.returncode}")
lines = r.stdout.splitlines()
expect(f"{broken}:11: group 0 level 1: 2 x \"doubletaps\" (3) exceeds \"interactive\" (5)" in lines, r.stdout)
expect(any(l.startswith(f"{broken}:11: group 0 level 1: \"interactive\" is 5 but only 3") for l in lines), r.stdout)
expect(f"{broken}:19: group 1 level 0: only 7 ROW elements (8 needed)" in lines, r.stdout)
expect(f"{broken}:19: group 1 level 0: \"piece1\" 2 can be reached but the level has 0 coin pieces (use 0)"
       in lines, r.stdout)
expect(f"{broken}:18: group 1: the group has no playable level" in lines, r.stdout)

# A chest worth more than a fifth of the int32 range would overflow the gold under the Monkey.
with tempfile.TemporaryDirectory() as work:
    with open(shipped) as f:
        text = f.read()
    rich = os.path.join(work, "rich.xml")
    with open(rich, "w") as f:
        f.write(re.sub(r'TreasureValue="[^"]*"', 'TreasureValue="1,3,500000000"', text, count=1))
    r = run("check", rich)
    expect(r.returncode == 1 and '"TreasureValue" 500000000 is outside 0..429496729' in r.stdout, r.stdout)

r = run("dump", broken)
expect(r.returncode == 0, "dump of a file with a root succeeds")
d = json.loads(r.stdout)
expect(d["numDiffLevels"] == 2 and d["idolCosts"] == [0, 10, 20] and d["treasureValues"] == [1, 3, 5]
       and d["diffCurve"] == [3], r.stdout[:200])
expect(len(d["groups"]) == 2 and len(d["groups"][0]) == 1 and d["groups"][1] == [], "rejected levels left out")
level = d["groups"][0][0]
expect(len(level["tileGrid"]) == 7 and all(len(c) == 8 for c in level["tileGrid"]), "grid is 7 columns of 8 rows")
expect(level["tileGrid"][1][0:2] == [1, 1] and level["tileGrid"][3][0:2] == [1, 0], "column-major grid")
expect(level["pieceGrid"][1][0] == 1 and level["piece1"] == 2, "coin pieces")
expect("group 0 level 1" in r.stderr, "problems go to stderr")

r = run("stats", shipped)
expect(r.returncode == 0 and "difficulty 9" in r.stdout, r.stdout)

expect(run("check").returncode == 2 and run("frob", shipped).returncode == 2, "usage errors exit 2")
expect(run("check", "/nonexistent/rv_data.xml").returncode == 1, "a missing file exits 1")
r = run("dump", "/dev/null")
expect(r.returncode == 1 and "not a well-formed XML document" in r.stderr, r.stderr)
print("ok")
