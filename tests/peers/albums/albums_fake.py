#!/usr/bin/env python3
"""A photo-album service on 127.0.0.1 speaking the photo library's JSON
protocol, for tests and walks.

Usage: albums_fake.py STATE_FOLDER [PORT]
Prints "PORT <n>" once it listens. Every request is appended to
STATE_FOLDER/transcript.jsonl as {"method", "path", "query", "auth", "body"}
(an upload's body as {"size", "sha1"}); uploaded photos are kept in
STATE_FOLDER/uploads and served under /photos/.

Users (user name / password):
  alice / secret   three albums (one the default) and a group
  empty / secret   no albums
  slow / secret    albums answered after 5 seconds
  patchy / secret  one album "b1" of two photos, the second's thumbnail not served
An upload whose name has an extension other than a picture's is refused
with 415; one whose name starts with "slow" is answered after 5 seconds.
A ticket is granted once GET /grant?ticket=<ticket> was visited. Alice's
album "a1" holds two photos whose thumbnails are served under /thumbs/;
of their originals only the first's (/alice/holiday/p1, a JPEG) is served.
"""

import base64
import hashlib
import http.server
import json
import os
import sys
import threading
import time
import struct
import urllib.parse
import zlib

STATE = sys.argv[1]
PORT = int(sys.argv[2]) if len(sys.argv) > 2 else 0
LOCK = threading.Lock()
TICKETS = {}  # ticket -> granted
UPLOADS = []
CREATED = []

USERS = {
    "alice": {"password": "secret", "id": "u-100", "name": "Alice"},
    "empty": {"password": "secret", "id": "u-200", "name": "Empty"},
    "slow": {"password": "secret", "id": "u-300", "name": "Slow"},
    "patchy": {"password": "secret", "id": "u-400", "name": "Patchy"},
}


def token_of(user):
    return "tok-" + user


def user_of_token(token):
    for user in USERS:
        if token_of(user) == token:
            return user
    return None


def png(width, height, rgb):
    """A PNG of one colour, made without any imaging library."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    row = b"\x00" + bytes(rgb) * width
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(row * height)) + chunk(b"IEND", b""))


THUMBS = {"h1.png": png(8, 6, (200, 30, 30)), "h2.png": png(6, 8, (30, 30, 200))}
# A 64 by 48 JPEG of one colour.
ORIGINALS = {"/alice/holiday/p1": base64.b64decode("/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAYEBQYFBAYGBQYHBwYIChAKCgkJChQODwwQFxQYGBcUFhYaHSUfGhsjHBYWICwgIyYnKSopGR8tMC0oMCUoKSj/2wBDAQcHBwoIChMKChMoGhYaKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCj/wAARCAAwAEADASIAAhEBAxEB/8QAFQABAQAAAAAAAAAAAAAAAAAAAAb/xAAUEAEAAAAAAAAAAAAAAAAAAAAA/8QAFgEBAQEAAAAAAAAAAAAAAAAAAAYH/8QAFBEBAAAAAAAAAAAAAAAAAAAAAP/aAAwDAQACEQMRAD8AgAE82EAAAAAAAAAAAAAAAAAAAAAB/9k=")}


def photos_of(user, album, base):
    if user == "patchy" and album == "b1":
        return [{"id": "q1", "title": "Beach", "url": base + "/alice/holiday/p1",
                 "thumbnail": base + "/thumbs/h1.png"},
                {"id": "q2", "title": "Gull", "url": base + "/patchy/gull",
                 "thumbnail": base + "/thumbs/gone.png"}]
    if user != "alice" or album != "a1":
        return []
    return [{"id": "p1", "title": "Beach", "url": base + "/alice/holiday/p1",
             "thumbnail": base + "/thumbs/h1.png"},
            {"id": "p2", "title": "Dunes", "url": base + "/alice/holiday/p2",
             "thumbnail": base + "/thumbs/h2.png"}]


def albums_of(user, base):
    if user == "patchy":
        return [{"id": "b1", "title": "Harbour", "description": "",
                 "permalink": base + "/patchy/harbour"}], []
    if user != "alice":
        return [], []
    albums = [
        {"id": "d0", "default": True, "title": "Default", "description": "",
         "permalink": base + "/alice/default"},
        {"id": "a1", "title": "Holiday", "description": "Summer 2026",
         "permalink": base + "/alice/holiday"},
        {"id": "a2", "title": "Pier & Sea", "description": "",
         "permalink": base + "/alice/pier"},
    ]
    groups = [{"id": "g1", "name": "Friends", "permalink": base + "/groups/friends"}]
    return albums, groups


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def base(self):
        return "http://127.0.0.1:%d" % self.server.server_address[1]

    def record(self, body):
        parsed = urllib.parse.urlsplit(self.path)
        entry = {"method": self.command, "path": parsed.path, "query": parsed.query,
                 "auth": self.headers.get("Authorization", ""), "body": body}
        with LOCK:
            with open(os.path.join(STATE, "transcript.jsonl"), "a") as f:
                f.write(json.dumps(entry, sort_keys=True) + "\n")

    def answer(self, status, payload, content_type="application/json"):
        data = payload if isinstance(payload, bytes) else json.dumps(payload).encode()
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        parsed = urllib.parse.urlsplit(self.path)
        self.record(None)
        if parsed.path == "/grant":
            ticket = urllib.parse.parse_qs(parsed.query).get("ticket", [""])[0]
            with LOCK:
                known = ticket in TICKETS
                if known:
                    TICKETS[ticket] = True
            self.answer(200 if known else 404,
                        b"<html><body>Access granted.</body></html>" if known else b"no ticket",
                        "text/html")
            return
        if parsed.path.startswith("/photos/"):
            name = os.path.basename(parsed.path)
            path = os.path.join(STATE, "uploads", name)
            if os.path.isfile(path):
                with open(path, "rb") as f:
                    self.answer(200, f.read(), "image/jpeg")
                return
        if parsed.path.startswith("/thumbs/") and os.path.basename(parsed.path) in THUMBS:
            self.answer(200, THUMBS[os.path.basename(parsed.path)], "image/png")
            return
        if parsed.path in ORIGINALS:
            self.answer(200, ORIGINALS[parsed.path], "image/jpeg")
            return
        if parsed.path in ("/", "/signup"):
            self.answer(200, b"<html><body>Loopback albums</body></html>", "text/html")
            return
        self.answer(404, {"message": "Not found"})

    def credentials(self, body):
        user = body.get("username", "")
        if user not in USERS:
            return None, 404
        if USERS[user]["password"] != body.get("password", ""):
            return None, 403
        return user, 200

    def bearer(self):
        auth = self.headers.get("Authorization", "")
        return user_of_token(auth[7:]) if auth.startswith("Bearer ") else None

    def do_POST(self):
        parsed = urllib.parse.urlsplit(self.path)
        length = int(self.headers.get("Content-Length", "0") or 0)
        raw = self.rfile.read(length) if length else b""
        if parsed.path == "/api/upload":
            self.record({"size": len(raw), "sha1": hashlib.sha1(raw).hexdigest()})
            return self.upload(parsed, raw)
        try:
            body = json.loads(raw.decode() or "{}")
        except ValueError:
            body = {"unreadable": raw.decode(errors="replace")}
        self.record(body)
        if parsed.path == "/api/authorize":
            with LOCK:
                ticket = "T%d" % (len(TICKETS) + 1)
                TICKETS[ticket] = False
            self.answer(200, {"ticket": ticket,
                              "address": self.base() + "/grant?ticket=" + ticket})
        elif parsed.path == "/api/token":
            if "ticket" in body:
                with LOCK:
                    granted = TICKETS.get(body["ticket"], False)
                if not granted:
                    self.answer(401, {"message": "Access was not granted."})
                    return
                user = "alice"
            else:
                user, status = self.credentials(body)
                if user is None:
                    self.answer(status, {})
                    return
            self.answer(200, {"user_id": USERS[user]["id"], "token": token_of(user),
                              "name": USERS[user]["name"]})
        elif parsed.path == "/api/verify":
            user, _ = self.credentials(body)
            self.answer(200, {"verified": user is not None})
        elif parsed.path == "/api/photos":
            user = self.bearer()
            if user is None and "username" in body:
                user, _ = self.credentials(body)
            if user is None:
                self.answer(401, {"message": "The token is not valid."})
                return
            self.answer(200, {"photos": photos_of(user, body.get("album", ""), self.base())})
        elif parsed.path == "/api/album":
            if self.bearer() is None and self.credentials(body)[0] is None:
                self.answer(401, {"message": "The token is not valid."})
                return
            with LOCK:
                CREATED.append(body.get("title", ""))
                album = "n%d" % len(CREATED)
            self.answer(200, {"id": album, "title": body.get("title", ""),
                              "description": body.get("description", ""),
                              "permalink": self.base() + "/albums/" + album})
        elif parsed.path == "/api/delete":
            if self.bearer() is None and self.credentials(body)[0] is None:
                self.answer(401, {"message": "The token is not valid."})
                return
            prefix = self.base() + "/photos/"
            url = body.get("url", "")
            if url.startswith(prefix):
                path = os.path.join(STATE, "uploads",
                                    os.path.basename(urllib.parse.unquote(url[len(prefix):])))
                if os.path.isfile(path):
                    os.remove(path)
            self.answer(200, {"deleted": True})
        elif parsed.path == "/api/albums":
            user = self.bearer()
            if user is None and "username" in body:
                user, status = self.credentials(body)
                if user is None:
                    self.answer(status, {})
                    return
            if user is None:
                self.answer(401, {"message": "The token is not valid."})
                return
            if user == "slow":
                time.sleep(5)
            albums, groups = albums_of(user, self.base())
            self.answer(200, {"albums": albums, "groups": groups})
        else:
            self.answer(404, {"message": "Not found"})

    def upload(self, parsed, raw):
        if self.bearer() is None:
            self.answer(401, {"message": "The token is not valid."})
            return
        query = urllib.parse.parse_qs(parsed.query)
        name = os.path.basename(query.get("name", ["photo"])[0]) or "photo"
        extension = os.path.splitext(name)[1].lower()
        if extension and extension not in (".png", ".jpg", ".jpeg", ".gif"):
            self.answer(415, {"message": "Only pictures are taken: " + name})
            return
        if name.startswith("slow"):
            time.sleep(5)
        with LOCK:
            UPLOADS.append(name)
            stored = "%d-%s" % (len(UPLOADS), name.replace(" ", "_"))
        os.makedirs(os.path.join(STATE, "uploads"), exist_ok=True)
        with open(os.path.join(STATE, "uploads", stored), "wb") as f:
            f.write(raw)
        self.answer(200, {"id": str(len(UPLOADS)),
                          "url": self.base() + "/photos/" + urllib.parse.quote(stored)})


def main():
    os.makedirs(STATE, exist_ok=True)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", PORT), Handler)
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
