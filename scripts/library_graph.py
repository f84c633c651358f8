"""The library graph as the build declares it, read by scripts/check_includes and scripts/check_graph.

The libraries are the glimmora_library(NAME DIR DEPS ... PRIVATE_DEPS ...) calls of src/CMakeLists.txt:
a file under src/DIR belongs to the library with the longest DIR that holds it. A library that a
runtime installs declares its record in src/DIR/install.h and defines it beside its step (most in
src/DIR/install.cpp; a header may hold the definition itself, inline constexpr),

    constexpr runtime::Library kLibrary{"name", {&below::kLibrary, ...}, &Install};

(a dependency may be named from the top, &::glimmora::below::kLibrary, where a nested namespace hides
it) whose dependencies are the libraries of its DEPS and PRIVATE_DEPS that declare a record themselves.
The test executables are the glimmora_test(NAME DIR LIBS... SUPPORT ... RUNTIME ...) calls of
tests/CMakeLists.txt (with the sources target_sources adds), the fuzz targets the
glimmora_fuzz_target(NAME SOURCE ... LIBS ...) calls of tests/fuzz/CMakeLists.txt."""
import os
import re

CALL = re.compile(r"glimmora_library\(([^)]*)\)", re.S)
TEST = re.compile(r"glimmora_test\(([^)]*)\)", re.S)
FUZZ = re.compile(r"glimmora_fuzz_target\(([^)]*)\)", re.S)
LINK = re.compile(r"target_link_libraries\(\s*(\w+)([^)]*)\)", re.S)
SOURCES = re.compile(r"target_sources\(\s*(\w+)([^)]*)\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
# The public headers under include/ that belong to a library other than glimmora_embedding.
PUBLIC_HEADERS = {"glimmora/host_bridge.h": "glimmora_platform_host"}
RECORD = re.compile(r"(?:inline\s+)?constexpr\s+runtime::Library\s+kLibrary\s*\{\s*\"([^\"]*)\"\s*,\s*\{([^}]*)\}\s*"
                    r"(?:,\s*([^}]*?))?\s*\}\s*;", re.S)
NAMESPACE = re.compile(r"^namespace\s+glimmora::(\w+)\s*\{", re.M)
KEYWORDS = {"DEPS", "PRIVATE_DEPS", "EXCLUDE", "PUBLIC", "PRIVATE", "INTERFACE", "SUPPORT", "RUNTIME",
            "COMPOSED", "SEEDS", "LIBS"}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


def strip_comments(text):
    return re.sub(r"#[^\n]*", "", text)


def read(path):
    with open(path, encoding="utf-8") as file:
        return file.read()


class Library:
    def __init__(self, name, folder, public, private, order):
        self.name, self.folder, self.public, self.private, self.order = name, folder, public, private, order
        self.record = None  # its kLibrary: (name, [namespaces], step), or None
        self.record_file = None  # the file that defines it

    @property
    def namespace(self):
        """The namespace below glimmora:: that the folder's library uses: avatar/emoji is
        avatar::emoji; the platform folders stand for namespaces of their own (platform/face is face)."""
        folder = self.folder[len("platform/"):] if self.folder.startswith("platform/") else self.folder
        return folder.replace("/", "::")

    @property
    def short(self):
        """The library's name in a runtime (its kLibrary's): the namespace's words joined by "_"."""
        return self.namespace.replace("::", "_")

    @property
    def links(self):
        return self.public + self.private


class Graph:
    def __init__(self, root):
        self.root = os.path.abspath(root)
        self.libraries = {}
        text = strip_comments(read(os.path.join(self.root, "src", "CMakeLists.txt")))
        for order, call in enumerate(CALL.finditer(text)):
            words = call.group(1).split()
            name, folder, section = words[0], words[1].rstrip("/"), None
            public, private = [], []
            for word in words[2:]:
                if word in KEYWORDS:
                    section = word
                elif section == "DEPS":
                    public.append(word)
                elif section == "PRIVATE_DEPS":
                    private.append(word)
            self.libraries[name] = Library(name, folder, public, private, order)
        for name, library in self.libraries.items():
            for path in self.record_candidates(name):
                match = RECORD.search(read(path))
                if match:
                    below = [qualified.replace("::", "_") for qualified in
                             re.findall(r"&\s*(?:::)?(?:glimmora::)?((?:\w+::)*\w+)::kLibrary", match.group(2))]
                    library.record = (match.group(1), below, (match.group(3) or "nullptr").strip())
                    library.record_file = path
                    break

    def install_header(self, library):
        return os.path.join(self.root, "src", library.folder, "install.h")

    def record_candidates(self, name):
        """Where the library's kLibrary may be defined: its install.h, its install.cpp, then its other
        files (the engine layer defines its record beside its step in engine/layer/tamrixengine.cpp)."""
        library = self.libraries[name]
        header = self.install_header(library)
        if not os.path.exists(header):
            return []
        top = os.path.join(self.root, "src", library.folder)
        first = [header, os.path.join(top, "install.cpp")]
        rest = [path for path in source_files(top) if path not in first and
                self.owner_of(os.path.relpath(path, os.path.join(self.root, "src"))) == name]
        return [path for path in first if os.path.exists(path)] + rest

    def project(self, names):
        """The names of project libraries among CMake link items."""
        return [name for name in names if name in self.libraries]

    def public_closure(self, names):
        seen, todo = set(), list(names)
        while todo:
            name = todo.pop()
            if name in seen or name not in self.libraries:
                continue
            seen.add(name)
            todo.extend(self.libraries[name].public)
        return seen

    def link_closure(self, name):
        """Every library the library builds on, through public and private links."""
        seen, todo = set(), list(self.libraries[name].links)
        while todo:
            below = todo.pop()
            if below in seen or below not in self.libraries:
                continue
            seen.add(below)
            todo.extend(self.libraries[below].links)
        return seen

    def allowed_for(self, name):
        library = self.libraries[name]
        return {name} | self.public_closure(library.links)

    def owner_of(self, relative):
        """The library whose folder holds src/relative (the longest folder wins)."""
        best, best_length = None, -1
        for name, library in self.libraries.items():
            folder = library.folder
            if (relative == folder or relative.startswith(folder + "/")) and len(folder) > best_length:
                best, best_length = name, len(folder)
        return best

    def build_order(self):
        """The libraries, each after those it links, otherwise in the order src/CMakeLists.txt declares them."""
        done, order = set(), []

        def visit(name, path):
            if name in done or name not in self.libraries:
                return
            if name in path:
                return  # a cycle: reported by check_graph
            for below in self.libraries[name].links:
                visit(below, path | {name})
            done.add(name)
            order.append(name)

        for name in sorted(self.libraries, key=lambda n: self.libraries[n].order):
            visit(name, set())
        return order


def source_files(top):
    for folder, _, files in os.walk(top):
        for file in sorted(files):
            if file.endswith(SOURCE_SUFFIXES):
                yield os.path.join(folder, file)


def check_file(graph, path, allowed, refusals, label, search=(), followed=None):
    """Checks the includes of one file against the libraries `allowed`. Headers of the project's own
    libraries are checked as the libraries' files; other project headers (test helpers, found beside
    the file or in a folder of `search`) are followed when `followed` is a set, and checked likewise."""
    text = read(path)
    for match in INCLUDE.finditer(text):
        included = match.group(1)
        in_src = os.path.exists(os.path.join(graph.root, "src", included))
        local = None
        for folder in (os.path.dirname(path),) + tuple(search):
            candidate = os.path.join(folder, included)
            if os.path.exists(candidate):
                local = os.path.normpath(candidate)
                break
        # A header beside the file (or below it) is the file's own.
        if local and not in_src:
            if followed is not None and local not in followed:
                followed.add(local)
                check_file(graph, local, allowed, refusals, label, search, followed)
            continue
        target = graph.owner_of(included)
        if target is not None and not in_src and not included.endswith("_generated.h"):
            # A library's path that holds no header (the schema compiler writes the *_generated.h
            # headers into the build tree): a header moved or removed.
            line = text.count("\n", 0, match.start()) + 1
            refusals.append("%s:%d: includes \"%s\", which no library of src holds" % (
                os.path.relpath(path, graph.root), line, included))
            continue
        if target is None:
            if included.startswith("glimmora/"):
                # The public headers: the bridge a host implements belongs to the bridge's library,
                # the host API to the embedding library that implements it.
                target = PUBLIC_HEADERS.get(included, "glimmora_embedding")
            elif os.path.isdir(os.path.join(graph.root, "src", included.split("/")[0])):
                # A path into src that no library holds: a header moved or removed.
                line = text.count("\n", 0, match.start()) + 1
                refusals.append("%s:%d: includes \"%s\", which no library of src holds" % (
                    os.path.relpath(path, graph.root), line, included))
                continue
            else:
                continue  # not a project header (a generated file outside src)
        if target not in allowed:
            line = text.count("\n", 0, match.start()) + 1
            refusals.append("%s:%d: includes \"%s\" of %s, which %s does not build on" % (
                os.path.relpath(path, graph.root), line, included, target, label))


def read_target_links(cmake_file):
    """target -> the glimmora_* libraries it links, from one CMakeLists.txt."""
    links = {}
    if not os.path.exists(cmake_file):
        return links
    for call in LINK.finditer(strip_comments(read(cmake_file))):
        links.setdefault(call.group(1), []).extend(
            w for w in call.group(2).split() if w.startswith("glimmora_"))
    return links


class Executable:
    def __init__(self, name, sources, links):
        self.name, self.sources, self.links = name, sources, links


def cmake_path(text, base, root):
    text = text.replace("${CMAKE_CURRENT_SOURCE_DIR}", base).replace("${PROJECT_SOURCE_DIR}", root)
    return os.path.normpath(text if os.path.isabs(text) else os.path.join(base, text))


def test_executables(graph):
    """The test executables of tests/CMakeLists.txt and tests/fuzz/CMakeLists.txt: their sources and
    the project libraries they link (the shared test helpers' libraries included)."""
    tests = os.path.join(graph.root, "tests")
    cmake = os.path.join(tests, "CMakeLists.txt")
    if not os.path.exists(cmake):
        return []
    text = strip_comments(read(cmake))
    links = read_target_links(cmake)
    helpers = links.get("glimmora_testing", []) + links.get("glimmora_test_main", [])
    executables = []
    if os.path.isdir(os.path.join(tests, "testing")):
        executables.append(Executable("glimmora_testing",
                                      [p for p in source_files(os.path.join(tests, "testing")) if p.endswith(".cpp")],
                                      links.get("glimmora_testing", [])))
    for call in TEST.finditer(text):
        words = call.group(1).split()
        name, folder, section = words[0], words[1], "LIBS"
        libs, support = [], []
        for word in words[2:]:
            if word in KEYWORDS:
                section = word
            elif section == "LIBS" and word.startswith("glimmora_"):
                libs.append(word)
            elif section == "SUPPORT":
                support.append(word)
        sources = [p for p in source_files(os.path.join(tests, folder)) if p.endswith((".cpp", ".cc"))]
        for each in support:
            sources += [os.path.join(tests, each, f) for f in sorted(os.listdir(os.path.join(tests, each)))
                        if f.endswith(".cpp")]
        executables.append(Executable(name, sources, libs + links.get(name, []) + helpers))
    for call in SOURCES.finditer(text):
        for executable in executables:
            if executable.name == call.group(1):
                executable.sources += [cmake_path(w, tests, graph.root) for w in call.group(2).split()
                                       if w.endswith(".cpp")]
    fuzz = os.path.join(tests, "fuzz")
    fuzz_cmake = os.path.join(fuzz, "CMakeLists.txt")
    if os.path.exists(fuzz_cmake):
        for call in FUZZ.finditer(strip_comments(read(fuzz_cmake))):
            words = call.group(1).split()
            libs = words[words.index("LIBS") + 1:] if "LIBS" in words else []
            sources = [os.path.join(fuzz, words[1]), os.path.join(fuzz, "replay_main.cpp")]
            executables.append(Executable(words[0], [s for s in sources if os.path.exists(s)],
                                          [w for w in libs if w.startswith("glimmora_")]))
    return executables


def check_includes(graph):
    """Every include of src, of the programs above the libraries and of the tests, against the graph:
    (refusals, number of files checked)."""
    refusals, checked = [], 0
    for path in source_files(os.path.join(graph.root, "src")):
        relative = os.path.relpath(path, os.path.join(graph.root, "src"))
        owner = graph.owner_of(relative)
        if owner is None:
            refusals.append("%s: belongs to no library of src/CMakeLists.txt" % os.path.relpath(path, graph.root))
            continue
        check_file(graph, path, graph.allowed_for(owner), refusals, owner)
        checked += 1
    # Programs above the libraries: what their targets link.
    for folder, target in (("tools/glimmora", "glimmora"), ("examples/embed", "glimmora_embed_example")):
        links = read_target_links(os.path.join(graph.root, folder, "CMakeLists.txt")).get(target)
        if links is None:
            continue
        allowed = graph.public_closure(links)
        for path in source_files(os.path.join(graph.root, folder)):
            check_file(graph, path, allowed, refusals, target)
            checked += 1
    # The tests: each source of an executable, with the test helpers it includes, against what the
    # executable links.
    tests = os.path.join(graph.root, "tests")
    seen = set()
    for executable in test_executables(graph):
        allowed = graph.public_closure(executable.links)
        followed = set()
        for path in executable.sources:
            check_file(graph, path, allowed, refusals, executable.name, (tests,), followed)
        seen |= set(executable.sources) | followed
    checked += len(seen)
    return sorted(set(refusals), key=refusals.index), checked
