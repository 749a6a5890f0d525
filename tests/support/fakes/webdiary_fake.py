#!/usr/bin/env python3
"""The hosted web-diary service for the tests, on a free 127.0.0.1 port.

usage: webdiary_fake.py SCRIPT.json RECORD.jsonl

Prints its port on the first line of stdout and runs until stdin closes.
Every call is recorded as xmlrpc_fake.py records it.

It answers both method sets, "lumivo." and "sorvell.". Sign-up and
create-blog check the request signature: sha1 (lower-case hex) of the
lower-cased texts as they arrive, joined (create-blog: with the decimal
number before the key), followed by the application key. The account calls
check user name and password against the accounts signed up or given.

SCRIPT.json:
  {"app_key": "...",
   "accounts": {"name": {"password": "...", "has_blog": 0 or 1}},
   "categories": TAGGED array of groups,
   "alerts": TAGGED array of more-alert structs,
   "posts": {"postid": TAGGED struct},
   "answers": {"method": [reply, ...]}}   # as xmlrpc_fake.py, before all else
"""
import hashlib
import json
import os
import sys
import threading
import xmlrpc.client

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fake_serving import append_record  # noqa: E402
from xmlrpc_fake import serve, tag, untag  # noqa: E402


def sign(*texts):
    return hashlib.sha1("".join(texts).lower().encode("utf-8")).hexdigest()


class Service:
    def __init__(self, script, record):
        self.key = script.get("app_key", "")
        self.accounts = {k: dict(v) for k, v in script.get("accounts", {}).items()}
        self.categories = untag(script["categories"]) if "categories" in script else []
        self.alerts = untag(script["alerts"]) if "alerts" in script else []
        self.posts = {k: untag(v) for k, v in script.get("posts", {}).items()}
        self.answers = script.get("answers", {})
        self.used = {}
        self.blogs = 0
        self.record = record
        self.lock = threading.Lock()

    def _dispatch(self, method, params):
        with self.lock:
            append_record(self.record, {"method": method, "params": [tag(p) for p in params]})
            replies = self.answers.get(method)
            if replies:
                n = self.used.get(method, 0)
                self.used[method] = n + 1
                reply = replies[min(n, len(replies) - 1)]
                if "fault" in reply:
                    raise xmlrpc.client.Fault(reply["fault"][0], reply["fault"][1])
                return untag(reply["value"])
            prefix, _, name = method.partition(".")
            if prefix not in ("lumivo", "sorvell"):
                raise xmlrpc.client.Fault(-32601, "unknown method " + method)
            handler = getattr(self, "do_" + name.replace(".", "_"), None)
            if handler is None:
                raise xmlrpc.client.Fault(-32601, "unknown method " + method)
            return handler(method, list(params))

    def _login(self, user, password):
        account = self.accounts.get(user)
        if account is None or account.get("password") != password:
            raise xmlrpc.client.Fault(101, "Invalid user name or password")
        return account

    # The sorvell. calls name the application first; hosts that speak
    # lumivo. for them leave it out.
    @staticmethod
    def _account_params(method, params, count):
        if method.startswith("sorvell.") and len(params) == count + 1:
            return params[1:]
        if len(params) != count:
            raise xmlrpc.client.Fault(-32602, "wrong number of parameters for " + method)
        return params

    def do_sns_signUp(self, method, params):
        user, password, email, nick, signature, _number = params
        if signature != sign(user, password, email, nick, self.key):
            raise xmlrpc.client.Fault(403, "Bad signature")
        if user in self.accounts:
            return {"status": 0, "usernameMsg": "The name is taken", "emailMsg": "",
                    "userURL": "", "userID": ""}
        uid = str(1000 + len(self.accounts))
        self.accounts[user] = {"password": password, "email": email, "nick": nick,
                               "has_blog": 0, "uid": uid}
        return {"status": 1, "usernameMsg": "", "emailMsg": "",
                "userURL": "http://diary.invalid/u/" + uid, "userID": uid}

    def do_sns_createBlog(self, method, params):
        name, title, text3, text4, number, signature = params
        if signature != sign(name, title, text3, text4, str(number), self.key):
            raise xmlrpc.client.Fault(403, "Bad signature")
        self.blogs += 1
        return {"status": 1, "blognameMsg": "", "blogtitleMsg": "", "errorMsg": "",
                "blogID": str(500 + self.blogs)}

    def do_sns_getUserInfo(self, method, params):
        user, password = self._account_params(method, params, 2)
        account = self._login(user, password)
        url = "http://diary.invalid/u/" + user
        has_blog = int(account.get("has_blog", 0))
        # The first brand answers its flag as a boolean, the second as an int.
        return {"account": user, "url": url, "uid": account.get("uid", "1"),
                "hasBlog": bool(has_blog) if method.startswith("lumivo.") else has_blog,
                "msg": "hello"}

    def do_sns_getAlert(self, method, params):
        user, password, _first, _second = self._account_params(method, params, 4)
        self._login(user, password)
        return {"alertCount": len(self.alerts), "msg": "alerts", "url": "http://diary.invalid/a",
                "moreAlert": self.alerts}

    def do_sns_getFirstAlert(self, method, params):
        user, password = params
        self._login(user, password)
        return {"msg": "first", "url": "http://diary.invalid/first"}

    def do_blog_getCategories(self, method, params):
        _blog, user, password = params
        self._login(user, password)
        return self.categories

    def do_blog_getPost(self, method, params):
        postid, user, password = params
        self._login(user, password)
        if postid not in self.posts:
            raise xmlrpc.client.Fault(404, "No such post")
        return self.posts[postid]


if __name__ == "__main__":
    serve(Service)
