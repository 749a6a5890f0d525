#!/usr/bin/env python3
"""Lists the seams of the program that only tests reach.

A seam is a function that installs a hook, opener, factory, runner or frame
maker, or an event field of a hooks record:

  functions  Set...Hook(s), Set...Opener(s), Set...Factory/Factories,
             Set...Maker(s), Set...Runner, Set...Receiver, Set...Provider,
             Set...Handler, Set...Query, Set...Source, Set...Chooser,
             Make...Frame
  fields     std::function members of a struct or class whose name ends in
             "Hooks" (TKibMainWindowHooks::AttachTaskStatus, ...)

A function seam is unreached when no source outside tests/ and bench/ calls
it; a field seam when no source there assigns it. The program is what a user
runs: a seam that only a test or a benchmark sets is one no user can reach.
A field is its record's: where two records hold a field of one name, an
assignment counts for the record of its receiver's declared type ("hooks" of
"TKibEditorWindowHooks hooks", "controller->Hooks" of "TJebGlimmora*
controller"), else for the records whose header the file includes.

Each line of the allow-list names a seam, a colon and the reason it is a
test seam only. Exit status 1 lists the unreached seams that the allow-list
does not name, and the allow-list's names that are reached or gone (so it
stays short).

usage: unreached.py [--root DIR] [--allowed FILE] [--list] [--self-test]
"""

import argparse
import os
import re
import sys

SOURCE_DIRS = ("app", "libs", "outside", "platform", "plugins", "shared")
EXTENSIONS = (".h", ".hpp", ".cpp", ".cc")

FUNCTION_SEAM = re.compile(
    r"\b((?:Set\w*(?:Hooks?|Openers?|Factory|Factories|Makers?|Runner|Receiver|Provider|Handler"
    r"|Query|Source|Chooser))"
    r"|(?:Make\w*Frame))\s*\(")
HOOKS_RECORD = re.compile(r"^\s*(?:struct|class)\s+(\w*Hooks)\b[^;]*$")
FUNCTION_FIELD = re.compile(r"^\s*std::function<.*>\s+(\w+)\s*(?:=[^;]*)?;")
# A line that declares or defines the name rather than calling it: a type
# (and perhaps a class qualifier) before the name.
DECLARATION_PREFIX = re.compile(
    r"^\s*(?:(?:static|inline|virtual|explicit|constexpr|friend|extern|\[\[nodiscard\]\])\s+)*"
    r"(?:const\s+)?[A-Za-z_][\w:<>,]*(?:\s*[\*&])?\s+(?:\w+::)*$")
NOT_TYPES = {"return", "co_return", "else", "case", "throw", "delete", "new", "do"}


def sources(root):
    for top in SOURCE_DIRS:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                if name.endswith(EXTENSIONS):
                    path = os.path.join(folder, name)
                    with open(path, encoding="utf-8", errors="replace") as f:
                        yield os.path.relpath(path, root), f.read().splitlines()


def strip_comment(line):
    cut = line.find("//")
    return line if cut < 0 else line[:cut]


def is_declaration(prefix):
    if not DECLARATION_PREFIX.match(prefix):
        return False
    first = prefix.split()[0] if prefix.split() else ""
    return first not in NOT_TYPES


def function_seams(files):
    declared, called = {}, set()
    for path, lines in files:
        for number, raw in enumerate(lines, 1):
            line = strip_comment(raw)
            for match in FUNCTION_SEAM.finditer(line):
                name = match.group(1)
                if is_declaration(line[: match.start(1)]):
                    if path.endswith((".h", ".hpp")):
                        declared.setdefault(name, f"{path}:{number}")
                else:
                    called.add(name)
    return {name: where for name, where in declared.items() if name not in called}


IDENT = r"[A-Za-z_]\w*"
# "Type name", "Type& name", "Type* name", "const Type& name()" ...: a name
# declared with a type.
TYPED_NAME = re.compile(r"\b(" + IDENT + r")\s*(?:const\s*)?[&\*]?\s*(?:const\s+)?(" + IDENT +
                        r")\s*(?:[;=,)\[{]|\(\s*\))")
CLASS_HEAD = re.compile(r"^\s*(?:struct|class)\s+(?:\[\[\w+\]\]\s+)?(" + IDENT + r")\b[^;]*$")
# The receiver and field of an assignment: "a->b.Field =", "Hooks().Field =".
ASSIGNED_FIELD = re.compile(r"((?:" + IDENT + r"(?:\(\s*\))?\s*(?:\.|->)\s*)*)(" + IDENT +
                            r")\s*=(?!=)")


def hooks_records(files):
    """{record: {field: where}} of every hooks record's std::function fields."""
    records = {}
    for path, lines in files:
        if not path.endswith((".h", ".hpp")):
            continue
        record, depth = None, 0
        for number, raw in enumerate(lines, 1):
            line = strip_comment(raw)
            if record is None:
                match = HOOKS_RECORD.match(line)
                if not match:
                    continue
                record, depth = match.group(1), 0
                records.setdefault(record, {})
            depth += line.count("{") - line.count("}")
            field = FUNCTION_FIELD.match(line)
            if field:
                records[record].setdefault(field.group(1), f"{path}:{number}")
            if depth <= 0 and "}" in line:
                record = None
    return records


def class_members(files):
    """{class: {member: type}} from the headers' class bodies, nested ones too."""
    members = {}
    for path, lines in files:
        if not path.endswith((".h", ".hpp")):
            continue
        stack = []  # (class, depth at which its body opened)
        depth = 0
        pending = None
        for raw in lines:
            line = strip_comment(raw)
            head = CLASS_HEAD.match(line)
            if head:
                pending = head.group(1)
            if stack and depth == stack[-1][1]:
                for match in TYPED_NAME.finditer(line):
                    members.setdefault(stack[-1][0], {}).setdefault(match.group(2),
                                                                   match.group(1))
            for char in line:
                if char == "{":
                    depth += 1
                    if pending:
                        stack.append((pending, depth))
                        pending = None
                elif char == "}":
                    if stack and depth == stack[-1][1]:
                        stack.pop()
                    depth -= 1
            if pending and line.rstrip().endswith(";"):
                pending = None
    return members


def receiver_type(chain, file_names, global_names, members):
    """The type the receiver chain ("a->b.") names, or None when unknown."""
    parts = [p for p in re.split(r"\s*(?:\.|->)\s*", chain.strip()) if p]
    if not parts:
        return None
    first = parts[0].replace("(", "").replace(")", "").strip()
    kind = file_names.get(first) or global_names.get(first)
    for part in parts[1:]:
        if kind is None:
            return None
        name = part.replace("(", "").replace(")", "").strip()
        kind = members.get(kind, {}).get(name)
    return kind


def field_seams(files):
    records = hooks_records(files)
    owners = {}
    for record, fields in records.items():
        for name in fields:
            owners.setdefault(name, []).append(record)
    if not owners:
        return {}
    members = class_members(files)
    # Names declared with one type program-wide: functions such as
    # "TKibMainWindowHooks& KibMainWindowHooks()" and unambiguous members.
    seen = {}
    for _, lines in files:
        for raw in lines:
            for match in TYPED_NAME.finditer(strip_comment(raw)):
                seen.setdefault(match.group(2), set()).add(match.group(1))
    global_names = {name: next(iter(kinds)) for name, kinds in seen.items() if len(kinds) == 1}
    assigned = set()
    for path, lines in files:
        file_names = {}
        for raw in lines:
            for match in TYPED_NAME.finditer(strip_comment(raw)):
                if match.group(1) not in NOT_TYPES:
                    file_names.setdefault(match.group(2), match.group(1))
        headers = {os.path.basename(where.split(":")[0])
                   for record in records for where in records[record].values()}
        included = {h for h in headers if any(h in l for l in lines if "#include" in l)}
        for raw in lines:
            line = strip_comment(raw)
            if "std::function" in line:
                continue
            for match in ASSIGNED_FIELD.finditer(line):
                candidates = owners.get(match.group(2))
                if not candidates:
                    continue
                assigned.update((record, match.group(2))
                                for record in resolve(match.group(1), candidates, records, path,
                                                      included, file_names, global_names,
                                                      members))
    return {f"{record}::{name}": where
            for record, fields in records.items() for name, where in fields.items()
            if (record, name) not in assigned}


def resolve(chain, candidates, records, path, included, file_names, global_names, members):
    """The records an assignment to a field of that name may set."""
    if len(candidates) == 1:
        return candidates
    kind = receiver_type(chain, file_names, global_names, members)
    if kind in candidates:
        return [kind]
    # Unknown receiver: the records whose header the file includes or is.
    def header(record):
        return os.path.basename(next(iter(records[record].values())).split(":")[0])
    near = [r for r in candidates
            if header(r) in included or os.path.basename(path) == header(r)]
    return near or candidates


def read_allowed(path):
    allowed = {}
    if not os.path.exists(path):
        return allowed
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            # A field's name holds "::"; the reason follows the first lone colon.
            match = re.match(r"^((?:[^:]|::)*):(?!:)(.*)$", line)
            name, reason = (match.group(1), match.group(2)) if match else (line, "")
            if not reason.strip():
                print(f"{path}:{number}: {name.strip()} gives no reason", file=sys.stderr)
                allowed[name.strip()] = None
                continue
            allowed[name.strip()] = reason.strip()
    return allowed


# Two records with a field of one name, each set once through a receiver of
# its own type; the third field is set nowhere.
SELF_TEST_FILES = [
    ("app/a/Editor.h", [
        "struct TEditorHooks {",
        "    std::function<bool()> HasAccount;",
        "    std::function<void()> Open;",
        "};",
        "TEditorHooks& EditorHooks();",
    ]),
    ("app/b/Main.h", [
        "struct TMainHooks {",
        "    std::function<bool()> HasAccount;",
        "};",
        "class TMain {",
        "public:",
        "    TMainHooks Hooks;",
        "};",
    ]),
    ("app/c/Link.cpp", [
        "void Link(TMain* main) {",
        "    TMain* commands = main;",
        "    commands->Hooks.HasAccount = [] { return true; };",
        "    EditorHooks().Open = [] {};",
        "}",
    ]),
]


def self_test():
    unreached = field_seams(SELF_TEST_FILES)
    expected = {"TEditorHooks::HasAccount"}
    if set(unreached) != expected:
        print(f"self-test: listed {sorted(unreached)}, expected {sorted(expected)}",
              file=sys.stderr)
        return 1
    print("self-test: a field name two records share is checked in each")
    return 0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Seams that only tests reach.")
    parser.add_argument("--root", default=os.path.dirname(here))
    parser.add_argument("--allowed", default=os.path.join(here, "unreached-allowed.txt"))
    parser.add_argument("--list", action="store_true", help="list every unreached seam")
    parser.add_argument("--self-test", action="store_true",
                        help="check the field matching on a small built-in tree")
    options = parser.parse_args()
    if options.self_test:
        return self_test()

    files = list(sources(options.root))
    unreached = function_seams(files)
    unreached.update(field_seams(files))
    if options.list:
        for name in sorted(unreached):
            print(f"{unreached[name]}: {name}")
        return 0

    allowed = read_allowed(options.allowed)
    failed = False
    for name in sorted(unreached):
        if allowed.get(name) is None:
            print(f"{unreached[name]}: {name} is set only by tests", file=sys.stderr)
            failed = True
    for name in sorted(allowed):
        if name not in unreached:
            print(f"{options.allowed}: {name} is reached by the program or gone; "
                  "take it off the list", file=sys.stderr)
            failed = True
    if failed:
        return 1
    print(f"{len(unreached)} test seams, each with its reason")
    return 0


if __name__ == "__main__":
    sys.exit(main())
