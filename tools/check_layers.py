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
PLATFORM = re.compile(r"^(SDL2?/|SDL[_.]|box2d/|httplib\.h$|sys/socket\.h$|netdb\.h$|arpa/|netinet/|sys/un\.h$)")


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


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    problems = check(root)
    for p in problems:
        print(p)
    print(f"layer check: {len(problems)} problem(s) in the order {' -> '.join(LAYERS)}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
