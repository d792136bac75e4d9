#!/usr/bin/env python3
"""Checks the direction of dependencies from the sources themselves.

Every quoted #include under src/ and tools/ is resolved to a file; the including folder must
be allowed that include root by the table below (the longest matching folder decides), and
the headers must not include one another in a cycle. Tests may include any source; a header
of the tests is included from beside or from tests/support/, never by a path that reads like
one of the sources' (tests/game/Harness.h reached as "game/Harness.h" would stand beside
src/game/ as if it were part of the game). Run by ctest as `layering`; prints each
violation and exits 1 when there is one.

    scripts/check-layering.py [REPO_ROOT]
    scripts/check-layering.py --self-test   # the checker finds each fault of a small table
"""

import os
import re
import sys

ENGINE = "engine/"
PLATFORM = "platform/"
GAME = ["game/", "world/", "audio/", "ui/", "progression/", "services/"]
# Only the executables link these: the window and GPU backends, and the native-only facilities
# the browser build replaces behind the same interfaces.
BACKENDS = ["engine/backend/", "engine/render/gl/"]
NATIVE_ONLY = ["platform/desktop/", "platform/gameservices/sqlite/"]

# (folder, include roots it may use, roots excluded again although a broader root allows them).
# Folders are relative to the repository; include roots to src/. A folder always may include
# files of its own.
RULES = [
    ("src/engine/", [ENGINE], BACKENDS),
    ("src/engine/backend/", [ENGINE], ["engine/backend/sdl/", "engine/backend/web/"]),
    ("src/engine/backend/sdl/", [ENGINE], ["engine/backend/web/"]),
    ("src/engine/backend/web/", [ENGINE], ["engine/backend/sdl/"]),
    ("src/engine/render/gl/", [ENGINE], ["engine/backend/sdl/", "engine/backend/web/"]),
    ("src/platform/", [ENGINE, PLATFORM], BACKENDS + NATIVE_ONLY),
    ("src/platform/desktop/", [ENGINE, PLATFORM], BACKENDS + ["platform/gameservices/sqlite/"]),
    ("src/platform/gameservices/sqlite/", [ENGINE, PLATFORM], BACKENDS + ["platform/desktop/"]),
] + [
    ("src/" + folder, [ENGINE, PLATFORM] + GAME, BACKENDS + NATIVE_ONLY) for folder in GAME
] + [
    # The app holds a Backend and a Renderer; which ones is the entry point's choice.
    ("src/app/", [ENGINE, PLATFORM] + GAME + ["app/"],
     ["engine/backend/sdl/", "engine/backend/web/", "engine/render/gl/", "app/web/"]),
    ("src/app/web/", [ENGINE, PLATFORM] + GAME + ["app/"],
     ["engine/backend/sdl/"] + NATIVE_ONLY),
    # The shared game server: the engine and, of the game, only its name and id rules.
    ("src/server/", [ENGINE, "server/", "platform/gameservices/PlayerName.h",
                     "platform/gameservices/ServiceId.h"], BACKENDS),
    # The asset generators stand alone; the renderer checks see only the engine.
    ("tools/", [], []),
    ("tools/render_scene/", [ENGINE], []),
    ("tools/ui_layer_check/", [ENGINE], []),
]

SOURCE = re.compile(r"\.(h|hpp|cpp|cc)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def rule_for(folder):
    best = None
    for rule in RULES:
        if (folder + "/").startswith(rule[0]) and (best is None or len(rule[0]) > len(best[0])):
            best = rule
    return best


def allowed(rule, target):
    if not any(target.startswith(root) for root in rule[1]):
        return False
    return not any(target.startswith(root) for root in rule[2])


def check(repo):
    src = os.path.join(repo, "src")
    files = []
    for top in ("src", "tools"):
        for root, _, names in os.walk(os.path.join(repo, top)):
            files += [os.path.join(root, n) for n in sorted(names) if SOURCE.search(n)]

    problems = []
    graph = {}
    for path in files:
        rel = os.path.relpath(path, repo)
        folder = os.path.dirname(rel)
        rule = rule_for(folder)
        if rule is None:
            problems.append(f"{rel}: its folder has no row in the layering table")
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        edges = []
        for name in INCLUDE.findall(text):
            beside = os.path.normpath(os.path.join(os.path.dirname(path), name))
            rooted = os.path.normpath(os.path.join(src, name))
            if os.path.isfile(beside) and os.path.dirname(beside) == os.path.dirname(path):
                edges.append(beside)  # a file of its own folder
            elif os.path.isfile(rooted):
                target = os.path.relpath(rooted, src)
                own = os.path.dirname("src/" + target) == folder
                if not own and not allowed(rule, target):
                    problems.append(f"{rel}: includes \"{name}\", outside what {rule[0]} may use")
                edges.append(rooted)
            elif os.path.isfile(beside):
                edges.append(beside)
            else:
                problems.append(f"{rel}: includes \"{name}\", which is no file of the sources")
        graph[path] = edges

    for root, _, names in os.walk(os.path.join(repo, "tests")):
        for n in sorted(names):
            if not SOURCE.search(n):
                continue
            path = os.path.join(root, n)
            rel = os.path.relpath(path, repo)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for name in INCLUDE.findall(text):
                if os.path.isfile(os.path.join(root, name)) and "/" not in name:
                    continue
                if name.startswith("support/"):
                    continue
                if os.path.isfile(os.path.join(repo, "tests", name)):
                    problems.append(f"{rel}: includes the test header \"{name}\" by a path of the "
                                    "sources' layout; include it from beside or support/")

    # Cycles among the includes: an iterative depth-first search, colouring the files.
    colour = {}
    for start in graph:
        if colour.get(start):
            continue
        stack = [(start, iter(graph[start]))]
        colour[start] = 1
        chain = [start]
        while stack:
            node, it = stack[-1]
            nxt = next(it, None)
            if nxt is None:
                colour[node] = 2
                stack.pop()
                chain.pop()
                continue
            state = colour.get(nxt, 0)
            if state == 1:
                cycle = chain[chain.index(nxt):] + [nxt]
                problems.append("include cycle: " +
                                " -> ".join(os.path.relpath(p, repo) for p in cycle))
            elif state == 0 and nxt in graph:
                colour[nxt] = 1
                chain.append(nxt)
                stack.append((nxt, iter(graph[nxt])))

    return problems, len(files)


# (case, files of a small tree as {path: included names}, a problem the checker must report;
# None: it must report nothing).
SELF_TEST = [
    ("clean tree", {"src/engine/core/A.h": [], "src/game/B.h": ["engine/core/A.h"]}, None),
    ("engine includes game", {"src/engine/core/A.h": ["game/B.h"], "src/game/B.h": []},
     'src/engine/core/A.h: includes "game/B.h"'),
    ("platform includes game", {"src/platform/store/A.h": ["ui/B.h"], "src/ui/B.h": []},
     'src/platform/store/A.h: includes "ui/B.h"'),
    ("game includes a backend", {"src/ui/A.h": ["engine/backend/sdl/B.h"],
                                 "src/engine/backend/sdl/B.h": []},
     'src/ui/A.h: includes "engine/backend/sdl/B.h"'),
    ("game includes a native-only facility", {"src/world/A.h": ["platform/desktop/B.h"],
                                              "src/platform/desktop/B.h": []},
     'src/world/A.h: includes "platform/desktop/B.h"'),
    ("one backend includes the other", {"src/engine/backend/web/A.h": ["engine/backend/sdl/B.h"],
                                        "src/engine/backend/sdl/B.h": []},
     'src/engine/backend/web/A.h: includes "engine/backend/sdl/B.h"'),
    ("a generator includes the engine", {"tools/skins/A.h": ["engine/core/B.h"],
                                         "src/engine/core/B.h": []},
     'tools/skins/A.h: includes "engine/core/B.h"'),
    ("a folder without a row", {"src/extra/A.h": []}, "src/extra/A.h: its folder has no row"),
    ("a missing file", {"src/game/A.h": ["game/Gone.h"]}, 'includes "game/Gone.h", which is no'),
    ("a cycle of two", {"src/game/A.h": ["game/B.h"], "src/game/B.h": ["game/A.h"]},
     "include cycle: src/game/A.h -> src/game/B.h -> src/game/A.h"),
    ("a test header reached by a source path", {"tests/game/Kit.h": [],
                                                 "tests/ui/ATest.cpp": ["game/Kit.h"]},
     'tests/ui/ATest.cpp: includes the test header "game/Kit.h"'),
    ("test headers beside and in support", {"tests/support/Kit.h": [], "tests/ui/Local.h": [],
                                            "tests/ui/ATest.cpp": ["support/Kit.h", "Local.h"]},
     None),
    ("a cycle through a local include", {"src/ui/A.h": ["B.h"], "src/ui/B.h": ["ui/A.h"]},
     "include cycle: src/ui/A.h -> src/ui/B.h -> src/ui/A.h"),
]


def self_test():
    import tempfile
    failed = 0
    for case, tree, expected in SELF_TEST:
        with tempfile.TemporaryDirectory() as repo:
            for path, names in tree.items():
                os.makedirs(os.path.join(repo, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(repo, path), "w", encoding="utf-8") as f:
                    f.write("".join(f'#include "{n}"\n' for n in names))
            problems, _ = check(repo)
        ok = not problems if expected is None else any(expected in p for p in problems)
        if not ok:
            failed += 1
            print(f"self-test '{case}': expected {expected!r}, got {problems}")
    print(f"self-test: {len(SELF_TEST) - failed} of {len(SELF_TEST)} cases as expected")
    return 1 if failed else 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    repo = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    problems, count = check(repo)
    for p in problems:
        print(p)
    print(f"layering: {count} files checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
