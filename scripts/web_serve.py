#!/usr/bin/env python3
"""The page's server for scripts/web.sh: serves a page folder on 127.0.0.1 only.

   python3 scripts/web_serve.py PORT FOLDER   (PORT 0 takes a free one; the first line printed
                                               names the address)

The page's Content-Security-Policy goes out as a header too, with what only a header can say: no
other site may frame the page. The module and the page's text files go out gzipped to a browser
that takes gzip (the module is a third of its size so), whole to any other.
"""
import functools
import gzip
import http.server
import os
import pathlib
import re
import sys

COMPRESSED = {".wasm", ".js", ".html", ".css", ".webmanifest"}


def takes_gzip(header):
    """Whether an Accept-Encoding header takes gzip: named (or *) without q=0."""
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        if name.strip().lower() not in ("gzip", "*"):
            continue
        quality = re.search(r"q\s*=\s*([0-9.]+)", params)
        if not quality or float(quality.group(1) or 0) > 0:
            return True
    return False


class Handler(http.server.SimpleHTTPRequestHandler):
    policy = ""
    zipped = {}  # path -> (modification time, size, gzipped bytes)

    def end_headers(self):
        self.send_header("Content-Security-Policy", self.policy)
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def gzipped(self, path):
        status = os.stat(path)
        known = self.zipped.get(path)
        if not known or known[:2] != (status.st_mtime_ns, status.st_size):
            with open(path, "rb") as whole:
                known = (status.st_mtime_ns, status.st_size,
                         gzip.compress(whole.read(), compresslevel=9, mtime=0))
            self.zipped[path] = known
        return known[2]

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?")[0].endswith("/"):
            path = os.path.join(path, "index.html")
        if pathlib.Path(path).suffix not in COMPRESSED or not os.path.isfile(path):
            return super().send_head()
        zipping = takes_gzip(self.headers.get("Accept-Encoding"))
        try:
            body = self.gzipped(path) if zipping else pathlib.Path(path).read_bytes()
        except OSError:
            self.send_error(404, "File not found")
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        if zipping:
            self.send_header("Content-Encoding", "gzip")
        self.end_headers()
        return BodyOf(body)


class BodyOf:
    """The bytes of an answer, as the file copy_file reads from."""

    def __init__(self, body):
        self.body = body

    def read(self, *_):
        body, self.body = self.body, b""
        return body

    def close(self):
        pass


def main():
    port, root = int(sys.argv[1]), sys.argv[2]
    page = pathlib.Path(root, "index.html").read_text(encoding="utf-8")
    policy = re.search(r'http-equiv="Content-Security-Policy"\s+content="([^"]+)"', page).group(1)
    Handler.policy = policy + "; frame-ancestors 'none'"
    Handler.extensions_map = {**Handler.extensions_map, ".wasm": "application/wasm",
                              ".webmanifest": "application/manifest+json"}
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port),
                                             functools.partial(Handler, directory=root))
    print(f"serving on http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
