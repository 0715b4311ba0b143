#!/usr/bin/env python3
"""Serves the browser page on 127.0.0.1 only, for local play and the page test.

    serve.py DIRECTORY [--port PORT]    (PORT 0 picks a free one; the address is printed)
"""
import argparse
import functools
import http.server
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream",
                      ".js": "text/javascript", ".html": "text/html; charset=utf-8"}
    quiet = False

    def end_headers(self):
        # Every load fetches the page as built, never a cached older build.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):
        if not self.quiet:
            super().log_message(format, *args)


def page_server(directory, port=0, quiet=False):
    """An HTTP server of `directory` on the loopback interface; `port` 0 picks a free one."""
    handler = functools.partial(type("Handler", (PageHandler,), {"quiet": quiet}), directory=directory)
    return http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("directory")
    parser.add_argument("--port", type=int, default=8080)
    options = parser.parse_args()
    with page_server(options.directory, options.port) as server:
        print(f"Serving {options.directory} at http://127.0.0.1:{server.server_address[1]}/ (Ctrl-C stops)", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
