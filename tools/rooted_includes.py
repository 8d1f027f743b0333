#!/usr/bin/env python3
"""Every project header is included by its path from the top of the tree
("engine/bt.h"), so a reader sees where it lives and no target needs include
folders of its own.

  tools/rooted_includes.py          lists includes that do not name their folder
  tools/rooted_includes.py --fix    rewrites them (a name found in several
                                    folders is resolved to the nearest one,
                                    else to the base layer's)

Exits 1 when the check finds something to fix or --fix meets a name it cannot
place.
"""
import os
import re
import sys

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCES = ('.h', '.cc', '.c', '.cpp', '.in')
SKIP = {'build', '.git', 'node_modules'}
# Headers made at configure time, under <build>/include.
GENERATED = {
    'build_settings.h': 'base/core/build_settings.h',
    'downloader_ids.h': 'ui/skin/ids/downloader_ids.h',
    'settings_ids.h': 'ui/skin/ids/settings_ids.h',
    'exit_confirm_ids.h': 'ui/skin/ids/exit_confirm_ids.h',
}
INCLUDE = re.compile(r'^(\s*#\s*include\s+)"([^"]+)"', re.M)


def walk():
    for root, dirs, files in os.walk(TOP):
        dirs[:] = [d for d in dirs if d not in SKIP and not d.startswith('build')]
        for name in files:
            yield os.path.relpath(os.path.join(root, name), TOP)


def shared_prefix(a, b):
    n = 0
    for x, y in zip(a.split('/'), b.split('/')):
        if x != y:
            break
        n += 1
    return n


def resolve(source, name, headers):
    """The rooted path of `name` included from `source`, or None."""
    if name in GENERATED.values():
        return name
    beside = os.path.normpath(os.path.join(os.path.dirname(source), name))
    if beside in headers:
        return beside
    if name in headers:
        return name
    if name in GENERATED:
        return GENERATED[name]
    found = [h for h in headers if h.endswith('/' + name)]
    if not found:
        return None
    # Nearest folder first; between strangers, the base layer everybody may use.
    return max(found, key=lambda h: (shared_prefix(h, source), h.startswith('base/'), -len(h)))


def main():
    fix = '--fix' in sys.argv[1:]
    files = [f for f in walk() if f.endswith(SOURCES)]
    headers = {f for f in files if f.endswith('.h')}
    problems = 0
    for source in files:
        path = os.path.join(TOP, source)
        with open(path, encoding='utf-8') as f:
            text = f.read()

        def rooted(match):
            nonlocal problems
            name = match.group(2)
            target = resolve(source, name, headers)
            if target is None:
                problems += 1
                print(f'{source}: cannot place "{name}"')
                return match.group(0)
            if target != name:
                if not fix:
                    problems += 1
                    print(f'{source}: "{name}" should be "{target}"')
                return f'{match.group(1)}"{target}"'
            return match.group(0)

        new = INCLUDE.sub(rooted, text)
        if fix and new != text:
            with open(path, 'w', encoding='utf-8') as f:
                f.write(new)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
