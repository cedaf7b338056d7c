#!/usr/bin/env python3
"""Checks every #include of the source tree against the table of layers (scripts/layers.txt).

Usage: check_layers.py [--table FILE] [ROOT]

Fails (exit 1) when a part includes a part or library that its line does not allow, when a file
lies under no part, when a private folder is included from outside its service, or when parts of an
acyclic folder include each other in a circle that the table does not tolerate. Exit 2 when the
table itself is wrong.
"""

import argparse
import os
import re
import sys
from dataclasses import dataclass, field

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


class TableError(Exception):
    pass


@dataclass
class Table:
    libraries: dict = field(default_factory=dict)  # name -> header patterns
    private: set = field(default_factory=set)
    rules: dict = field(default_factory=dict)  # part -> allowed names as written
    acyclic: list = field(default_factory=list)
    known_cycles: list = field(default_factory=list)  # frozensets of parts

    def owner(self, folder):
        """The deepest part that holds folder, or None."""
        while folder:
            if folder in self.rules:
                return folder
            folder = os.path.dirname(folder)
        return None

    def part_of_parent(self, part):
        return self.owner(os.path.dirname(part))

    def library_of(self, header):
        for name, patterns in self.libraries.items():
            for pattern in patterns:
                if pattern.endswith("/") and header.startswith(pattern):
                    return name
                if pattern.endswith("*") and header.startswith(pattern[:-1]):
                    return name
                if header == pattern:
                    return name
        return None

    def expand(self, part):
        """The parts and libraries (as lib:NAME) that part may include."""
        allowed = {part}
        for name in self.rules[part]:
            if name == "lib:*":
                allowed.update("lib:" + lib for lib in self.libraries)
            elif name.startswith("lib:"):
                allowed.add(name)
            elif name.endswith("/*"):
                prefix = name[:-1]
                allowed.update(p for p in self.rules if p.startswith(prefix) and p not in self.private)
            else:
                allowed.add(name)
        return allowed


def read_table(path):
    table = Table()
    section = None
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            where = f"{path}:{number}"
            if line.startswith("[") and line.endswith("]"):
                section = line[1:-1]
                continue
            if section == "libraries":
                name, _, patterns = line.partition(":")
                table.libraries[name.strip()] = patterns.split()
            elif section == "private":
                table.private.add(line)
            elif section == "parts":
                part, colon, allowed = line.partition(":")
                if not colon:
                    raise TableError(f"{where}: a part's line reads 'PART: ALLOWED...'")
                if part.strip() in table.rules:
                    raise TableError(f"{where}: {part.strip()} has two lines")
                table.rules[part.strip()] = allowed.split()
            elif section == "acyclic":
                table.acyclic.append(line)
            elif section == "known cycles":
                table.known_cycles.append(frozenset(line.split()))
            else:
                raise TableError(f"{where}: outside a known section")
    validate(table)
    return table


def validate(table):
    problems = []
    for part, allowed in table.rules.items():
        for name in allowed:
            if name.startswith("lib:"):
                if name != "lib:*" and name[4:] not in table.libraries:
                    problems.append(f"{part}: unknown library {name}")
            elif name.endswith("/*"):
                if not any(p.startswith(name[:-1]) for p in table.rules):
                    problems.append(f"{part}: {name} matches no part")
            elif name not in table.rules:
                problems.append(f"{part}: unknown part {name}")
            elif name in table.private and table.part_of_parent(name) != part:
                problems.append(f"{part}: {name} is private to {table.part_of_parent(name)}")
    for folder in table.private:
        if folder not in table.rules:
            problems.append(f"private folder {folder} has no line of its own")
    for cycle in table.known_cycles:
        for part in cycle:
            if part not in table.rules:
                problems.append(f"known cycle names unknown part {part}")
    if problems:
        raise TableError("\n".join(problems))


@dataclass
class Include:
    file: str
    line: int
    header: str
    target: str  # a part, "lib:NAME", or None for a header no library claims


def source_files(root, table):
    tops = sorted({part.split("/")[0] for part in table.rules})
    for top in tops:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), root)


def includes_of(root, path, table, tops):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quote, header = match.groups()
            if header.split("/")[0] in tops:  # in quotes or, wrongly, in angle brackets
                yield Include(path, number, header, table.owner(os.path.dirname(header)) or header)
            elif quote == '"':
                beside = os.path.normpath(os.path.join(os.path.dirname(path), header))
                if os.path.exists(os.path.join(root, beside)):
                    yield Include(path, number, header, table.owner(os.path.dirname(beside)))
            else:
                library = table.library_of(header)
                yield Include(path, number, header, "lib:" + library if library else None)


def cycles(edges, folders):
    """Strongly connected sets of two or more parts under the given folders (Tarjan)."""
    def inside(part):
        return any(part == f or part.startswith(f + "/") for f in folders)

    graph = {a: sorted(b for b in targets if inside(b)) for a, targets in edges.items() if inside(a)}
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in graph.get(node, []):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            group = set()
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.add(member)
                if member == node:
                    break
            if len(group) > 1:
                found.append(frozenset(group))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return found


def check(root, table):
    tops = {part.split("/")[0] for part in table.rules}
    allowed = {part: table.expand(part) for part in table.rules}
    problems = []
    edges = {}  # part -> {included part: first include that shows it}
    for path in source_files(root, table):
        part = table.owner(os.path.dirname(path))
        if part is None:
            problems.append(f"{path}: lies under no part of the table")
            continue
        for inc in includes_of(root, path, table, tops):
            if inc.target is None:
                continue
            if inc.target not in allowed[part]:
                what = inc.target if inc.target.startswith("lib:") or inc.target in table.rules else "no part"
                problems.append(f"{inc.file}:{inc.line}: {part} includes {inc.header} ({what}), "
                                f"which its line does not allow")
            if inc.target in table.rules and inc.target != part:
                edges.setdefault(part, {}).setdefault(inc.target, inc)
    for group in cycles({a: set(b) for a, b in edges.items()}, table.acyclic):
        if group in table.known_cycles:
            continue
        shown = [edges[a][b] for a in sorted(group) for b in sorted(edges.get(a, {})) if b in group]
        problems.append("a circle between " + ", ".join(sorted(group)) + ":\n" +
                        "\n".join(f"  {inc.file}:{inc.line} includes {inc.header}" for inc in shown))
    return problems


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", nargs="?", default=os.path.dirname(here))
    parser.add_argument("--table", default=os.path.join(here, "layers.txt"))
    args = parser.parse_args()
    try:
        table = read_table(args.table)
    except TableError as error:
        print(f"the table of layers is wrong:\n{error}", file=sys.stderr)
        return 2
    problems = check(args.root, table)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) break the table of layers ({args.table})")
        return 1
    print("every include keeps to the table of layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
