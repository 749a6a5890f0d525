#!/usr/bin/env python3
"""Writes the large hostile shapes of downloaded pages into a folder, to run
a fuzz target on them or to add a few to a scratch corpus:

    tests/fuzz/generators/hostile_shapes.py /tmp/shapes [--scale 1.0]
    build-fuzz/fuzz/fuzz_html_document -max_len=4194304 /tmp/shapes/*.html

Each shape is one file named after what it holds. --scale multiplies the
counts (0.01 gives inputs small enough for the default -max_len)."""

import argparse
import pathlib


def deep_nesting(n):
    return "<html><body>" + "<div>" * n


def unclosed_formatting(n):
    return "<b><i><u><s>" * n


def rebuilt_formatting(n):
    # Each paragraph leaves a bold of its own attributes open; the parser
    # rebuilds all earlier ones inside every new paragraph.
    return "".join('<p><b id="%d"></p>' % i for i in range(n))


def many_attributes(n):
    return "<p " + " ".join("a%d=1" % i for i in range(n)) + ">x"


def merged_body_attributes(n):
    return "".join('<body a%d="1">' % i for i in range(n))


def many_pictures(n):
    return "".join('<img src="http://blog.test/p/%d.png">' % i for i in range(n))


def many_apis(n):
    apis = "".join('<api name="n%d" apiLink="http://h%d.test/x%d/xmlrpc.php"/>' % (i, i % 1000, i)
                   for i in range(n))
    return "<rsd><service><engineName>E</engineName><apis>" + apis + "</apis></service></rsd>"


def many_style_references(n):
    return "<style>" + "".join(".c%d{background:url('i/%d.png')} @import \"s%d.css\";" % (i, i, i)
                               for i in range(n)) + "</style>"


def misnested_blocks(n):
    return "<b><div></b>" * n


# name, maker, count at scale 1 (the sizes that broke the readers)
SHAPES = [
    ("deep-nesting.html", deep_nesting, 22000),
    ("unclosed-formatting.html", unclosed_formatting, 10000),
    ("rebuilt-formatting.html", rebuilt_formatting, 2000),
    ("many-attributes.html", many_attributes, 40000),
    ("merged-body-attributes.html", merged_body_attributes, 5000),
    ("many-pictures.html", many_pictures, 40000),
    ("many-apis.xml", many_apis, 30000),
    ("many-style-references.html", many_style_references, 15000),
    ("misnested-blocks.html", misnested_blocks, 5000),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", type=pathlib.Path)
    parser.add_argument("--scale", type=float, default=1.0)
    args = parser.parse_args()
    args.folder.mkdir(parents=True, exist_ok=True)
    for name, make, count in SHAPES:
        text = make(max(1, int(count * args.scale)))
        (args.folder / name).write_text(text, encoding="utf-8")
        print("%-30s %8d bytes" % (name, len(text)))


if __name__ == "__main__":
    main()
