#!/usr/bin/env python3
"""Runs clang-tidy over the programs' own sources, skipping every source whose
result is already known.

A source's result depends only on what the compiler sees (the preprocessed
translation unit, headers included), the flags, the checks and the clang-tidy
build. So the key of a source is a hash of those; a clean run leaves a stamp
named by the key in the cache folder, and a later run with the same key skips
the source. A change to any header a source includes changes its preprocessed
text and so its key. Failures leave no stamp: they are analysed again.

Usage: run_tidy.py --build BUILD_DIR --top SOURCE_TOP [--filter REGEX]
                   [--cache DIR] [--jobs N] [--clang-tidy BINARY]
Exits 1 when any source has a finding, 2 when nothing matched.
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys


def own_sources(top, database, pattern):
    """The compile entries of the programs' sources: not tests, benchmarks or generated files."""
    seen = set()
    for entry in json.load(open(database, encoding="utf-8")):
        path = entry["file"]
        if not path.startswith(top + "/"):
            continue
        rel = path[len(top) + 1:]
        parts = rel.split("/")
        if parts[0] in ("build", "tests", "bench") or "tests" in parts[:-1] or rel.endswith("_test.cc"):
            continue
        if pattern and not re.search(pattern, rel):
            continue
        if rel in seen:
            continue
        seen.add(rel)
        yield rel, entry


def compile_arguments(entry):
    if "arguments" in entry:
        return list(entry["arguments"])
    return shlex.split(entry["command"])


def preprocess_command(entry):
    """The entry's compile command turned into one that prints the preprocessed source."""
    args = compile_arguments(entry)
    out = []
    skip = False
    for arg in args:
        if skip:
            skip = False
            continue
        if arg in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if arg in ("-c", "-MD", "-MMD") or arg.startswith("-o"):
            continue
        out.append(arg)
    # The compiler launcher (ccache) would only get in the way here.
    while out and os.path.basename(out[0]) in ("ccache", "sccache"):
        out.pop(0)
    # Comments stay: a NOLINT mark changes the result.
    return out + ["-E", "-C", "-o", "-"]


def key_of(entry, salt, places):
    """The source's key; the clone's and the build's folders are named by placeholders, so
    a fresh clone elsewhere on the same machine finds the results of the last one."""
    def neutral(data):
        for path, name in places:
            data = data.replace(path, name)
        return data

    digest = hashlib.sha256(salt)
    flags = [a for a in compile_arguments(entry) if not a.startswith("-o")]
    digest.update(neutral("\0".join(flags).encode()))
    result = subprocess.run(preprocess_command(entry), cwd=entry["directory"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=False)
    if result.returncode != 0:
        return None  # let clang-tidy say what is wrong
    digest.update(neutral(result.stdout))
    return digest.hexdigest()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--top", required=True)
    parser.add_argument("--filter", default="")
    parser.add_argument("--cache", default=os.environ.get(
        "BRAMBLE_TIDY_CACHE", os.path.expanduser("~/.cache/bramble/clang-tidy")))
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--clang-tidy", default="clang-tidy-14")
    parser.add_argument("--extra-arg", action="append", default=[],
                        help="passed on to clang-tidy (the cross build's target and headers)")
    options = parser.parse_args()

    top = os.path.realpath(options.top)
    build = os.path.realpath(options.build)
    sources = list(own_sources(top, os.path.join(build, "compile_commands.json"), options.filter))
    if not sources:
        print("check-tidy: no sources matched", file=sys.stderr)
        return 2

    version = subprocess.run([options.clang_tidy, "--version"], stdout=subprocess.PIPE,
                             check=True).stdout
    config = open(os.path.join(top, ".clang-tidy"), "rb").read()
    extra = [f"--extra-arg={argument}" for argument in options.extra_arg]
    salt = version + b"\0" + config + b"\0" + "\0".join(extra).encode() + b"\0"
    os.makedirs(options.cache, exist_ok=True)
    # The build folder first: it usually lies inside the clone.
    places = [(build.encode(), b"@BUILD@"), (top.encode(), b"@TOP@")]

    def check(item):
        rel, entry = item
        key = key_of(entry, salt, places)
        stamp = os.path.join(options.cache, key) if key else None
        if stamp and os.path.exists(stamp):
            return rel, True, "", True
        result = subprocess.run(
            [options.clang_tidy, "--quiet", "-p", build, *extra, os.path.join(top, rel)],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, check=False)
        text = result.stdout.decode(errors="replace")
        # clang-tidy prints "N warnings generated." for warnings it hid (other
        # files, NOLINT); only a finding it shows, or a failed run, counts.
        clean = result.returncode == 0 and not re.search(r": (warning|error):", text)
        if clean and stamp:
            with open(stamp, "w", encoding="utf-8") as marker:
                marker.write(rel + "\n")
        return rel, clean, text, False

    failed = 0
    cached = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=options.jobs) as pool:
        for rel, clean, text, was_cached in pool.map(check, sources):
            cached += was_cached
            if not clean:
                failed += 1
                print(f"check-tidy: {rel}")
                print(text, end="" if text.endswith("\n") else "\n")
    print(f"check-tidy: {len(sources)} sources, {cached} known clean, "
          f"{len(sources) - cached} analysed, {failed} with findings")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
