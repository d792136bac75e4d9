#!/usr/bin/env python3
"""Serves the browser build on the local network so a phone on the same network can play it.

Usage: serve-web.py BUILD_WEB_DIR [PORT] [--cert CERT.pem --key KEY.pem]

Only files inside the folder are served. Over plain http a phone plays the game, but
installing it, offline play and keeping the screen awake need a secure origin: localhost
(for a phone, through USB port forwarding: `adb reverse tcp:PORT tcp:PORT`), or https with a
certificate the phone trusts (--cert and --key). See docs/web.md.
"""
import argparse
import functools
import http.server
import socket
import ssl
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".data": "application/octet-stream",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
    }

    def end_headers(self):
        # Always asked again (a new build must reach the phone), but an unchanged file is
        # answered "not modified": the service worker's install does not download it twice.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


def lan_address():
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    try:
        s.connect(("192.0.2.1", 9))  # no packet is sent; this only picks the outgoing interface
        return s.getsockname()[0]
    except OSError:
        return "127.0.0.1"
    finally:
        s.close()


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("folder")
    parser.add_argument("port", nargs="?", type=int, default=8080)
    parser.add_argument("--cert", help="PEM certificate for https")
    parser.add_argument("--key", help="PEM private key for https")
    args = parser.parse_args()
    if bool(args.cert) != bool(args.key):
        sys.exit("--cert and --key go together")
    handler = functools.partial(Handler, directory=args.folder)
    with http.server.ThreadingHTTPServer(("0.0.0.0", args.port), handler) as httpd:
        scheme = "http"
        if args.cert:
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(args.cert, args.key)
            httpd.socket = context.wrap_socket(httpd.socket, server_side=True)
            scheme = "https"
        print(f"Quillbop: open {scheme}://{lan_address()}:{args.port}/quillbop.html on your phone")
        if scheme == "http":
            print(f"  (to install it and play offline: adb reverse tcp:{args.port} tcp:{args.port},"
                  f" then http://localhost:{args.port}/quillbop.html; see docs/web.md)")
        httpd.serve_forever()


if __name__ == "__main__":
    main()
