#!/usr/bin/env python3
"""A loopback HTTP server that records every request it receives.

Each request becomes one JSON line in the record file: method, path (with its
query), headers, content type, the body (base64) and, for multipart bodies, the
parts. How it answers is read from the control file before every request, so a
test can switch between answering and hanging while the server runs:

  {"mode": "answer", "status": 200, "body": "OK", "content_type": "text/plain"}
  {"mode": "hang"}     accept and read the request, then never answer
  {"mode": "crashrpt"} act as a crash-report receiver: take a report only with
                       every field, a GUID id and an archive matching its md5;
                       the body says "200 Success" or "4xx <why>"

Each record also carries the receiver's verdict ("" outside crashrpt mode).

The bound port is written to --port-file once the socket listens. With --print
every request is also shown on standard output (the demo's statistics sink).
Only loopback addresses may be bound.
"""

import argparse
import base64
import email.parser
import email.policy
import hashlib
import ipaddress
import json
import os
import re
import urllib.parse
import signal
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

_record_lock = threading.Lock()
_stopping = threading.Event()


def read_control(path):
    default = {"mode": "answer", "status": 200, "body": "OK", "content_type": "text/plain"}
    if not path:
        return default
    try:
        with open(path, "r", encoding="utf-8") as f:
            default.update(json.load(f))
    except (OSError, ValueError):
        pass
    return default


def split_multipart(content_type, body):
    """The parts of a multipart body, or [] when the body is not multipart."""
    if not content_type.lower().startswith("multipart/"):
        return []
    head = ("Content-Type: %s\r\nMIME-Version: 1.0\r\n\r\n" % content_type).encode("latin-1")
    message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(head + body)
    if not message.is_multipart():
        return []
    parts = []
    for part in message.iter_parts():
        payload = part.get_payload(decode=True) or b""
        parts.append({
            "name": part.get_param("name", header="content-disposition") or "",
            "filename": part.get_filename() or "",
            "content_type": part.get_content_type() if part.get("Content-Type") else "",
            "headers": [[k, str(v)] for k, v in part.items()],
            "body_b64": base64.b64encode(payload).decode("ascii"),
        })
    return parts


_GUID = re.compile(r"^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$")
_REPORT_FIELDS = ("appname", "appversion", "crashguid", "md5")


def report_fields(content_type, body, parts):
    """The text fields and the archive of a report upload, from either form encoding."""
    fields, archive = {}, None
    if parts:
        for part in parts:
            value = base64.b64decode(part["body_b64"])
            if part["name"] == "crashrpt":
                archive = value
            else:
                fields.setdefault(part["name"], value.decode("utf-8", "replace"))
    elif content_type.lower().startswith("application/x-www-form-urlencoded"):
        for name, value in urllib.parse.parse_qsl(body.decode("latin-1"), keep_blank_values=True,
                                                  encoding="latin-1"):
            if name == "crashrpt":
                # The urlencoded form carries the archive as base64 text.
                try:
                    archive = base64.b64decode(value.encode("latin-1"), validate=False)
                except ValueError:
                    archive = b""
            else:
                fields.setdefault(name, value.encode("latin-1").decode("utf-8", "replace"))
    return fields, archive


def judge_report(method, content_type, body, parts):
    """What a crash-report receiver answers: "200 Success" or the code and why not."""
    if method != "POST":
        return "450 Invalid request method"
    fields, archive = report_fields(content_type, body, parts)
    for name in _REPORT_FIELDS:
        if not fields.get(name):
            return "450 Missing parameter %s" % name
    if archive is None or not archive:
        return "450 Missing parameter crashrpt"
    if not _GUID.match(fields["crashguid"]):
        return "451 Invalid crashguid"
    if hashlib.md5(archive).hexdigest() != fields["md5"].strip().lower():
        return "452 MD5 mismatch"
    return "200 Success"


class RecordingHandler(BaseHTTPRequestHandler):
    # HTTP/1.1 so that "Expect: 100-continue" is answered at once instead of
    # leaving the client to wait out its own delay.
    protocol_version = "HTTP/1.1"
    server_version = "HttpRecorder/1.0"

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        pass

    def read_body(self):
        if "chunked" in (self.headers.get("Transfer-Encoding") or "").lower():
            chunks = []
            while True:
                size_line = self.rfile.readline()
                if not size_line:
                    break
                size = int(size_line.split(b";")[0].strip() or b"0", 16)
                if size == 0:
                    while self.rfile.readline() not in (b"\r\n", b"\n", b""):
                        pass
                    break
                chunks.append(self.rfile.read(size))
                self.rfile.readline()
            return b"".join(chunks)
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def record(self, body, control):
        content_type = self.headers.get("Content-Type") or ""
        parts = split_multipart(content_type, body)
        verdict = ""
        if control.get("mode") == "crashrpt":
            verdict = judge_report(self.command, content_type, body, parts)
        entry = {
            "method": self.command,
            "path": self.path,
            "headers": [[k, v] for k, v in self.headers.items()],
            "content_type": content_type,
            "body_b64": base64.b64encode(body).decode("ascii"),
            "parts": parts,
            "verdict": verdict,
        }
        with _record_lock:
            with open(self.server.record_path, "a", encoding="utf-8") as f:
                f.write(json.dumps(entry) + "\n")
                f.flush()
            if self.server.print_requests:
                text = body.decode("utf-8", "replace")
                print("%s %s [%s] %s" % (self.command, self.path, content_type, text), flush=True)
        return verdict

    def handle_any(self):
        body = self.read_body()
        control = read_control(self.server.control_path)
        verdict = self.record(body, control)
        if control.get("mode") == "crashrpt":
            # Such receivers answer 200 either way; the body's code is the verdict.
            control = {"status": 200, "body": verdict, "content_type": "text/plain"}
        if control.get("mode") == "hang":
            # Keep the connection open and silent until the server is told to stop.
            _stopping.wait()
            self.close_connection = True
            return
        payload = str(control.get("body", "")).encode("utf-8")
        self.send_response(int(control.get("status", 200)))
        self.send_header("Content-Type", str(control.get("content_type", "text/plain")))
        self.send_header("Content-Length", str(len(payload)))
        self.send_header("Connection", "close")
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(payload)
        self.close_connection = True

    do_GET = do_POST = do_PUT = do_DELETE = do_HEAD = do_PATCH = do_OPTIONS = handle_any


class LoopbackServer(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--record", required=True, help="JSON-lines file the requests are appended to")
    parser.add_argument("--control", default="", help="JSON file that says how to answer")
    parser.add_argument("--port-file", default="", help="file that receives the bound port")
    parser.add_argument("--print", dest="print_requests", action="store_true")
    parser.add_argument("--parent-pid", type=int, default=0,
                        help="stop when this process (the starter) ends: a crashed test leaves no server")
    args = parser.parse_args()

    if not ipaddress.ip_address(args.host).is_loopback:
        sys.exit("http_recorder: refusing to bind %s, loopback only" % args.host)

    server = LoopbackServer((args.host, args.port), RecordingHandler)
    server.record_path = args.record
    server.control_path = args.control
    server.print_requests = args.print_requests
    open(args.record, "a").close()

    def stop(_signum, _frame):
        _stopping.set()
        threading.Thread(target=server.shutdown, daemon=True).start()

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)

    if args.parent_pid:

        def watch_parent():
            while not _stopping.wait(0.2):
                if os.getppid() != args.parent_pid:
                    stop(None, None)
                    return

        threading.Thread(target=watch_parent, daemon=True).start()

    port = server.server_address[1]
    if args.port_file:
        temp = args.port_file + ".tmp"
        with open(temp, "w") as f:
            f.write("%d\n" % port)
        os.replace(temp, args.port_file)
    if args.print_requests:
        print("http_recorder: listening on http://%s:%d/" % (args.host, port), flush=True)
    try:
        server.serve_forever(poll_interval=0.1)
    finally:
        _stopping.set()
        server.server_close()


if __name__ == "__main__":
    main()
