#!/usr/bin/env python3
"""The Windows downloader as a player meets it, under Wine.

  downloader_win32_e2e.py --wine WINE --thistle thistle.exe --host-build DIR
                          --demo DIR [--scenario first-run|interrupted]
                          [--rate BPS] [--shots DIR]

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
downloader's end, dl.ini and the log.

The interrupted scenario (seeds slowed): while the game downloads, a second
start of thistle.exe brings the running window forward and ends; then Windows
ends the session (wineboot --end-session) and the downloader stops as its
close button does, with one "close" report and its resume data on disk; the
next start continues the download to the finish.

With --shots, a screenshot of each step (the demo). Exit code 77 (skipped)
without the build host's tools.
"""
import argparse
import base64
import configparser
import io
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

HERE = pathlib.Path(__file__).resolve().parent
TOP = HERE.parents[1]
sys.path.insert(0, str(TOP / "tools" / "windows"))
import wine_prefix  # noqa: E402
from scene_support import FAILURES, Reports, check, same_tree, stop_all, wait  # noqa: E402

SKIPPED = 77
STATS_PORT = 18080


class Scene:
    def __init__(self, args, work):
        self.args = args
        self.work = work
        self.prefix = os.environ["WINEPREFIX"]
        self.services = []
        self.drive = None
        self.vrel = pathlib.Path("/nonexistent")
        host = pathlib.Path(args.host_build)
        self.click = str(host / "tools" / "demo" / "demo_click")
        self.swarm_run = str(host / "tests" / "support" / "swarm" / "swarm_run")
        self.reports = Reports(work / "stats.jsonl")

    def tools_present(self):
        return all(os.access(tool, os.X_OK) for tool in (self.click, self.swarm_run))

    def start_recorder(self, name, port, mode=None):
        """An HTTP recorder on port writing work/<name>.jsonl; mode as its control file says."""
        command = ["python3", str(TOP / "tests" / "support" / "http" / "http_recorder.py"),
                   "--port", str(port), "--record", str(self.work / (name + ".jsonl")),
                   "--port-file", str(self.work / (name + ".port"))]
        if mode:
            (self.work / (name + ".control")).write_text(json.dumps({"mode": mode}))
            command += ["--control", str(self.work / (name + ".control"))]
        self.services.append(subprocess.Popen(command, stdout=subprocess.DEVNULL,
                                              stderr=subprocess.DEVNULL))
        if not wait(lambda: (self.work / (name + ".port")).exists(), 20):
            sys.exit("the recorder %s did not start" % name)
        return self.work / (name + ".jsonl")

    def start_services(self):
        self.start_recorder("stats", STATS_PORT)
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
        self.drive = wine_prefix.Drive(self.args.wine, self.prefix, "D", self.drive_d)
        install = configparser.ConfigParser()
        raw = (TOP / "loader" / "package" / "install.ini").read_bytes()
        try:
            install.read_string(raw.decode("utf-8"))
        except UnicodeDecodeError:
            install.read_string(raw.decode("gbk"))  # as publishers' files often are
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
        stop_all(self.services)
        if self.drive:
            self.drive.close()


def game_folder(drive_d):
    downloads = drive_d / "GameDownload"
    games = [p for p in downloads.iterdir() if p.is_dir()] if downloads.is_dir() else []
    return games[0] if games else None


def run_thistle(scene, args):
    thistle = subprocess.run([args.wine, args.thistle], stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, timeout=180)
    return check(thistle.returncode == 0,
                 "thistle.exe ends with 0 (not %d)" % thistle.returncode)


def start_player(scene, args):
    """thistle.exe to the shown window and its 'open' report."""
    started = time.monotonic()
    run_thistle(scene, args)
    if not check(subprocess.run([scene.click, "wait", "DownLoader", "120"]).returncode == 0,
                 "the window DownLoader is shown"):
        return False
    print("thistle.exe to the window: %.1f s" % (time.monotonic() - started), flush=True)
    return check(scene.reports.wait_for("open", 30), "the 'open' report arrives")


def dialog_pictured(scene, button, title, layout, shot):
    """Opens a dialog from the main window, pictures it and cancels it (the demo)."""
    if not scene.click_control(button):
        return
    if subprocess.run([scene.click, "wait", title, "20"]).returncode == 0:
        time.sleep(1)
        scene.shot(shot)
        subprocess.run([scene.click, "click", str(scene.vrel / "downloader.skin"), layout, title,
                        "btnCancel"])
        wait(lambda: subprocess.run(["xdotool", "search", "--name", "^%s$" % title],
                                    stdout=subprocess.DEVNULL).returncode != 0, 10)


def play(scene, args):
    if not start_player(scene, args):
        return
    time.sleep(2)
    scene.shot("1-start")
    if args.shots:
        dialog_pictured(scene, "btnSetting", "设置", "settings.xml", "1a-settings")

    check(scene.click_control("btnStart"), "开始安装 clicked")
    time.sleep(3)
    scene.shot("2-downloading")
    if args.shots:
        # Closing while the game downloads asks first; cancelling keeps it going.
        dialog_pictured(scene, "btnClose", "CONFIRM", "exit_confirm.xml", "2a-exit-confirm")
    check(scene.reports.wait_for("finish", args.finish_limit),
          "the 'finish' report arrives: %s" % scene.reports.events())
    time.sleep(1)
    scene.shot("3-finished")

    game = game_folder(scene.drive_d)
    if check(game is not None, "the game folder is on drive D: under GameDownload"):
        # The channel file is the one file the downloader replaces with its own.
        wrong = [name for name in same_tree(game, pathlib.Path(args.demo) / "payload" / game.name)
                 if name != "union.db"]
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
    milestones = ("open", "begin", "finish", "launch")
    check([e for e in events if e in milestones] == list(milestones) and
          events[:2] == ["open", "begin"] and events[-1:] == ["launch"] and "close" not in events,
          "open, begin, the progress, finish and launch in order, no close: %s" % events)
    progress = [p for event, p in scene.reports.reports() if event == "progress"]
    check(progress == sorted(set(progress)) and all(0 < p <= 100 for p in progress),
          "the progress reports go up in whole percentages: %s" % progress)


def log_text(scene):
    logs = sorted((scene.vrel / "logs").glob("*")) if (scene.vrel / "logs").is_dir() else []
    return "".join(log.read_text(errors="replace") for log in logs)


def interrupted(scene, args):
    """A second start while downloading, then the session's end, then the next
    start goes on from where the download was."""
    if not start_player(scene, args):
        return
    check(scene.click_control("btnStart"), "开始安装 clicked")
    check(scene.reports.wait_for("progress", 60), "the download is under way")

    # The player starts the game's file again: the running window is asked for
    # and the new downloader ends.
    first = wine_prefix.processes(scene.prefix, "bramble.exe")
    run_thistle(scene, args)
    check(wait(lambda: "Another start asked for the window" in log_text(scene), 30),
          "the running downloader is asked for its window")
    check(wait(lambda: wine_prefix.processes(scene.prefix, "bramble.exe") == first, 30),
          "one downloader runs, the first: %s" % wine_prefix.processes(scene.prefix, "bramble.exe"))
    scene.shot("1-second-start")

    # Windows ends the session: the downloader stops the way its close button
    # does, without a question, and keeps what it has.
    before = scene.reports.events()
    subprocess.run([args.wine, "wineboot", "--end-session"], check=False,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    check(wait(lambda: not scene.bramble_running(), 30), "the downloader ends with the session")
    # The engine's stop writes the resume data at once; its loop then lingers
    # for the trackers' goodbyes, which the session's end may cut short.
    log = log_text(scene)
    ending = log.find("The session ends")
    check(ending >= 0 and log.find("resume data written", ending) > ending,
          "it wrote its resume data as the session ended")
    check(scene.reports.events()[len(before):] == ["close"],
          "one 'close' report: %s" % scene.reports.events()[len(before):])
    check(list(scene.vrel.glob("*.cfg")) != [] or list(scene.vrel.glob("*.resume")) != [],
          "the resume data is on disk: %s" % sorted(p.name for p in scene.vrel.iterdir()))

    # The next start goes on.
    mark = len(scene.reports.events())
    if not start_player(scene, args):
        return
    check(scene.click_control("btnStart"), "开始安装 clicked again")
    check(wait(lambda: "continue" in scene.reports.events()[mark:], 30),
          "the download continues: %s" % scene.reports.events()[mark:])
    check(scene.reports.wait_for("finish", args.finish_limit), "and finishes")
    subprocess.run([args.wine, "wineboot", "--end-session"], check=False,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    check(wait(lambda: not scene.bramble_running(), 30), "the downloader ends with the session")


CRASH_PORT = 18081
CRASH_PATH = "/index.php/crashReport/uploadExternal"


def crash(scene, args):
    """A test build's bramble.exe crashes a second after its window is up; the
    guard starts crash-sender.exe, which writes the minidump, pictures the
    window and uploads the report to a receiver that judges it as the
    publisher's would."""
    record = scene.start_recorder("crash", CRASH_PORT, mode="crashrpt")
    # thistle.exe hands its environment on to the downloader and the sender.
    os.environ["BRAMBLE_CRASH"] = "segv"
    os.environ["CRASH_SENDER_ANSWER"] = "send"
    try:
        if not start_player(scene, args):
            return
    finally:
        del os.environ["BRAMBLE_CRASH"], os.environ["CRASH_SENDER_ANSWER"]
    check(wait(lambda: not scene.bramble_running(), 90), "the downloader ends with its crash")
    if not check(wait(lambda: record.exists() and record.read_text().strip(), 90),
                 "a crash report arrives"):
        return
    request = json.loads(record.read_text().splitlines()[0])
    check(request["method"] == "POST" and request["path"] == CRASH_PATH,
          "it is posted to the build's address: %s %s" % (request["method"], request["path"]))
    check(request["verdict"] == "200 Success", "the receiver takes it: %s" % request["verdict"])
    parts = {part["name"]: part for part in request["parts"]}
    check(parts.get("appname", {}).get("body_b64") == base64.b64encode(b"downloader").decode(),
          "it names the program")
    archive = parts.get("crashrpt")
    if not check(archive is not None, "it carries the report archive"):
        return
    with zipfile.ZipFile(io.BytesIO(base64.b64decode(archive["body_b64"]))) as report:
        names = report.namelist()
        check("crashdump.dmp" in names and report.read("crashdump.dmp")[:4] == b"MDMP",
              "the archive holds a minidump: %s" % names)
        pictures = [n for n in names if n.lower().endswith((".jpg", ".jpeg"))]
        check(pictures and report.read(pictures[0])[:2] == b"\xff\xd8",
              "and a picture of the window: %s" % names)
        text = report.read("report.txt").decode("utf-8", "replace") if "report.txt" in names else ""
        check("Application: downloader" in text, "and the report text")
    # The lock the senders share stays; the report goes once it was taken.
    check(wait(lambda: not [p for p in (scene.vrel / "crash_reports").glob("*")
                            if p.name != ".offer.lock"], 30),
          "nothing is left to offer again once it was taken")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", required=True)
    parser.add_argument("--thistle", required=True)
    parser.add_argument("--host-build", required=True)
    parser.add_argument("--demo", required=True, help="the build's demo folder")
    parser.add_argument("--rate", type=int, default=0, help="each seed's bytes/s")
    parser.add_argument("--shots", help="screenshot folder")
    parser.add_argument("--finish-limit", type=int, default=300)
    parser.add_argument("--scenario", choices=["first-run", "interrupted", "crash"],
                        default="first-run")
    args = parser.parse_args()
    if args.scenario == "interrupted" and not args.rate:
        args.rate = 512 * 1024  # the download must still run when the session ends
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
        if args.scenario == "interrupted":
            interrupted(scene, args)
        elif args.scenario == "crash":
            crash(scene, args)
        else:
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
