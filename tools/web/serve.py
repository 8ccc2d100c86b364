#!/usr/bin/python3
"""Serves a folder of web pages on the loopback address only, with the two headers that make a
page cross-origin isolated (without them it has no SharedArrayBuffer, so no threads).

usage: serve.py DIR [PORT]   (PORT 0 picks a free one; the address is printed)"""
import functools
import http.server
import sys


class IsolatingHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        '.wasm': 'application/wasm',
        '.js': 'text/javascript',
        '.mjs': 'text/javascript',
    }

    def end_headers(self):
        self.send_header('Cross-Origin-Opener-Policy', 'same-origin')
        self.send_header('Cross-Origin-Embedder-Policy', 'require-corp')
        self.send_header('Cross-Origin-Resource-Policy', 'same-origin')
        # A page rebuilt while the browser is open must be the one it loads.
        self.send_header('Cache-Control', 'no-store')
        super().end_headers()

    def log_message(self, *args):
        pass


def make_server(directory, port=0):
    """A server of `directory` on 127.0.0.1:`port` (0: any free port), not yet serving."""
    handler = functools.partial(IsolatingHandler, directory=str(directory))
    server = http.server.ThreadingHTTPServer(('127.0.0.1', port), handler)
    server.daemon_threads = True
    return server


def main():
    if len(sys.argv) < 2 or len(sys.argv) > 3:
        sys.exit(__doc__)
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 8000
    try:
        server = make_server(sys.argv[1], port)
    except OSError as e:
        sys.exit(f'serve.py: cannot serve on 127.0.0.1:{port}: {e.strerror}')
    print(f'Serving {sys.argv[1]} at http://127.0.0.1:{server.server_address[1]}/ '
          '(Ctrl+C stops)', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
