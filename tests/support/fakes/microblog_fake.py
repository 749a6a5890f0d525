#!/usr/bin/python3
"""One micro-blog service for the tests, on free 127.0.0.1 ports.

usage: microblog_fake.py SCRIPT.json RECORD.jsonl [CERT.pem KEY.pem]

Writes every host role's port as roles.json beside the script ({"api",
"upload", "web", "picture"}), prints the API port on the first line of
stdout, then runs until stdin closes. Given a certificate, the API port
also speaks https (a connection that opens with a TLS handshake), as one
host serves both schemes; QQ's token steps are answered over https only. Each role has its own port; the service's paths are
those of its row in the service table, under whichever role they are sent to.

SCRIPT.json:
  {"service": 8,                       # service type 1..15
   "accounts": {"alice": "secret"},    # Basic users; others get 401
   "oauth": {"accept": false, "user": "alice"},   # any "OAuth" line, unchecked
   "oauth": {"consumer_key": "...", "consumer_secret": "...", "user": "alice",
             "verifier": "4711", "raw": false,    # signed: see OAuthCheck
             "tokens": {"at0": ["ats0", "alice"]},   # access tokens given out before
             "request_answer": "..."},               # replaces the request-token answer
   "zone": "+0000",                    # the zone written into dates
   "users": [{"id", "screen_name", "name", ...}],
   "statuses": [{"id", "user", "text", "created", "source", "retweet",
                 "picture", "favorited", "reply_to"}],   # newest first
   "friends": {"alice": ["bob"]}, "followers": {"alice": ["bob"]},
   "messages": [{"id", "sender", "recipient", "text", "created"}],
   "comments": [{"id", "status", "user", "text", "created", "reply_to"}],
   "page_size": 20,
   "sensitive": ["word"],               # QQ hides a new status holding one
   "faults": [{"path": "substring of path and query", "method": "GET", "times": 1,
               "status": 200, "form": "hash" | "qq" | "renren" | "json" |
               "text" | "empty", "code": "...", "message": "...",
               "ret": "2", "msg": "...", "body": "...", "encoding": "gbk",
               "content_type": "...", "delay_ms": 0, "stall_ms": 0}]}

A fault that names no form or body keeps the service's own answer and only
changes its status, encoding or timing; "stall_ms" sends the head and half
of the body, then waits before the rest.

GET /favicon.ico and /pictures/NAME answer a small PNG on every role, unless
a fault names them.

Control paths (on every role, not recorded): GET /_control/reload reads the
script file again and starts the state over; POST /_control/script replaces
the script with the body; GET /_control/state answers the state as JSON;
POST /_control/followers {"user": "alice", "followers": [{"id", ...}]} adds
those users as followers of the user, keeping the state (tokens given out
stay valid).

Every other request is recorded as one JSON line:
  {"role", "scheme", "method", "path", "query", "headers", "body", "parts"}
and a signed one with "oauth": the verdicts "oauthlib" and "raw" (and
"parts" where QQ or Sohu sign an upload's text parts).
"""
import base64
import email.parser
import email.policy
import itertools
import json
import os
import re
import socket
import ssl
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from xml.sax.saxutils import escape

from oauthlib.oauth1.rfc5849 import signature as oauth_signature

# A 1 x 1 PNG: what the picture paths and the icon answer.
PICTURE_PNG = base64.b64decode(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==")

# ------------------------------------------------------------ routes

# (operation, path) per service type, as the service table has them.
ROUTES = {
    1: [(1, "/1/statuses/public_timeline.xml"), (16, "/1/statuses/user_timeline.xml?screen_name=%s"),
        (2, "/1/statuses/user_timeline.xml"), (3, "/1/statuses/update.xml"),
        (4, "/1/account/verify_credentials.xml"), (5, "/1/statuses/home_timeline.xml"),
        (6, "/1/statuses/show/%s.xml"), (7, "/1/statuses/destroy/%s.xml"), (8, "/1/users/show.xml"),
        (10, "/1/statuses/retweet/%s.xml"), (11, "/1/direct_messages/new.xml"),
        (12, "/1/statuses/friends.xml"), (13, "/1/statuses/followers.xml"), (14, "/1/favorites.xml"),
        (15, "/1/statuses/mentions.xml"), (17, "/1/direct_messages.xml"),
        (18, "/1/direct_messages/sent.xml"), (19, "/1/direct_messages/destroy/%s.xml"),
        (20, "/1/friendships/create/%s.xml"), (21, "/1/friendships/destroy/%s.xml"),
        (22, "/1/friendships/exists.xml"), (23, "/1/favorites/create/%s.xml"),
        (24, "/1/favorites/destroy/%s.xml"), (25, "/1/blocks/create/%s.xml"),
        (26, "/1/blocks/destroy/%s.xml"), (30, "/1/statuses/retweeted_by_me.xml"),
        (31, "/1/statuses/retweeted_to_me.xml"), (32, "/1/statuses/retweets_of_me.xml"),
        (33, "/1/statuses/retweeted_to_user.xml"), (34, "/1/statuses/retweeted_by_user.xml"),
        (35, "/1/direct_messages/%s.xml"), (36, "/1/statuses/update_with_media.xml")],
    2: [(1, "/statuses/public_timeline.xml"), (16, "/statuses/user_timeline/%s.xml"),
        (2, "/statuses/user_timeline.xml"), (3, "/statuses/update.xml"),
        (4, "/account/verify_credentials.xml"), (5, "/statuses/friends_timeline.xml"),
        (6, "/statuses/show/%s.xml"), (7, "/statuses/destroy/%s.xml"), (8, "/users/show/%s.xml"),
        (11, "/direct_messages/new.xml"), (12, "/statuses/friends.xml"),
        (13, "/statuses/followers.xml"), (15, "/statuses/replies.xml"),
        (17, "/direct_messages.xml"), (18, "/direct_messages/sent.xml"),
        (19, "/direct_messages/destroy/%s.xml"), (20, "/friendships/create/%s.xml"),
        (21, "/friendships/destroy/%s.xml")],
    3: [(1, "/statuses/public_timeline.xml"), (16, "/statuses/user_timeline.xml?id=%s"),
        (2, "/statuses/user_timeline.xml"), (3, "/statuses/update.xml"),
        (4, "/account/verify_credentials.xml"), (5, "/statuses/home_timeline.xml"),
        (6, "/statuses/show/%s.xml"), (7, "/statuses/destroy.xml?id=%s"),
        (8, "/users/show.xml?id=%s"), (11, "/direct_messages/new.xml"), (12, "/users/friends.xml"),
        (13, "/users/followers.xml"), (14, "/favorites.xml"), (15, "/statuses/replies.xml"),
        (17, "/direct_messages/inbox.xml"), (18, "/direct_messages/sent.xml"),
        (19, "/direct_messages/destroy.xml?id=%s"), (20, "/friendships/create.xml?id=%s"),
        (21, "/friendships/destroy.xml?id=%s"), (22, "/friendships/exists.xml"),
        (23, "/favorites/create/%s.xml"), (24, "/favorites/destroy/%s.xml"),
        (25, "/blocks/create.xml?id=%s"), (26, "/blocks/destroy.xml?id=%s"),
        (36, "/photos/upload.xml")],
    4: [(1, "/statuses/public_timeline.xml"), (16, "/statuses/user_timeline.xml?id=%s"),
        (2, "/statuses/user_timeline.xml"), (3, "/statuses/update.xml"),
        (4, "/account/verify_credentials.xml"), (5, "/statuses/friends_timeline.xml"),
        (6, "/statuses/show.xml?id=%s"), (7, "//statuses/destroy.xml?id=%s"),
        (8, "/users/show.xml?id=%s"), (11, "/direct_messages/new.xml"), (12, "/users/friends.xml"),
        (13, "/users/followers.xml"), (14, "/favorites.xml"), (15, "/statuses/mentions.xml"),
        (17, "/direct_messages/inbox.xml"), (18, "/direct_messages/outbox.xml"),
        (19, "/direct_messages/destroy.xml?id=%s"), (20, "/friendships/create.xml?id=%s"),
        (21, "/friendships/destroy.xml?id=%s"), (22, "/friendships/exists.xml"),
        (23, "/favorites/create.xml?id=%s"), (24, "/favorites/destroy.xml?id=%s"),
        (25, "/blocks/create.xml?id=%s"), (26, "/blocks/destroy.xml?id=%s")],
    5: [(1, "/statuses/public_timeline.xml"), (2, "/statuses/user_timeline.xml?userIdOrName=%s"),
        (3, "/statuses/update.xml"), (4, "/account/verify.xml"),
        (5, "/statuses/friends_timeline.xml"), (6, "/statuses/show/%s.xml"),
        (7, "/statuses/destroy/%s.xml"), (8, "/users/show/%s.xml"),
        (11, "/messages/handle/new.xml"), (12, "/statuses/friends.xml"),
        (13, "/statuses/followers.xml"), (14, "/favorites.xml"), (15, "/statuses/replies.xml"),
        (17, "/messages/100.xml"), (19, "/messages/handle/destroy/%s.xml"),
        (20, "/friendships/create.xml?userIdOrName=%s"),
        (21, "/friendships/destroy.xml?userIdOrName=%s"), (22, "/friendships/exists.xml"),
        (23, "/favorites/create/%s.xml"), (24, "/favorites/destroy/%s.xml"),
        (36, "/statuses/upload.xml")],
    7: [(1, "/api/statuses/public_timeline.xml"), (16, "/api/statuses/user_timeline.xml?id=%s"),
        (2, "/api/statuses/user_timeline.xml"), (3, "/api/statuses/update.xml"),
        (4, "/api/users/verify_credentials.xml"), (5, "/api/statuses/friends_timeline.xml"),
        (6, "/api/statuses/show.xml?id=%s"), (7, "/api/statuses/destroy.xml?id=%s"),
        (8, "/api/users/show.xml?id=%s"), (9, "/api/statuses/reply.xml"),
        (12, "/api/users/friends.xml"), (13, "/api/users/followers.xml"),
        (20, "/api/follow/create.xml?id=%s"), (21, "/api/follow/destroy.xml?id=%s"),
        (22, "/api/follow/exists.xml")],
    8: [(1, "/statuses/public_timeline.xml"), (2, "/statuses/user_timeline.xml"),
        (3, "/statuses/update.xml"), (4, "/account/verify_credentials.xml"),
        (5, "/statuses/friends_timeline.xml"), (6, "/statuses/show/%s.xml"),
        (7, "/statuses/destroy/%s.xml"), (8, "/users/show.xml"), (9, "/statuses/comment.xml"),
        (10, "/statuses/repost.xml"), (12, "/statuses/friends.xml"),
        (13, "/statuses/followers.xml"), (14, "/favorites.xml"), (15, "/statuses/mentions.xml"),
        (20, "/friendships/create.xml"), (21, "/friendships/destroy.xml"),
        (22, "/friendships/exists.xml"), (23, "/favorites/create/%s.xml"),
        (24, "/favorites/destroy/%s.xml"), (27, "/statuses/comments_timeline.xml"),
        (28, "/statuses/reply.xml"), (29, "/statuses/comment_destroy/%s.xml"),
        (30, "/statuses/repost_by_me.xml"), (36, "/statuses/upload.xml")],
    10: [(1, "/api/statuses/public_timeline"), (2, "/api/statuses/broadcast_timeline"),
         (3, "/api/t/add"), (4, "/api/user/info"), (5, "/api/statuses/home_timeline"),
         (6, "/api/t/show"), (7, "/api/t/del"), (8, "/api/user/other_info"), (9, "/api/t/comment"),
         (10, "/api/t/re_add"), (11, "/api/private/add"), (12, "/api/friends/idollist"),
         (13, "/api/friends/fanslist"), (14, "/api/fav/list_t"),
         (15, "/api/statuses/mentions_timeline"), (16, "/api/statuses/user_timeline"),
         (17, "/api/private/recv"), (18, "/api/private/send"), (19, "/api/private/del"),
         (20, "/api/friends/add"), (21, "/api/friends/del"), (22, "/api/friends/check"),
         (23, "/api/fav/addt"), (24, "/api/fav/delt"), (25, "/api/friends/addblacklist"),
         (26, "/api/friends/delblacklist"), (27, "/api/t/re_list"), (36, "/api/t/add_pic")],
    11: [(1, "/statuses/public_timeline.json"), (2, "/statuses/user_timeline.json"),
         (3, "/statuses/update.json"), (4, "/account/verify_credentials.json"),
         (5, "/statuses/home_timeline.json"), (6, "/statuses/show/%s.json"),
         (7, "/statuses/destroy/%s.json"), (8, "/users/show.json"), (9, "/statuses/reply.json"),
         (10, "/statuses/retweet/%s.json"), (11, "/direct_messages/new.json"),
         (12, "/statuses/friends.json"), (13, "/statuses/followers.json"),
         (14, "/favorites/%s.json"), (15, "/statuses/mentions.json"),
         (17, "/direct_messages.json"), (18, "/direct_messages/sent.json"),
         (19, "/direct_messages/destroy/%s.json"), (20, "/friendships/create.json"),
         (21, "/friendships/destroy.json"), (22, "/friendships/show.json"),
         (23, "/favorites/create/%s.json"), (24, "/favorites/destroy/%s.json"),
         (25, "/blocks/create.json"), (26, "/blocks/destroy.json"),
         (32, "/statuses/retweets_of_me.json"), (36, "/statuses/upload.json")],
    12: [(1, "/statuses/public_timeline.json"), (16, "/statuses/user_timeline/%s.json"),
         (2, "/statuses/user_timeline.json"), (3, "/statuses/update.json"),
         (4, "/account/verify_credentials.json"), (5, "/statuses/friends_timeline.json"),
         (6, "/statuses/show/%s.json"), (7, "/statuses/destroy/%s.json"),
         (8, "/users/show/%s.json"), (9, "/statuses/comment.json"),
         (10, "/statuses/transmit/%s.json"), (11, "/direct_messages/new.json"),
         (12, "/statuses/friends/%s.json"), (13, "/statuses/followers/%s.json"),
         (14, "/favourites.json"), (15, "/statuses/mentions_timeline.json"),
         (17, "/direct_messages.json"), (18, "/direct_messages/sent.json"),
         (19, "/direct_messages/destroy/%s.json"), (20, "/friendships/create/%s.json"),
         (21, "/friendships/destroy/%s.json"), (22, "/friendships/show.json"),
         (23, "/favorites/create/%s.json"), (24, "/favourites/destroy/%s.json"),
         (27, "/statuses/comments_timeline.xml"), (28, "/statuses/comment.xml"),
         (29, "/statuses/comment_destroy/%s.xml"), (36, "/statuses/upload.json")],
    13: [(2, "/APP/Timeline/getPlurks?filter=only_user"),
         (14, "/APP/Timeline/getPlurks?filter=only_favorite"),
         (17, "/APP/Timeline/getPlurks?filter=only_private"), (5, "/APP/Timeline/getPlurks"),
         (3, "/APP/Timeline/plurkAdd"), (4, "/APP/Profile/getOwnProfile"),
         (6, "/APP/Timeline/getPlurk"), (7, "/APP/Timeline/plurkDelete"),
         (8, "/APP/Profile/getPublicProfile"), (9, "/APP/Responses/responseAdd"),
         (12, "/APP/FriendsFans/getFriendsByOffset"), (13, "/APP/FriendsFans/getFansByOffset"),
         (16, "/APP/Timeline/getPublicPlurks"), (20, "/APP/FriendsFans/setFollowing"),
         (23, "/APP/Timeline/favoritePlurks"), (24, "/APP/Timeline/unfavoritePlurks"),
         (25, "/APP/Blocks/block"), (26, "/APP/Blocks/unblock")],
    15: [(0, "/restserver.do")],
}
ROUTES[6] = ROUTES[5]
ROUTES[9] = ROUTES[8]

RENREN_METHODS = {"status.gets": 2, "status.set": 3, "users.getLoggedInUser": 4,
                  "status.get": 6, "users.getInfo": 8, "status.reply": 9,
                  "friends.getFriends": 12, "friends.areFriends": 22}

PUBLIC_OPS = {1, 6, 8, 16, 22}
LIST_STATUS_OPS = {1, 2, 5, 14, 15, 16, 30, 31, 32, 33, 34}
POST_OPS = {3, 9, 10, 36}


def compile_routes(service):
    """Each route as (operation, path regex, the query keys whose value is the id)."""
    compiled = []
    for op, cell in ROUTES.get(service, []):
        path, _, query = cell.partition("?")
        pattern = "^" + re.escape(path).replace(re.escape("%s"), "([^/]+)") + "$"
        required = {}
        for pair in filter(None, query.split("&")):
            key, _, value = pair.partition("=")
            required[key] = value
        compiled.append((op, re.compile(pattern), required))
    # Routes that ask more of the query go first.
    compiled.sort(key=lambda r: -len(r[2]))
    return compiled


# ------------------------------------------------------------ state


class Service:
    def __init__(self, script_path, record):
        self.script_path = script_path
        self.record = record
        self.lock = threading.Lock()
        self.load(json.load(open(script_path, encoding="utf-8")))

    def load(self, script):
        self.script = script
        self.type = int(script.get("service", 1))
        self.routes = compile_routes(self.type)
        self.accounts = script.get("accounts", {})
        self.zone = script.get("zone", "+0000")
        self.page_size = script.get("page_size", 20)
        self.users = {u["id"]: dict(u) for u in script.get("users", [])}
        for name in self.accounts:
            self.users.setdefault(name, {"id": name, "screen_name": name, "name": name})
        self.statuses = [dict(s) for s in script.get("statuses", [])]
        self.friends = {k: list(v) for k, v in script.get("friends", {}).items()}
        self.followers = {k: list(v) for k, v in script.get("followers", {}).items()}
        self.messages = [dict(m) for m in script.get("messages", [])]
        self.comments = [dict(c) for c in script.get("comments", [])]
        self.pictures = []
        self.blocks = {}
        self.faults = [dict(f) for f in script.get("faults", [])]
        self.ids = itertools.count(1000)
        self.nonces = set()
        self.request_tokens = {}   # token -> (secret, approved)
        self.access_tokens = {k: tuple(v) for k, v in  # token -> (secret, user)
                              script.get("oauth", {}).get("tokens", {}).items()}
        self.token_ids = itertools.count(1)

    def add_followers(self, change):
        with self.lock:
            mine = self.followers.setdefault(change["user"], [])
            for user in change.get("followers", []):
                self.users.setdefault(user["id"], dict(user))
                if user["id"] not in mine:
                    mine.append(user["id"])
            if "followers_count" in change:
                self.users.setdefault(change["user"], {"id": change["user"]})[
                    "followers_count"] = change["followers_count"]

    def reload(self):
        with self.lock:
            self.load(json.load(open(self.script_path, encoding="utf-8")))

    def replace(self, script):
        with open(self.script_path, "w", encoding="utf-8") as out:
            json.dump(script, out)
        self.reload()

    def state(self):
        return {"statuses": self.statuses, "messages": self.messages, "comments": self.comments,
                "friends": self.friends, "followers": self.followers, "pictures": self.pictures,
                "blocks": self.blocks, "users": list(self.users.values())}

    def log(self, entry):
        with self.lock:
            with open(self.record, "a", encoding="utf-8") as out:
                out.write(json.dumps(entry, ensure_ascii=False) + "\n")

    def take_fault(self, method, path):
        with self.lock:
            for fault in self.faults:
                if fault.get("path", "") not in path:
                    continue
                if fault.get("method") and fault["method"] != method:
                    continue
                times = fault.get("times", -1)
                if times == 0:
                    continue
                if times > 0:
                    fault["times"] = times - 1
                return fault
        return None

    def new_id(self):
        return str(next(self.ids))

    def user(self, uid):
        return self.users.get(uid, {"id": uid, "screen_name": uid, "name": uid})


# ------------------------------------------------------------ answer forms


def date_text(service, epoch):
    t = time.gmtime(epoch + zone_seconds(service.zone))
    if service.type == 13:
        return time.strftime("%a, %d %b %Y %H:%M:%S GMT", time.gmtime(epoch))
    if service.type == 15:
        return time.strftime("%Y-%m-%d %H:%M:%S", t)
    return time.strftime("%a %b %d %H:%M:%S ", t) + service.zone + time.strftime(" %Y", t)


def zone_seconds(zone):
    sign = -1 if zone.startswith("-") else 1
    return sign * (int(zone[1:3]) * 3600 + int(zone[3:5]) * 60)


def xml_el(name, value):
    return "<%s>%s</%s>" % (name, escape(str(value)), name)


def xml_user(service, uid, tag="user"):
    u = service.user(uid)
    keys = ["id", "screen_name", "name", "location", "description", "profile_image_url", "url",
            "protected", "followers_count", "friends_count", "statuses_count"]
    inner = "".join(xml_el(k, u.get(k, "" if k not in ("protected",) else "false")) for k in keys
                    if k in u or k in ("id", "screen_name", "name"))
    return "<%s>%s</%s>" % (tag, inner, tag)


def xml_status(service, s, tag="status"):
    if service.type == 10:
        inner = (xml_el("id", s["id"]) + xml_el("name", s["user"]) +
                 xml_el("nick", service.user(s["user"]).get("name", s["user"])) +
                 xml_el("text", s["text"]) + xml_el("timestamp", s.get("created", 0)) +
                 xml_el("from", s.get("source", "")))
        return "<info>%s</info>" % inner
    if service.type == 15:
        return "<status>%s%s%s%s</status>" % (
            xml_el("status_id", s["id"]), xml_el("uid", s["user"]), xml_el("message", s["text"]),
            xml_el("time", date_text(service, s.get("created", 0))))
    inner = (xml_el("created_at", date_text(service, s.get("created", 0))) + xml_el("id", s["id"]) +
             xml_el("text", s["text"]) + xml_el("source", s.get("source", "web")) +
             xml_el("truncated", "false") + xml_el("favorited", str(s.get("favorited", False)).lower()) +
             xml_el("in_reply_to_status_id", s.get("reply_to", "")) + xml_user(service, s["user"]))
    if s.get("retweet"):
        original = service_status(service, s["retweet"])
        if original:
            inner += xml_status(service, original, "retweeted_status")
    return "<%s>%s</%s>" % (tag, inner, tag)


def service_status(service, sid):
    return next((s for s in service.statuses if s["id"] == sid), None)


def json_user(service, uid):
    u = service.user(uid)
    return {k: v for k, v in u.items()}


def json_status(service, s):
    if service.type == 13:
        return {"plurk_id": s["id"], "owner_id": s["user"], "content": s["text"],
                "content_raw": s["text"],
                "posted": date_text(service, s.get("created", 0))}
    item = {"id": s["id"], "created_at": date_text(service, s.get("created", 0)), "text": s["text"],
            "source": s.get("source", "web"), "truncated": False,
            "favorited": s.get("favorited", False), "user": json_user(service, s["user"])}
    if service.type == 11:
        item["cursor_id"] = s.get("cursor_id", s["id"] + ":" + str(s.get("created", 0)))
    return item


def qq_show(service, s):
    names = [s["user"]] + re.findall(r"@(\w+)", s["text"])
    users = "".join(xml_el(n, service.user(n).get("name", n)) for n in dict.fromkeys(names))
    return qq_doc(xml_el("id", s["id"]) + xml_el("name", s["user"]) +
                  xml_el("nick", service.user(s["user"]).get("name", s["user"])) +
                  xml_el("text", "" if s.get("hidden") else s["text"]) +
                  xml_el("timestamp", s.get("created", 0)) + "<user>%s</user>" % users)


def xml_doc(body):
    return '<?xml version="1.0" encoding="UTF-8"?>' + body


def qq_doc(data, ret="0", msg="ok"):
    return xml_doc("<root><ret>%s</ret><msg>%s</msg><errcode>0</errcode><data>%s</data></root>" %
                   (ret, escape(msg), data))


def error_answer(service, fault, path):
    """The service's own error form."""
    form = fault.get("form")
    message = fault.get("message", "error")
    code = fault.get("code", "")
    if form == "hash":
        return xml_doc("<hash><request>%s</request><error>%s</error>%s</hash>" % (
            escape(path), escape(message), xml_el("error_code", code) if code else ""))
    if form == "qq":
        return qq_doc(fault.get("data", ""), fault.get("ret", "0"), fault.get("msg", ""))
    if form == "renren":
        return xml_doc("<error_response>%s%s</error_response>" % (
            xml_el("error_code", code), xml_el("error_msg", message)))
    if form == "json":
        return json.dumps(fault.get("json", {"error": message, "error_code": code}),
                          ensure_ascii=False)
    if form == "text":
        return message
    if form == "empty":
        return ""
    return None


# ------------------------------------------------------------ paging


def page_of(service, items, query, key=lambda item: item["id"]):
    """The slice of a newest-first list that the query's paging asks for."""
    q = {k: v[-1] for k, v in query.items()}
    since = q.get("since_id", "")
    if service.type == 11 and "%" in since:
        since = urllib.parse.unquote(since)  # the cursor comes encoded once more
    if since and ":" in since and service.type == 11:
        # NetEase's cursor: the page older than the item it names.
        start = next((i + 1 for i, item in enumerate(items)
                      if "%s:%s" % (item["id"], item.get("created", 0)) == since), len(items))
        size = int(q.get("count") or service.page_size)
        return items[start:start + size]
    if since:
        cut = next((i for i, item in enumerate(items) if key(item) == since), len(items))
        items = items[:cut]
    size = int(q.get("count") or q.get("reqnum") or q.get("limit") or service.page_size)
    # A service that serves fewer than asked per page ("page_cap"), so paging shows.
    size = min(size, int(service.script.get("page_cap", size)))
    if "pageflag" in q:
        # QQ: 0 the first page, 1 the page after the item of pagetime/lastid.
        start = 0
        if q.get("pageflag") == "1":
            pagetime = q.get("pagetime", "0")
            start = next((i + 1 for i, item in enumerate(items)
                          if str(item.get("created", 0)) == pagetime), len(items))
        return items[start:start + size]
    if "T" in q.get("offset", ""):
        # Plurk: the items older than a local date-time.
        before = time.mktime(time.strptime(q["offset"], "%Y-%m-%dT%H:%M:%S"))
        return [item for item in items if item.get("created", 0) < before][:size]
    if "startindex" in q or "offset" in q:
        start = int(q.get("startindex") or q.get("offset") or 0)
        return items[start:start + size]
    page = int(q.get("page", "1") or 1)
    return items[(page - 1) * size:page * size]


def cursor_page(service, items, query):
    """Cursor paging: -1 the first page; the answer names the next, 0 at the end."""
    q = {k: v[-1] for k, v in query.items()}
    cursor = int(q.get("cursor", "-1") or -1)
    size = int(q.get("count") or service.page_size)
    start = 0 if cursor < 0 else cursor
    chunk = items[start:start + size]
    after = start + size
    return chunk, (str(after) if after < len(items) else "0")


# ------------------------------------------------------------ the handler


TOKEN_PATHS = {"/oauth/request_token": "request", "/oauth/authorize": "authorize",
               "/oauth/access_token": "access", "/cgi-bin/request_token": "request",
               "/cgi-bin/authorize": "authorize", "/cgi-bin/access_token": "access",
               "/OAuth/request_token": "request", "/OAuth/authorize": "authorize",
               "/OAuth/access_token": "access"}


def raw_pairs(text):
    return [p if "=" in p else p + "=" for p in text.split("&") if p]


def header_params(line):
    """The Authorization items, values as sent (still encoded)."""
    items = {}
    for item in re.findall(r'([A-Za-z_]+)="([^"]*)"', line[6:]):
        items[item[0]] = item[1]
    return items


class OAuthCheck:
    """Checks one signed request twice: by oauthlib, which normalises the
    pairs (RFC 5849 3.4.1.3), and by the pairs exactly as they were sent, as
    a service that does not normalise reads them. The verdicts go into the
    transcript; the request passes when both say "ok"."""

    def __init__(self, service, handler, query, body, form_body, parts=()):
        self.service = service
        self.handler = handler
        self.query = query
        self.body = body if form_body else ""
        # Text parts of an upload: QQ and Sohu sign them as form pairs.
        self.parts = [p for p in parts if "text" in p] if service.type in (10, 12) else []
        self.verdicts = {}
        self.values = {}

    def base_uri(self, path):
        scheme = "https" if isinstance(self.handler.connection, ssl.SSLSocket) else "http"
        return "%s://%s%s" % (scheme, self.handler.headers.get("Host", ""), path)

    def run(self, path, token_secret):
        oauth = self.service.script.get("oauth", {})
        line = self.handler.headers.get("Authorization", "")
        header = header_params(line) if line.startswith("OAuth ") else {}
        header.pop("realm", None)
        if "oauth_signature=" in self.query:
            # QQ's form: the query holds every pair, the form's too, and the
            # header repeats the oauth ones; the query is what is checked.
            header = {}
            self.body = ""
        headers = {"Authorization": line} if header else {}
        try:
            params = oauth_signature.collect_parameters(
                uri_query=self.query, body=self.body or None, headers=headers,
                exclude_oauth_signature=False)
        except Exception as e:  # noqa: BLE001 - a malformed request is the client's fault
            self.verdicts = {"oauthlib": "malformed: %s" % e, "raw": "malformed"}
            return False
        part_pairs = []
        if self.parts:
            signed_values = {}
            for k, v in params:
                signed_values.setdefault(k, v)
            if "oauth_signature=" in self.query:
                # QQ: each part as the query signed it, read as text.
                same = all(signed_values.get(p["name"]) == p["text"] for p in self.parts)
            else:
                # Sohu: a part carries its pair's encoding, as the service
                # reads it into the base string.
                part_pairs = ["%s=%s" % (p["name"], p["text"]) for p in self.parts]
                params = list(params) + [(p["name"], urllib.parse.unquote(p["text"]))
                                         for p in self.parts]
                same = all(re.fullmatch(r"[A-Za-z0-9%._~-]*", p["text"]) for p in self.parts)
            self.verdicts["parts"] = "ok" if same else "parts differ from the signed pairs"
        self.values = dict(params)
        given = urllib.parse.unquote(self.values.get("oauth_signature", ""))
        key = oauth.get("consumer_key", "")
        secret = oauth.get("consumer_secret", "")
        if self.values.get("oauth_consumer_key") != key:
            self.verdicts = {"oauthlib": "consumer key", "raw": "consumer key"}
            return False
        signed = [(k, v) for k, v in params if k not in ("oauth_signature", "realm")]
        uri = oauth_signature.base_string_uri(self.base_uri(path))
        base = oauth_signature.signature_base_string(
            self.handler.command, uri, oauth_signature.normalize_parameters(signed))
        expected = oauth_signature.sign_hmac_sha1(base, secret, token_secret)
        self.verdicts["oauthlib"] = "ok" if expected == given else "signature"
        self.verdicts["base_string"] = base
        # The pairs as they stand: no decoding, no encoding, only sorted.
        pairs = [p for p in raw_pairs(self.query) + raw_pairs(self.body) + part_pairs
                 if not p.startswith("oauth_signature=")]
        pairs += ["%s=%s" % (k, v) for k, v in header.items() if k != "oauth_signature"]
        raw_base = "&".join([self.handler.command, oauth_signature.utils.escape(uri),
                             oauth_signature.utils.escape("&".join(sorted(pairs)))])
        raw = oauth_signature.sign_hmac_sha1(raw_base, secret, token_secret)
        self.verdicts["raw"] = "ok" if raw == given else "signature"
        stamp = self.values.get("oauth_timestamp", "0")
        if not stamp.isdigit() or abs(int(stamp) - time.time()) > 600:
            self.verdicts["oauthlib"] = "timestamp"
        nonce = self.values.get("oauth_nonce", "")
        if not nonce or nonce in self.service.nonces:
            self.verdicts["oauthlib"] = "nonce"
        self.service.nonces.add(nonce)
        if self.verdicts.get("parts", "ok") != "ok":
            return False
        if oauth.get("raw"):
            return self.verdicts["raw"] == "ok"
        return self.verdicts["oauthlib"] == "ok" and self.verdicts["raw"] == "ok"


def check_oauth(service, handler):
    """The account of a signed request, or None."""
    oauth = service.script.get("oauth", {})
    line = handler.headers.get("Authorization", "")
    if oauth.get("accept") and line.startswith("OAuth "):
        return oauth.get("user", "")
    return getattr(handler, "oauth_user", None)


def check_basic(service, handler):
    line = handler.headers.get("Authorization", "")
    if not line.startswith("Basic "):
        return None
    try:
        user, _, password = base64.b64decode(line[6:]).decode("utf-8").partition(":")
    except Exception:
        return None
    if user in service.accounts and service.accounts[user] == password:
        return user
    return None


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    service = None
    role = "api"

    def log_message(self, *args):
        pass

    def do_GET(self):
        self.handle_any("GET")

    def do_POST(self):
        self.handle_any("POST")

    def do_DELETE(self):
        self.handle_any("DELETE")

    def read_body(self):
        length = int(self.headers.get("Content-Length", "0") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def parts(self, body):
        kind = self.headers.get("Content-Type", "")
        if not kind.startswith("multipart/"):
            return []
        message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
            b"Content-Type: " + kind.encode() + b"\r\n\r\n" + body)
        found = []
        for part in message.iter_parts():
            payload = part.get_payload(decode=True) or b""
            entry = {"name": part.get_param("name", header="content-disposition"),
                     "filename": part.get_filename(), "content_type": part.get_content_type(),
                     "size": len(payload)}
            if not entry["filename"]:
                entry["text"] = payload.decode("utf-8", "replace")
            found.append(entry)
        return found

    def handle_any(self, method):
        service = self.service
        url = urllib.parse.urlsplit(self.path)
        body = self.read_body()
        if url.path.startswith("/_control/"):
            return self.control(url.path, body)
        query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
        form = {}
        if self.headers.get("Content-Type", "").startswith("application/x-www-form-urlencoded"):
            form = urllib.parse.parse_qs(body.decode("latin-1"), keep_blank_values=True)
        form_body = self.headers.get("Content-Type", "").startswith(
            "application/x-www-form-urlencoded")
        entry = {"role": self.role, "method": method, "path": url.path, "query": url.query,
                 "scheme": "https" if isinstance(self.connection, ssl.SSLSocket) else "http",
                 "headers": {k: v for k, v in self.headers.items()},
                 "body": body.decode("utf-8", "replace"), "parts": self.parts(body)}
        scripted = any(f.get("path", "\0") in self.path for f in service.script.get("faults", []))
        if method == "GET" and not scripted and (
                url.path == "/favicon.ico" or url.path.startswith("/pictures/")):
            # The service's icon and its users' pictures, each the same small PNG.
            service.log(entry)
            self.send_response(200)
            self.send_header("Content-Type", "image/png")
            self.send_header("Content-Length", str(len(PICTURE_PNG)))
            self.end_headers()
            self.wfile.write(PICTURE_PNG)
            return
        token_step = TOKEN_PATHS.get(url.path)
        self.oauth_user = None
        if token_step and "consumer_key" in service.script.get("oauth", {}):
            if service.type == 10 and not isinstance(self.connection, ssl.SSLSocket):
                status, answer = 403, "oauth_problem=https_required"
            else:
                status, answer = self.token_answer(token_step, url, body, form_body, entry)
            service.log(entry)
            return self.send_text(status, answer, "text/plain" if token_step != "authorize"
                                  else "text/html")
        if "consumer_key" in service.script.get("oauth", {}) and (
                self.headers.get("Authorization", "").startswith("OAuth ") or
                "oauth_signature=" in url.query):
            with service.lock:
                token = self.signed_token(url, body, form_body)
            check = OAuthCheck(service, self, url.query, body.decode("latin-1"), form_body,
                               entry["parts"])
            secret, user = service.access_tokens.get(token, ("", None))
            with service.lock:
                if check.run(url.path, secret) and user:
                    self.oauth_user = user
            entry["oauth"] = check.verdicts
        service.log(entry)
        fault = service.take_fault(method, self.path)
        if fault and fault.get("delay_ms"):
            time.sleep(fault["delay_ms"] / 1000.0)
        status, answer, kind = self.answer(method, url.path, query, form, body)
        if fault:
            status = fault.get("status", status)
            forced = fault.get("body")
            if forced is None:
                forced = error_answer(service, fault, url.path)
            if forced is not None:
                answer = forced
                # A scripted answer stands on its own, whatever the request.
                status = fault.get("status", 200)
            kind = fault.get("content_type", kind)
        encoding = fault.get("encoding", "utf-8") if fault else "utf-8"
        if encoding != "utf-8":
            answer = answer.replace('encoding="UTF-8"', 'encoding="%s"' % encoding.upper(), 1)
        data = answer.encode(encoding)
        self.send_response(status)
        self.send_header("Content-Type", kind + "; charset=" + encoding)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        stall = fault.get("stall_ms", 0) if fault else 0
        if stall:
            half = len(data) // 2
            self.wfile.write(data[:half])
            self.wfile.flush()
            time.sleep(stall / 1000.0)
            data = data[half:]
        try:
            self.wfile.write(data)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def signed_token(self, url, body, form_body):
        values = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        if form_body:
            values.update(urllib.parse.parse_qsl(body.decode("latin-1"), keep_blank_values=True))
        header = header_params(self.headers.get("Authorization", ""))
        return urllib.parse.unquote(header.get("oauth_token", values.get("oauth_token", "")))

    def token_answer(self, step, url, body, form_body, entry):
        """The three token steps; the authorize page approves at once and
        shows the verifier, as the user would read it."""
        service = self.service
        oauth = service.script["oauth"]
        query = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        if step == "authorize":
            token = query.get("oauth_token", "")
            with service.lock:
                if token not in service.request_tokens:
                    return 400, "<html><body>unknown token</body></html>"
                service.request_tokens[token] = (service.request_tokens[token][0], True)
            return 200, "<html><body>verifier: <b>%s</b></body></html>" % oauth.get(
                "verifier", "4711")
        token = self.signed_token(url, body, form_body)
        with service.lock:
            secret = service.request_tokens.get(token, ("", False))[0] if step == "access" else ""
            check = OAuthCheck(service, self, url.query, body.decode("latin-1"), form_body)
            ok = check.run(url.path, secret)
        entry["oauth"] = check.verdicts
        if not ok:
            return 401, "oauth_problem=signature_invalid"
        if step == "request":
            with service.lock:
                n = next(service.token_ids)
                token, secret = "rt%d" % n, "rts%d" % n
                service.request_tokens[token] = (secret, False)
            entry["callback"] = check.values.get("oauth_callback")
            if "request_answer" in oauth:
                return 200, oauth["request_answer"]
            return 200, "oauth_token=%s&oauth_token_secret=%s&oauth_callback_confirmed=true" % (
                token, secret)
        verifier = urllib.parse.unquote(check.values.get("oauth_verifier", ""))
        with service.lock:
            found = service.request_tokens.get(token)
            if not found or not found[1] or verifier != oauth.get("verifier", "4711"):
                return 401, "oauth_problem=verifier_invalid"
            del service.request_tokens[token]
            n = next(service.token_ids)
            access, access_secret = "at%d" % n, "ats%d" % n
            service.access_tokens[access] = (access_secret, oauth.get("user", ""))
        # The secret first and the token last, as some services answer.
        return 200, "oauth_token_secret=%s&user_id=1&oauth_token=%s" % (access_secret, access)

    def send_text(self, status, answer, kind):
        data = answer.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", kind + "; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def control(self, path, body):
        service = self.service
        answer = "ok"
        if path == "/_control/reload":
            service.reload()
        elif path == "/_control/script":
            service.replace(json.loads(body.decode("utf-8")))
        elif path == "/_control/state":
            answer = json.dumps(service.state(), ensure_ascii=False)
        elif path == "/_control/followers":
            service.add_followers(json.loads(body.decode("utf-8")))
        data = answer.encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def route(self, path, query, form):
        service = self.service
        if service.type == 15:
            method = (form.get("method") or query.get("method") or [""])[-1]
            return RENREN_METHODS.get(method, 0), ""
        values = dict(query)
        values.update(form)
        for op, pattern, required in service.routes:
            match = pattern.match(path)
            if not match:
                continue
            fixed = all(value == "%s" or values.get(key, [None])[-1] == value
                        for key, value in required.items())
            present = all(key in values for key in required)
            if not (fixed and present):
                continue
            target = match.group(1) if match.groups() else ""
            for key, value in required.items():
                if value == "%s":
                    target = values[key][-1]
            return op, target
        return None, ""

    def answer(self, method, path, query, form, body):
        service = self.service
        op, target = self.route(path, query, form)
        xml = service.type not in (11, 12, 13) or path.endswith(".xml")
        kind = "text/xml" if xml else "application/json"
        if op is None:
            return 404, self.error_text("not found", xml), kind
        user = check_basic(service, self) or check_oauth(service, self)
        if op not in PUBLIC_OPS and not user:
            return 401, self.error_text("Could not authenticate you.", xml), kind
        with service.lock:
            return 200, self.perform(op, target, user, query, form, body, xml), kind

    def error_text(self, message, xml):
        service = self.service
        if service.type == 10:
            return qq_doc("", "3", message)
        if service.type == 15:
            return xml_doc("<error_response>%s%s</error_response>" % (
                xml_el("error_code", "401"), xml_el("error_msg", message)))
        if not xml:
            return json.dumps({"error": message})
        return xml_doc("<hash><request>%s</request><error>%s</error></hash>" % (
            escape(self.path), escape(message)))

    def perform(self, op, target, user, query, form, body, xml):
        service = self.service
        values = dict(query)
        values.update(form)
        text = (values.get("status") or values.get("content") or values.get("text") or
                values.get("comment") or [""])[-1]
        if op in LIST_STATUS_OPS:
            items = service.statuses
            owner = target or user
            if op in (2, 16):
                items = [s for s in items if s["user"] == owner]
            elif op == 14:
                items = [s for s in items if s.get("favorited")]
            elif op == 15:
                items = [s for s in items if "@" + (user or "") in s["text"]]
            return self.status_list(page_of(service, items, query))
        if op in POST_OPS:
            status = {"id": service.new_id(), "user": user, "text": text,
                      "created": int(time.time()), "source": "api"}
            if op == 10:
                status["retweet"] = target or (values.get("id") or [""])[-1]
            if op == 9:
                status["reply_to"] = (values.get("in_reply_to_status_id") or values.get("id") or
                                      [""])[-1]
            if op == 36:
                parts = self.parts(body)
                status["picture"] = next((p["filename"] for p in parts if p["filename"]), "")
                service.pictures.append({"status": status["id"], "parts": parts})
                text = next((p.get("text", "") for p in parts
                             if p["name"] in ("status", "content")), text)
                if service.type == 12:
                    text = urllib.parse.unquote(text)  # Sohu's part carries its pair's encoding
                status["text"] = text
            if any(word in text for word in service.script.get("sensitive", [])):
                status["hidden"] = True
            service.statuses.insert(0, status)
            return self.one_status(status)
        if service.type == 13 and op in (20, 23, 24, 25, 26):
            return self.plurk_change(op, user, values)
        if op in (6, 7, 23, 24):
            sid = target or (values.get("id") or [""])[-1]
            status = service_status(service, sid)
            if not status:
                return self.error_text("status not found", xml)
            if op == 6 and service.type == 10:
                return qq_show(service, status)
            if op == 7:
                service.statuses.remove(status)
            elif op in (23, 24):
                status["favorited"] = op == 23
            return self.one_status(status)
        if op in (4, 8, 25, 26):
            uid = user if op == 4 else (target or (values.get("id") or values.get("user_id") or
                                                   values.get("screen_name") or
                                                   values.get("name") or [""])[-1])
            if op in (25, 26):
                service.blocks.setdefault(user, [])
                if op == 25:
                    service.blocks[user].append(uid)
                elif uid in service.blocks[user]:
                    service.blocks[user].remove(uid)
            return self.one_user(uid)
        if op in (12, 13):
            table = service.friends if op == 12 else service.followers
            owner = target or (values.get("screen_name") or values.get("id") or
                               values.get("user_id") or [user])[-1]
            return self.user_list(table.get(owner, []), query)
        if op in (20, 21):
            uid = target or (values.get("id") or values.get("user_id") or
                             values.get("screen_name") or values.get("name") or [""])[-1]
            mine = service.friends.setdefault(user, [])
            if op == 20 and uid not in mine:
                mine.append(uid)
            if op == 21 and uid in mine:
                mine.remove(uid)
            return self.one_user(uid)
        if op == 22:
            a = (values.get("user_a") or values.get("source_id") or [user])[-1]
            b = (values.get("user_b") or values.get("target_id") or values.get("names") or
                 [""])[-1]
            follows = b in service.friends.get(a, [])
            if service.type == 10:
                fan = a in service.friends.get(b, []) or b in service.followers.get(a, [])
                return qq_doc("<%s><isidol>%s</isidol><isfans>%s</isfans></%s>" % (
                    b, str(follows).lower(), str(fan).lower(), b))
            if not xml:
                return json.dumps({"source": {"following": follows}})
            return xml_doc(xml_el("friends", str(follows).lower()))
        if op == 11:
            message = {"id": service.new_id(), "sender": user, "text": text,
                       "recipient": (values.get("user") or values.get("name") or
                                     values.get("id") or [""])[-1],
                       "created": int(time.time())}
            service.messages.insert(0, message)
            return self.message_list([message], single=True)
        if op in (17, 18):
            mine = [m for m in service.messages
                    if m["recipient" if op == 17 else "sender"] == user]
            return self.message_list(page_of(service, mine, query))
        if op == 19:
            mid = target or (values.get("id") or [""])[-1]
            found = [m for m in service.messages if m["id"] == mid]
            box = (values.get("type") or [""])[-1]
            if service.type == 12 and box:
                found = [m for m in found if m["sender" if box == "out" else "recipient"] == user]
                if not found:
                    return xml_doc("<error><code>404</code><error>not in this box</error></error>")
            for m in found:
                service.messages.remove(m)
            return self.message_list(found, single=True)
        if op in (27, 28, 29):
            if op == 28:
                comment = {"id": service.new_id(), "user": user, "text": text,
                           "status": (values.get("id") or [""])[-1],
                           "reply_to": (values.get("cid") or [""])[-1],
                           "created": int(time.time())}
                service.comments.insert(0, comment)
                return self.comment_list([comment], single=True)
            if op == 29:
                found = [c for c in service.comments if c["id"] == target]
                for c in found:
                    service.comments.remove(c)
                return self.comment_list(found, single=True)
            return self.comment_list(page_of(service, service.comments, query))
        return self.error_text("operation not offered by the fake", xml)

    def plurk_change(self, op, user, values):
        """Plurk's follow, favourite and block calls answer success_text."""
        service = self.service
        if op in (23, 24):
            for sid in json.loads((values.get("ids") or ["[]"])[-1]):
                status = service_status(service, str(sid))
                if status:
                    status["favorited"] = op == 23
        else:
            uid = (values.get("user_id") or [""])[-1]
            table = service.friends if op == 20 else service.blocks
            mine = table.setdefault(user, [])
            keep = (values.get("follow") or ["true"])[-1] == "true" if op == 20 else op == 25
            if keep and uid not in mine:
                mine.append(uid)
            elif not keep and uid in mine:
                mine.remove(uid)
        return json.dumps({"success_text": "ok"})

    # Answers in the service's form.

    def status_list(self, items):
        service = self.service
        if service.type == 10:
            return qq_doc("".join(xml_status(service, s) for s in items) +
                          xml_el("hasnext", "0"))
        if service.type == 13:
            return json.dumps({"plurks": [json_status(service, s) for s in items],
                               "plurk_users": {s["user"]: json_user(service, s["user"])
                                               for s in items}}, ensure_ascii=False)
        if service.type in (11, 12):
            return json.dumps([json_status(service, s) for s in items], ensure_ascii=False)
        root = "status_gets_response" if service.type == 15 else "statuses"
        return xml_doc('<%s type="array">%s</%s>' % (
            root, "".join(xml_status(service, s) for s in items), root))

    def one_status(self, status):
        service = self.service
        if service.type == 10:
            return qq_doc(xml_el("id", status["id"]) + xml_el("time", status.get("created", 0)))
        if service.type in (11, 12, 13):
            return json.dumps(json_status(service, status), ensure_ascii=False)
        return xml_doc(xml_status(service, status))

    def one_user(self, uid):
        service = self.service
        if service.type == 10:
            u = service.user(uid)
            return qq_doc(xml_el("name", u["id"]) + xml_el("nick", u.get("name", "")))
        if service.type in (11, 12, 13):
            return json.dumps(json_user(service, uid), ensure_ascii=False)
        return xml_doc(xml_user(service, uid))

    def user_list(self, ids, query):
        service = self.service
        if "cursor" in query:
            chunk, after = cursor_page(service, ids, query)
            if service.type in (11, 12):
                return json.dumps({"users": [json_user(service, u) for u in chunk],
                                   "next_cursor": after}, ensure_ascii=False)
            return xml_doc("<users_list><users>%s</users>%s%s</users_list>" % (
                "".join(xml_user(service, u) for u in chunk), xml_el("next_cursor", after),
                xml_el("previous_cursor", "0")))
        chunk = page_of(service, [{"id": u} for u in ids], query)
        if service.type == 10:
            return qq_doc("".join("<info>%s%s</info>" % (
                xml_el("name", u["id"]), xml_el("nick", service.user(u["id"]).get("name", "")))
                for u in chunk))
        if service.type in (11, 12, 13):
            return json.dumps([json_user(service, u["id"]) for u in chunk], ensure_ascii=False)
        if service.type == 15:
            return xml_doc("<friends_getFriends_response>%s</friends_getFriends_response>" %
                           "".join(xml_user(service, u["id"], "friend") for u in chunk))
        return xml_doc('<users type="array">%s</users>' %
                       "".join(xml_user(service, u["id"]) for u in chunk))

    def message_list(self, items, single=False):
        service = self.service

        def one(m):
            if service.type == 10:
                return "<info>%s%s%s%s</info>" % (xml_el("id", m["id"]), xml_el("name", m["sender"]),
                                                 xml_el("text", m["text"]),
                                                 xml_el("timestamp", m.get("created", 0)))
            return "<direct_message>%s%s%s%s%s%s%s</direct_message>" % (
                xml_el("id", m["id"]), xml_el("sender_id", m["sender"]), xml_el("text", m["text"]),
                xml_el("recipient_id", m["recipient"]),
                xml_el("created_at", date_text(service, m.get("created", 0))),
                xml_user(service, m["sender"], "sender"),
                xml_user(service, m["recipient"], "recipient"))

        if service.type in (11, 12, 13):
            rows = [{"id": m["id"], "sender_id": m["sender"], "recipient_id": m["recipient"],
                     "text": m["text"], "created_at": date_text(service, m.get("created", 0)),
                     "sender": json_user(service, m["sender"]),
                     "recipient": json_user(service, m["recipient"])} for m in items]
            return json.dumps(rows[0] if single and rows else rows, ensure_ascii=False)
        if service.type == 10:
            return qq_doc("".join(one(m) for m in items))
        if single and items:
            return xml_doc(one(items[0]))
        return xml_doc('<direct-messages type="array">%s</direct-messages>' %
                       "".join(one(m) for m in items))

    def comment_list(self, items, single=False):
        service = self.service

        def one(c):
            status = service_status(service, c.get("status", "")) or {
                "id": c.get("status", ""), "user": c["user"], "text": "", "created": 0}
            if service.type == 12:
                # Sohu's comments name the status they answer in their own keys.
                author = service.user(status["user"])
                return "<comment>%s</comment>" % "".join((
                    xml_el("created_at", date_text(service, c.get("created", 0))),
                    xml_el("id", c["id"]), xml_el("text", c["text"]),
                    xml_el("source", "web"), xml_el("truncated", "false"),
                    xml_el("favorited", "false"), xml_el("in_reply_to_status_id", status["id"]),
                    xml_el("in_reply_to_status_text", status["text"]),
                    xml_el("in_reply_to_user_id", status["user"]),
                    xml_el("in_reply_to_screen_name", author.get("name", status["user"])),
                    xml_user(service, c["user"])))
            return "<comment>%s%s%s%s%s</comment>" % (
                xml_el("created_at", date_text(service, c.get("created", 0))), xml_el("id", c["id"]),
                xml_el("text", c["text"]), xml_user(service, c["user"]),
                xml_status(service, status))

        if service.type == 10:
            return qq_doc("".join(xml_status(service, {"id": c["id"], "user": c["user"],
                                                       "text": c["text"],
                                                       "created": c.get("created", 0)})
                                  for c in items))
        if single and items:
            return xml_doc(one(items[0]))
        return xml_doc('<comments type="array">%s</comments>' % "".join(one(c) for c in items))


class BothSchemesServer(ThreadingHTTPServer):
    """Plain HTTP, and https for a connection that opens with a TLS handshake."""
    tls = None

    def get_request(self):
        sock, address = super().get_request()
        if self.tls is not None:
            try:
                first = sock.recv(1, socket.MSG_PEEK)
            except OSError:
                first = b""
            if first == b"\x16":
                sock = self.tls.wrap_socket(sock, server_side=True)
        return sock, address


def main():
    service = Service(sys.argv[1], sys.argv[2])
    servers = {}
    context = None
    if len(sys.argv) > 4:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[3], sys.argv[4])
    for role in ("api", "upload", "web", "picture"):
        handler = type("Handler_" + role, (Handler,), {"service": service, "role": role})
        server = BothSchemesServer(("127.0.0.1", 0), handler)
        server.daemon_threads = True
        server.tls = context if role == "api" else None
        # A short poll: shutdown() waits for it at the end of every test.
        threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.05},
                         daemon=True).start()
        servers[role] = server
    roles = os.path.join(os.path.dirname(os.path.abspath(sys.argv[1])), "roles.json")
    with open(roles, "w", encoding="utf-8") as out:
        json.dump({role: s.server_address[1] for role, s in servers.items()}, out)
    print(servers["api"].server_address[1], flush=True)
    sys.stdin.read()
    for server in servers.values():
        server.shutdown()


if __name__ == "__main__":
    main()
