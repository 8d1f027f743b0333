#!/usr/bin/env python3
"""Runs a Windows test program under Wine with HTTP recorders on this side.

  recorder_broker.py -- WINE PROGRAM.exe [ARGS...]

A program under Wine cannot start or stop a Linux process, so its HttpRecorder
asks this broker through request files in an inbox folder, named to it as
BRAMBLE_HTTP_RECORDER_BROKER (a Windows path):

  <name>.start   "<port>\\n<recorder folder, Windows path>\\n": start
                 http_recorder.py on that port (0: any) with its record,
                 control and port files in that folder; the port file says
                 when it listens
  <name>.stop    stop that recorder; the request file goes once it has ended

Ends with the program's exit status and stops every recorder it started.
Loopback only, as the recorder itself.
"""

import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import threading

HERE = pathlib.Path(__file__).resolve().parent
RECORDER = HERE / "http_recorder.py"


def windows_path(unix_path):
    """Wine's Z: drive holds the whole Unix file system."""
    return "Z:" + str(unix_path).replace("/", "\\")


def unix_path(windows):
    """A drive path of the Wine prefix (or Z:) as this side sees it."""
    drive, rest = windows[0].lower(), windows[2:].replace("\\", "/")
    if drive == "z":
        return pathlib.Path(rest)
    prefix = pathlib.Path(os.environ.get("WINEPREFIX", pathlib.Path.home() / ".wine"))
    return (prefix / "dosdevices" / (drive + ":")).resolve() / rest.lstrip("/")


class Broker:
    def __init__(self, inbox):
        self.inbox = inbox
        self.servers = {}
        self.stopping = threading.Event()

    def start(self, name, request):
        lines = request.read_text().splitlines()
        port, folder = lines[0].strip(), unix_path(lines[1].strip())
        request.unlink()
        self.servers[name] = subprocess.Popen(
            [sys.executable, "-I", "-S", str(RECORDER), "--host", "127.0.0.1", "--port", port,
             "--record", str(folder / "requests.jsonl"), "--control", str(folder / "control.json"),
             "--port-file", str(folder / "port"), "--parent-pid", str(os.getpid())])

    def stop(self, name, request=None):
        server = self.servers.pop(name, None)
        if server is not None:
            server.terminate()
            try:
                server.wait(5)
            except subprocess.TimeoutExpired:
                server.kill()
                server.wait()
        if request is not None:
            request.unlink()

    def serve(self):
        while not self.stopping.wait(0.01):
            for request in sorted(self.inbox.iterdir()):
                name, kind = request.stem, request.suffix
                if kind == ".start":
                    self.start(name, request)
                elif kind == ".stop":
                    self.stop(name, request)

    def stop_all(self):
        self.stopping.set()
        for name in list(self.servers):
            self.stop(name)


def main():
    args = sys.argv[1:]
    if args[:1] == ["--"]:
        args = args[1:]
    if not args:
        sys.exit(__doc__)
    inbox = pathlib.Path(tempfile.mkdtemp(prefix="bramble-broker-"))
    broker = Broker(inbox)
    thread = threading.Thread(target=broker.serve, daemon=True)
    thread.start()
    env = dict(os.environ, BRAMBLE_HTTP_RECORDER_BROKER=windows_path(inbox))
    try:
        status = subprocess.call(args, env=env)
    finally:
        broker.stop_all()
        thread.join()
        shutil.rmtree(inbox, ignore_errors=True)
    sys.exit(status)


if __name__ == "__main__":
    main()
