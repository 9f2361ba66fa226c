#!/usr/bin/env python3
"""Fails when an include runs against the direction of the game's layers.

The libraries link bottom to top in the order of LAYERS; a file may include
its own layer and the layers below it, never one above. Only engine/ may
include the platform's libraries (SDL, Box2D, cpp-httplib, sockets), which
the rest of the game reaches through the engine's interfaces.

Usage: check_layers.py [source root]   (prints every violation, exit 1 if any)
"""
import pathlib
import re
import sys

LAYERS = ["engine", "framework", "services", "data", "combat", "battle", "battle_ui", "meta", "app"]
# Folders checked for platform headers besides the layers; the engine's own
# tests and the benchmarks (which compare against raw Box2D) may use them.
PLATFORM_CHECKED_EXTRA = ["tools", "tests"]
PLATFORM_ALLOWED = ["engine", "tests/engine", "bench"]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
PLATFORM = re.compile(r"^(SDL2?/|SDL[_.]|box2d/|gio/|glib[-/.]|httplib\.h$|sys/socket\.h$|netdb\.h$|arpa/|netinet/|sys/un\.h$)")


def layer_of(rel: pathlib.PurePosixPath):
    top = rel.parts[0]
    return LAYERS.index(top) if top in LAYERS else None


def check(root: pathlib.Path):
    problems = []
    folders = LAYERS + PLATFORM_CHECKED_EXTRA
    for folder in folders:
        base = root / folder
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix not in (".h", ".hpp", ".cpp", ".cc") or not path.is_file():
                continue
            rel = pathlib.PurePosixPath(path.relative_to(root).as_posix())
            own = layer_of(rel)
            text = path.read_text(encoding="utf-8", errors="replace")
            for m in INCLUDE.finditer(text):
                kind, name = m.group(1), m.group(2)
                line = text.count("\n", 0, m.start()) + 1
                if kind == '"' and own is not None:
                    target = layer_of(pathlib.PurePosixPath(name))
                    if target is not None and target > own:
                        problems.append(f"{rel}:{line}: {rel.parts[0]}/ includes \"{name}\" from the higher layer {LAYERS[target]}/")
                if PLATFORM.match(name) and not any(str(rel).startswith(a + "/") for a in PLATFORM_ALLOWED):
                    problems.append(f"{rel}:{line}: platform header <{name}> outside engine/")
    return problems


def self_test():
    """The checker on a small tree of known cases: each (file, text, flagged)."""
    import tempfile
    cases = [
        ("framework/ui/A.h", '#include "data/GameData.h"', True),       # upward
        ("data/B.cpp", '#include "framework/core/X.h"', False),         # downward
        ("battle/C.cpp", '#include "battle/D.h"', False),               # own layer
        ("services/E.cpp", '#include "meta/F.h"', True),                # far upward
        ("engine/net/G.cpp", "#include <httplib.h>", False),            # the engine may
        ("framework/util/H.cpp", "#include <sys/socket.h>", True),      # nobody else
        ("tests/framework/I.cpp", "#include <httplib.h>", True),
        ("tests/engine/J.cpp", "#include <box2d/box2d.h>", False),
        ("meta/K.cpp", "#include <SDL2/SDL.h>", True),
        ("services/N.cpp", "#include <gio/gio.h>", True),
        ("engine/desktop/O.cpp", "#include <gio/gio.h>", False),
        ("app/L.cpp", '  #  include "meta/M.h"', False),
    ]
    failures = 0
    for rel, text, flagged in cases:
        with tempfile.TemporaryDirectory() as tmp:
            path = pathlib.Path(tmp) / rel
            path.parent.mkdir(parents=True)
            path.write_text(text + "\n")
            found = bool(check(pathlib.Path(tmp)))
            if found != flagged:
                failures += 1
                print(f"self-test: {rel} with {text!r}: flagged {found}, expected {flagged}")
    print(f"self-test: {len(cases) - failures} passed, {failures} failed")
    return 1 if failures else 0


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--self-test":
        return self_test()
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    problems = check(root)
    for p in problems:
        print(p)
    print(f"layer check: {len(problems)} problem(s) in the order {' -> '.join(LAYERS)}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
