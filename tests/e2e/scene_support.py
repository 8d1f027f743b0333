"""What the scripted player scenes share: checks that collect failures, waits,
and the usage reports the statistics recorder took."""
import base64
import filecmp
import json
import os
import pathlib
import subprocess
import time
import urllib.parse

FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
    print(("ok: " if condition else "FAIL: ") + what, flush=True)
    return condition


def wait(predicate, seconds, step=0.25):
    """The predicate's first true value within seconds, else its last value."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    return predicate()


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


def stop_all(processes):
    """Ends each started process: politely, then for good after ten seconds."""
    for process in processes:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()


class Reports:
    """The usage reports the statistics sink recorded, as event names."""

    def __init__(self, record):
        self.record = record

    def reports(self):
        """(event, progress) of each report: POSTs to /client/downloader with a
        form body."""
        found = []
        if not self.record.exists():
            return found
        for line in self.record.read_text(errors="replace").splitlines():
            try:
                request = json.loads(line)
            except ValueError:
                continue
            if request.get("method") != "POST" or request.get("path") != "/client/downloader":
                continue
            body = base64.b64decode(request.get("body_b64", "")).decode("utf-8", "replace")
            form = urllib.parse.parse_qs(body)
            found.append((form.get("eventType", [""])[0], int(form.get("progress", ["0"])[0])))
        return found

    def events(self):
        return [event for event, _ in self.reports()]

    def wait_for(self, event, seconds):
        return wait(lambda: event in self.events(), seconds)
