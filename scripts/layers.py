#!/usr/bin/env python3
"""Keeps the folders the layers that docs/architecture.md draws.

Reads every #include of core/ and win/ and fails, naming the file, its line and the include, when
  - two folders include each other, directly or round a longer circle;
  - core/ includes a Windows header or anything of win/;
  - a folder of win/ includes a folder of win/ its layer may not (RULES below), or win/platform
    includes a feature of core/;
  - docs/architecture.md names a path that does not exist.
Usage: layers.py [--root DIR] [--show] | layers.py --self-test
  --show   prints the folders floor by floor, each with the folders it includes
"""

import argparse
import glob
import os
import re
import sys
import tempfile

# What the folders of win/ may include of win/ besides themselves. A folder not listed is in no
# layer yet: it fails until it is placed here and in docs/architecture.md.
SUBSYSTEM_WIN = {"win/framework", "win/platform", "win/link"}
RULES = {
    # the shared pieces every Windows program of ours links (the program, the stand-ins, the tests)
    "win/framework": set(),
    "win/platform": {"win/framework"},
    "win/link": {"win/framework", "win/platform"},
    # the subsystems: each on the shared pieces alone, never on another subsystem, except that a
    # log window is a chat view with its find bar
    "win/view": SUBSYSTEM_WIN,
    "win/input": SUBSYSTEM_WIN,
    "win/lists": SUBSYSTEM_WIN,
    "win/logs": SUBSYSTEM_WIN | {"win/view"},
    "win/upload": SUBSYSTEM_WIN,
    "win/options": SUBSYSTEM_WIN,
    # the application object and the main frame put the subsystems together
    "win/app": None,  # anything
}
# What win/platform may include of core/: the platform's interfaces, the profile and text. It
# implements them and knows no feature of the program.
PLATFORM_CORE = {"core/platform", "core/settings", "core/text"}
# Headers of the Windows platform that core/ never includes.
WINDOWS_HEADERS = {
    "windows.h", "windef.h", "winbase.h", "winuser.h", "wingdi.h", "winnt.h", "winnls.h",
    "winreg.h", "winerror.h", "commctrl.h", "commdlg.h", "shellapi.h", "shlobj.h", "shlwapi.h",
    "imm.h", "mmsystem.h", "objbase.h", "ole2.h", "oleacc.h", "tchar.h", "uxtheme.h",
}
DOC = "docs/architecture.md"
DOC_TOPS = ("core/", "win/", "tests/", "scripts/", "res/", "docs/", "peers/", "bench/", "fuzz/",
            "cmake/", "package/")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def folder_of(path):
    return os.path.dirname(path)


def read_includes(root):
    """(file, line, kind, written, resolved) for each include of core/ and win/."""
    found = []
    for top in ("core", "win"):
        for dirpath, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp", ".inc")):
                    continue
                full = os.path.join(dirpath, name)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                with open(full, encoding="utf-8", errors="replace") as f:
                    for number, text in enumerate(f, 1):
                        m = INCLUDE.match(text)
                        if not m:
                            continue
                        kind, written = m.groups()
                        resolved = None
                        if kind == '"':
                            for base in (root, os.path.dirname(full)):
                                candidate = os.path.normpath(os.path.join(base, written))
                                if os.path.isfile(candidate):
                                    resolved = os.path.relpath(candidate, root).replace(os.sep, "/")
                                    break
                        found.append((rel, number, kind, written, resolved))
    return found


def circles(edges):
    """The folders that reach each other, as lists of two or more (Tarjan's components)."""
    index, low, stack, on_stack, result = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                result.append(sorted(group))

    for v in sorted(edges):
        if v not in index:
            visit(v)
    return result


def where(inc):
    return f"{inc[0]}:{inc[1]} includes {inc[3]}"


def folder_edges(includes):
    """{folder: {folder it includes}} and, for each pair, the includes that make it."""
    edges, why = {}, {}
    for inc in includes:
        src, dst = inc[0], inc[4]
        if dst and folder_of(src) != folder_of(dst):
            edges.setdefault(folder_of(src), set()).add(folder_of(dst))
            why.setdefault((folder_of(src), folder_of(dst)), []).append(inc)
    return edges, why


def show(root):
    """The folders from the ground up: a folder stands one floor above the highest it includes."""
    edges, _ = folder_edges(read_includes(root))
    floors = {}

    def floor(v, seen=()):
        if v not in floors:
            below = [floor(w, seen + (v,)) for w in edges.get(v, ()) if w not in seen + (v,)]
            floors[v] = 1 + max(below, default=0)
        return floors[v]

    for v in sorted(set(edges) | {w for ws in edges.values() for w in ws}):
        floor(v)
    for v in sorted(floors, key=lambda v: (v.split("/")[0] != "res", v.split("/")[0], floors[v], v)):
        print(f"{floors[v]:3}  {v:16} {' '.join(sorted(edges.get(v, ())))}")


def check_includes(root):
    problems = []
    includes = read_includes(root)
    edges, why = folder_edges(includes)
    for inc in includes:
        src, _, kind, written, dst = inc
        top = src.split("/")[0]
        if top == "core":
            if kind == "<" and written.lower() in WINDOWS_HEADERS:
                problems.append(f"core/ includes no Windows header: {where(inc)}")
            if (dst or written).startswith("win/"):
                problems.append(f"core/ includes nothing of win/: {where(inc)}")
        if not dst:
            continue
        a, b = folder_of(src), folder_of(dst)
        if a != b and top == "win":
            allowed = RULES.get(a, set())
            if b.startswith("win/") and allowed is not None and b not in allowed:
                problems.append(f"{a} may not include {b}: {where(inc)}")
            if a == "win/platform" and b.startswith("core/") and b not in PLATFORM_CORE:
                problems.append(f"win/platform includes no feature of core/: {where(inc)}")
    for dirpath, _, names in os.walk(os.path.join(root, "win")):
        rel = os.path.relpath(dirpath, root).replace(os.sep, "/")
        if rel != "win" and rel not in RULES and any(n.endswith((".h", ".cpp")) for n in names):
            problems.append(f"{rel} is in no layer: place it in RULES of scripts/layers.py "
                            f"and in the layer picture of {DOC}")
    for group in circles(edges):
        lines = [f"an include circle between {', '.join(group)}:"]
        for a in group:
            for b in group:
                for inc in why.get((a, b), []):
                    lines.append(f"    {where(inc)}")
        problems.append("\n".join(lines))
    return problems, len(includes)


def check_doc(root):
    """Every path the architecture notes name in code spans exists (a * or .* names a group)."""
    path = os.path.join(root, DOC)
    if not os.path.isfile(path):
        return []
    problems = []
    fenced = False
    with open(path, encoding="utf-8") as f:
        for number, text in enumerate(f, 1):
            if text.lstrip().startswith("```"):
                fenced = not fenced
                continue
            spans = text.split() if fenced else re.findall(r"`([^`]+)`", text)
            for span in spans:
                for token in span.split():
                    token = token.strip(",.;:()")
                    if not token.startswith(DOC_TOPS) or re.search(r"[<>${}%]", token):
                        continue
                    pattern = token.rstrip("/")
                    if glob.has_magic(pattern):
                        hit = glob.glob(os.path.join(root, pattern))
                    else:
                        hit = os.path.exists(os.path.join(root, pattern))
                    if not hit:
                        problems.append(f"{DOC}:{number} names {token}, which does not exist")
    return problems


def run(root):
    problems, count = check_includes(root)
    problems += check_doc(root)
    return problems, count


def self_test():
    """Small trees, each with one fault the check must name (or none)."""
    clean = {
        "core/text/sjis.h": "",
        "core/chat/doc.h": '#include "core/text/sjis.h"\n#include <vector>\n',
        "win/framework/window.h": "#include <windows.h>\n",
        "win/platform/files.h": '#include "win/framework/window.h"\n#include "core/text/sjis.h"\n',
        "win/view/view.h": '#include "win/framework/window.h"\n#include "core/chat/doc.h"\n',
        "win/logs/log_window.h": '#include "win/view/view.h"\n',
        "win/app/frame.cpp": '#include "win/view/view.h"\n#include "win/logs/log_window.h"\n',
        DOC: "The chat (`core/chat/doc.h`, `win/view/*`, `core/`).\n",
    }
    cases = [
        ("a clean tree", {}, None),
        ("a circle", {"core/text/more.h": '#include "core/chat/doc.h"\n'},
         "core/text/more.h:1 includes core/chat/doc.h"),
        ("a Windows header in core", {"core/text/bad.h": "#include <Windows.h>\n"},
         "core/ includes no Windows header: core/text/bad.h:1"),
        ("win/ from core", {"core/text/bad.h": '#include "win/framework/window.h"\n'},
         "core/ includes nothing of win/: core/text/bad.h:1"),
        ("a subsystem on another", {"win/lists/list.h": '#include "win/view/view.h"\n'},
         "win/lists may not include win/view: win/lists/list.h:1"),
        ("a feature in win/platform", {"win/platform/bad.h": '#include "core/chat/doc.h"\n'},
         "win/platform includes no feature of core/: win/platform/bad.h:1"),
        ("a folder in no layer", {"win/extra/x.h": "\n"}, "win/extra is in no layer"),
        ("a path the notes name wrongly", {DOC: "See `core/chat/gone.h`.\n"},
         f"{DOC}:1 names core/chat/gone.h"),
    ]
    failed = 0
    for name, extra, expected in cases:
        with tempfile.TemporaryDirectory() as root:
            for rel, text in {**clean, **extra}.items():
                os.makedirs(os.path.join(root, os.path.dirname(rel)), exist_ok=True)
                with open(os.path.join(root, rel), "w", encoding="utf-8") as f:
                    f.write(text)
            problems, _ = run(root)
            text = "\n".join(problems)
            ok = (not problems) if expected is None else (expected in text and len(problems) == 1)
            if not ok:
                failed += 1
                print(f"layers self-test: {name}: expected {expected or 'no problem'}, got:\n"
                      f"{text or '  no problem'}")
    print(f"layers self-test: {len(cases) - failed} of {len(cases)} cases as expected")
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."))
    parser.add_argument("--self-test", action="store_true")
    parser.add_argument("--show", action="store_true")
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    if args.show:
        show(os.path.abspath(args.root))
        return 0
    problems, count = run(os.path.abspath(args.root))
    if problems:
        print(f"layers: {len(problems)} problem(s) (the rules: {DOC}, scripts/layers.py):")
        for p in problems:
            print(f"  {p}")
        return 1
    print(f"layers: {count} includes of core/ and win/ keep the layers; {DOC} names only paths "
          "that exist")
    return 0


if __name__ == "__main__":
    sys.exit(main())
