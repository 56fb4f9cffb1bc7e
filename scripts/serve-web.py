#!/usr/bin/env python3
"""Serves the browser build (default build/web) on HOST (default 127.0.0.1), PORT (default 8080,
0 for any free one), gzip-compressing responses for browsers that accept it. Prints the address
as its first line: "serving DIR at http://HOST:PORT/"."""
import gzip
import http.server
import os
import sys
import threading

TYPES = {'.wasm': 'application/wasm', '.js': 'text/javascript', '.html': 'text/html; charset=utf-8',
         '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.data': 'application/octet-stream',
         '.txt': 'text/plain; charset=utf-8'}


def read(path):
    with open(path, 'rb') as f:
        return f.read()


class Handler(http.server.SimpleHTTPRequestHandler):
    # One compressed copy per file and modification time: the big files are compressed once.
    cache = {}
    lock = threading.Lock()

    def log_message(self, fmt, *args):
        if os.environ.get('SERVE_WEB_QUIET') is None:
            super().log_message(fmt, *args)

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        if not os.path.isfile(path):
            self.send_error(404, 'not found')
            return
        st = os.stat(path)
        stamp = st.st_mtime_ns
        # The service worker stores every file on the first visit: its requests revalidate
        # against what the page just fetched instead of downloading the files a second time.
        etag = f'"{stamp:x}-{st.st_size:x}"'
        if etag in self.headers.get('If-None-Match', ''):
            self.send_response(304)
            self.send_header('ETag', etag)
            self.send_header('Cache-Control', 'no-cache')
            self.end_headers()
            return
        encoding = None
        if 'gzip' in self.headers.get('Accept-Encoding', ''):
            with self.lock:
                hit = self.cache.get(path)
                if not hit or hit[0] != stamp:
                    hit = (stamp, gzip.compress(read(path), 9, mtime=0))
                    self.cache[path] = hit
            body, encoding = hit[1], 'gzip'
        else:
            body = read(path)
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(os.path.splitext(path)[1], 'application/octet-stream'))
        self.send_header('Content-Length', str(len(body)))
        if encoding:
            self.send_header('Content-Encoding', encoding)
        # The service worker decides what is kept; the browser asks again each visit.
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('ETag', etag)
        self.end_headers()
        self.wfile.write(body)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else 'build/web'
    if not os.path.isfile(os.path.join(root, 'index.html')):
        sys.exit(f'serve-web: no page in {root}: run make web first')
    host = os.environ.get('HOST', '127.0.0.1')
    port = int(os.environ.get('PORT', '8080'))
    os.chdir(root)
    server = http.server.ThreadingHTTPServer((host, port), Handler)
    print(f'serving {root} at http://{host}:{server.server_address[1]}/', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
