#!/usr/bin/python3
"""The Facebook login dialog and Graph API for the tests, over https on a
free 127.0.0.1 port.

usage: graph_fake.py SCRIPT.json RECORD.jsonl CERT.pem KEY.pem

Prints its port on the first line of stdout and runs until stdin closes.
Graph calls need "Authorization: Bearer <token>"; the request line is
recorded as it came, so a test can see that no token travels in it.

Every request is recorded as one JSON line:
  {"method", "target" (path and query), "authorization", "fields"}
where fields are the names and values of a multipart form's text parts
(file parts as "<file name> <byte count>").

SCRIPT.json:
  {"app_id": "...", "redirect": "...", "token": "...",
   "user": {"id", "name", "link"},
   "notes": [{"subject", "message", "created_time", "from"}],
   "delay_ms": 0,
   "replies": {"METHOD /path": [{"status": 200, "body": "..."}, ...]}}
A scripted reply list is used in order (the last one stays) before all else.
"""
import email.parser
import email.policy
import itertools
import json
import os
import ssl
import sys
import threading
import time
import urllib.parse
from http.server import ThreadingHTTPServer

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fake_serving import QuietHandler, append_record, serve_until_stdin_closes  # noqa: E402


def oauth_error(message):
    return 400, json.dumps({"error": {"type": "OAuthException", "message": message}})


class Service:
    def __init__(self, script, record):
        self.app_id = script.get("app_id", "")
        self.redirect = script.get("redirect", "")
        self.token = script.get("token", "")
        self.user = script.get("user", {"id": "4", "name": "Mark", "link": "https://web/mark"})
        self.delay = script.get("delay_ms", 0) / 1000.0
        self.replies = script.get("replies", {})
        self.used = {}
        self.ids = itertools.count(100)
        self.notes = {}
        for note in script.get("notes", []):
            self.add(dict(note))
        self.photos = {}
        self.record = record
        self.lock = threading.Lock()

    def add(self, note):
        note["id"] = str(next(self.ids))
        note.setdefault("created_time", "2011-05-04T10:20:30+0000")
        note.setdefault("updated_time", note["created_time"])
        note.setdefault("from", {"name": self.user["name"], "id": self.user["id"]})
        self.notes[note["id"]] = note
        return note

    def log(self, entry):
        append_record(self.record, entry)


def read_form(content_type, body):
    if not content_type.startswith("multipart/form-data"):
        return {}
    message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
        b"Content-Type: " + content_type.encode() + b"\r\n\r\n" + body)
    fields = {}
    for part in message.iter_parts():
        name = part.get_param("name", header="content-disposition")
        payload = part.get_payload(decode=True) or b""
        filename = part.get_filename()
        fields[name] = ("%s %d" % (filename, len(payload))) if filename else payload.decode("utf-8")
    return fields


class Handler(QuietHandler):

    def do_DELETE(self):
        self.handle_any()

    @property
    def service(self):
        return self.server.service

    def handle_any(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        fields = read_form(self.headers.get("Content-Type", ""), body)
        entry = {"method": self.command, "target": self.path,
                 "authorization": self.headers.get("Authorization", ""), "fields": fields}
        self.service.log(entry)
        with self.service.lock:
            status, text, location = self.route(fields)
        if self.service.delay and location is None:
            time.sleep(self.service.delay)
        data = text.encode("utf-8")
        self.send_response(status)
        if location is not None:
            self.send_header("Location", location)
        self.send_header("Content-Type", "text/javascript; charset=UTF-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def route(self, fields):
        svc = self.service
        path, _, query = self.path.partition("?")
        args = dict(urllib.parse.parse_qsl(query))
        key = "%s %s" % (self.command, path)
        scripted = svc.replies.get(key)
        if scripted:
            n = svc.used.get(key, 0)
            svc.used[key] = n + 1
            reply = scripted[min(n, len(scripted) - 1)]
            return reply.get("status", 200), reply["body"], None
        if path == "/dialog/oauth":
            if args.get("client_id") != svc.app_id or args.get("response_type") != "token":
                return 400, "unknown application", None
            return 302, "", "%s#access_token=%s&expires_in=0" % (args.get("redirect_uri"), svc.token)
        if self.headers.get("Authorization", "") != "Bearer " + svc.token:
            status, text = oauth_error("An active access token must be used.")
            return status, text, None
        status, value = self.graph(path, args, fields)
        return status, json.dumps(value), None

    def graph(self, path, args, fields):
        svc = self.service
        if self.command == "GET" and path == "/me":
            return 200, svc.user
        if self.command == "GET" and path == "/me/notes":
            limit = int(args.get("limit", "25"))
            return 200, {"data": list(svc.notes.values())[:limit]}
        if self.command == "POST" and path == "/me/notes":
            note = svc.add({"subject": fields.get("subject", ""), "message": fields.get("message", "")})
            return 200, {"id": note["id"]}
        if self.command == "POST" and path == "/me/photos":
            photo = str(next(svc.ids))
            svc.photos[photo] = {"id": photo, "images": [
                {"source": "https://photos.invalid/%s/%s" % (photo, fields.get("message", ""))}]}
            return 200, {"id": photo}
        key = path[1:]
        if key in svc.photos and self.command == "GET":
            return 200, svc.photos[key]
        note = svc.notes.get(key)
        if note is None:
            return 404, {"error": {"type": "GraphMethodException", "message": "Unsupported get request."}}
        if self.command == "GET":
            return 200, note
        if self.command == "POST":
            note["subject"] = fields.get("subject", note["subject"])
            note["message"] = fields.get("message", note["message"])
            return 200, True
        if self.command == "DELETE":
            del svc.notes[key]
            return 200, True
        return 405, {"error": "method"}


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        script = json.load(f)
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.block_on_close = False
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[3], sys.argv[4])
    server.socket = context.wrap_socket(server.socket, server_side=True)
    server.service = Service(script, sys.argv[2])
    serve_until_stdin_closes(server)


if __name__ == "__main__":
    main()
