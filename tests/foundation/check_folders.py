#!/usr/bin/env python3
"""Fails on an #include that crosses folders against the build's rules of direction.

Plug-ins meet only through interfaces/ (and the xmlstream library each links); the program's folders
stand on them and never reach up into shell/; palette/ and popups/ build into one library and count as
one unit; nothing includes bench/ or tests/. Includes are resolved as the compiler would: beside the
including file first, then by the header's name, which is unique across the tree.
"""
import os
import re
import sys

PLUGINS = {"graphics", "package", "drawing", "commands", "recognition", "richtext", "measuring",
           "outside/options", "outside/packrell", "outside/pdf", "outside/clock"}
PROGRAM = {"shell", "palette+popups", "dialogs", "gallery", "screentools", "output"}
UNITS = {"palette": "palette+popups", "popups": "palette+popups"}
SKIP = {"tests", "bench", "scripts", "cmake", ".git", ".ci"}


def unit_of(path):
    parts = path.split("/")
    name = "/".join(parts[:2]) if parts[0] == "outside" else parts[0]
    return UNITS.get(name, name)


def allowed(src, dst):
    if src == dst or dst == "interfaces":
        return True
    if src == "interfaces":
        return False
    if dst == "xmlstream":
        return True
    if src in PROGRAM:
        return dst in PROGRAM and (dst != "shell" or src == "shell")
    return False  # plug-ins and xmlstream reach nothing else


def main(root):
    files = []
    for top, dirs, names in os.walk(root):
        dirs[:] = [d for d in dirs if not (top == root and d in SKIP) and not d.startswith("build")]
        files += [os.path.relpath(os.path.join(top, n), root) for n in names if n.endswith((".h", ".cpp"))]
    by_name = {}
    for t in ("tests", "bench"):  # headers there may only be found to report the include
        for top, _, names in os.walk(os.path.join(root, t)):
            for n in names:
                if n.endswith(".h"):
                    by_name.setdefault(n, []).append(os.path.relpath(os.path.join(top, n), root))
    for f in files:
        if f.endswith(".h"):
            by_name.setdefault(os.path.basename(f), []).insert(0, f)
    known = set(files)
    faults = []
    for f in sorted(files):
        with open(os.path.join(root, f), errors="replace") as text:
            for number, line in enumerate(text, 1):
                m = re.match(r'\s*#\s*include\s*"([^"]+)"', line)
                if not m:
                    continue
                inc = m.group(1)
                beside = os.path.normpath(os.path.join(os.path.dirname(f), inc))
                if beside in known:
                    target = beside
                else:
                    hits = [h for h in by_name.get(os.path.basename(inc), []) if h.endswith(inc)]
                    if not hits:
                        continue  # generated (moc, rcc) or a system header in quotes
                    target = hits[0]
                src, dst = unit_of(f), unit_of(target)
                if dst in ("tests", "bench") or not allowed(src, dst):
                    faults.append(f"{f}:{number}: includes {target} ({src} may not reach {dst})")
    for fault in faults:
        print(fault)
    print(f"folder rules: {len(files)} files read, {len(faults)} includes against the rules")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
