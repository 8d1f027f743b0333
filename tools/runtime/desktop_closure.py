#!/usr/bin/env python3
"""Prints the Debian packages a player's desktop is sure to have: the
dependency closure of GTK 3 and WebKitGTK 4.1.

Follows Depends and Pre-Depends from the roots. Of a choice "a | b" only the
first is taken (what apt installs when nothing else is asked for), so the list
holds what every such desktop has, not what some might. A virtual name brings
every package that provides it. Recommends and Suggests are not followed: a
desktop may leave them out.

Usage: tools/runtime/desktop_closure.py > tools/runtime/desktop-closure.txt
"""
import subprocess
import sys

ROOTS = ["libgtk-3-0", "libwebkit2gtk-4.1-0"]
ARCH = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True,
                      check=True).stdout.strip()


def direct_dependencies(packages):
    """{package: [names it needs]} for packages, in one apt-cache call."""
    out = subprocess.run(
        ["apt-cache", "depends", "--no-recommends", "--no-suggests", "--no-conflicts",
         "--no-breaks", "--no-replaces", "--no-enhances", *packages],
        capture_output=True, text=True, check=True).stdout
    needs = {}
    current = None
    in_choice = False  # the previous line ended with "|": this one is a later choice
    taking_providers = False
    for line in out.splitlines():
        if not line.startswith(" "):
            current = line.strip()
            needs.setdefault(current, [])
            in_choice = taking_providers = False
            continue
        text = line.strip()
        if line.startswith("    "):
            # A provider of the virtual name above.
            if taking_providers:
                needs[current].append(text)
            continue
        is_choice = text.startswith("|")
        kind, _, name = text.lstrip("|").partition(":")
        name = name.strip()
        taking_providers = False
        if kind.strip() in ("Depends", "PreDepends") and not in_choice:
            if name.startswith("<"):
                taking_providers = True
            else:
                needs[current].append(name)
        in_choice = is_choice
    return needs


def main():
    seen = set()
    todo = list(ROOTS)
    while todo:
        batch = [p for p in dict.fromkeys(todo) if p not in seen]
        todo = []
        if not batch:
            break
        seen.update(batch)
        for needed in direct_dependencies(batch).values():
            for name in needed:
                name = name.split(":")[0]
                if name not in seen:
                    todo.append(name)
    versions = {}
    for root in ROOTS:
        policy = subprocess.run(["apt-cache", "policy", root], capture_output=True, text=True,
                                check=True).stdout
        for line in policy.splitlines():
            if line.strip().startswith("Candidate:"):
                versions[root] = line.split(":", 1)[1].strip()
    print("# Debian packages every GTK 3 + WebKitGTK 4.1 desktop has: the Depends and")
    print("# Pre-Depends closure of " + " + ".join(f"{r} ({versions.get(r, '?')})" for r in ROOTS))
    print(f"# on {ARCH}, first choice of each alternative. Made by tools/runtime/desktop_closure.py;")
    print("# the shipped programs may load libraries of these packages and nothing else")
    print("# from the system.")
    for name in sorted(seen):
        print(name)


if __name__ == "__main__":
    sys.exit(main())
