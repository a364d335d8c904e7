#!/usr/bin/env python3
"""Runs check_layout.py on scratch trees of three folders (low, mid, high) and
checks that a forward declaration of a higher folder's class fails with file
and line, while one of a class the folder may use, or of its own, passes."""

import os
import subprocess
import sys
import tempfile

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layout.py")
LAYERS = "low |\nmid | low\nhigh | low mid\n"
README = ("| folder | holds | uses |\n|---|---|---|\n"
          "| `low/` | x | |\n| `mid/` | x | `low` |\n| `high/` | x | `low` `mid` |\n")
BASE = {
    "low/Low.h": "#pragma once\nclass Low {};\n",
    "mid/Mid.h": "#pragma once\nstruct Mid : public Low {\n};\n",
    "high/View.h": "#pragma once\nclass View final {\n};\nclass Low;\n",
}


def run(extra):
    with tempfile.TemporaryDirectory() as root:
        files = dict(BASE, **extra)
        files["tools/layout/layers.txt"] = LAYERS
        files["README.md"] = README
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                out.write(text)
        done = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
        return done.returncode, done.stdout


CASES = [
    # (what, extra files, expected exit code, text the report must hold)
    ("clean tree", {}, 0, "every arrow points down"),
    ("lower class declared", {"mid/Uses.h": "class Low;\n"}, 0, "every arrow points down"),
    ("own class declared", {"mid/Own.h": "struct Mid;\n"}, 0, "every arrow points down"),
    ("higher class declared", {"low/Bad.h": "#pragma once\n\nclass View;\n"}, 1,
     "low/Bad.h:3: declares View, a class of high/View.h"),
    ("indented struct of a higher folder", {"mid/Bad.cpp": "namespace {\n  struct View;\n}\n"},
     1, "mid/Bad.cpp:2: declares View"),
    ("unknown name", {"low/Ext.h": "class SomethingElse;\n"}, 0, "every arrow points down"),
]


def main():
    faults = 0
    for what, extra, code, text in CASES:
        got, output = run(extra)
        if got != code or text not in output:
            faults += 1
            print("%s: exit %d, wanted %d with %r; said:\n%s" % (what, got, code, text, output))
    print("%d of %d checker cases wrong" % (faults, len(CASES)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
