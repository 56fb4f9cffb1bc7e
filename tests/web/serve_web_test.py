#!/usr/bin/env python3
"""scripts/serve-web.py as a phone on the network meets it: only the regular files inside its
folder (no link leads out, no folder is listed), HEAD as GET without the body, ETags ("*" too),
single byte ranges, gzip; and clients that send half a request or never read cost no thread and
no copy of a file each, and are dropped after the timeout while others are served at once.

usage: serve_web_test.py SERVE_WEB_PY"""
import gzip
import http.client
import os
import socket
import subprocess
import sys
import tempfile
import time

script = sys.argv[1]
TIMEOUT = 1.0


def expect(cond, what):
    if not cond:
        print("FAIL:", what)
        sys.exit(1)


def proc_status(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return -1


def request(port, method, path, headers=None):
    c = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    c.request(method, path, headers=headers or {})
    r = c.getresponse()
    body = r.read()
    c.close()
    return r.status, {k.lower(): v for k, v in r.getheaders()}, body


with tempfile.TemporaryDirectory() as top:
    root = os.path.join(top, "web")
    os.makedirs(os.path.join(root, "sub"))
    page = b"<!doctype html><title>Ruvanta</title>" + b"x" * 2000
    with open(os.path.join(root, "index.html"), "wb") as f:
        f.write(page)
    with open(os.path.join(root, "sub", "index.html"), "wb") as f:
        f.write(b"sub page")
    data = bytes(range(256)) * 64
    with open(os.path.join(root, "game.data"), "wb") as f:
        f.write(data)
    big = os.urandom(1 << 20) * 6  # 6 MiB that gzip cannot shrink much: streamed in parts
    with open(os.path.join(root, "big.png"), "wb") as f:
        f.write(big)
    with open(os.path.join(top, "secret.txt"), "w") as f:
        f.write("not for the network")
    os.symlink("/etc/passwd", os.path.join(root, "passwd"))
    os.symlink(top, os.path.join(root, "up"))
    os.symlink(os.path.join(top, "secret.txt"), os.path.join(root, "secret.txt"))
    os.symlink("game.data", os.path.join(root, "alias.data"))
    os.mkfifo(os.path.join(root, "pipe"))

    env = dict(os.environ, PORT="0", SERVE_WEB_QUIET="1", SERVE_WEB_TIMEOUT=str(TIMEOUT))
    server = subprocess.Popen([sys.executable, script, root], env=env, stdout=subprocess.PIPE, text=True)
    try:
        first = server.stdout.readline()
        expect(first.startswith("serving ") and " at http://127.0.0.1:" in first, f"the address first: {first!r}")
        port = int(first.rsplit(":", 1)[1].strip().rstrip("/"))

        # Only regular files inside the folder.
        for path in ("/passwd", "/up/secret.txt", "/secret.txt", "/../secret.txt", "/%2e%2e/secret.txt",
                     "/sub/../../secret.txt", "/pipe", "/nothing.js", "/index.html%00.js"):
            status, _, body = request(port, "GET", path)
            expect(status == 404 and b"root:" not in body and b"not for" not in body, f"GET {path}: {status}")
        status, _, body = request(port, "GET", "/alias.data")
        expect(status == 200 and body == data, f"a link that stays inside is served: {status}")

        # A folder: its index.html, by GET and by HEAD alike; without its slash, a redirect.
        status, get_headers, body = request(port, "GET", "/")
        expect(status == 200 and body == page, f"GET /: {status}")
        status, head_headers, body = request(port, "HEAD", "/")
        expect(status == 200 and body == b"" and head_headers["content-type"] == "text/html; charset=utf-8" and
               head_headers["content-length"] == get_headers["content-length"] and
               head_headers["etag"] == get_headers["etag"], f"HEAD / as GET /: {head_headers}")
        status, headers, _ = request(port, "HEAD", "/sub")
        expect(status == 301 and headers["location"] == "/sub/", f"HEAD /sub: {status} {headers}")
        status, _, body = request(port, "GET", "/sub/?v=2")
        expect(status == 200 and body == b"sub page", f"the query is not part of the path: {status}")
        status, headers, _ = request(port, "POST", "/")
        expect(status == 405 and headers["allow"] == "GET, HEAD", f"POST: {status}")

        # gzip for who asks, and the same length by HEAD.
        status, zipped, body = request(port, "GET", "/game.data", {"Accept-Encoding": "gzip, deflate"})
        expect(status == 200 and zipped["content-encoding"] == "gzip" and gzip.decompress(body) == data,
               f"gzip: {status} {zipped}")
        _, head_zipped, _ = request(port, "HEAD", "/game.data", {"Accept-Encoding": "gzip"})
        expect(head_zipped["content-length"] == zipped["content-length"], "HEAD gives the compressed length")
        _, refused, body = request(port, "GET", "/game.data", {"Accept-Encoding": "gzip;q=0"})
        expect("content-encoding" not in refused and body == data, "gzip;q=0 is a refusal")

        # ETags: the tag of either form, a list, "*"; anything else is answered in full.
        _, plain, _ = request(port, "GET", "/game.data")
        for tag in ("*", plain["etag"], zipped["etag"], 'W/' + plain["etag"], '"other", ' + plain["etag"]):
            status, headers, body = request(port, "GET", "/game.data", {"If-None-Match": tag})
            expect(status == 304 and body == b"" and "etag" in headers, f"If-None-Match {tag}: {status}")
        status, _, body = request(port, "GET", "/game.data", {"If-None-Match": '"other"'})
        expect(status == 200 and body == data, f"another tag: {status}")
        status, _, _ = request(port, "GET", "/nothing", {"If-None-Match": "*"})
        expect(status == 404, f"If-None-Match * of nothing: {status}")

        # Ranges.
        size = len(data)
        for asked, start, end in (("bytes=2-5", 2, 5), ("bytes=16380-", 16380, size - 1), ("bytes=-3", size - 3, size - 1),
                                 ("bytes=10-999999", 10, size - 1)):
            status, headers, body = request(port, "GET", "/game.data", {"Range": asked, "Accept-Encoding": "gzip"})
            expect(status == 206 and body == data[start:end + 1] and
                   headers["content-range"] == f"bytes {start}-{end}/{size}" and "content-encoding" not in headers,
                   f"Range {asked}: {status} {headers.get('content-range')}")
        for asked in ("bytes=999999-", "bytes=-0", "bytes=9-2"):
            status, headers, _ = request(port, "GET", "/game.data", {"Range": asked})
            expect(status == 416 and headers["content-range"] == f"bytes */{size}", f"Range {asked}: {status}")
        status, _, body = request(port, "GET", "/game.data", {"Range": "bytes=2-5", "If-Range": '"old"'})
        expect(status == 200 and body == data, f"If-Range of an older file sends it whole: {status}")
        status, _, body = request(port, "GET", "/game.data", {"Range": "bytes=2-5", "If-Range": plain["etag"]})
        expect(status == 206 and body == data[2:6], f"If-Range of this file: {status}")

        # 300 clients that send half a request, 40 that ask for 6 MiB and never read.
        threads = proc_status(server.pid, "Threads")
        rss = proc_status(server.pid, "VmRSS")
        half = []
        for _ in range(300):
            s = socket.create_connection(("127.0.0.1", port))
            s.sendall(b"GET /index.html HTTP/1.1\r\nHost: x\r\n")
            half.append(s)
        readers = []
        for _ in range(40):
            s = socket.create_connection(("127.0.0.1", port))
            s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
            s.sendall(b"GET /big.png HTTP/1.1\r\nHost: x\r\n\r\n")
            readers.append(s)
        time.sleep(0.3)
        began = time.monotonic()
        status, _, body = request(port, "GET", "/index.html")
        expect(status == 200 and body == page and time.monotonic() - began < 0.5,
               f"served at once beside them: {status} in {time.monotonic() - began:.2f} s")
        now_threads = proc_status(server.pid, "Threads")
        grown = proc_status(server.pid, "VmRSS") - rss
        print(f"340 stuck clients: threads {threads} -> {now_threads}, resident +{grown} kB")
        expect(now_threads <= max(threads, 1) + 4, f"no thread per connection: {threads} -> {now_threads}")
        expect(grown < 60 * 1024, f"no copy of the file per client: +{grown} kB")
        time.sleep(TIMEOUT + 1.0)
        for s in half:
            s.settimeout(2)
            expect(s.recv(100) == b"", "a half-sent request is dropped after the timeout")
            s.close()
        for s in readers:
            s.close()
        expect(server.poll() is None, "the server is still up")
        status, _, _ = request(port, "GET", "/")
        expect(status == 200, "and serving")
    finally:
        server.kill()
        server.wait()
print("ok")
