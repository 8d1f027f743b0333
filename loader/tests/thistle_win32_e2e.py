#!/usr/bin/env python3
"""thistle.exe as a player starts it, under Wine.

  thistle_win32_e2e.py --wine WINE --thistle thistle.exe --list package.list

Runs in the Wine prefix of the test run (WINEPREFIX): %LOCALAPPDATA% is the
prefix's own user profile folder, whose kestrane folder is removed first, as on
a fresh account. Checks the progress lines, every unpacked file against its
source in the package list, and the record the stand-in bramble.exe writes of
its start (working folder, no arguments). Then a second start restores a file
removed by hand and replaces a damaged read-only one, leaving the downloader's
own files alone. With --hostile, a package whose names try to leave the
folder (drives among them) writes nothing outside it. A profile whose local
application data folder cannot be had (the shell folder on a drive the prefix
lacks) ends thistle with -3 before anything is written. Prints the time from
start to the downloader's record.
"""

import argparse
import os
import pathlib
import stat
import subprocess
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "windows"))
from wine_prefix import local_app_data  # noqa: E402

FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAIL: " + what, flush=True)


def package_entries(listing):
    entries = []
    for line in pathlib.Path(listing).read_text().splitlines():
        if line.count("|") >= 2:
            name, source, mode = line.rsplit("|", 2)
            entries.append((name, source, int(mode, 8)))
    return entries


def run(wine, thistle):
    started = time.monotonic()
    result = subprocess.run([wine, thistle], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            timeout=120)
    # The C runtime writes its text-mode output with CR LF line ends.
    output = result.stdout.decode("utf-8", "replace").replace("\r\n", "\n")
    return result.returncode, output, started


def wait_for(path, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if path.exists():
            return True
        time.sleep(0.01)
    return path.exists()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", required=True)
    parser.add_argument("--thistle", required=True)
    parser.add_argument("--list", required=True)
    parser.add_argument("--hostile", help="a thistle.exe whose names try to leave the folder")
    args = parser.parse_args()
    if "WINEPREFIX" not in os.environ:
        sys.exit("WINEPREFIX is not set: run through tools/in-namespace.sh")

    local, local_windows = local_app_data(os.environ["WINEPREFIX"])
    kestrane = local / "kestrane"
    subprocess.run(["rm", "-rf", str(kestrane)], check=True)
    vrel = kestrane / "downloader" / "vrel"
    vrel_windows = local_windows + "\\kestrane\\downloader\\vrel\\"
    entries = package_entries(args.list)
    check(any(name == "/bramble.exe" for name, _, _ in entries), "the package names bramble.exe")

    # First start on a fresh account.
    code, output, started = run(args.wine, args.thistle)
    marker = vrel / "started"
    arrived = wait_for(marker, 60)
    took = time.monotonic() - started
    check(code == 0, "exit code 0, not %d" % code)
    check(output.startswith("dir:%s\nCLoader::Extract()\n" % vrel_windows),
          "the folder and the extraction first: " + output[:200])
    tail = "CLoader::Start()\nShellExecute:%sbramble.exe\n" % vrel_windows
    check(output.endswith(tail), "ends starting %sbramble.exe: %s" % (vrel_windows, output[-300:]))
    check("\\\\" not in output, "no doubled separator in any path: " + output)
    for name, source, _ in entries:
        unpacked = vrel / name.lstrip("/")
        check(unpacked.is_file() and unpacked.read_bytes() == pathlib.Path(source).read_bytes(),
              name + " unpacked whole below the folder")
    check(arrived, "bramble.exe started")
    if arrived:
        record = marker.read_text()
        check(record == vrel_windows.rstrip("\\") + "\n0\n",
              "started in the unpack folder without arguments: %r" % record)
    print("thistle.exe to the downloader's start: %.2f s" % took, flush=True)

    # A later start restores and replaces, and keeps the downloader's files.
    marker.unlink(missing_ok=True)
    (vrel / "union.db").unlink()
    damaged = vrel / "install.ini"
    damaged.write_bytes(b"damaged")
    damaged.chmod(stat.S_IRUSR)
    (vrel / "logs").mkdir(exist_ok=True)
    (vrel / "logs" / "keep.log").write_text("the downloader's own file")
    code, output, _ = run(args.wine, args.thistle)
    check(code == 0, "second start: exit code 0, not %d" % code)
    for name, source, _ in entries:
        unpacked = vrel / name.lstrip("/")
        check(unpacked.is_file() and unpacked.read_bytes() == pathlib.Path(source).read_bytes(),
              name + " restored by the second start")
    check((vrel / "logs" / "keep.log").read_text() == "the downloader's own file",
          "the downloader's own file kept")
    check(wait_for(marker, 60), "bramble.exe started again")

    check(sorted(p.name for p in kestrane.iterdir()) == ["downloader"], "nothing else in kestrane")

    if args.hostile:
        hostile(args.wine, args.hostile, kestrane, vrel)
    no_local_folder(args.wine, args.thistle, kestrane)
    sys.exit(1 if FAILURES else 0)


def files_below(folder):
    return {os.path.join(root, name) for root, _, names in os.walk(folder) for name in names}


def hostile(wine, thistle, kestrane, vrel):
    """Names that try to leave: only the harmless ones land, below the folder."""
    subprocess.run(["rm", "-rf", str(kestrane)], check=True)
    drive_c = pathlib.Path(os.environ["WINEPREFIX"]) / "drive_c"
    before = files_below(drive_c) | files_below(os.getcwd())
    code, output, _ = run(wine, thistle)
    check(code == 0, "hostile package: exit code 0, not %d" % code)
    check(wait_for(vrel / "started", 60), "hostile package: bramble.exe started")
    # .thistle.lock: where runs of thistle meet (leftovers of killed unpacks).
    check(sorted(p.name for p in vrel.iterdir()) ==
          [".thistle.lock", "abs", "back", "bramble.exe", "started"],
          "hostile package: only the harmless names below the folder: %s"
          % sorted(p.name for p in vrel.iterdir()))
    for name in ("../x", "a/../../x", "..\\..\\..\\y", "D:evil", "C:\\hostile-drive",
                 "C:/hostile-drive-slash"):
        check("SkipUnsafeName(%s)\n" % name in output, "hostile package: %s refused" % name)
    strays = (files_below(drive_c) | files_below(os.getcwd())) - before
    strays = {path for path in strays if not path.startswith(str(kestrane) + os.sep)}
    # Wine keeps its registry files up to date while programs run.
    strays = {path for path in strays if not path.endswith(".reg")}
    check(not strays, "hostile package: nothing written outside the folder: %s" % sorted(strays))
    print("hostile package: %d files around the folder unchanged" % len(before), flush=True)


SHELL_FOLDERS = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders"


def set_local_app_data(wine, value):
    subprocess.run([wine, "reg", "add", SHELL_FOLDERS, "/v", "Local AppData", "/t",
                    "REG_EXPAND_SZ", "/d", value, "/f"], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def no_local_folder(wine, thistle, kestrane):
    """A profile whose local application data folder cannot be had: exit -3."""
    subprocess.run(["rm", "-rf", str(kestrane)], check=True)
    set_local_app_data(wine, "Q:\\nowhere")  # a drive the prefix does not have
    try:
        code, output, _ = run(wine, thistle)
    finally:
        set_local_app_data(wine, "%USERPROFILE%\\AppData\\Local")
    # Wine hands the exit code on as Linux keeps it: its low 8 bits.
    check(code == (-3) & 0xFF, "no local folder: exit code -3, not %d" % code)
    check(output.startswith("Get Local Path Failed LastErrorID:"),
          "no local folder: says so: %r" % output[:120])
    check(not kestrane.exists(), "no local folder: nothing unpacked")
    print("no local folder: exit code %d, %r" % (code, output), flush=True)


if __name__ == "__main__":
    main()
