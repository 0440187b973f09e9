#!/usr/bin/env python3
"""Serves the web build on this machine: the page, its script, WebAssembly and data package.

    scripts/web-serve.py [--dir build-web/bin] [--host 127.0.0.1] [--port 8000]

Prints the page's address once the server listens (port 0 picks a free port). Only files inside
the folder are served; "/" is the game's page.
"""
import argparse
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".data": "application/octet-stream",
        ".js": "text/javascript",
        ".html": "text/html; charset=utf-8",
    }

    def do_GET(self):
        if self.path == "/" or self.path.startswith("/?"):
            self.path = "/karvell.html" + self.path[1:]
        super().do_GET()

    def end_headers(self):
        # A rebuilt game is picked up at the next reload.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if os.environ.get("KARVELL_WEB_SERVE_LOG"):
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description="Serve the web build of Karvell.")
    parser.add_argument("--dir", default=os.path.join(os.path.dirname(__file__), "..", "build-web", "bin"))
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on (0.0.0.0 for a phone on the network)")
    parser.add_argument("--port", type=int, default=8000)
    args = parser.parse_args()
    folder = os.path.abspath(args.dir)
    if not os.path.isfile(os.path.join(folder, "karvell.html")):
        sys.exit(f"web-serve: no karvell.html in {folder}: build it with ./play --web")

    def handler(*a, **kw):
        return Handler(*a, directory=folder, **kw)

    server = http.server.ThreadingHTTPServer((args.host, args.port), handler)
    host, port = server.server_address[:2]
    print(f"http://{'127.0.0.1' if host == '0.0.0.0' else host}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
