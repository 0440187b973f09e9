#!/usr/bin/env python3
"""Writes content/text/cited_lines.json: the event and menu text lines the game cites.

Run once with the citation list of the design documents as argument; the game and the content
check only read the JSON it writes.
    python3 content/generator/cited_lines.py path/to/TEXT-CITATIONS.md
"""
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import catalogue as cat  # noqa: E402

INDIRECT_EVENTS = {
    str(line): f"rate-of-fire label: {name.replace('_', ' ')}" for name, line in cat.SPEED_CLASS_LINES.items()
}
PERK_KEYS = ["capturing", "sale prices", "artifact price", "loot chance", "defence tactic", "assault tactic",
             "artifact hunter", "mutant hunter"]
for i, key in enumerate(PERK_KEYS):
    INDIRECT_EVENTS[str(347 + 2 * i)] = f"perk name: {key}"
    INDIRECT_EVENTS[str(348 + 2 * i)] = f"perk description: {key}"
INDIRECT_MENU = {"136": "mercenary level description: regular", "137": "mercenary level description: veteran",
                 "138": "mercenary level description: master"}
# Lines of the areas' blocks (text/README.md) that the game's own code cites.
ADDED_EVENTS = {"500": "reliability: save failed, title", "501": "reliability: save failed, text",
                "502": "reliability: load failed, title", "503": "reliability: load failed, text",
                "504": "reliability: no sound device"}
ADDED_MENU = {"170": "reliability: settings unreadable", "171": "reliability: a setting could not be written"}


def main():
    text = open(sys.argv[1], encoding="utf-8").read()
    events = {int(x) for x in re.findall(r"^### event (\d+)", text, re.M)}
    menu = {int(x) for x in re.findall(r"^### menu (\d+)", text, re.M)}
    events |= {int(k) for k in INDIRECT_EVENTS} | {int(k) for k in ADDED_EVENTS}
    menu |= {int(k) for k in INDIRECT_MENU} | {int(k) for k in ADDED_MENU}
    out = dict(events=sorted(events), menu=sorted(menu),
               indirect=dict(events=INDIRECT_EVENTS, menu=INDIRECT_MENU),
               added=dict(events=ADDED_EVENTS, menu=ADDED_MENU))
    path = os.path.join(os.path.dirname(HERE), "text", "cited_lines.json")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        json.dump(out, f, ensure_ascii=False, indent=1)
        f.write("\n")
    print(f"{len(out['events'])} event lines, {len(out['menu'])} menu lines")


if __name__ == "__main__":
    main()
