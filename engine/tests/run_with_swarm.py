#!/usr/bin/env python3
"""Runs a Windows engine test program under Wine against a loopback swarm.

The swarm is the Linux side's: the native make_demo_game generates the game,
the native swarm_run starts opentracker, aria2c seeders and an nginx web seed
for it. With --webseed https the torrent's web seed becomes an https address
served by an nginx of this script's own, with a self-signed certificate made
for this run that nothing trusts: the program must refuse it (its side ends
the handshake, no request reaches the server) and get the game from the peers.
libtorrent on Windows verifies web seeds against the system's root store
alone (it replaces OpenSSL's default paths with it, so SSL_CERT_FILE does not
count), and Wine's root store did not take a certificate added to it, so a
trusted https web seed cannot be shown here.

  run_with_swarm.py --host-build DIR [--seeders N] [--webseed http|https|none]
                    [--mib M] [--name NAME] [--seeder-limit BPS] -- PROGRAM.exe [ARGS...]

Exit code: the program's, or 77 (skipped) without the native tools.
"""
import argparse
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

SKIPPED = 77


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def windows_path(path):
    # Wine's drive Z: is the root of the Linux file system.
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def bdecode(data, at=0):
    kind = data[at:at + 1]
    if kind == b"i":
        end = data.index(b"e", at)
        return int(data[at + 1:end]), end + 1
    if kind in (b"l", b"d"):
        at += 1
        items = []
        while data[at:at + 1] != b"e":
            item, at = bdecode(data, at)
            items.append(item)
        if kind == b"l":
            return items, at + 1
        return dict(zip(items[0::2], items[1::2])), at + 1
    colon = data.index(b":", at)
    length = int(data[at:colon])
    return data[colon + 1:colon + 1 + length], colon + 1 + length


def bencode(value):
    if isinstance(value, int):
        return b"i%de" % value
    if isinstance(value, bytes):
        return b"%d:%s" % (len(value), value)
    if isinstance(value, list):
        return b"l" + b"".join(bencode(v) for v in value) + b"e"
    return b"d" + b"".join(bencode(k) + bencode(value[k]) for k in sorted(value)) + b"e"


def use_https_web_seed(torrent, port):
    # The info dictionary, and so the info-hash, stays as it was.
    with open(torrent, "rb") as f:
        meta, _ = bdecode(f.read())
    meta[b"url-list"] = [b"https://127.0.0.1:%d/" % port]
    with open(torrent, "wb") as f:
        f.write(bencode(meta))


def start_https_web_seed(work, payload, port):
    folder = os.path.join(work, "https")
    os.makedirs(folder)
    cert, key = os.path.join(folder, "seed.pem"), os.path.join(folder, "seed.key")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                    "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                    "-keyout", key, "-out", cert], check=True, capture_output=True)
    with open(os.path.join(folder, "nginx.conf"), "w") as conf:
        # One process, no user switch: the payload sits in a private folder.
        conf.write(f"""daemon off;
master_process off;
worker_processes 1;
pid {folder}/nginx.pid;
error_log {folder}/error.log info;
events {{ worker_connections 64; }}
http {{
  access_log {folder}/access.log;
  client_body_temp_path {folder}/tmp;
  proxy_temp_path {folder}/tmp;
  fastcgi_temp_path {folder}/tmp;
  uwsgi_temp_path {folder}/tmp;
  scgi_temp_path {folder}/tmp;
  server {{
    listen 127.0.0.1:{port} ssl;
    ssl_certificate {cert};
    ssl_certificate_key {key};
    root {payload};
  }}
}}
""")
    server = subprocess.Popen(["nginx", "-e", f"{folder}/error.log", "-p", folder,
                               "-c", f"{folder}/nginx.conf"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        with socket.socket() as probe:
            if probe.connect_ex(("127.0.0.1", port)) == 0:
                return server
        time.sleep(0.1)
    server.kill()
    sys.exit("run_with_swarm: the https web seed did not start")


def https_refused(work):
    # A handshake the client ended for an unknown authority, and no request.
    with open(os.path.join(work, "https/error.log"), errors="replace") as f:
        refused = "alert unknown ca" in f.read()
    with open(os.path.join(work, "https/access.log"), errors="replace") as f:
        return refused and "GET " not in f.read()


def start_swarm(swarm_run, torrent, payload, work, seeders, web_seed, seeder_limit):
    command = [swarm_run, "--torrent", torrent, "--payload", payload, "--work",
               os.path.join(work, "swarm"), "--seeders", str(seeders)]
    if seeder_limit:
        command += ["--seeder-limit", str(seeder_limit)]
    if not web_seed:
        command.append("--no-webseed")
    swarm = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
    line = swarm.stdout.readline()
    if not line.startswith("ready"):
        swarm.kill()
        sys.exit("run_with_swarm: swarm_run did not get ready")
    print("run_with_swarm:", line.strip(), flush=True)
    return swarm


def stop(process):
    if process and process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host-build", required=True)
    parser.add_argument("--seeders", type=int, default=1)
    parser.add_argument("--webseed", choices=["http", "https", "none"], default="http")
    parser.add_argument("--mib", type=int, default=16)
    parser.add_argument("--name")
    parser.add_argument("--seeder-limit", type=int, default=0)
    parser.add_argument("program", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    program = [a for a in args.program if a != "--"]

    make_game = os.path.join(args.host_build, "tools/demo_game/make_demo_game")
    swarm_run = os.path.join(args.host_build, "tests/support/swarm/swarm_run")
    for tool in (make_game, swarm_run):
        if not os.access(tool, os.X_OK):
            print(f"run_with_swarm: {tool} is missing: build the Linux tree there first "
                  "(make_demo_game, swarm_run)", flush=True)
            return SKIPPED
    wine = os.environ.get("BRAMBLE_WINE")
    if not wine:
        print("run_with_swarm: BRAMBLE_WINE is not set: run through tools/in-namespace.sh",
              flush=True)
        return SKIPPED

    work = tempfile.mkdtemp(prefix="bramble-winswarm-")
    swarm = https = None
    try:
        payload = os.path.join(work, "payload")
        torrent = os.path.join(work, "game.torrent")
        web_port = free_port()
        command = [make_game, "--payload", payload, "--torrent", torrent, "--mib", str(args.mib),
                   "--tracker-port", str(free_port()), "--webseed-port", str(web_port)]
        if args.name:
            command += ["--name", args.name]
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        environment = dict(os.environ)
        if args.webseed == "https":
            use_https_web_seed(torrent, web_port)
            https = start_https_web_seed(work, payload, web_port)
        swarm = start_swarm(swarm_run, torrent, payload, work, args.seeders,
                            args.webseed == "http", args.seeder_limit)
        environment["BRAMBLE_SWARM_TORRENT"] = windows_path(torrent)
        environment["BRAMBLE_SWARM_PAYLOAD"] = windows_path(payload)
        code = subprocess.run([wine] + program, env=environment).returncode
        if code == 0 and https and not https_refused(work):
            print("run_with_swarm: the https web seed was not refused by the client", flush=True)
            code = 1
        if code != 0:
            # The servers' side of a failed run: refused handshakes, requests.
            for log in ("https/error.log", "https/access.log", "swarm/nginx/error.log"):
                path = os.path.join(work, log)
                if os.path.exists(path):
                    with open(path, errors="replace") as f:
                        print(f"run_with_swarm: {log}:\n" + "".join(f.readlines()[-20:]),
                              flush=True)
        return code
    finally:
        stop(swarm)
        stop(https)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
