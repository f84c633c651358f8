#!/usr/bin/env python3
"""Writes the node library's files, resources/script/bluecore/bluenodes: one `<file>.lua` per node class
that the runtime registers under "bluecore.bluenodes", in the folders of its dotted module path
("bluecore.bluenodes.event.tick" is event/tick.lua), each a single comment line naming the class. The
editor's node catalogue (bluemanager) scans these files and loads each class by its module path; the
classes themselves are the runtime's. The registry is read from `glimmora nodes`.

    python3 tools/authoring/node_library_files.py build/ci/tools/glimmora/glimmora [TREE]

TREE is the tree written (resources/script/bluecore/bluenodes unless given); files of the tree that no
class names are removed. scripts/check_generators --glimmora BIN holds the checked-in tree to the
registry. Standard library only.
"""
import pathlib
import subprocess
import sys

ROOT = "bluecore.bluenodes"
TREE = pathlib.Path(__file__).resolve().parent.parent.parent / "resources/script/bluecore/bluenodes"
EXTENSION = ".lua"


def registry(glimmora):
    """The classes `glimmora nodes` lists: (module path, display name) in its order."""
    listing = subprocess.run([glimmora, "nodes"], check=True, capture_output=True, text=True).stdout
    classes = []
    for line in listing.splitlines():
        path, _, name = line.partition("\t")
        if path == ROOT or not path.startswith(ROOT + "."):
            raise ValueError("glimmora nodes: '%s' is no class of the library" % line)
        classes.append((path, name))
    return classes


def expected_files(classes):
    """The tree's files, by their path below the tree, with their text."""
    files = {}
    for path, name in classes:
        relative = path[len(ROOT) + 1:].replace(".", "/") + EXTENSION
        files[relative] = "-- %s: the node class \"%s\" (registered by the runtime's node library)\n" % (path, name)
    return files


def present_files(tree):
    return {p.relative_to(tree).as_posix(): p.read_text(encoding="utf-8") for p in sorted(tree.rglob("*"))
            if p.is_file()}


def differences(tree, files):
    """What the tree holds otherwise than the files: one line per difference, none when it matches."""
    tree = pathlib.Path(tree)
    if not tree.is_dir():
        return ["%s: no such folder" % tree]
    present = present_files(tree)
    lines = []
    for relative in sorted(set(files) | set(present)):
        if relative not in present:
            lines.append("%s: missing (the registry has %s)" % (relative, files[relative].split(":")[0][3:]))
        elif relative not in files:
            lines.append("%s: names no registered class" % relative)
        elif present[relative] != files[relative]:
            lines.append("%s: differs from the registry's line" % relative)
    return lines


def write(tree, files):
    tree = pathlib.Path(tree)
    tree.mkdir(parents=True, exist_ok=True)
    for relative in present_files(tree):
        if relative not in files:
            (tree / relative).unlink()
    for relative, text in files.items():
        target = tree / relative
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_text(text, encoding="utf-8")
    for folder in sorted((p for p in tree.rglob("*") if p.is_dir()), reverse=True):
        if not any(folder.iterdir()):
            folder.rmdir()


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    tree = pathlib.Path(sys.argv[2]) if len(sys.argv) == 3 else TREE
    write(tree, expected_files(registry(sys.argv[1])))


if __name__ == "__main__":
    main()
