"""Where a Windows program under Wine keeps its things, seen from Linux.

Shared by the Windows end-to-end scripts: the prefix's user profile folders,
drives given to the prefix for a run, and the Wine processes of one prefix.
"""
import os
import pathlib
import signal
import subprocess
import sys


def user_folder(prefix):
    """The profile folder of the prefix's user (not Public)."""
    users = pathlib.Path(prefix) / "drive_c" / "users"
    for user in sorted(users.iterdir()):
        if user.name != "Public" and (user / "AppData" / "Local").is_dir():
            return user
    sys.exit("no user profile with AppData\\Local in " + str(users))


def local_app_data(prefix):
    """The profile's local application data folder, and its Windows spelling."""
    user = user_folder(prefix)
    return user / "AppData" / "Local", "C:\\users\\%s\\AppData\\Local" % user.name


def desktop(prefix):
    """The user's desktop folder (Wine may link it to a Linux folder)."""
    folder = user_folder(prefix) / "Desktop"
    folder.mkdir(exist_ok=True)
    return folder.resolve()


def restart(wine):
    """Restarts the prefix's wineserver (kept running, as tools/windows/wine-env.sh
    keeps it) and Wine's services, which learn the drives only when they start.
    Every Wine program of the prefix ends: for tests that run alone."""
    # Nothing started here may hold our output: the server and the services
    # outlive this script, and whoever reads its output (ctest) would wait for
    # them to end.
    quiet = {"stdin": subprocess.DEVNULL, "stdout": subprocess.DEVNULL,
             "stderr": subprocess.DEVNULL}
    subprocess.run(["wineserver", "-k"], check=False, **quiet)
    subprocess.run(["wineserver", "-w"], check=False, **quiet)
    subprocess.run(["wineserver", "-p"], check=True, **quiet)
    subprocess.run([wine, "wineboot"], check=False, **quiet)


class Drive:
    """A drive letter of the prefix pointing at a Linux folder while it lives.
    Wine is restarted around it (see restart)."""

    def __init__(self, wine, prefix, letter, folder):
        self.wine = wine
        self.link = pathlib.Path(prefix) / "dosdevices" / (letter.lower() + ":")
        if self.link.is_symlink() or self.link.exists():
            sys.exit("the prefix already has a drive " + letter)
        folder.mkdir(parents=True, exist_ok=True)
        self.link.symlink_to(folder)
        restart(wine)

    def close(self):
        if self.link.is_symlink():
            self.link.unlink()
            restart(self.wine)


def processes(prefix, name):
    """Process ids of Wine programs called name (e.g. bramble.exe) in prefix."""
    found = []
    marker = ("WINEPREFIX=%s" % prefix).encode()
    for entry in pathlib.Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            command = (entry / "cmdline").read_bytes()
            environment = (entry / "environ").read_bytes()
        except OSError:
            continue
        program = command.split(b"\0")[0].replace(b"\\", b"/").rsplit(b"/", 1)[-1]
        if program.lower() == name.lower().encode() and marker in environment.split(b"\0"):
            found.append(int(entry.name))
    return found


def kill(prefix, name):
    for pid in processes(prefix, name):
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
