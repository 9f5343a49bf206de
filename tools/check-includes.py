#!/usr/bin/env python3
"""Checks that the product's #include lines point the allowed way.

    The engine (core/, dsp/, platform/) never includes the GUI (editor/, bank/), so it builds
    and tests headless. The preset storage layer (core/storage/) never includes the signal path,
    the GUI or the processor: the bank's back end sits on it and it is tested without a
    processor. editor/ and bank/ may include each other. Nothing includes the standalone app
    (standalone/), which may include everything: the plug-in formats build without it.

Usage: check-includes.py [ROOT]   (ROOT defaults to the repository this script lives in)
Prints one line per wrong-way include, naming the file, the line and the include, and exits
with 1 when there is any; exits 0 and prints a one-line summary when there is none.
"""

import pathlib
import re
import sys

PRODUCT_FOLDERS = ("core", "dsp", "platform", "editor", "bank", "standalone")
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".c", ".inl"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

# Headers of core/ outside the storage layer that the storage layer may include: identifier
# constants and number reading, which hold no processor code. They must stay leaves (include no
# product header), or the processor could reach the storage layer through them.
STORAGE_MAY_INCLUDE = {"core/ParameterIds.h", "core/SafeNumberText.h"}

# (folder a file lives in, folders it must not include, why) - the first matching folder of a
# file applies, so the more specific folder comes first.
RULES = (
    ("core/storage/", ("dsp/", "editor/", "bank/", "standalone/"),
     "the storage layer builds without the signal path and the GUI"),
    ("core/", ("editor/", "bank/", "standalone/"), "the engine builds without the GUI"),
    ("dsp/", ("editor/", "bank/", "standalone/"), "the engine builds without the GUI"),
    ("platform/", ("editor/", "bank/", "standalone/"), "the engine builds without the GUI"),
    ("editor/", ("standalone/",), "the plug-in's GUI builds without the standalone app"),
    ("bank/", ("standalone/",), "the plug-in's GUI builds without the standalone app"),
)


def product_files(root):
    for folder in PRODUCT_FOLDERS:
        base = root / folder
        if base.is_dir():
            for path in sorted(base.rglob("*")):
                if path.is_file() and path.suffix in SOURCE_SUFFIXES:
                    yield path


def resolve(root, including_file, delimiter, name):
    """The repository-relative path an include names, or None for a system or library header.
    A quoted include is looked up beside the including file first, as the compiler does, so a
    relative path cannot slip past the rules."""
    if delimiter == '"':
        beside = (including_file.parent / name).resolve()
        if beside.is_file():
            try:
                return beside.relative_to(root.resolve()).as_posix()
            except ValueError:
                return None
    normalised = pathlib.PurePosixPath(name).as_posix()
    if normalised.split("/")[0] in PRODUCT_FOLDERS:
        return normalised
    return None


def includes_of(root, path):
    text = path.read_text(encoding="utf-8", errors="replace")
    for number, line in enumerate(text.splitlines(), start=1):
        match = INCLUDE.match(line)
        if match:
            target = resolve(root, path, match.group(1), match.group(2))
            if target is not None:
                yield number, match.group(2), target


def problems_of(root, path):
    relative = path.relative_to(root).as_posix()
    rule = next((r for r in RULES if relative.startswith(r[0])), None)
    for number, written, target in includes_of(root, path):
        where = f"{relative}:{number}: includes \"{written}\""
        if rule is not None:
            folder, forbidden, why = rule
            bad = next((f for f in forbidden if target.startswith(f)), None)
            if bad is not None:
                yield f"{where}: {folder} never includes {bad} ({why})"
                continue
        if relative.startswith("core/storage/") and target.startswith("core/") \
                and not target.startswith("core/storage/") and target not in STORAGE_MAY_INCLUDE:
            yield (f"{where}: core/storage/ never includes the processor or other headers of core/ "
                   f"outside it (it is tested without a processor); allowed: "
                   + ", ".join(sorted(STORAGE_MAY_INCLUDE)))
        if relative in STORAGE_MAY_INCLUDE:
            yield (f"{where}: {relative} is included by the storage layer, so it includes no "
                   f"product header")


def main(argv):
    root = pathlib.Path(argv[1] if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    checked = 0
    problems = []
    for path in product_files(root):
        checked += 1
        problems.extend(problems_of(root, path))
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} wrong-way include(s) in {checked} files")
        return 1
    print(f"include directions hold in {checked} files")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
