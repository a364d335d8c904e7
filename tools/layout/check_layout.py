#!/usr/bin/env python3
"""Checks that the arrows between the program's folders point one way.

Reads tools/layout/layers.txt and fails, naming the file and line, on
  - an #include "folder/..." of a folder the including folder may not use
    (a single header named on its line, such as app/UpdateHandler.h, is
    allowed alone);
  - an SDL, GL, GLX, X11 or OpenAL header in a headless folder;
  - a project library (bloop_*) in a folder's CMakeLists.txt that the folder
    may not link (a library belongs to the folder whose CMakeLists.txt adds
    it): a header-only allowance grants no library;
  - a forward declaration (class X; or struct X;) of a class that only
    folders the declaring folder may not use define (a name is a use as much
    as an include is), but for the few entries of DECLARATIONS_ALLOWED;
  - a README layout table that says other arrows than layers.txt.

Usage: check_layout.py [source root]
"""

import os
import re
import sys

SOURCE_EXTENSIONS = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SYSTEM_INCLUDE = re.compile(r"^\s*#\s*include\s*<([^>]+)>")
WINDOW_HEADERS = re.compile(r"^(SDL[^/]*\.h|SDL/|GL/|GLX/|X11/|AL/|al\.h$|alc\.h$|glx\.h$)")
LIBRARY = re.compile(r"\bbloop_[a-z0-9_]+\b")
LINK_CALL = re.compile(r"target_link_libraries\s*\(([^)]*)\)", re.S)
ADD_LIBRARY = re.compile(r"add_library\s*\(\s*(bloop_[a-z0-9_]+)\b")
DEFINITION = re.compile(r"^\s*(?:class|struct)\s+([A-Za-z_]\w*)(?:\s+final)?\s*(?:\{|:(?!:))")
DECLARATION = re.compile(r"^\s*(?:class|struct)\s+([A-Za-z_]\w*)\s*;")

# Forward declarations known to break the arrows, each to go with the code
# that needs it: (file, declared name).
DECLARATIONS_ALLOWED = {
    # The game hands sounds it got from its services back to them, as opaque
    # handles; goes when the game names sounds by theme slot alone.
    ("game/Game.h", "Sound"),
    ("game/GameServices.h", "Sound"),
    ("game/SoundLookup.h", "Sound"),
    # The application hands the settings store out; goes when the store is
    # reached through an interface of app/ (or handed to each screen).
    ("app/Application.h", "Preferences"),
}


def read_table(root):
    """Returns (ordered folders, allowed uses by folder, headless folders)."""
    order, allowed, headless = [], {}, set()
    path = os.path.join(root, "tools", "layout", "layers.txt")
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            name, _, uses = (part.strip() for part in line.partition("|"))
            uses = uses.split()
            if name == "headless":
                headless.update(uses)
                continue
            for use in uses:
                folder = use.split("/", 1)[0]
                if not use.startswith("bloop_") and folder not in order:
                    sys.exit("%s:%d: %s uses %s, which is not listed before it"
                             % (path, number, name, use))
            order.append(name)
            allowed[name] = set(uses)
    return order, allowed, headless


def describe(uses):
    folders = sorted((u for u in uses if "/" not in u and not u.startswith("bloop_")))
    headers = sorted(u for u in uses if "/" in u)
    text = ", ".join(folders) if folders else "nothing"
    if headers:
        text += " (and the headers " + ", ".join(headers) + ")"
    return text


def source_files(root, folder):
    for directory, _, files in sorted(os.walk(os.path.join(root, folder))):
        for name in sorted(files):
            if name.endswith(SOURCE_EXTENSIONS):
                yield os.path.join(directory, name)


def check_includes(root, folders, allowed, headless, failures):
    for folder in folders:
        if not os.path.isdir(os.path.join(root, folder)):
            continue
        # A single header allowed from a higher folder must itself stay within
        # what this folder may use: it carries no library along.
        headers = [os.path.join(root, use) for use in allowed[folder] if "/" in use]
        for path in list(source_files(root, folder)) + headers:
            relative = os.path.relpath(path, root)
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if match:
                        target = match.group(1)
                        used = target.split("/", 1)[0]
                        if "/" in target and used in allowed and used != folder \
                                and used not in allowed[folder] \
                                and target not in allowed[folder] \
                                and target != os.path.relpath(path, root):
                            failures.append('%s:%d: includes "%s", but %s/ may use only %s'
                                            % (relative, number, target, folder,
                                               describe(allowed[folder])))
                        elif "/" in target and used in ("tests", "tools", "bench"):
                            failures.append('%s:%d: includes "%s": program code never uses %s/'
                                            % (relative, number, target, used))
                    match = SYSTEM_INCLUDE.match(line)
                    if match and folder in headless and WINDOW_HEADERS.match(match.group(1)):
                        failures.append("%s:%d: includes <%s>, but %s/ runs without a window,"
                                        " GL or sound" % (relative, number, match.group(1),
                                                          folder))


def class_folders(root, folders):
    """Maps each class or struct name a header defines to the files that
    define it (a name may be defined in more than one folder, as a nested
    class often is)."""
    defined = {}
    for folder in folders:
        for path in source_files(root, folder):
            if not path.endswith(".h"):
                continue
            relative = os.path.relpath(path, root)
            with open(path, encoding="utf-8", errors="replace") as source:
                for line in source:
                    match = DEFINITION.match(line)
                    if match:
                        defined.setdefault(match.group(1), set()).add(relative)
    return defined


def check_declarations(root, folders, allowed, failures):
    """A forward declaration names a class as an include would: it fails when
    every header defining the class lies in a folder the declaring folder may
    not use (a single allowed header counts)."""
    defined = class_folders(root, folders)
    for folder in folders:
        for path in source_files(root, folder):
            relative = os.path.relpath(path, root)
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    match = DECLARATION.match(line)
                    if not match or (relative, match.group(1)) in DECLARATIONS_ALLOWED:
                        continue
                    name = match.group(1)
                    homes = sorted(defined.get(name, ()))
                    if homes and not any(home.split("/", 1)[0] == folder
                                         or home.split("/", 1)[0] in allowed[folder]
                                         or home in allowed[folder] for home in homes):
                        failures.append("%s:%d: declares %s, a class of %s, but %s/ may use"
                                        " only %s" % (relative, number, name, ", ".join(homes),
                                                      folder, describe(allowed[folder])))


def folder_libraries(root, folders):
    """Maps each project library to the folder that builds it: bloop_<folder>,
    and any other library a folder's CMakeLists.txt adds (a part of the folder
    built on its own, such as the game's puzzle-file library)."""
    libraries = {"bloop_" + folder: folder for folder in folders}
    for folder in folders:
        path = os.path.join(root, folder, "CMakeLists.txt")
        if os.path.isfile(path):
            with open(path, encoding="utf-8") as cmake:
                for name in ADD_LIBRARY.findall(cmake.read()):
                    libraries.setdefault(name, folder)
    return libraries


def check_links(root, folders, allowed, failures):
    libraries = folder_libraries(root, folders)
    for folder in folders:
        path = os.path.join(root, folder, "CMakeLists.txt")
        if not os.path.isfile(path):
            continue
        with open(path, encoding="utf-8") as cmake:
            text = cmake.read()
        for call in LINK_CALL.finditer(text):
            number = text.count("\n", 0, call.start()) + 1
            names = LIBRARY.findall(call.group(1))
            for name in names[1:]:
                used = libraries.get(name)
                if used == folder:
                    continue
                if used is None:
                    if name not in allowed[folder]:
                        failures.append("%s/CMakeLists.txt:%d: links %s, which is no folder's"
                                        " library" % (folder, number, name))
                elif used not in allowed[folder]:
                    failures.append("%s/CMakeLists.txt:%d: links %s, but %s/ may use only %s"
                                    % (folder, number, name, folder,
                                       describe(allowed[folder])))


def check_readme(root, allowed, failures):
    """The README's table rows read `| `folder/` | ... | uses |`."""
    path = os.path.join(root, "README.md")
    if not os.path.isfile(path):
        return
    shown = {}
    with open(path, encoding="utf-8") as readme:
        for line in readme:
            match = re.match(r"^\|\s*`([a-z]+)/`\s*\|[^|]*\|([^|]*)\|\s*$", line)
            if match:
                shown[match.group(1)] = set(re.findall(r"`([^`]+)`", match.group(2)))
    if not shown:
        failures.append("README.md: no layout table (| `folder/` | holds | `uses` |)")
        return
    for folder, uses in allowed.items():
        wanted = {u for u in uses if not u.startswith("bloop_")}
        wanted = {u.rstrip("/") for u in wanted}
        if folder not in shown:
            failures.append("README.md: the layout table has no row for %s/" % folder)
        elif {u.rstrip("/") for u in shown[folder]} != wanted:
            failures.append("README.md: the layout table gives %s/ other uses than"
                            " tools/layout/layers.txt" % folder)
    for folder in shown:
        if folder not in allowed:
            failures.append("README.md: the layout table shows %s/, which layers.txt lacks"
                            % folder)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..",
                                                                "..")
    root = os.path.abspath(root)
    folders, allowed, headless = read_table(root)
    failures = []
    check_includes(root, folders, allowed, headless, failures)
    check_declarations(root, folders, allowed, failures)
    check_links(root, folders, allowed, failures)
    check_readme(root, allowed, failures)
    for failure in failures:
        print(failure)
    if failures:
        print("%d layout fault%s" % (len(failures), "" if len(failures) == 1 else "s"))
        return 1
    print("layout: %d folders, every arrow points down" % len(folders))
    return 0


if __name__ == "__main__":
    sys.exit(main())
