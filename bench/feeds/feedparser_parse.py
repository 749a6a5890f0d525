"""Best-of-N seconds of feedparser.parse over one file's bytes, and what it read."""
import sys
import time

import feedparser


def main():
    with open(sys.argv[1], "rb") as f:
        document = f.read()
    rounds = int(sys.argv[2])
    best = None
    for _ in range(rounds):
        start = time.perf_counter()
        parsed = feedparser.parse(document)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    last = parsed.entries[-1]
    print(f"{best} {len(parsed.entries)} {last.get('title', '')}")


main()
