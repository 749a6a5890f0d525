#!/usr/bin/python3
"""The Douban note service for the tests, on a free 127.0.0.1 port.

usage: douban_fake.py SCRIPT.json RECORD.jsonl

Prints its port on the first line of stdout and runs until stdin closes.
One port serves the account pages and the API. Every request is signed by
OAuth 1.0 (HMAC-SHA1) and checked with oauthlib's signature functions:
consumer key, time stamp within "window" seconds of the fake's clock (the
real one plus "skew"), a nonce used once, the token the path needs. Token
calls read the parameters from the query, note changes from the
"Authorization: OAuth" line. The Part's flow sends no callback and no
verifier, so the token endpoints are our own and ask for neither.

Every request is recorded as one JSON line:
  {"method", "path", "query", "authorization", "verdict", "base_string"}

SCRIPT.json:
  {"consumer_key": "...", "consumer_secret": "...",
   "namespace": "...",               # bound to the db prefix in answers
   "skew": 0, "window": 300,
   "user": {"id", "uid", "name", "location", "description"},
   "notes": [{"title", "content", "summary", "privacy", "can_reply",
              "comments_count", "recs_count", "published"}],
   "generate": 0,                    # further notes "Note N"
   "delay_ms": 0, "slow_path": "",   # wait before answering that path
   "edit_without_id": false}         # an edit answers an entry with no id

Approval: GET /service/auth/authorize?oauth_token=T&answer=approve (or
reject) stands for the user's choice in the browser.
"""
import itertools
import json
import os
import sys
import threading
import time
import urllib.parse
import xml.etree.ElementTree as ET
from http.server import ThreadingHTTPServer
from xml.sax.saxutils import escape

from oauthlib.oauth1.rfc5849 import signature, utils

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fake_serving import QuietHandler, append_record, serve_until_stdin_closes  # noqa: E402

ATOM = "http://www.w3.org/2005/Atom"


class Service:
    def __init__(self, script, record):
        self.key = script.get("consumer_key", "")
        self.secret = script.get("consumer_secret", "")
        self.ns = script.get("namespace", "http://db.invalid/ns")
        self.skew = script.get("skew", 0)
        self.window = script.get("window", 300)
        self.user = script.get("user", {"id": "1001", "uid": "ann", "name": "Ann"})
        self.delay = script.get("delay_ms", 0) / 1000.0
        self.slow_path = script.get("slow_path", "")
        self.edit_without_id = script.get("edit_without_id", False)
        self.ids = itertools.count(1)
        self.notes = {}
        for note in script.get("notes", []):
            self.add(dict(note))
        for n in range(script.get("generate", 0)):
            self.add({"title": "Note %d" % (n + 1), "content": "Text %d" % (n + 1)})
        self.request_tokens = {}  # token -> {"secret", "approved"}
        self.access_tokens = {}   # token -> secret
        self.nonces = set()
        self.record = record
        self.lock = threading.Lock()

    def add(self, note):
        note.setdefault("privacy", "public")
        note.setdefault("can_reply", "yes")
        note.setdefault("published", "2011-05-04T10:20:30+08:00")
        note["id"] = str(next(self.ids))
        self.notes[note["id"]] = note
        return note

    def log(self, entry):
        append_record(self.record, entry)


def fail(status, problem):
    return status, "text/plain", "oauth_problem=" + problem


class Handler(QuietHandler):

    def do_PUT(self):
        self.handle_any()

    def do_DELETE(self):
        self.handle_any()

    @property
    def service(self):
        return self.server.service

    def base(self):
        return "http://" + self.headers.get("Host", "")

    def handle_any(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        path, _, query = self.path.partition("?")
        entry = {"method": self.command, "path": path, "query": query,
                 "authorization": self.headers.get("Authorization", "")}
        with self.service.lock:
            status, kind, text = self.route(path, query, body, entry)
        self.service.log(entry)
        if self.service.delay and path == self.service.slow_path:
            time.sleep(self.service.delay)
        data = text.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    # ------------------------------------------------------------ signature

    def verify(self, path, query, entry):
        """The token the request was signed with, or an error reply."""
        svc = self.service
        headers = {}
        auth = self.headers.get("Authorization", "")
        if auth.startswith("OAuth "):
            headers["Authorization"] = auth
        try:
            params = signature.collect_parameters(uri_query=query, headers=headers,
                                                  exclude_oauth_signature=False)
        except Exception as e:  # noqa: BLE001 - a malformed header is the client's fault
            entry["verdict"] = "malformed: %s" % e
            return None, fail(400, "parameter_rejected")
        values = dict(params)
        if values.get("oauth_consumer_key") != svc.key:
            entry["verdict"] = "consumer key"
            return None, fail(401, "consumer_key_unknown")
        if values.get("oauth_signature_method") != "HMAC-SHA1":
            entry["verdict"] = "method"
            return None, fail(400, "signature_method_rejected")
        try:
            stamp = int(values.get("oauth_timestamp", ""))
        except ValueError:
            stamp = 0
        if abs(time.time() + svc.skew - stamp) > svc.window:
            entry["verdict"] = "stale timestamp"
            return None, fail(401, "timestamp_refused")
        token = values.get("oauth_token", "")
        if path == "/service/auth/request_token":
            secret = "" if not token else None
        elif path == "/service/auth/access_token":
            secret = svc.request_tokens.get(token, {}).get("secret")
        else:
            secret = svc.access_tokens.get(token)
        if secret is None:
            entry["verdict"] = "token"
            return None, fail(401, "token_rejected")
        signed = [(k, v) for k, v in params if k != "oauth_signature"]
        uri = signature.base_string_uri(self.base() + path)
        base = signature.signature_base_string(self.command, uri,
                                               signature.normalize_parameters(signed))
        entry["base_string"] = base
        expected = signature.sign_hmac_sha1(base, svc.secret, secret)
        if not signature.safe_string_equals(expected, values.get("oauth_signature", "")):
            entry["verdict"] = "signature"
            return None, fail(401, "signature_invalid")
        nonce = (values.get("oauth_nonce", ""), stamp, token)
        if nonce in svc.nonces:
            entry["verdict"] = "replayed nonce"
            return None, fail(401, "nonce_used")
        svc.nonces.add(nonce)
        entry["verdict"] = "ok"
        return token, None

    # ------------------------------------------------------------ routes

    def route(self, path, query, body, entry):
        svc = self.service
        if path == "/service/auth/authorize":
            args = dict(urllib.parse.parse_qsl(query))
            pending = svc.request_tokens.get(args.get("oauth_token", ""))
            entry["verdict"] = "approval"
            if pending is None:
                return 404, "text/html", "<p>unknown token</p>"
            pending["approved"] = args.get("answer") == "approve"
            return 200, "text/html", "<p>%s</p>" % ("approved" if pending["approved"] else "rejected")
        token, error = self.verify(path, query, entry)
        if error:
            return error
        if path == "/service/auth/request_token":
            new, secret = "rt%d" % next(svc.ids), "rs%d" % next(svc.ids)
            svc.request_tokens[new] = {"secret": secret, "approved": False}
            return 200, "text/plain", "oauth_token_secret=%s&oauth_token=%s" % (secret, new)
        if path == "/service/auth/access_token":
            pending = svc.request_tokens.pop(token)
            if not pending["approved"]:
                entry["verdict"] = "not approved"
                return fail(401, "permission_denied")
            new, secret = "at%d" % next(svc.ids), "as%d" % next(svc.ids)
            svc.access_tokens[new] = secret
            return 200, "text/plain", "oauth_token_secret=%s&oauth_token=%s&douban_user_id=%s" % (
                secret, new, svc.user["id"])
        user = svc.user
        if self.command == "GET" and path in ("/people/%40me", "/people/@me", "/people/" + user["id"]):
            return 200, "application/atom+xml", self.person(path.endswith(user["id"]))
        if self.command == "GET" and path == "/people/%s/notes" % user["id"]:
            entries = "".join(self.note_entry(n) for n in svc.notes.values())
            return 200, "application/atom+xml", self.wrap("feed", entries)
        if self.command == "POST" and path == "/notes":
            note = svc.add(self.read_note(body))
            return 201, "application/atom+xml", self.wrap("entry", self.note_entry(note, False))
        if path.startswith("/note/"):
            note = svc.notes.get(path[len("/note/"):])
            if note is None:
                return 404, "text/plain", "no such note"
            if self.command == "GET":
                return 200, "application/atom+xml", self.wrap("entry", self.note_entry(note, False))
            if self.command == "PUT":
                note.update(self.read_note(body))
                return 202, "application/atom+xml", self.wrap(
                    "entry", self.note_entry(note, False, not svc.edit_without_id))
            if self.command == "DELETE":
                del svc.notes[note["id"]]
                return 200, "text/plain", "OK"
        return 404, "text/plain", "not found"

    def read_note(self, body):
        root = ET.fromstring(body.decode("utf-8"))
        note = {"title": root.findtext("{%s}title" % ATOM, ""),
                "content": root.findtext("{%s}content" % ATOM, "")}
        for attribute in root.findall("{%s}attribute" % self.service.ns):
            note[attribute.get("name")] = attribute.text or ""
        return note

    def wrap(self, root, inner):
        return ('<?xml version="1.0" encoding="UTF-8"?><%s xmlns="%s" xmlns:db="%s">%s</%s>'
                % (root, ATOM, self.service.ns, inner, root))

    def person(self, detailed):
        user = self.service.user
        parts = ["<id>%s/people/%s</id>" % (self.base(), user["id"]),
                 "<title>%s</title>" % escape(user["name"]),
                 '<link rel="alternate" href="%s/people/%s/"/>' % (self.base(), user["uid"])]
        if detailed:
            parts += ["<db:location>%s</db:location>" % escape(user.get("location", "")),
                      "<db:uid>%s</db:uid>" % escape(user["uid"]),
                      "<content>%s</content>" % escape(user.get("description", ""))]
        return self.wrap("entry", "".join(parts))

    def note_entry(self, note, wrapped=True, with_id=True):
        parts = []
        if with_id:
            parts.append("<id>%s/note/%s</id>" % (self.base(), note["id"]))
        parts += ["<title>%s</title>" % escape(note.get("title", "")),
                  "<author><name>%s</name></author>" % escape(self.service.user["name"]),
                  "<published>%s</published>" % note["published"],
                  "<updated>%s</updated>" % note["published"],
                  "<summary>%s</summary>" % escape(note.get("summary", "")),
                  "<content>%s</content>" % escape(note.get("content", ""))]
        for name in ("privacy", "can_reply", "comments_count", "recs_count"):
            if name in note:
                parts.append('<db:attribute name="%s">%s</db:attribute>' % (name, escape(str(note[name]))))
        inner = "".join(parts)
        return "<entry>%s</entry>" % inner if wrapped else inner


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        script = json.load(f)
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.block_on_close = False
    server.service = Service(script, sys.argv[2])
    serve_until_stdin_closes(server)


if __name__ == "__main__":
    main()
