#!/usr/bin/env python3
"""Structural check of the localised text files under content/text/.

The game trusts these files (it never validates line or element counts), so a
missing line or a list that is one element short shows up only as a wrong or
empty label in play. Run from anywhere:

    python3 tools/textcheck/check_texts.py [--citations FILE]

FILE lists the cited lines: the repository's content/text/cited_lines.json
({"events": [...], "menu": [...]}) by default, or a Markdown list with
"### event N" / "### menu N" headings.
"""
import argparse
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), '..', '..', 'content', 'text'))
LANGS = ('ru', 'en')
FILES = ('events.txt', 'menu.txt', 'names.txt', 'npc.txt', 'group_history.txt', 'endings.txt')
GROUP_COUNT = 11

# Lines read through a number held in data or named only in passing; they are not
# headed in the citations list but must still say something.
EVENT_EXTRA = [212, 213, 215] + list(range(115, 120)) + list(range(347, 363))
MENU_EXTRA = [136, 137, 138]

MIN_LINES = {'events.txt': 379, 'menu.txt': 141, 'names.txt': 4, 'npc.txt': 4,
             'group_history.txt': GROUP_COUNT, 'endings.txt': GROUP_COUNT}


def read_lines(path):
    with open(path, 'rb') as f:
        raw = f.read()
    return raw, raw.decode('utf-8').split('\n')


def cited_lines(path):
    events, menu = set(), set()
    if path.endswith('.json'):
        import json
        with open(path, encoding='utf-8') as f:
            data = json.load(f)
        return set(data.get('events', [])), set(data.get('menu', []))
    with open(path, encoding='utf-8') as f:
        for line in f:
            m = re.match(r'^### (event|menu) (\d+)\s*$', line)
            if m:
                (events if m.group(1) == 'event' else menu).add(int(m.group(2)))
    return events, menu


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--citations', default=os.path.join(ROOT, 'cited_lines.json'))
    args = ap.parse_args()

    errors = []

    def err(msg):
        errors.append(msg)

    texts = {}
    for lang in LANGS:
        for name in FILES:
            path = os.path.join(ROOT, lang, name)
            if not os.path.exists(path):
                err(f'{lang}/{name}: missing')
                continue
            raw, lines = read_lines(path)
            if b'\r' in raw:
                err(f'{lang}/{name}: contains a carriage return')
            texts[(lang, name)] = lines
            if len(lines) < MIN_LINES[name]:
                err(f'{lang}/{name}: {len(lines)} lines, need at least {MIN_LINES[name]}')

    for name in FILES:
        a, b = texts.get(('ru', name)), texts.get(('en', name))
        if a is None or b is None:
            continue
        if len(a) != len(b):
            err(f'{name}: ru has {len(a)} lines, en has {len(b)}')
        if name in ('names.txt', 'npc.txt'):
            for i, (x, y) in enumerate(zip(a, b)):
                nx, ny = len(x.split('&')), len(y.split('&'))
                if nx != ny:
                    err(f'{name} line {i}: ru has {nx} elements, en has {ny}')

    events_req, menu_req = set(EVENT_EXTRA), set(MENU_EXTRA)
    if os.path.exists(args.citations):
        ce, cm = cited_lines(args.citations)
        if not ce or not cm:
            err(f"{args.citations}: no cited lines found")
        events_req |= ce
        menu_req |= cm
    else:
        print(f'note: {args.citations} not found; checking built-in lines only', file=sys.stderr)

    for lang in LANGS:
        for name, required in (('events.txt', events_req), ('menu.txt', menu_req)):
            lines = texts.get((lang, name))
            if lines is None:
                continue
            for n in sorted(required):
                if n >= len(lines) or not lines[n].strip():
                    err(f'{lang}/{name} line {n}: empty but used')
            for n, line in enumerate(lines):
                if line != line.strip():
                    err(f'{lang}/{name} line {n}: leading or trailing whitespace')

        names = texts.get((lang, 'names.txt'))
        if names:
            groups, in_sentence = names[1].split('&'), names[2].split('&')
            if len(groups) != GROUP_COUNT:
                err(f'{lang}/names.txt line 1: {len(groups)} group names, need {GROUP_COUNT}')
            if len(in_sentence) != GROUP_COUNT:
                err(f'{lang}/names.txt line 2: {len(in_sentence)} elements, need {GROUP_COUNT}')
            for i, g in enumerate(groups + in_sentence):
                if not g.strip():
                    err(f'{lang}/names.txt: empty group name (element {i % GROUP_COUNT})')

        npc = texts.get((lang, 'npc.txt'))
        if npc:
            first, sur, legend = (npc[k].split('&') for k in (1, 2, 3))
            if len(first) < 45:
                err(f'{lang}/npc.txt line 1: {len(first)} first names, need at least 45')
            if len(sur) < 145:
                err(f'{lang}/npc.txt line 2: {len(sur)} surnames, need at least 145')
            in_sentence_count = len(names[2].split('&')) if names else GROUP_COUNT
            if len(legend) < in_sentence_count:
                err(f'{lang}/npc.txt line 3: {len(legend)} legend names, need at least {in_sentence_count}')
            # Full names are first name + surname with nothing between, so the
            # separating space lives at the end of every first name.
            for i, f in enumerate(first):
                if not f.endswith(' ') or f.endswith('  ') or not f.strip() or f != f.lstrip():
                    err(f'{lang}/npc.txt line 1 element {i}: {f!r} must be a name followed by one space')
            for i, s in enumerate(sur):
                if not s.strip() or s != s.strip():
                    err(f'{lang}/npc.txt line 2 element {i}: {s!r} must be a bare surname')
            for i, l in enumerate(legend[:GROUP_COUNT]):
                if not l.strip():
                    err(f'{lang}/npc.txt line 3 element {i}: empty legend name')

        for name in ('group_history.txt', 'endings.txt'):
            lines = texts.get((lang, name))
            if lines:
                for g in range(min(GROUP_COUNT, len(lines))):
                    if not lines[g].strip():
                        err(f'{lang}/{name} line {g}: empty')

    for e in errors:
        print('error:', e)
    if errors:
        print(f'{len(errors)} problem(s)')
        return 1
    print('texts ok')
    return 0


if __name__ == '__main__':
    sys.exit(main())
