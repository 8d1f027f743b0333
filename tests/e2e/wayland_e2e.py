#!/usr/bin/env python3
"""The downloader on a Wayland desktop, under a headless sway.

  wayland_e2e.py --scenario first-run|desktop --thistle THISTLE
                 --launcher ACTIVATION_LAUNCHER --pointer VIRTUAL_POINTER
                 --click DEMO_CLICK --swarm-run SWARM_RUN --torrent FILE
                 --payload DIR

sway runs headless (no GPU, no input devices) as an unprivileged user, the
way a player's session runs; xdg-activation is honoured as a focusing
compositor would (focus_on_window_activation focus). thistle starts on a
fresh account with only WAYLAND_DISPLAY to reach a display.

The first-run scene: the demo game is seeded on loopback (opentracker, two
aria2c seeders, the nginx web seed) and the usage reports are recorded; a
virtual pointer (the compositor has no mouse) clicks "开始安装", the download
finishes, it clicks "开始游戏", and the game's launcher starts. Checked: the
reports in order, the game's files, the launcher's start, the desktop
launcher, the downloader's end.

The desktop scene checks:

- the skinned window maps without a frame of the compositor's: sway draws
  frames for windows that do not say they draw their own, so an undecorated
  GTK window got sway's title bar above its skin;
- a second start brings the running window to the front. The player's file
  manager is played by activation_launcher, whose window has the focus; a
  key pressed in it starts thistle again with the activation token the
  compositor grants for that key press (xdg-activation). Without the token
  passed on, the compositor refuses the focus to the running window;
- a crash report carries a picture of the window (BRAMBLE_CRASH=segv, a test
  build): no process may read another's window on Wayland, so the sender
  reads the frame the window kept of its own last paint.
"""
import argparse
import filecmp
import json
import os
import pathlib
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from scene_support import FAILURES, Reports, check, same_tree, stop_all, wait

NOBODY = 65534
SCREEN = (1280, 800)
STATS_PORT = 18080
HERE = pathlib.Path(__file__).resolve().parent
TOP = HERE.parents[1]


class Sway:
    """A headless sway of its own user, and what it says of its windows."""

    CONFIG = (
        "xwayland disable\n"
        "focus_on_window_activation focus\n"
        f"output HEADLESS-1 resolution {SCREEN[0]}x{SCREEN[1]}\n"
    )

    def __init__(self, work):
        self.run_dir = work / "run"
        home = work / "sway-home"
        for folder in (self.run_dir, home):
            folder.mkdir(mode=0o700)
            os.chown(folder, NOBODY, NOBODY)
        config = work / "sway.config"
        config.write_text(self.CONFIG)
        self.log = open(work / "sway.log", "w")
        env = {
            "PATH": os.environ["PATH"],
            "HOME": str(home),
            "XDG_RUNTIME_DIR": str(self.run_dir),
            "WLR_BACKENDS": "headless",
            "WLR_LIBINPUT_NO_DEVICES": "1",
            "WLR_RENDERER": "pixman",
        }
        # sway refuses to run as root.
        self.process = subprocess.Popen(
            ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups",
             "sway", "-c", str(config), "-d"],
            env=env, stdout=self.log, stderr=subprocess.STDOUT)
        self.socket = wait(lambda: next(self.run_dir.glob("sway-ipc.*.sock"), None), 15)
        self.display = "wayland-1"
        if not self.socket or not (self.run_dir / self.display).exists():
            raise RuntimeError(f"sway did not start; see {work / 'sway.log'}")

    def client_env(self, work):
        return {
            "PATH": os.environ["PATH"],
            "HOME": str(work / "home"),
            "XDG_DATA_HOME": str(work / "data"),
            "XDG_CONFIG_HOME": str(work / "config"),
            "XDG_CACHE_HOME": str(work / "cache"),
            "XDG_RUNTIME_DIR": str(self.run_dir),
            "WAYLAND_DISPLAY": self.display,
            "GDK_BACKEND": "wayland",
            "NO_AT_BRIDGE": "1",
            "GSETTINGS_BACKEND": "memory",
            "LANG": "C.UTF-8",
        }

    def views(self):
        """Every window sway manages, as its tree lists them."""
        out = subprocess.run(["swaymsg", "-s", str(self.socket), "-t", "get_tree"],
                             capture_output=True, text=True, check=False).stdout
        if not out:
            return []
        found = []

        def walk(node):
            if node.get("pid"):
                found.append(node)
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)

        walk(json.loads(out))
        return found

    def view(self, app_id):
        return next((v for v in self.views() if v.get("app_id") == app_id), None)

    def close(self):
        stop_all([self.process])
        self.log.close()


def processes_under(folder):
    """Processes whose program lies under folder (bramble leaves thistle's tree)."""
    found = []
    for entry in pathlib.Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            exe = os.readlink(entry / "exe")
        except OSError:
            continue
        if exe.startswith(str(folder) + "/"):
            found.append(int(entry.name))
    return found


def stop_processes_under(folder):
    for pid in processes_under(folder):
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    if not wait(lambda: not processes_under(folder), 15):
        for pid in processes_under(folder):
            os.kill(pid, signal.SIGKILL)


def jpeg_size(path):
    """(width, height) from a JPEG's frame header, or None."""
    data = path.read_bytes()
    at = 2
    while at + 9 < len(data) and data[at] == 0xFF:
        marker, length = data[at + 1], int.from_bytes(data[at + 2:at + 4], "big")
        if marker in (0xC0, 0xC1, 0xC2):
            return (int.from_bytes(data[at + 7:at + 9], "big"),
                    int.from_bytes(data[at + 5:at + 7], "big"))
        at += 2 + length
    return None


def crash_scene(args, work, sway, window_size):
    env = dict(sway.client_env(work), BRAMBLE_CRASH="segv")
    reports = work / "data" / "kestrane" / "downloader" / "vrel" / "crash_reports"
    subprocess.run([args.thistle], env=env, capture_output=True, timeout=60)

    def picture():
        return next((p for p in reports.glob("*/screenshot.jpg")
                     if not p.parent.name.endswith(".partial")), None)

    shot = wait(picture, 40)
    if not check(shot is not None, "the crash report carries a picture of the window"):
        print([str(p) for p in reports.rglob("*")])
        return
    check(jpeg_size(shot) == window_size,
          f"the picture is the window's size ({jpeg_size(shot)}, window {window_size})")


def check_frameless(sway, when):
    view = sway.view("bramble") or {"border": "gone", "deco_rect": {"height": -1}}
    check(view["border"] == "csd" and view["deco_rect"]["height"] == 0,
          f"the window carries no frame of the compositor's {when} "
          f"(border {view['border']}, title bar {view['deco_rect']['height']} px)")


class FirstRun:
    """The services of the first-run scene and the player's hand."""

    def __init__(self, args, work, sway):
        self.args = args
        self.work = work
        self.sway = sway
        self.env = sway.client_env(work)
        (work / "home" / "Desktop").mkdir(parents=True)
        self.vrel = work / "data" / "kestrane" / "downloader" / "vrel"
        self.services = []
        self.reports = Reports(work / "stats.jsonl")

    def start(self):
        recorder = subprocess.Popen(
            ["python3", str(TOP / "tests" / "support" / "http" / "http_recorder.py"),
             "--port", str(STATS_PORT), "--record", str(self.work / "stats.jsonl"),
             "--port-file", str(self.work / "stats.port")],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.services.append(recorder)
        swarm = subprocess.Popen(
            [self.args.swarm_run, "--torrent", self.args.torrent, "--payload", self.args.payload,
             "--work", str(self.work / "swarm"), "--seeders", "2"],
            stdout=subprocess.PIPE, text=True)
        self.services.append(swarm)
        self.pointer = subprocess.Popen([self.args.pointer, str(SCREEN[0]), str(SCREEN[1])],
                                        env=self.env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)
        self.services.append(self.pointer)
        return (wait(lambda: (self.work / "stats.port").exists(), 20)
                and swarm.stdout.readline().startswith("ready")
                and self.pointer.stdout.readline().strip() == "ready")

    def click(self, control):
        """Clicks a control of the downloader's window where sway shows it."""
        centre = subprocess.run(
            [self.args.click, "centre", str(self.vrel / "downloader.skin"), "downloader.xml",
             control], capture_output=True, text=True)
        view = self.sway.view("bramble")
        if centre.returncode != 0 or not view:
            return False
        cx, cy = (int(v) for v in centre.stdout.split())
        x = view["rect"]["x"] + view["window_rect"]["x"] + cx
        y = view["rect"]["y"] + view["window_rect"]["y"] + cy
        self.pointer.stdin.write(f"click {x} {y}\n")
        self.pointer.stdin.flush()
        return self.pointer.stdout.readline().strip() == "clicked"

    def game_folder(self):
        downloads = self.work / "home" / "GameDownload"
        games = [p for p in downloads.iterdir() if p.is_dir()] if downloads.is_dir() else []
        return games[0] if games else None

    def close(self):
        stop_all(self.services)


def first_run_scene(args, work, sway):
    scene = FirstRun(args, work, sway)
    try:
        if not check(scene.start(), "the swarm, the statistics recorder and the pointer are up"):
            return
        first = subprocess.run([args.thistle], env=scene.env, capture_output=True, text=True,
                               timeout=60)
        check(first.returncode == 0, "thistle started the downloader")
        if not check(wait(lambda: sway.view("bramble"), 30), "the window mapped on sway"):
            return
        check(scene.reports.wait_for("open", 30), "the 'open' report arrives")
        time.sleep(2)  # the first paint
        if not check(scene.click("btnStart"), "clicked 开始安装"):
            return
        if not check(scene.reports.wait_for("finish", 240), "the download finished"):
            print(scene.reports.events())
            return
        game = scene.game_folder()
        wrong = same_tree(game, pathlib.Path(args.payload) / game.name) if game else ["all"]
        # union.db is replaced by the channel's copy from the package at the finish.
        check(wrong == ["union.db"] and filecmp.cmp(game / "union.db", scene.vrel / "union.db",
                                                    shallow=False),
              f"every game file is the seeds' byte for byte, union.db the channel's "
              f"(differing: {wrong[:5]})")
        time.sleep(1)
        check(scene.click("btnInstall"), "clicked 开始游戏")
        check(wait(lambda: game and (game / "launched.txt").exists(), 30),
              "the game's launcher ran (launched.txt)")
        check(any((work / "home" / "Desktop").glob("*.desktop")),
              "a desktop launcher is on the desktop")
        check(wait(lambda: not processes_under(scene.vrel), 30), "the downloader ended")
        events = scene.reports.events()
        order = [e for e in events if e != "progress"]
        check(order[:4] == ["open", "begin", "finish", "launch"],
              f"the reports in order: open, begin, progress..., finish, launch ({events})")
    finally:
        stop_processes_under(work)
        scene.close()


def scene(args, work, sway):
    env = sway.client_env(work)
    program_folder = work / "data" / "kestrane" / "downloader" / "vrel"
    first = subprocess.run([args.thistle], env=env, capture_output=True, text=True, timeout=60)
    if not check(first.returncode == 0, "thistle started the downloader"):
        print(first.stdout, first.stderr)
        return
    bramble = wait(lambda: sway.view("bramble"), 30)
    if not check(bramble is not None, "the downloader's window mapped on sway"):
        return

    # The skin is the whole window: sway adds no title bar or border of its own.
    # The decoration mode is settled a moment after the window maps.
    time.sleep(2)
    geometry = sway.view("bramble")["geometry"]
    window_size = (geometry["width"], geometry["height"])
    check_frameless(sway, "as it maps")

    launcher_log = open(work / "launcher.log", "w")
    launcher = subprocess.Popen([args.launcher, args.thistle], env=env, stdout=launcher_log,
                                stderr=subprocess.STDOUT)
    try:
        focused_launcher = wait(
            lambda: (sway.view("activation_launcher") or {}).get("focused"), 30)
        if not check(focused_launcher, "the player's launcher window has the focus"):
            return
        check(not sway.view("bramble")["focused"], "the downloader's window lost the focus")

        # The key press: a virtual keyboard appears, the launcher gets it once
        # GTK has bound the keyboard (the pause), and starts thistle again.
        subprocess.run(["wtype", "-s", "1000", "-k", "Return"], env=env, check=True, timeout=30)
        launched = wait(lambda: "launched" in (work / "launcher.log").read_text(), 15)
        if not check(launched, "the launcher started thistle a second time"):
            print((work / "launcher.log").read_text())
            return
        check(wait(lambda: (sway.view("bramble") or {}).get("focused"), 20),
              "the second start brought the running window to the front")
        time.sleep(1)
        check(sum(1 for v in sway.views() if v.get("app_id") == "bramble") == 1,
              "one downloader window")
        check_frameless(sway, "when it comes to the front")
        check(len(processes_under(program_folder)) == 1, "one downloader process")
        log = "".join(p.read_text(errors="replace") for p in (program_folder / "logs").glob("*"))
        check("Another start asked for the window, with a token" in log,
              "the request carried the launch's activation token")
    finally:
        launcher.terminate()
        launcher.wait(10)
        launcher_log.close()

    stop_processes_under(work)
    crash_scene(args, work, sway, window_size)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scenario", choices=("first-run", "desktop"), required=True)
    parser.add_argument("--thistle", required=True)
    parser.add_argument("--launcher", required=True)
    parser.add_argument("--pointer", required=True)
    parser.add_argument("--click", required=True)
    parser.add_argument("--swarm-run", required=True)
    parser.add_argument("--torrent", required=True)
    parser.add_argument("--payload", required=True)
    parser.add_argument("--keep", action="store_true", help="keep the work folder")
    args = parser.parse_args()
    for tool in ("sway", "swaymsg", "wtype", "setpriv"):
        if not shutil.which(tool):
            print(f"{tool} missing: run tools/bootstrap.sh", file=sys.stderr)
            return 1

    work = pathlib.Path(tempfile.mkdtemp(prefix="bramble-wayland-"))
    # The compositor's user reaches its own folders through this one.
    work.chmod(0o711)
    sway = None
    try:
        sway = Sway(work)
        if args.scenario == "first-run":
            first_run_scene(args, work, sway)
        else:
            scene(args, work, sway)
    finally:
        stop_processes_under(work)
        if sway:
            sway.close()
        if args.keep or FAILURES:
            print(f"work folder: {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)
    if FAILURES:
        print(f"{len(FAILURES)} check(s) failed", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
