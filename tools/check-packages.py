#!/usr/bin/python3
"""Every Debian package the project uses is named in tools/packages.txt.

    tools/check-packages.py [--build FOLDER] [--list FILE]

Finds what is used and the package it comes from (`dpkg -S`):
  - the Python modules that the project's own scripts import (the tests'
    peers and fakes, the tools, the schema generator), and the modules the
    C++ tests hand to python3 -c; each import statement is run once in
    Debian's interpreter, the one the tests start, and every file it loads
    is counted;
  - with --build, the shared libraries that the built programs, libraries
    and plug-ins in FOLDER load (`ldd`).
A package passes when the list names it, when it is a dependency (not a
recommendation) of one the list names, or when every Debian system has it
(essential or required, and what those depend on). Anything else fails,
and so does an import or a library that cannot be found at all.
"""
import argparse
import ast
import json
import os
import re
import subprocess
import sys

# The interpreter the tests start their peers with (never a python that
# happens to come first on PATH).
DEBIAN_PYTHON = "/usr/bin/python3"
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

# Runs the import statements it is given on stdin, one at a time, and tells
# which files each one loaded and what went wrong.
IMPORT_RUNNER = r"""
import json, sys
results = []
for statement in json.load(sys.stdin):
    before = set(sys.modules)
    error = None
    try:
        exec(statement, {})
    except BaseException as e:
        error = "%s: %s" % (type(e).__name__, e)
    files = []
    for name in set(sys.modules) - before:
        path = getattr(sys.modules[name], "__file__", None)
        if path:
            files.append(path)
    results.append({"error": error, "files": sorted(files)})
json.dump(results, sys.stdout)
"""


def read_list(path):
    names = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0]
            names.extend(line.split())
    return names


def strip_arch(name):
    return name.split(":", 1)[0]


def closure(packages):
    """The packages and everything they depend on (not what they recommend)."""
    if not packages:
        return set()
    out = subprocess.run(
        ["apt-cache", "depends", "--no-recommends", "--no-suggests", "--no-conflicts",
         "--no-breaks", "--no-replaces", "--no-enhances", "--recurse", *sorted(packages)],
        check=True, capture_output=True, text=True).stdout
    found = set(packages)
    for line in out.splitlines():
        line = line.strip()
        if not line:
            continue
        # "Depends: x", "|Depends: x", "PreDepends: <x>", or a provider of a
        # virtual package on a line of its own.
        name = line.split(":", 1)[1].strip() if re.match(r"^\|?\w+:", line) else line
        found.add(strip_arch(name.strip("<>")))
    return found


def base_system():
    """What every Debian 12 system carries: essential and required packages."""
    out = subprocess.run(
        ["dpkg-query", "-W", "-f=${Package}\t${Essential}\t${Priority}\n"],
        check=True, capture_output=True, text=True).stdout
    base = set()
    for line in out.splitlines():
        name, essential, priority = (line.split("\t") + ["", ""])[:3]
        if essential == "yes" or priority == "required":
            base.add(name)
    return base


def path_forms(path):
    """The spellings dpkg may have recorded for one file (merged /usr)."""
    forms = {path, os.path.realpath(path)}
    for p in list(forms):
        if p.startswith("/usr/lib/") or p.startswith("/usr/bin/") or p.startswith("/usr/sbin/"):
            forms.add(p[len("/usr"):])
        elif p.startswith(("/lib/", "/lib64/", "/bin/", "/sbin/")):
            forms.add("/usr" + p)
    return forms


def owners(paths):
    """Each file's package, or None where no package holds it."""
    forms = {p: path_forms(p) for p in paths}
    wanted = sorted(set().union(*forms.values())) if forms else []
    owner_of = {}
    for i in range(0, len(wanted), 200):
        out = subprocess.run(["dpkg", "-S", *wanted[i:i + 200]],
                             capture_output=True, text=True).stdout
        for line in out.splitlines():
            if line.startswith("diversion "):
                continue
            pkgs, sep, path = line.partition(": ")
            if sep:
                owner_of[path.strip()] = [strip_arch(p.strip()) for p in pkgs.split(",")]
    result = {}
    for p, fs in forms.items():
        result[p] = next((owner_of[f] for f in sorted(fs) if f in owner_of), None)
    return result


def source_files(top, suffixes):
    """The checkout's files under top (build folders and test data left out)."""
    found = []
    for folder, dirs, names in os.walk(os.path.join(ROOT, top)):
        dirs[:] = sorted(d for d in dirs if not d.startswith(".")
                         and not os.path.exists(os.path.join(folder, d, "CMakeCache.txt")))
        rel = os.path.relpath(folder, ROOT)
        if rel == "tests/data" or rel.startswith("tests/data/"):
            dirs[:] = []
            continue
        found.extend(os.path.normpath(os.path.join(rel, n)) for n in sorted(names)
                     if n.endswith(suffixes))
    return found


def project_python_files():
    return source_files(".", (".py",))


def project_cxx_test_files():
    return source_files("tests", (".cpp", ".h"))


def import_statements(tree, local_names):
    """The source of each import of an outside module in a parsed script."""
    for node in ast.walk(tree):
        if isinstance(node, ast.Import):
            for alias in node.names:
                if alias.name.split(".")[0] not in local_names:
                    yield "import " + alias.name
        elif isinstance(node, ast.ImportFrom):
            if node.level or not node.module or node.module.split(".")[0] in local_names:
                continue
            names = ", ".join(a.name for a in node.names)
            yield "from %s import %s" % (node.module, names)


# A string literal that is a python3 -c script: it starts with an import.
SNIPPET = re.compile(r'"((?:import [\w., ]+|from [\w.]+ import [\w., ]+)(?:\\n|;|")?)')


def cxx_snippet_statements(text):
    for match in SNIPPET.finditer(text):
        line = match.group(1)
        line = re.split(r'\\n|;|"', line)[0].strip()
        try:
            yield from import_statements(ast.parse(line), set())
        except SyntaxError:
            continue


def python_uses():
    """{statement: [files that contain it]} over the project's scripts."""
    files = project_python_files()
    local_names = {os.path.splitext(os.path.basename(f))[0] for f in files}
    uses = {}
    for rel in files:
        with open(os.path.join(ROOT, rel), encoding="utf-8") as f:
            tree = ast.parse(f.read(), rel)
        for statement in import_statements(tree, local_names):
            uses.setdefault(statement, []).append(rel)
    for rel in project_cxx_test_files():
        with open(os.path.join(ROOT, rel), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for statement in cxx_snippet_statements(text):
            uses.setdefault(statement, []).append(rel)
    return uses


def run_imports(statements):
    # -I: without the user's site folder or PYTHONPATH, as on a fresh machine.
    out = subprocess.run([DEBIAN_PYTHON, "-I", "-c", IMPORT_RUNNER],
                         input=json.dumps(statements), check=True,
                         capture_output=True, text=True).stdout
    return json.loads(out)


def check_python(allowed):
    problems = []
    uses = python_uses()
    statements = sorted(uses)
    results = run_imports(statements)
    all_files = sorted({f for r in results for f in r["files"]})
    owner = owners(all_files)
    for statement, result in zip(statements, results):
        where = ", ".join(sorted(set(uses[statement])))
        if result["error"]:
            problems.append("%s: `%s` fails under %s (%s)"
                            % (where, statement, DEBIAN_PYTHON, result["error"]))
            continue
        for problem in grouped_problems(result["files"], owner, allowed):
            problems.append("%s: `%s` loads %s" % (where, statement, problem))
    return problems, len(statements)


def grouped_problems(paths, owner, allowed):
    """One problem per package (or per file no package holds)."""
    by_package = {}
    for path in paths:
        problem = package_problem(path, owner[path], allowed)
        if problem:
            key = " or ".join(owner[path]) if owner[path] else path
            by_package.setdefault(key, []).append(problem)
    for problems in by_package.values():
        more = " (and %d more files of it)" % (len(problems) - 1) if len(problems) > 1 else ""
        yield problems[0] + more


def package_problem(path, pkgs, allowed):
    if not pkgs:
        return "%s, which no Debian package holds" % path
    if any(p in allowed for p in pkgs):
        return None
    return "%s from %s, which tools/packages.txt neither names nor brings" % (
        path, " or ".join(pkgs))


def is_linked_elf(path):
    """A program or a shared library (not an object file)."""
    try:
        with open(path, "rb") as f:
            head = f.read(18)
    except OSError:
        return False
    return head[:4] == b"\x7fELF" and len(head) == 18 and head[16] in (2, 3)


def built_elf_files(build):
    found = []
    for folder, dirs, names in os.walk(build):
        dirs[:] = [d for d in dirs if d != "CMakeFiles"]
        for name in names:
            path = os.path.join(folder, name)
            if not name.endswith(".o") and not os.path.islink(path) and is_linked_elf(path):
                found.append(path)
    return sorted(found)


LDD_LINE = re.compile(r"^\s*(\S+)(?: => (\S+|not found))?(?: \(0x[0-9a-f]+\))?$")


def loaded_libraries(elf):
    out = subprocess.run(["ldd", elf], capture_output=True, text=True).stdout
    libs, missing = [], []
    for line in out.splitlines():
        m = LDD_LINE.match(line)
        if not m:
            continue
        name, target = m.group(1), m.group(2)
        if target == "not found":
            missing.append(name)
        elif target:
            libs.append(target)
        elif name.startswith("/"):
            libs.append(name)
    return libs, missing


def check_libraries(build, allowed):
    problems = []
    build = os.path.realpath(build)
    elves = built_elf_files(build)
    users = {}
    for elf in elves:
        libs, missing = loaded_libraries(elf)
        for name in missing:
            problems.append("%s: needs %s, which is not found" % (os.path.relpath(elf, build), name))
        for lib in libs:
            real = os.path.realpath(lib)
            if real.startswith(build + os.sep) or not os.path.exists(lib):
                continue
            users.setdefault(lib, []).append(os.path.relpath(elf, build))
    owner = owners(sorted(users))
    for lib, by in sorted(users.items()):
        problem = package_problem(lib, owner[lib], allowed)
        if problem:
            shown = ", ".join(sorted(by)[:3]) + (" and %d more" % (len(by) - 3) if len(by) > 3 else "")
            problems.append("%s: loads %s" % (shown, problem))
    return problems, len(elves), len(users)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", help="a build folder whose programs' libraries are checked")
    parser.add_argument("--list", default=os.path.join(HERE, "packages.txt"))
    args = parser.parse_args()

    named = read_list(args.list)
    allowed = closure(set(named)) | closure(base_system())

    problems, statements = check_python(allowed)
    print("python: %d import statements run" % statements)
    if args.build:
        lib_problems, elves, libs = check_libraries(args.build, allowed)
        problems += lib_problems
        print("libraries: %d outside libraries loaded by %d built files" % (libs, elves))
    for problem in problems:
        print("MISSING " + problem)
    if problems:
        print("%d found: name their packages in %s"
              % (len(problems), os.path.relpath(args.list, os.getcwd())))
        return 1
    print("every package used is named in %s" % os.path.relpath(args.list, os.getcwd()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
