#!/usr/bin/env python3
"""Checks that the shipped programs run on an older Linux desktop than the build host.

Every ELF file of the package (named by the build's package list, "stored name|source|mode"
lines) and every program given with --program is read with objdump. The symbol versions
it needs of the C and C++ runtime must not be newer than the floor: glibc 2.34 (RHEL 9,
Ubuntu 22.04) and GCC 11's libstdc++ and libgcc. Other libraries' versions (OpenSSL, ...)
belong to the desktop's own packages and are not judged here.

Prints the highest version of each runtime family per file; exits 1 when one is above
the floor, 2 on bad input.
"""

import argparse
import pathlib
import re
import subprocess
import sys

# Version families of the C and C++ runtime and the newest each may be.
FLOOR = {
    "GLIBC": (2, 34),
    "GLIBCXX": (3, 4, 29),  # GCC 11
    "CXXABI": (1, 3, 13),  # GCC 11
    "GCC": (7, 0, 0),  # libgcc_s: nothing GCC 12 added
}

VERSION = re.compile(r"^\s*0x[0-9a-f]+\s+0x[0-9a-f]+\s+\d+\s+(\S+)\s*$")
FAMILY = re.compile(r"^([A-Z]+)_([0-9][0-9.]*)$")


def is_elf(path):
    with open(path, "rb") as f:
        return f.read(4) == b"\x7fELF"


def needed_versions(path):
    """The version names the file requires, from objdump's "Version References"."""
    out = subprocess.run(["objdump", "-p", str(path)], check=True, capture_output=True,
                         text=True).stdout
    names = []
    in_references = False
    for line in out.splitlines():
        if line.startswith("Version References:"):
            in_references = True
            continue
        if in_references:
            if line and not line[0].isspace():
                break
            match = VERSION.match(line)
            if match:
                names.append(match.group(1))
    return names


def judge(names):
    """Highest version per runtime family, and the versions above the floor."""
    highest = {}
    above = []
    for name in names:
        if name == "GLIBC_PRIVATE":
            above.append(name)  # no promise at all between glibc releases
            continue
        match = FAMILY.match(name)
        if not match or match.group(1) not in FLOOR:
            continue
        family = match.group(1)
        version = tuple(int(p) for p in match.group(2).split("."))
        if version > highest.get(family, ()):
            highest[family] = version
        if version > FLOOR[family]:
            above.append(name)
    return highest, sorted(set(above))


def shipped_files(package_list):
    files = []
    for line in pathlib.Path(package_list).read_text(encoding="utf-8").splitlines():
        if not line.strip():
            continue
        parts = line.split("|")
        if len(parts) != 3:
            raise ValueError(f"{package_list}: not 'name|source|mode': {line!r}")
        name, source, _ = parts
        if source != "-" and is_elf(source):
            files.append((name, source))
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--list", help="the build's package list")
    parser.add_argument("--program", action="append", default=[],
                        help="another shipped program (thistle itself)")
    args = parser.parse_args()
    try:
        files = shipped_files(args.list) if args.list else []
    except (OSError, ValueError) as error:
        print(f"symbol_floor: {error}", file=sys.stderr)
        return 2
    files += [(pathlib.Path(p).name, p) for p in args.program]
    if not files:
        print("symbol_floor: no ELF file to check", file=sys.stderr)
        return 2

    floor = ", ".join(f"{k} {'.'.join(map(str, v))}" for k, v in FLOOR.items())
    print(f"floor: {floor}")
    failed = False
    for name, source in files:
        highest, above = judge(needed_versions(source))
        shown = ", ".join(f"{k}_{'.'.join(map(str, v))}" for k, v in sorted(highest.items()))
        print(f"{name}: {shown or 'no runtime versions'}")
        if above:
            failed = True
            print(f"  above the floor: {', '.join(above)}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
