#!/usr/bin/env python3
"""Serves the built page: serve.py FOLDER PORT HOST (port 0: any free one, named in the first
line printed). The files go out with the content types a
browser insists on (application/wasm for the module) and are revalidated on every load, so a
new build is seen at once; the service worker keeps the copy for offline visits."""
import functools
import http.server
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        ".html": "text/html; charset=utf-8",
        ".js": "text/javascript; charset=utf-8",
        ".wasm": "application/wasm",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
        ".png": "image/png",
        ".ogg": "audio/ogg",
        "": "application/octet-stream",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    # One line per request would drown what the game and the tests print.
    def log_message(self, format, *args):
        pass

    # The page's folder is not for browsing.
    def list_directory(self, path):
        self.send_error(404)
        return None


def main():
    folder, port, host = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    handler = functools.partial(PageHandler, directory=folder)
    with http.server.ThreadingHTTPServer((host, port), handler) as server:
        port = server.server_address[1]
        print(f"serving the game on http://{host}:{port}/ (Ctrl-C stops)", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
