#!/usr/bin/env python3
"""Serves the browser build (default build/web) on HOST (default 127.0.0.1), PORT (default 8080,
0 for any free one), gzip-compressing what compresses for browsers that accept it. Prints the
address as its first line: "serving DIR at http://HOST:PORT/".

Made to be left running on a network (HOST=0.0.0.0 for a phone): it serves only regular files
inside its folder (no symbolic link leads out of it, no folder is listed), GET and HEAD only. One
thread waits on every connection; each must send its request within TIMEOUT seconds (default 10,
SERVE_WEB_TIMEOUT changes it) and take each part of the answer within as long, or it is dropped.
Files are read and compressed by a pool of four threads, a file at a time in parts, so a client
that never reads holds a few hundred kilobytes, not the file. At most 512 connections at once.
Answers carry an ETag (If-None-Match, "*" too, gives 304) and honour a single byte Range (206,
or 416 when it lies past the end; If-Range is checked)."""
import asyncio
import concurrent.futures
import email.utils
import gzip
import os
import posixpath
import resource
import sys
import urllib.parse
from collections import OrderedDict

TYPES = {'.wasm': 'application/wasm', '.js': 'text/javascript', '.html': 'text/html; charset=utf-8',
         '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.webp': 'image/webp',
         '.data': 'application/octet-stream', '.txt': 'text/plain; charset=utf-8', '.json': 'application/json'}
# Already compressed: gzip would only cost time.
STORED = {'.png', '.webp', '.jpg', '.jpeg', '.mp4', '.ogg', '.gz'}
COMPRESS_AT_MOST = 64 << 20
CACHE_BYTES = 256 << 20
PART = 256 << 10
HEAD_LIMIT = 64 << 10
MAX_CONNECTIONS = 512
WORKERS = 4
TIMEOUT = float(os.environ.get('SERVE_WEB_TIMEOUT', '10'))
QUIET = os.environ.get('SERVE_WEB_QUIET') is not None
REASONS = {200: 'OK', 206: 'Partial Content', 301: 'Moved Permanently', 304: 'Not Modified', 400: 'Bad Request',
           404: 'Not Found', 405: 'Method Not Allowed', 416: 'Range Not Satisfiable',
           431: 'Request Header Fields Too Large', 503: 'Service Unavailable'}


class BadRequest(Exception):
    def __init__(self, status, why):
        super().__init__(why)
        self.status = status


class Request:
    def __init__(self, head):
        lines = head.decode('latin-1').split('\r\n')
        parts = lines[0].split(' ')
        if len(parts) != 3 or not parts[2].startswith('HTTP/1.'):
            raise BadRequest(400, 'bad request line')
        self.method, self.target, self.version = parts
        self.headers = {}
        for line in lines[1:]:
            if not line:
                continue
            name, sep, value = line.partition(':')
            if not sep or not name or name != name.strip():
                raise BadRequest(400, 'bad header line')
            key = name.lower()
            value = value.strip()
            self.headers[key] = self.headers[key] + ', ' + value if key in self.headers else value
        connection = self.headers.get('connection', '').lower()
        self.keep_alive = 'close' not in connection and (self.version == 'HTTP/1.1' or 'keep-alive' in connection)
        # A body would be read as the next request: such a connection ends with this answer.
        if self.headers.get('content-length', '0') != '0' or 'transfer-encoding' in self.headers:
            self.keep_alive = False

    def header(self, name):
        return self.headers.get(name, '')


def accepts_gzip(header):
    for item in header.split(','):
        coding, _, params = item.strip().partition(';')
        if coding.strip().lower() in ('gzip', '*'):
            q = params.strip()
            return not (q.startswith('q=') and float(q[2:] or 0) == 0)
    return False


def etag_matches(header, tags):
    if header.strip() == '*':
        return True
    listed = {t.strip().removeprefix('W/') for t in header.split(',')}
    return any(t in listed for t in tags)


def byte_range(header, size):
    """(start, end) of a single 'bytes=' range, None to send the whole file, 'unsatisfiable'."""
    unit, _, ranges = header.partition('=')
    if unit.strip().lower() != 'bytes' or ',' in ranges:
        return None  # several ranges (or another unit) may be answered whole
    first, dash, last = ranges.strip().partition('-')
    if not dash or not (first.isdigit() or last.isdigit()) or (first and not first.isdigit()) or \
            (last and not last.isdigit()):
        return None
    if not first:
        length = int(last)
        if length == 0:
            return 'unsatisfiable'
        return max(0, size - length), size - 1
    start = int(first)
    end = min(int(last), size - 1) if last else size - 1
    if start >= size or (last and int(last) < start):
        return 'unsatisfiable'
    return start, end


class Server:
    def __init__(self, root):
        self.root = os.path.realpath(root)
        self.pool = concurrent.futures.ThreadPoolExecutor(max_workers=WORKERS, thread_name_prefix='serve-web')
        self.compressed = OrderedDict()  # (path, mtime, size) -> bytes, least recently used first
        self.compressed_bytes = 0
        self.compressing = {}  # key -> asyncio.Future of the compression under way
        self.connections = 0

    def resolve(self, target):
        """The regular file `target` names inside the folder, a redirect for a folder named without
        its slash, or None."""
        path = urllib.parse.unquote(urllib.parse.urlsplit(target).path)
        if not path.startswith('/') or '\0' in path:
            return None, None
        inside = posixpath.normpath(path).lstrip('/')
        real = os.path.realpath(os.path.join(self.root, inside))
        if real != self.root and not real.startswith(self.root + os.sep):
            return None, None
        if os.path.isdir(real):
            if not path.endswith('/'):
                return None, urllib.parse.quote(path) + '/'
            real = os.path.realpath(os.path.join(real, 'index.html'))
            if not real.startswith(self.root + os.sep):
                return None, None
        return (real if os.path.isfile(real) else None), None

    async def gzipped(self, path, stamp):
        key = (path,) + stamp
        if key in self.compressed:
            self.compressed.move_to_end(key)
            return self.compressed[key]
        # One compression per file at a time, the others wait for it; different files go side by side.
        if key not in self.compressing:
            def compress():
                with open(path, 'rb') as f:
                    return gzip.compress(f.read(), 6, mtime=0)
            self.compressing[key] = asyncio.get_running_loop().run_in_executor(self.pool, compress)
        future = self.compressing[key]
        try:
            body = await asyncio.shield(future)
        finally:
            if future.done():
                self.compressing.pop(key, None)
        if key not in self.compressed:
            self.compressed[key] = body
            self.compressed_bytes += len(body)
            while self.compressed_bytes > CACHE_BYTES and len(self.compressed) > 1:
                _, old = self.compressed.popitem(last=False)
                self.compressed_bytes -= len(old)
        return body

    async def send(self, writer, data):
        writer.write(data)
        await asyncio.wait_for(writer.drain(), TIMEOUT)

    async def answer(self, writer, status, headers, body=b'', head_only=False):
        lines = [f'HTTP/1.1 {status} {REASONS[status]}'] + [f'{k}: {v}' for k, v in headers]
        await self.send(writer, ('\r\n'.join(lines) + '\r\n\r\n').encode('latin-1') + (b'' if head_only else body))

    async def error(self, writer, status, keep_alive, extra=()):
        body = f'{status} {REASONS[status]}\n'.encode()
        headers = [('Content-Type', 'text/plain; charset=utf-8'), ('Content-Length', str(len(body)))]
        headers += list(extra) + [('Connection', 'keep-alive' if keep_alive else 'close')]
        await self.answer(writer, status, headers, body)

    async def serve(self, request, writer):
        head_only = request.method == 'HEAD'
        if request.method not in ('GET', 'HEAD'):
            await self.error(writer, 405, request.keep_alive, [('Allow', 'GET, HEAD')])
            return 405
        path, moved = self.resolve(request.target)
        if moved:
            await self.error(writer, 301, request.keep_alive, [('Location', moved)])
            return 301
        if path is None:
            await self.error(writer, 404, request.keep_alive)
            return 404
        st = os.stat(path)
        stamp = (st.st_mtime_ns, st.st_size)
        ext = os.path.splitext(path)[1].lower()
        plain_tag = f'"{st.st_mtime_ns:x}-{st.st_size:x}"'
        gzip_tag = f'"{st.st_mtime_ns:x}-{st.st_size:x}-gz"'
        compressible = ext not in STORED and st.st_size <= COMPRESS_AT_MOST
        common = [('Cache-Control', 'no-cache'), ('Last-Modified', email.utils.formatdate(st.st_mtime, usegmt=True)),
                  ('Accept-Ranges', 'bytes')]
        if compressible:
            common.append(('Vary', 'Accept-Encoding'))
        connection = [('Connection', 'keep-alive' if request.keep_alive else 'close')]
        # The service worker stores every file on the first visit: its requests revalidate
        # against what the page just fetched instead of downloading the files a second time.
        if request.header('if-none-match') and etag_matches(request.header('if-none-match'), (plain_tag, gzip_tag)):
            tag = gzip_tag if compressible and accepts_gzip(request.header('accept-encoding')) else plain_tag
            await self.answer(writer, 304, [('ETag', tag)] + common + connection)
            return 304
        wanted = None
        if request.header('range') and (not request.header('if-range') or request.header('if-range') == plain_tag):
            wanted = byte_range(request.header('range'), st.st_size)
        content_type = ('Content-Type', TYPES.get(ext, 'application/octet-stream'))
        if wanted == 'unsatisfiable':
            await self.answer(writer, 416, [('Content-Range', f'bytes */{st.st_size}'), ('Content-Length', '0'),
                                            ('ETag', plain_tag)] + common + connection)
            return 416
        if wanted is None and compressible and accepts_gzip(request.header('accept-encoding')):
            body = await self.gzipped(path, stamp)
            await self.answer(writer, 200, [content_type, ('Content-Length', str(len(body))),
                                            ('Content-Encoding', 'gzip'), ('ETag', gzip_tag)] + common + connection)
            if not head_only:
                for at in range(0, len(body), PART):
                    await self.send(writer, memoryview(body)[at:at + PART])
            return 200
        start, end = wanted if wanted else (0, st.st_size - 1)
        status = 206 if wanted else 200
        headers = [content_type, ('Content-Length', str(end - start + 1)), ('ETag', plain_tag)]
        if wanted:
            headers.append(('Content-Range', f'bytes {start}-{end}/{st.st_size}'))
        await self.answer(writer, status, headers + common + connection)
        if not head_only:
            await self.stream(writer, path, start, end + 1)
        return status

    async def stream(self, writer, path, start, stop):
        loop = asyncio.get_running_loop()
        fd = os.open(path, os.O_RDONLY)
        try:
            while start < stop:
                part = await loop.run_in_executor(self.pool, os.pread, fd, min(PART, stop - start), start)
                if not part:
                    raise ConnectionError('the file shrank while it was sent')
                await self.send(writer, part)
                start += len(part)
        finally:
            os.close(fd)

    async def connection(self, reader, writer):
        if self.connections >= MAX_CONNECTIONS:
            writer.close()
            return
        self.connections += 1
        peer = writer.get_extra_info('peername')
        try:
            while True:
                try:
                    head = await asyncio.wait_for(reader.readuntil(b'\r\n\r\n'), TIMEOUT)
                except (asyncio.LimitOverrunError, ValueError):
                    await self.error(writer, 431, False)
                    return
                try:
                    request = Request(head[:-4])
                except BadRequest as e:
                    await self.error(writer, e.status, False)
                    return
                status = await self.serve(request, writer)
                if not QUIET:
                    print(f'{peer[0] if peer else "-"} "{request.method} {request.target}" {status}',
                          file=sys.stderr, flush=True)
                if not request.keep_alive:
                    return
        except (asyncio.TimeoutError, asyncio.IncompleteReadError, ConnectionError, OSError):
            pass
        finally:
            self.connections -= 1
            writer.close()


async def main():
    root = sys.argv[1] if len(sys.argv) > 1 else 'build/web'
    if not os.path.isfile(os.path.join(root, 'index.html')):
        sys.exit(f'serve-web: no page in {root}: run make web first')
    host = os.environ.get('HOST', '127.0.0.1')
    port = int(os.environ.get('PORT', '8080'))
    # Every connection is a descriptor: the usual soft limit of 1024 would be the real cap.
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    wanted = MAX_CONNECTIONS + 64
    if soft != resource.RLIM_INFINITY and soft < wanted:
        resource.setrlimit(resource.RLIMIT_NOFILE, (wanted if hard == resource.RLIM_INFINITY else min(wanted, hard), hard))
    server = Server(root)
    listener = await asyncio.start_server(server.connection, host, port, limit=HEAD_LIMIT, backlog=128)
    bound = listener.sockets[0].getsockname()[1]
    print(f'serving {root} at http://{host}:{bound}/', flush=True)
    async with listener:
        await listener.serve_forever()


if __name__ == '__main__':
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        pass
