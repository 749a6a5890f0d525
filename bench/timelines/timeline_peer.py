"""Best-of-N seconds of Python reading every field of a home timeline's
statuses (json for the JSON form, xml.etree.ElementTree for the XML form)
from one file's bytes, and the statuses it read."""
import json
import sys
import time
import xml.etree.ElementTree as ET

USER_KEYS = ("id", "screen_name", "name", "location", "description", "profile_image_url", "url",
             "protected", "followers_count", "friends_count", "statuses_count")
STATUS_KEYS = ("created_at", "id", "text", "source", "truncated", "in_reply_to_status_id",
               "in_reply_to_user_id", "favorited", "in_reply_to_screen_name", "cursor_id", "flag")


def read_json(document):
    out = []
    for item in json.loads(document):
        record = {k: item.get(k) for k in STATUS_KEYS}
        user = item.get("user") or {}
        record["user"] = {k: user.get(k) for k in USER_KEYS}
        out.append(record)
    return out


def read_xml(document):
    out = []
    for item in ET.fromstring(document).iter("status"):
        record = {k: item.findtext(k) for k in STATUS_KEYS}
        user = item.find("user")
        record["user"] = {k: user.findtext(k) for k in USER_KEYS} if user is not None else {}
        entities = item.find("entities")
        if entities is not None:
            record["entities"] = [(e.tag, dict(e.attrib), [(c.tag, c.text) for c in e])
                                  for e in entities.iter() if e is not entities and len(e)]
        out.append(record)
    return out


def main():
    with open(sys.argv[1], "rb") as f:
        document = f.read()
    read = read_json if sys.argv[2] == "json" else read_xml
    rounds = int(sys.argv[3])
    best = None
    for _ in range(rounds):
        start = time.perf_counter()
        records = read(document)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    print(f"{best} {len(records)} {records[-1]['id']}")


main()
