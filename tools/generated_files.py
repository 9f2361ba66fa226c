"""Writing generated files, or checking that the committed ones still match.

The generators share this so that `--check` (what the drift tests run)
compares exactly what a write would produce.
"""

import os
import sys


def write_or_check(files, check, announce=False):
    """Writes each (path, text) pair, or with `check` compares it with the
    file on disk; exits with 1 after listing every path that is missing or
    differs. With `announce`, each written path is printed."""
    stale = []
    for path, text in files:
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(path)
            except FileNotFoundError:
                stale.append(path)
            continue
        os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        if announce:
            print("wrote", os.path.relpath(path))
    if stale:
        for path in stale:
            print("out of date:", os.path.relpath(path))
        sys.exit(1)
