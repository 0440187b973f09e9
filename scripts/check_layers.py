#!/usr/bin/env python3
"""The layering check: every #include "..." under a source tree points down the layer order.

Usage: check_layers.py [SRC_DIR]   (default: the src/ beside this script's folder)

A file's layer is the folder right under SRC_DIR that holds it. A file may include its own
folder and any folder of a lower layer; folders that share a layer (peers) may not include each
other. Only platform/sdl/ talks to SDL: its headers may be included from there and from app/
(the window's main), and SDL's own headers (<SDL.h>, <SDL_ttf.h>, ...) only inside platform/sdl/.
Each violation is printed as "file:line: message"; the exit status is 1 when there is any.
"""

import os
import re
import sys

# Bottom first; folders on one line share a layer.
LAYERS = [
    ["platform"],
    ["kit"],
    ["world"],
    ["persistence"],
    ["sim"],
    ["ads"],
    ["units"],
    ["ai", "hazards"],
    ["items", "travel"],
    ["encounters", "skirmish"],
    ["ui"],
    ["menu"],
    ["startup"],
    ["autoplay"],
    ["console", "game"],
    ["app"],
]

RANK = {folder: rank for rank, layer in enumerate(LAYERS) for folder in layer}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
QUOTED = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SYSTEM = re.compile(r'^\s*#\s*include\s*<([^>]+)>')
SDL_HEADER = re.compile(r"^SDL(_[A-Za-z0-9]+)?\.h$|^SDL2/")


def area_of(relative):
    """('platform/sdl', ...) for files of the SDL backend, else the top folder."""
    parts = relative.split("/")
    if len(parts) >= 2 and parts[0] == "platform" and parts[1] == "sdl":
        return "platform/sdl"
    return parts[0]


def check_include(src_area, target, where, problems):
    target_area = area_of(target)
    if target_area == "platform/sdl":
        if src_area not in ("platform/sdl", "app"):
            problems.append(f"{where}: {target} belongs to the SDL backend, which only app/ may include")
        return
    if src_area == "platform/sdl":
        src_area = "platform"
    if target_area == src_area:
        return
    if target_area not in RANK:
        problems.append(f"{where}: {target}: folder '{target_area}' has no place in the layer order")
        return
    if src_area not in RANK:
        return  # reported once per file by the caller
    if RANK[target_area] > RANK[src_area]:
        problems.append(f"{where}: {src_area}/ includes {target}, a higher layer ({target_area}/)")
    elif RANK[target_area] == RANK[src_area]:
        problems.append(f"{where}: {src_area}/ includes {target}, a peer on the same layer ({target_area}/)")


def check_tree(src_dir):
    problems = []
    for root, dirs, files in os.walk(src_dir):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(root, name)
            relative = os.path.relpath(path, src_dir).replace(os.sep, "/")
            if "/" not in relative:
                problems.append(f"{path}:1: a source file outside every layer folder")
                continue
            area = area_of(relative)
            base = "platform" if area == "platform/sdl" else area
            if base not in RANK:
                problems.append(f"{path}:1: folder '{base}' has no place in the layer order")
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    where = f"{path}:{number}"
                    m = QUOTED.match(line)
                    if m:
                        check_include(area, m.group(1), where, problems)
                        continue
                    m = SYSTEM.match(line)
                    if m and SDL_HEADER.search(m.group(1)) and area != "platform/sdl":
                        problems.append(f"{where}: <{m.group(1)}> outside platform/sdl/")
    return problems


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    src_dir = argv[1] if len(argv) > 1 else os.path.join(here, "..", "src")
    if not os.path.isdir(src_dir):
        print(f"check_layers: no such folder: {src_dir}", file=sys.stderr)
        return 2
    problems = check_tree(src_dir)
    for p in problems:
        print(p)
    print(f"{len(problems)} layering violation{'' if len(problems) == 1 else 's'} in {src_dir}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
