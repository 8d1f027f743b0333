#!/usr/bin/env python3
"""The Windows downloader as a player meets it, under Wine.

  downloader_win32_e2e.py --wine WINE --thistle thistle.exe --host-build DIR
                          --demo DIR [--rate BPS] [--shots DIR]

thistle.exe (the real package: bramble.exe, the skin, the demo game's torrent)
is started in the test run's Wine prefix on a fresh account. The Linux side
seeds the demo game (DIR/payload, DIR/download.torrent: opentracker, two
aria2c seeders and the nginx web seed on the torrent's loopback ports) and
records the usage reports on the build's statistics address. The prefix gets
a drive D: of its own for the run, the drive a player's game goes to.

The player's part: wait for the window, click "开始安装" (btnStart), wait for
the "finish" report, click "开始游戏" (btnInstall). Checked: the reports in
order, every game file byte for byte against the seeds', the desktop link
the downloader places, the game's start (its launcher records it), the
downloader's end, dl.ini and the log. With --shots, a screenshot of each
step (the demo). Exit code 77 (skipped) without the build host's tools.
"""
import argparse
import configparser
import filecmp
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse

HERE = pathlib.Path(__file__).resolve().parent
TOP = HERE.parents[1]
sys.path.insert(0, str(TOP / "tools" / "windows"))
import wine_prefix  # noqa: E402

SKIPPED = 77
STATS_PORT = 18080
FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
    print(("ok: " if condition else "FAIL: ") + what, flush=True)
    return condition


def wait(predicate, seconds, step=0.25):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if predicate():
            return True
        time.sleep(step)
    return predicate()


class Reports:
    """The usage reports the statistics sink recorded, as event names."""

    def __init__(self, record):
        self.record = record

    def events(self):
        found = []
        if not self.record.exists():
            return found
        for line in self.record.read_text(errors="replace").splitlines():
            try:
                path = json.loads(line).get("path", "")
            except ValueError:
                continue
            query = urllib.parse.parse_qs(urllib.parse.urlsplit(path).query)
            found += query.get("eventType", [])
        return found

    def wait_for(self, event, seconds):
        return wait(lambda: event in self.events(), seconds)


class Scene:
    def __init__(self, args, work):
        self.args = args
        self.work = work
        self.prefix = os.environ["WINEPREFIX"]
        self.services = []
        self.drive = None
        host = pathlib.Path(args.host_build)
        self.click = str(host / "tools" / "demo" / "demo_click")
        self.swarm_run = str(host / "tests" / "support" / "swarm" / "swarm_run")
        self.reports = Reports(work / "stats.jsonl")

    def tools_present(self):
        return all(os.access(tool, os.X_OK) for tool in (self.click, self.swarm_run))

    def start_services(self):
        recorder = TOP / "tests" / "support" / "http" / "http_recorder.py"
        self.services.append(subprocess.Popen(
            ["python3", str(recorder), "--port", str(STATS_PORT), "--record",
             str(self.work / "stats.jsonl"), "--port-file", str(self.work / "stats.port")],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        if not wait(lambda: (self.work / "stats.port").exists(), 20):
            sys.exit("the statistics sink did not start")
        demo = pathlib.Path(self.args.demo)
        swarm = [self.swarm_run, "--torrent", str(demo / "download.torrent"), "--payload",
                 str(demo / "payload"), "--work", str(self.work / "swarm"), "--seeders", "2"]
        if self.args.rate:
            swarm += ["--seeder-limit", str(self.args.rate), "--webseed-limit", str(self.args.rate)]
        process = subprocess.Popen(swarm, stdout=subprocess.PIPE, text=True)
        self.services.append(process)
        if not process.stdout.readline().startswith("ready"):
            sys.exit("swarm_run did not get ready")

    def fresh_player(self):
        local, _ = wine_prefix.local_app_data(self.prefix)
        shutil.rmtree(local / "kestrane", ignore_errors=True)
        self.vrel = local / "kestrane" / "downloader" / "vrel"
        self.desktop = wine_prefix.desktop(self.prefix)
        self.drive_d = self.work / "drive_d"
        self.drive = wine_prefix.Drive(self.prefix, "D", self.drive_d)
        install = configparser.ConfigParser()
        install.read(TOP / "loader" / "package" / "install.ini", encoding="gbk")
        self.link = self.desktop / install.get("INSTALL", "DESKTOP", fallback="start.lnk")
        self.link.unlink(missing_ok=True)

    def shot(self, name):
        if self.args.shots:
            pathlib.Path(self.args.shots).mkdir(parents=True, exist_ok=True)
            subprocess.run(["import", "-window", "root",
                            os.path.join(self.args.shots, name + ".png")], check=False)

    def click_control(self, control):
        return subprocess.run([self.click, "click", str(self.vrel / "downloader.skin"),
                               "downloader.xml", "DownLoader", control]).returncode == 0

    def bramble_running(self):
        return bool(wine_prefix.processes(self.prefix, "bramble.exe"))

    def close(self):
        wine_prefix.kill(self.prefix, "bramble.exe")
        for process in self.services:
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
        if self.drive:
            self.drive.close()


def game_folder(drive_d):
    downloads = drive_d / "GameDownload"
    games = [p for p in downloads.iterdir() if p.is_dir()] if downloads.is_dir() else []
    return games[0] if games else None


def same_tree(mine, theirs):
    """Relative names of the files that differ or miss in mine."""
    wrong = []
    for root, _, names in os.walk(theirs):
        for name in names:
            source = pathlib.Path(root) / name
            copy = mine / source.relative_to(theirs)
            if not copy.is_file() or not filecmp.cmp(source, copy, shallow=False):
                wrong.append(str(source.relative_to(theirs)))
    return wrong


def play(scene, args):
    started = time.monotonic()
    thistle = subprocess.run([args.wine, args.thistle], stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, timeout=180)
    check(thistle.returncode == 0, "thistle.exe ends with 0 (not %d)" % thistle.returncode)
    if not check(subprocess.run([scene.click, "wait", "DownLoader", "120"]).returncode == 0,
                 "the window DownLoader is shown"):
        return
    print("thistle.exe to the window: %.1f s" % (time.monotonic() - started), flush=True)
    check(scene.reports.wait_for("open", 30), "the 'open' report arrives")
    time.sleep(2)
    scene.shot("1-start")

    check(scene.click_control("btnStart"), "开始安装 clicked")
    time.sleep(3)
    scene.shot("2-downloading")
    check(scene.reports.wait_for("finish", args.finish_limit),
          "the 'finish' report arrives: %s" % scene.reports.events())
    time.sleep(1)
    scene.shot("3-finished")

    game = game_folder(scene.drive_d)
    if check(game is not None, "the game folder is on drive D: under GameDownload"):
        wrong = same_tree(game, pathlib.Path(args.demo) / "payload" / game.name)
        check(not wrong, "every game file equals the seeds' byte for byte: %s" % wrong[:5])
        check((game / "union.db").read_bytes() == (scene.vrel / "union.db").read_bytes()
              if (game / "union.db").exists() else False,
              "the channel file is the package's")
    check(wait(scene.link.exists, 15), "the desktop link %s is placed" % scene.link.name)
    if scene.link.exists():
        link = scene.link.read_bytes()
        check(link[:4] == b"\x4c\x00\x00\x00", "the link is a shell link")
        check("GameLauncher.exe".encode("utf-16-le") in link or b"GameLauncher.exe" in link,
              "the link points at GameLauncher.exe")

    check(scene.click_control("btnInstall"), "开始游戏 clicked")
    if game is not None:
        check(wait((game / "launched.txt").exists, 30), "the game's launcher ran")
    check(scene.reports.wait_for("launch", 20), "the 'launch' report arrives")
    check(wait(lambda: not scene.bramble_running(), 60), "the downloader ends after the start")
    scene.shot("4-game-started")

    settings = (scene.vrel / "dl.ini").read_bytes() if (scene.vrel / "dl.ini").exists() else b""
    check(b"D:\\GameDownload" in settings or "D:\\GameDownload".encode("utf-16-le") in settings,
          "dl.ini keeps the folder D:\\GameDownload: %r" % settings[:200])
    logs = list((scene.vrel / "logs").glob("*")) if (scene.vrel / "logs").is_dir() else []
    check(any(b"Program Start" in log.read_bytes() for log in logs), "the day's log was written")
    events = scene.reports.events()
    order = [e for e in ("open", "start", "finish", "launch") if e in events]
    check(order == sorted(order, key=events.index), "reports in order: %s" % events)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", required=True)
    parser.add_argument("--thistle", required=True)
    parser.add_argument("--host-build", required=True)
    parser.add_argument("--demo", required=True, help="the build's demo folder")
    parser.add_argument("--rate", type=int, default=0, help="each seed's bytes/s")
    parser.add_argument("--shots", help="screenshot folder")
    parser.add_argument("--finish-limit", type=int, default=300)
    args = parser.parse_args()
    if "WINEPREFIX" not in os.environ:
        sys.exit("WINEPREFIX is not set: run through tools/in-namespace.sh")

    work = pathlib.Path(tempfile.mkdtemp(prefix="bramble-win-e2e-"))
    scene = Scene(args, work)
    if not scene.tools_present():
        print("the build host's demo_click and swarm_run are missing: build %s first"
              % args.host_build, flush=True)
        return SKIPPED
    try:
        scene.fresh_player()
        scene.start_services()
        play(scene, args)
    finally:
        scene.close()
        if FAILURES:
            for log in (scene.vrel / "logs").glob("*") if (scene.vrel / "logs").is_dir() else []:
                print("--- %s (last lines)\n%s" % (log.name, "\n".join(
                    log.read_text(errors="replace").splitlines()[-30:])))
        shutil.rmtree(work, ignore_errors=True)
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
