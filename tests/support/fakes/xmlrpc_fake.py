#!/usr/bin/env python3
"""A small XML-RPC peer for the tests, on a free 127.0.0.1 port.

usage: xmlrpc_fake.py SCRIPT.json RECORD.jsonl

Prints its port on the first line of stdout and runs until stdin closes.
Every call is appended to RECORD.jsonl as {"method": ..., "params": [...]}
with each value tagged by its XML-RPC type, struct members in wire order.

SCRIPT.json: {"answers": {"method": [reply, ...]}, "lj_password": "..."}
A reply is {"value": TAGGED} or {"fault": [code, "text"]}; the replies of a
method are used in turn, the last one again once they run out. With
"lj_password", the LJ.XMLRPC.* methods check the login: a fresh challenge
from LJ.XMLRPC.getchallenge, used once, answered with
md5hex(challenge + md5hex(password)), or the clear password.
"""
import hashlib
import json
import os
import secrets
import sys
import threading
import xmlrpc.client
from xmlrpc.server import SimpleXMLRPCServer, SimpleXMLRPCRequestHandler

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fake_serving import append_record, serve_until_stdin_closes  # noqa: E402


def tag(value):
    if isinstance(value, bool):
        return {"boolean": value}
    if isinstance(value, int):
        return {"int": value}
    if isinstance(value, float):
        return {"double": value}
    if isinstance(value, str):
        return {"string": value}
    if isinstance(value, xmlrpc.client.DateTime):
        return {"dateTime": value.value}
    if isinstance(value, xmlrpc.client.Binary):
        return {"base64": value.data.decode("latin-1")}
    if isinstance(value, dict):
        return {"struct": [[k, tag(v)] for k, v in value.items()]}
    if isinstance(value, (list, tuple)):
        return {"array": [tag(v) for v in value]}
    return {"other": repr(value)}


def untag(value):
    (kind, v), = value.items()
    if kind == "struct":
        return {k: untag(x) for k, x in v}
    if kind == "array":
        return [untag(x) for x in v]
    if kind == "dateTime":
        return xmlrpc.client.DateTime(v)
    if kind == "base64":
        return xmlrpc.client.Binary(v.encode("latin-1"))
    return v


def md5hex(text):
    return hashlib.md5(text.encode("utf-8")).hexdigest()


class Peer:
    def __init__(self, script, record):
        self.answers = script.get("answers", {})
        self.used = {}
        self.lj_password = script.get("lj_password")
        self.challenges = set()
        self.record = record
        self.lock = threading.Lock()

    def _dispatch(self, method, params):
        with self.lock:
            append_record(self.record, {"method": method, "params": [tag(p) for p in params]})
            if self.lj_password is not None and method.startswith("LJ.XMLRPC."):
                if method == "LJ.XMLRPC.getchallenge":
                    challenge = "c0:" + secrets.token_hex(8)
                    self.challenges.add(challenge)
                    return {"auth_scheme": "c0", "challenge": challenge,
                            "expire_time": 2000000000, "server_time": 1900000000}
                self._check_login(params[0] if params else {})
            replies = self.answers.get(method)
            if not replies:
                raise xmlrpc.client.Fault(-32601, "unknown method " + method)
            n = self.used.get(method, 0)
            self.used[method] = n + 1
            reply = replies[min(n, len(replies) - 1)]
            if "fault" in reply:
                raise xmlrpc.client.Fault(reply["fault"][0], reply["fault"][1])
            return untag(reply["value"])

    def _check_login(self, st):
        method = st.get("auth_method", "clear")
        if method == "challenge":
            challenge = st.get("auth_challenge")
            if challenge not in self.challenges:
                raise xmlrpc.client.Fault(105, "Invalid challenge")
            self.challenges.discard(challenge)
            if st.get("auth_response") != md5hex(challenge + md5hex(self.lj_password)):
                raise xmlrpc.client.Fault(101, "Invalid password")
        elif method == "cookie":
            pass  # the session cookie's matter, not checked here
        elif st.get("password") != self.lj_password:
            raise xmlrpc.client.Fault(101, "Invalid password")


class Handler(SimpleXMLRPCRequestHandler):
    rpc_paths = ()

    def log_message(self, *args):
        pass


def serve(make_service):
    """Serves make_service(script, record path) from the command line's files
    on a free 127.0.0.1 port, printed first, until standard input closes."""
    with open(sys.argv[1], encoding="utf-8") as f:
        script = json.load(f)
    server = SimpleXMLRPCServer(("127.0.0.1", 0), requestHandler=Handler, logRequests=False,
                                allow_none=False, encoding="utf-8")
    server.register_instance(make_service(script, sys.argv[2]))
    serve_until_stdin_closes(server)


if __name__ == "__main__":
    serve(Peer)
