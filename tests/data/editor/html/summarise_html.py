#!/usr/bin/env python3
"""Prints what a browser's parser makes of an exported HTML file, as JSON."""
import json
import sys

import html5lib

NS = "{http://www.w3.org/1999/xhtml}"

with open(sys.argv[1], "rb") as source:
    raw = source.read()
tree = html5lib.parse(raw, namespaceHTMLElements=True)
summary = {
    "bom": raw.startswith(b"\xef\xbb\xbf"),
    "images": [img.get("src") for img in tree.iter(NS + "img")],
    "links": [dict(a.attrib) for a in tree.iter(NS + "a") if "href" in a.attrib],
    "paragraphs": [
        {"text": "".join(p.itertext()), "style": p.get("style")}
        for p in tree.iter(NS + "p")
    ],
    "text": "".join(tree.itertext()),
}
json.dump(summary, sys.stdout)
