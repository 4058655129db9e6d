#!/usr/bin/env python3
# Serves the built web page on 127.0.0.1 for scripts/web.sh --serve: the big files gzipped for browsers that take
# it, the address printed once the server answers, and one plain line instead of a traceback when it cannot start.
import errno
import functools
import gzip
import http.server
import io
import os
import sys
import threading
import urllib.request

COMPRESSED = ('.wasm', '.data', '.js')
gzipped = {}  # path -> (size, modification time, compressed bytes)


def acceptsGzip(header):
    for entry in header.split(','):
        name, *params = [part.strip() for part in entry.split(';')]
        if name.lower() != 'gzip':
            continue
        quality = next((param[2:] for param in params if param.startswith('q=')), '1')
        try:
            return float(quality) > 0
        except ValueError:
            return False
    return False


def compressedBody(path):
    info = os.stat(path)
    cached = gzipped.get(path)
    if not cached or cached[:2] != (info.st_size, info.st_mtime):
        with open(path, 'rb') as file:
            cached = (info.st_size, info.st_mtime, gzip.compress(file.read(), compresslevel=6, mtime=0))
        gzipped[path] = cached
    return cached[2]


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.js': 'text/javascript'}
    quiet = True  # until the address is printed: the server's own check of itself is no visitor

    def send_head(self):
        path = self.translate_path(self.path)
        if (not path.endswith(COMPRESSED) or not os.path.isfile(path)
                or not acceptsGzip(self.headers.get('Accept-Encoding', ''))):
            return super().send_head()
        body = compressedBody(path)
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Content-Encoding', 'gzip')
        self.send_header('Content-Length', str(len(body)))
        self.send_header('Vary', 'Accept-Encoding')
        self.end_headers()
        return io.BytesIO(body)

    def log_message(self, format, *args):
        if not PageHandler.quiet:
            super().log_message(format, *args)


class PageServer(http.server.ThreadingHTTPServer):
    # Two servers must never share a port unnoticed.
    allow_reuse_port = False
    daemon_threads = True


def main():
    if len(sys.argv) != 3 or not sys.argv[1].isdigit():
        print('usage: web_serve.py PORT FOLDER (port 0 picks a free one)', file=sys.stderr)
        return 2
    port, folder = int(sys.argv[1]), sys.argv[2]
    if not os.path.isfile(os.path.join(folder, 'index.html')):
        print(f'wabbalon: no page to serve in {folder}: bash scripts/web.sh builds it', file=sys.stderr)
        return 1
    handler = functools.partial(PageHandler, directory=folder)
    try:
        server = PageServer(('127.0.0.1', port), handler)
    except OSError as error:
        hint = ': another program serves there; pick another port (bash scripts/web.sh --serve 8001)'
        print(f'wabbalon: cannot serve on 127.0.0.1:{port}: {error.strerror}'
              f'{hint if error.errno == errno.EADDRINUSE else ""}', file=sys.stderr)
        return 1
    address = f'http://127.0.0.1:{server.server_address[1]}/'
    thread = threading.Thread(target=server.serve_forever)
    thread.start()
    try:
        urllib.request.urlopen(urllib.request.Request(address, method='HEAD'), timeout=30).close()
        PageHandler.quiet = False
        print(f'serving the page on {address} (Ctrl-C ends it)', flush=True)
        thread.join()
    except KeyboardInterrupt:
        pass
    except OSError as error:
        print(f'wabbalon: the server on {address} does not answer: {error}', file=sys.stderr)
        return 1
    finally:
        server.shutdown()
        server.server_close()
    return 0


if __name__ == '__main__':
    sys.exit(main())
