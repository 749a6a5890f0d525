"""Reports what in a built comment page could act: every script element with
the start of its text, event attributes, addresses that are not web ones,
frames and objects. One finding per line; nothing when the page is inert."""
import sys

import html5lib

ACTIVE = {"iframe", "frame", "frameset", "object", "embed", "applet", "base", "form", "meta"}


def main(path):
    with open(path, "rb") as page:
        tree = html5lib.parse(page.read(), namespaceHTMLElements=False)
    for element in tree.iter():
        tag = element.tag if isinstance(element.tag, str) else ""
        if tag == "script":
            print("script " + " ".join((element.text or "").split())[:40])
        if tag in ACTIVE and tag != "meta":
            print("element " + tag)
        if tag == "meta" and element.get("http-equiv", "").lower() not in ("content-security-policy", ""):
            print("meta " + element.get("http-equiv"))
        for name, value in element.attrib.items():
            if name.lower().startswith("on"):
                print("event %s=%s" % (name, value))
            if name.lower() in ("href", "src", "action", "formaction", "background"):
                address = value.strip().lower()
                if not (address.startswith("http://") or address.startswith("https://")
                        or address.startswith("mailto:") or address == "#"):
                    print("address %s=%s" % (name, value))


if __name__ == "__main__":
    main(sys.argv[1])
