#!/usr/bin/env python3
"""Checks that every #include of the project runs in the allowed direction.

    scripts/check-layers.py [ROOT]      check the tree at ROOT (default: the repository)
    scripts/check-layers.py --self-test check that a forbidden include is caught

The core's folders form one chain: a folder may include its own headers and those of the folders
before it, never one after it. The stand-in host and the text measuring sit on the foundation, the
host interface and the platform interfaces only. Backends, tools, tests and benchmarks sit on top and may include anything.
Exit status 0 when every include is allowed, 1 with one line per offending include otherwise.
"""
import os
import re
import sys
import tempfile

# Lowest first; the order of cmake/Sources.cmake.
CHAIN = [
    "base",
    "addin/host",
    "resources",
    "platform",
    "options",
    "addin/log",
    "import",
    "drawing",
    "addin",
]

# Folders outside the chain and the chain folders they may reach (besides their own).
SIDE = {
    "spreadsheet": ["base", "addin/host", "platform"],  # platform: the clipboard that Copy fills
}

# Top-level code that may include anything.
TOP = ["platform/sim", "platform/win32", "addin/win32", "spreadsheet/com", "tools", "tests", "bench", "fuzz"]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    """The chain or side folder a file or include path belongs to, or None for the top."""
    path = path.replace(os.sep, "/")
    for top in TOP:
        if path == top or path.startswith(top + "/"):
            return None
    # The longest chain entry that contains the path: addin/host before addin.
    best = None
    for name in CHAIN + list(SIDE):
        if path.startswith(name + "/") and (best is None or len(name) > len(best)):
            best = name
    return best


def allowed(source, target):
    if source is None or target is None or source == target:
        return True
    if source in SIDE:
        return target in SIDE[source] or (target in SIDE and target == source)
    if target in SIDE:
        return False  # the core never includes the stand-in host
    return CHAIN.index(target) < CHAIN.index(source)


def check(root):
    problems = []
    for dirpath, dirnames, filenames in os.walk(root):
        rel_dir = os.path.relpath(dirpath, root).replace(os.sep, "/")
        if rel_dir == "." :
            dirnames[:] = [d for d in dirnames if not d.startswith(".") and d != "build"]
        for name in filenames:
            if not name.endswith((".h", ".cpp")):
                continue
            rel = name if rel_dir == "." else rel_dir + "/" + name
            source = folder_of(rel)
            with open(os.path.join(dirpath, name), encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = folder_of(m.group(1))
                    if not allowed(source, target):
                        problems.append(f"{rel}:{number}: {source}/ may not include {m.group(1)} ({target}/)")
    return problems


def self_test():
    with tempfile.TemporaryDirectory() as root:
        def write(path, text):
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        write("base/text/Utf16.h", "#pragma once\n")
        write("import/CellLoop.cpp", '#include "base/text/Utf16.h"\n#include "addin/log/LogFile.h"\n')
        write("tools/Main.cpp", '#include "addin/VellicorAddin.h"\n')
        if check(root):
            print("check-layers: self-test: an allowed include was refused", file=sys.stderr)
            return 1
        write("options/Bad.cpp", '#include "import/CellRecord.h"\n')
        write("spreadsheet/model/Bad.cpp", '#include "import/CellRecord.h"\n')
        write("addin/host/Bad.h", '#include "addin/VellicorAddin.h"\n')
        found = check(root)
        if len(found) != 3:
            print("check-layers: self-test: expected 3 refusals, got:\n  " + "\n  ".join(found), file=sys.stderr)
            return 1
    print("check-layers: self-test passed")
    return 0


def main(argv):
    if len(argv) > 1 and argv[1] == "--self-test":
        return self_test()
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    problems = check(root)
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print(f"check-layers: {len(problems)} include(s) run the wrong way", file=sys.stderr)
        return 1
    print("check-layers: every include runs the allowed way")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
