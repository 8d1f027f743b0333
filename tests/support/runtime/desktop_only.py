#!/usr/bin/env python3
"""Runs a program the way a player's desktop would: in a private mount
namespace in which every library file of this machine that does not belong to
an allowed Debian package is hidden (an empty device bound over it, so that
loading it fails like a missing file would). Development packages, the
project's own dependencies and everything else outside the list disappear for
the program and whatever it starts.

Usage: desktop_only.py ALLOWED_PACKAGES_FILE [--hide-package PKG]... [--print] -- PROGRAM [ARG]...

--hide-package  also hides the libraries of an allowed package (a desktop that lacks it)
--print         prints the files that would be hidden and exits

Needs the right to make a mount namespace (root).
"""
import ctypes
import glob
import os
import re
import sys

CLONE_NEWNS = 0x00020000
MS_BIND = 4096
MS_REC = 16384
MS_PRIVATE = 1 << 18

LIBRARY_NAME = re.compile(r"\.so(\.[0-9.]+)?$")
# The compiler's sanitizer runtimes stay visible: no player's machine has them,
# but a program of the sanitizer build (tools/test.sh) cannot start without
# them, and a program of any other build never loads them.
SANITIZER_RUNTIME = re.compile(r"^lib(asan|ubsan|lsan|tsan|hwasan)\.so")
DPKG_INFO = "/var/lib/dpkg/info"


def library_folders():
    # The multiarch folder is searched through; the others hold plugins and
    # libraries placed by hand.
    return (glob.glob("/usr/lib/*-linux-gnu*") + ["/usr/local/lib", "/usr/lib64"], ["/usr/lib"])


def canonical(path):
    # /lib is /usr/lib on a merged system; package lists may name either.
    folder, name = os.path.split(path)
    return os.path.join(os.path.realpath(folder), name)


def owners_of_libraries():
    owners = {}
    folders = {}
    for listing in glob.glob(os.path.join(DPKG_INFO, "*.list")):
        package = os.path.basename(listing)[: -len(".list")].split(":")[0]
        with open(listing, encoding="utf-8", errors="replace") as lines:
            for line in lines:
                path = line.rstrip("\n")
                if not LIBRARY_NAME.search(path):
                    continue
                folder, name = os.path.split(path)
                if folder not in folders:
                    folders[folder] = os.path.realpath(folder)
                owners.setdefault(os.path.join(folders[folder], name), set()).add(package)
    return owners


def library_files():
    deep, shallow = library_folders()
    for top in deep:
        for folder, _, names in os.walk(top):
            for name in names:
                yield os.path.join(folder, name)
    for top in shallow:
        for name in os.listdir(top):
            yield os.path.join(top, name)


def files_to_hide(allowed):
    owners = owners_of_libraries()
    hidden = []
    for path in library_files():
        if not LIBRARY_NAME.search(path) or os.path.islink(path) or not os.path.isfile(path):
            continue
        if SANITIZER_RUNTIME.match(os.path.basename(path)):
            continue
        if not owners.get(canonical(path), set()) & allowed:
            hidden.append(path)
    return sorted(set(hidden))


def read_allowed(path):
    with open(path, encoding="utf-8") as lines:
        return {l.strip() for l in lines if l.strip() and not l.startswith("#")}


def main(argv):
    if "--" not in argv or len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 64
    split = argv.index("--")
    options, command = argv[1:split], argv[split + 1 :]
    allowed = read_allowed(options[0])
    show = False
    rest = options[1:]
    while rest:
        option = rest.pop(0)
        if option == "--hide-package" and rest:
            allowed.discard(rest.pop(0))
        elif option == "--print":
            show = True
        else:
            print(f"desktop_only: unknown option {option}", file=sys.stderr)
            return 64
    hidden = files_to_hide(allowed)
    if show:
        print("\n".join(hidden))
        return 0
    if not command:
        return 64

    libc = ctypes.CDLL(None, use_errno=True)
    libc.mount.argtypes = [ctypes.c_char_p] * 3 + [ctypes.c_ulong, ctypes.c_void_p]

    def check(result, what):
        if result != 0:
            error = ctypes.get_errno()
            raise OSError(error, f"{what}: {os.strerror(error)}")

    check(libc.unshare(CLONE_NEWNS), "unshare")
    check(libc.mount(b"none", b"/", None, MS_REC | MS_PRIVATE, None), "private /")
    for path in hidden:
        check(libc.mount(b"/dev/null", path.encode(), None, MS_BIND, None), path)
    os.execvp(command[0], command)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
