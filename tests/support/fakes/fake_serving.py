"""What the loopback fakes share: a quiet HTTP/1.1 handler, the record of the
requests, and serving on a thread until the test closes the fake's standard
input."""

import json
import sys
import threading
from http.server import BaseHTTPRequestHandler


class QuietHandler(BaseHTTPRequestHandler):
    """No log line a request; GET and POST go to handle_any."""

    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        self.handle_any()

    def do_POST(self):
        self.handle_any()


def append_record(record, entry):
    """One JSON line a request in the file the test reads."""
    with open(record, "a", encoding="utf-8") as out:
        out.write(json.dumps(entry) + "\n")


def serve_until_stdin_closes(server):
    """Prints the port the test reads, serves until stdin closes."""
    print(server.server_address[1], flush=True)
    # A short poll: shutdown() waits for it at the end of every test.
    threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.05},
                     daemon=True).start()
    sys.stdin.read()
    server.shutdown()
