#!/usr/bin/env python3
"""Checks that every GUI test of a build tree gets the whole environment the GUI
tests are given (BRAMBLE_GTK_TEST_ENVIRONMENT) and the lock on the one X display,
as CTest will set them: a list flattened on its way into the discovered tests'
properties loses all but its first entry without a word.

Usage: gui_environment_check.py BUILD_DIR NAME=VALUE...
Exits 77 (CTest's skip) in a tree whose GUI suites are not built, as the
sanitizer run's, which builds only the unit and engine suites.
"""
import json
import subprocess
import sys


SKIPPED = 77


def main():
    build, wanted = sys.argv[1], sys.argv[2:]
    listing = subprocess.run(["ctest", "--show-only=json-v1", "-L", "^gui$"], cwd=build,
                             stdout=subprocess.PIPE, check=True).stdout
    tests = json.loads(listing)["tests"]
    if not tests:
        print("no GUI tests built in", build)
        return SKIPPED
    missing = 0
    for test in tests:
        environment = []
        locks = []
        for prop in test.get("properties", []):
            if prop["name"] == "ENVIRONMENT":
                environment = prop["value"]
            if prop["name"] == "RESOURCE_LOCK":
                locks = prop["value"]
        if "xdisplay" not in locks:
            missing += 1
            print(f"{test['name']}: no xdisplay lock in {locks}")
        for variable in wanted:
            if variable not in environment:
                missing += 1
                print(f"{test['name']}: {variable} missing from {environment}")
    print(f"{len(tests)} GUI tests checked, {missing} properties missing")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
