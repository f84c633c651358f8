/*
 * Turns prefixed, test-case and plain paths into files beneath configured folders, and opens and
 * reads them there. Confine splits a path into a folder and a normalised rest for OpenConfined,
 * while PathAssembly gives one joined string; both refuse a path that climbs out of its folder.
 * ConfinePackageFile is stricter with plain paths once a package folder is registered. The roots,
 * folder lists, host files and read limit are shared under one mutex, which is held to copy or
 * change them and not while a file is opened. A prefix resolves only after its root has been set.
 */
#include "platform/corelib/file_system.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/corelib/beneath_open.h"
#include "platform/corelib/log.h"

#ifndef GLIMMORA_RESOURCE_DIR
// Without a folder from the build, the comm root starts empty and no other root is derived from it
// until SetRoot names one.
#define GLIMMORA_RESOURCE_DIR ""
#endif

namespace glimmora::corelib {
namespace fs = std::filesystem;
namespace {

void Refuse(const std::string& text) {
  LogError(text);
}

// A lone "/" stays, since stripping it would turn the root folder into an empty path; "res//"
// becomes "res".
std::string StripTrailingSlashes(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// `relative` with "." and empty components removed and each ".." removing the component before it;
// absent when a ".." would climb above its start. A trailing "/" of `relative` stays.
std::optional<std::string> NormalRelative(std::string_view relative) {
  // Works as a stack of views into `relative`: "a/./b//../c/" pushes a and b, drops b at the "..",
  // pushes c and gives "a/c/".
  std::vector<std::string_view> parts;
  size_t start = 0;
  // With `<=`, the empty piece after a last "/" is visited too, and an empty `relative` passes
  // once; `start` then becomes size + 1 and ends the loop.
  while (start <= relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    std::string_view part = relative.substr(start, end - start);
    if (part == "..") {
      // The check runs at each step, not on the final result: "a/../../b" is refused at its second
      // "..", whatever follows.
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string path;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) path += '/';
    path += parts[i];
  }
  // The slash returns only when a component is left. "a/../" must give an empty path, because a
  // bare "/" would no longer be relative.
  if (!parts.empty() && relative.back() == '/') path += '/';
  return path;
}

// `relative` resolved below `folder` without leaving it (NormalRelative). An empty `relative` gives
// the folder itself with a trailing "/".
std::optional<std::string> JoinInside(const std::string& folder, std::string_view relative) {
  std::optional<std::string> inside = NormalRelative(relative);
  if (!inside) return std::nullopt;
  std::string path = StripTrailingSlashes(folder);
  // The root folder already ends in its slash, so adding another would give "//name".
  if (path != "/") path += '/';
  return path + *inside;
}

// Whether `path`, with its symbolic links followed, lies in `folder` (followed the same way).
bool StaysInside(const std::string& folder, const std::string& path) {
  std::error_code ec;
  // weakly_canonical follows links in the part of the path that exists and normalises the rest
  // lexically, so a file that does not exist yet can be checked as well.
  const fs::path base = fs::weakly_canonical(fs::path(folder), ec);
  // A path that cannot be resolved counts as outside, so an error leads to a refusal.
  if (ec) return false;
  const fs::path full = fs::weakly_canonical(fs::path(path), ec);
  if (ec) return false;
  auto f = full.begin();
  // Whole components are compared, not characters: "/pkg2/a" is not inside "/pkg", though its text
  // begins the same way. The folder itself counts as inside.
  for (auto b = base.begin(); b != base.end(); ++b) {
    if (b->empty()) continue;  // the empty last element of a folder path with a trailing slash
    if (f == full.end() || *b != *f) return false;
    ++f;
  }
  return true;
}

// The path made absolute against the current folder, with "." and empty components dropped; ".."
// components stay, so that a path that climbs out of a folder still reads as one below it (and is
// refused there) rather than as one elsewhere. Empty for an empty path or when there is no current
// folder.
std::string AbsoluteForm(std::string_view path) {
  if (path.empty()) return {};
  std::string whole;
  if (path.front() != '/') {
    std::error_code ec;
    whole = fs::current_path(ec).string();
    if (ec || whole.empty()) return {};
    whole += '/';
  }
  whole += path;
  // Each kept component is written with a slash before it, so the form never ends in one unless it
  // is "/" itself: "/a//b/../c/" becomes "/a/b/../c".
  std::string form;
  std::size_t start = 0;
  while (start <= whole.size()) {
    std::size_t end = whole.find('/', start);
    if (end == std::string::npos) end = whole.size();
    const std::string_view part = std::string_view(whole).substr(start, end - start);
    if (!part.empty() && part != ".") {
      form += '/';
      form += part;
    }
    start = end + 1;
  }
  return form.empty() ? "/" : form;
}

// Lets callers name a root with or without the colon: "comm:" and "comm" both reach the slot
// "comm".
std::string_view PrefixName(std::string_view prefix) {
  if (!prefix.empty() && prefix.back() == ':') prefix.remove_suffix(1);
  return prefix;
}

// For these two prefixes, PathAssembly and PackagePathAssembly also follow symbolic links to see
// where a path leads; for the others they check the text of the path alone.
bool IsPackagePrefix(std::string_view prefix) {
  return prefix == "ress:" || prefix == "gift:";
}

}  // namespace

// The prefix must stand at the very start, in the same case. The view returned points into the
// prefix table and not into `path`, so it does not depend on the argument's lifetime.
std::string_view PathPrefixOf(std::string_view path) {
  for (std::string_view p : kPathPrefixes)
    if (path.substr(0, p.size()) == p) return p;
  return {};
}

IFileSystem::IFileSystem(runtime::Runtime&) : IFileSystem(std::string(GLIMMORA_RESOURCE_DIR)) {}

IFileSystem::IFileSystem(std::string commRoot) {
  // Goes through SetRoot rather than filling the field, so that the folders below comm are derived
  // at once.
  SetRoot("comm:", std::move(commRoot));
}

// The pointer leads into `roots`, so callers hold mutex_ for as long as they use it. The test-case
// folder has no name here and is set through SetTestCaseRoot alone.
const std::string* IFileSystem::Slot(const Roots& roots, std::string_view name) {
  if (name == "comm") return &roots.comm;
  if (name == "docs") return &roots.docs;
  if (name == "scrs") return &roots.scrs;
  if (name == "ress") return &roots.ress;
  if (name == "proj") return &roots.proj;
  if (name == "gift") return &roots.gift;
  if (name == "root") return &roots.root;
  if (name == "test") return &roots.test;
  return nullptr;
}

std::string* IFileSystem::Slot(Roots& roots, std::string_view name) {
  // Casting const away is valid because `roots` came in as a non-const reference; the names are
  // thus listed in one place.
  return const_cast<std::string*>(Slot(static_cast<const Roots&>(roots), name));
}

bool IFileSystem::SetRoot(std::string_view prefix, std::string folder) {
  const std::string_view name = PrefixName(prefix);
  std::lock_guard lock(mutex_);
  std::string* slot = Slot(roots_, name);
  if (!slot) {
    Refuse("SetRoot: unknown path prefix " + std::string(prefix));
    return false;
  }
  *slot = std::move(folder);
  // A new comm root moves the folders derived from it, except those set on their own. With comm
  // "/data/", docs becomes "/data/docs" unless docs_own is set.
  if (name == "comm") {
    const std::string base = roots_.comm.empty() ? std::string() : StripTrailingSlashes(roots_.comm);
    // An empty comm must give empty folders; joining regardless would yield "/docs" at the root of
    // the file system.
    const auto below = [&base](const char* sub) { return base.empty() ? base : base + "/" + sub; };
    if (!roots_.docs_own) roots_.docs = below("docs");
    if (!roots_.scrs_own) roots_.scrs = below("scrs");
    if (!roots_.test_own) roots_.test = below("test");
    if (!roots_.testcase_own) roots_.testcase = below("testcase");
  } else if (name == "docs") {
    // Setting an empty folder takes the mark away, so the next comm root fills this one again.
    roots_.docs_own = !roots_.docs.empty();
  } else if (name == "scrs") {
    roots_.scrs_own = !roots_.scrs.empty();
  } else if (name == "test") {
    roots_.test_own = !roots_.test.empty();
  }
  return true;
}

std::string IFileSystem::GetRoot(std::string_view prefix) const {
  std::lock_guard lock(mutex_);
  const std::string* slot = Slot(roots_, PrefixName(prefix));
  // The string is copied while the lock is still held, so the caller gets a value that later
  // SetRoot calls cannot change.
  return slot ? *slot : std::string();
}

void IFileSystem::SetResourcePath(std::string folder) {
  SetRoot("ress:", std::move(folder));
}

std::string IFileSystem::GetResourcePath() const {
  return GetRoot("ress:");
}

void IFileSystem::SetGiftResourcePath(std::string folder) {
  SetRoot("gift:", std::move(folder));
}

void IFileSystem::SetTestCaseRoot(std::string folder) {
  std::lock_guard lock(mutex_);
  // An empty folder means a return to the default: the test-case root is then derived from comm
  // straight away.
  roots_.testcase_own = !folder.empty();
  if (roots_.testcase_own) {
    roots_.testcase = std::move(folder);
  } else {
    roots_.testcase = roots_.comm.empty() ? std::string() : StripTrailingSlashes(roots_.comm) + "/testcase";
  }
}

std::string IFileSystem::GetTestCaseRoot() const {
  std::lock_guard lock(mutex_);
  return roots_.testcase;
}

std::optional<IFileSystem::TestCasePath> IFileSystem::TestCase(std::string_view path) const {
  // There are two kinds of absence: no result means this is not a test-case path, while a result
  // whose `rest` is absent means it is one that climbs out of its folder. Callers have to tell
  // them apart.
  if (!path.starts_with(kTestCaseBeginning)) return std::nullopt;
  return TestCasePath{GetTestCaseRoot(), NormalRelative(path.substr(kTestCaseBeginning.size()))};
}

std::optional<std::string> IFileSystem::PathAssembly(std::string_view path) const {
  // Asked before the prefixes, so a path with the test-case beginning is resolved in the test-case
  // folder whatever else it matches.
  if (const std::optional<TestCasePath> testcase = TestCase(path)) {
    std::optional<std::string> full = testcase->folder.empty() || !testcase->rest
                                          ? std::nullopt
                                          : JoinInside(testcase->folder, *testcase->rest);
    if (!full) Refuse("PathAssembly: " + std::string(path) + " leaves the test-case folder");
    return full;
  }
  const std::string_view prefix = PathPrefixOf(path);
  // A path without a prefix comes back unchanged and unchecked; rules for such paths are applied
  // in Confine and ConfinePackageFile.
  if (prefix.empty()) return std::string(path);
  const std::string folder = GetRoot(prefix);
  if (folder.empty()) {
    Refuse("PathAssembly: no folder is set for " + std::string(prefix) + " (" + std::string(path) + ")");
    return std::nullopt;
  }
  std::optional<std::string> full = JoinInside(folder, path.substr(prefix.size()));
  if (!full) {
    Refuse("PathAssembly: " + std::string(path) + " leaves the folder of " + std::string(prefix));
    return std::nullopt;
  }
  // JoinInside looks at the text alone, so a link inside the package that points elsewhere is
  // caught only by this second check.
  if (IsPackagePrefix(prefix) && !StaysInside(folder, *full)) {
    Refuse("PathAssembly: " + std::string(path) + " leads out of the package folder");
    return std::nullopt;
  }
  return full;
}

std::optional<std::string> IFileSystem::PackagePath(std::string_view packageFolder,
                                                    std::string_view relative) {
  if (packageFolder.empty()) {
    Refuse("PackagePath: no package folder for " + std::string(relative));
    return std::nullopt;
  }
  // Must be refused explicitly: NormalRelative drops empty components, so "/a" would otherwise be
  // taken for "a" inside the package.
  if (!relative.empty() && relative.front() == '/') {
    Refuse("PackagePath: " + std::string(relative) + " is not relative to the package folder");
    return std::nullopt;
  }
  const std::string folder(packageFolder);
  std::optional<std::string> full = JoinInside(folder, relative);
  if (!full || !StaysInside(folder, *full)) {
    Refuse("PackagePath: " + std::string(relative) + " leads out of the package folder");
    return std::nullopt;
  }
  return full;
}

void IFileSystem::SetReadLimit(std::uint64_t bytes) {
  std::lock_guard lock(mutex_);
  readLimit_ = bytes;
}

std::uint64_t IFileSystem::GetReadLimit() const {
  std::lock_guard lock(mutex_);
  return readLimit_;
}

void IFileSystem::AddPackageFolder(std::string_view folder) {
  if (folder.empty()) return;
  // The folder is kept as given and in absolute form. With "/w" as the current folder, "pkg/" is
  // stored as "pkg" and "/w/pkg", and the second stays right if the current folder changes later.
  std::vector<std::string> forms{StripTrailingSlashes(std::string(folder))};
  std::error_code ec;
  const fs::path absolute = fs::absolute(fs::path(folder), ec).lexically_normal();
  if (!ec) forms.push_back(StripTrailingSlashes(absolute.string()));
  std::lock_guard lock(mutex_);
  for (std::string& form : forms)
    if (std::find(packageFolders_.begin(), packageFolders_.end(), form) == packageFolders_.end())
      packageFolders_.push_back(std::move(form));
}

void IFileSystem::ForgetPackageFolders() {
  std::lock_guard lock(mutex_);
  packageFolders_.clear();
}

std::optional<ConfinedPath> IFileSystem::BelowPackageFolder(std::string_view path) const {
  std::vector<std::string> folders;
  {
    // Copies the lists so that the lock is free during the path work below, which may ask the
    // system for the current folder.
    std::lock_guard lock(mutex_);
    folders = packageFolders_;
    for (const std::string* root : {&roots_.ress, &roots_.gift})
      if (!root->empty()) folders.push_back(*root);
  }
  // Folders and path compare in their absolute forms: a package given relative to the current folder
  // confines a path given absolute, and the other way round.
  const std::string full = AbsoluteForm(path);
  std::string deepest;
  for (const std::string& given : folders) {
    const std::string folder = AbsoluteForm(given);
    if (folder.empty()) continue;
    // The path must lie strictly below, so the folder itself does not match. The test for "/" at
    // the end of the folder's text keeps "/pkg2/a" out of "/pkg".
    const bool below = folder == "/" ? full.size() > 1
                                     : full.size() > folder.size() + 1 && full.starts_with(folder) &&
                                           full[folder.size()] == '/';
    // Among nested folders the longest wins, which confines the path as tightly as possible.
    if (below && folder.size() > deepest.size()) deepest = folder;
  }
  if (deepest.empty()) return std::nullopt;
  // Skips the folder and its separator: for "/w/pkg" and "/w/pkg/a/b" the cut is 7 and leaves
  // "a/b". The root "/" is its own separator, hence 1.
  const size_t cut = deepest == "/" ? 1 : deepest.size() + 1;
  return ConfinedPath{deepest, full.substr(cut)};
}

std::optional<ConfinedPath> IFileSystem::Confine(std::string_view path) const {
  if (const std::optional<TestCasePath> testcase = TestCase(path)) {
    if (testcase->folder.empty() || !testcase->rest) {
      // Called for its log message alone; the result is dropped.
      PathAssembly(path);  // logs why
      return std::nullopt;
    }
    return ConfinedPath{testcase->folder, *testcase->rest};
  }
  const std::string_view prefix = PathPrefixOf(path);
  if (prefix.empty()) {
    std::optional<ConfinedPath> below = BelowPackageFolder(path);
    // An empty folder tells OpenConfined to open the path as it stands, so a plain path outside
    // the package folders is not confined here.
    if (!below) return ConfinedPath{{}, std::string(path)};
    // AbsoluteForm kept the ".." components, so "/pkg/../x" arrives here as "../x" below "/pkg"
    // and is refused instead of being read as "/x".
    std::optional<std::string> inside = NormalRelative(below->relative);
    if (!inside) {
      Refuse("ReadFile: " + std::string(path) + " leads out of the package folder " + below->folder);
      return std::nullopt;
    }
    below->relative = *inside;
    return below;
  }
  const std::string folder = GetRoot(prefix);
  std::optional<std::string> inside = NormalRelative(path.substr(prefix.size()));
  if (folder.empty() || !inside) {
    PathAssembly(path);  // logs why: a refused path is always told
    return std::nullopt;
  }
  // Links have not been looked at yet; OpenBeneath deals with them when the file is opened.
  return ConfinedPath{folder, *inside};
}

namespace {

// The path made absolute (against the working folder) and lexically normal (a ".." takes the part
// before it away), as a string: where the path leads, for the package rule. Empty when it cannot be
// made absolute.
std::string NormalAbsoluteForm(std::string_view path) {
  // Differs from AbsoluteForm in that ".." is resolved: "/pkg/../x" becomes "/x", which is then
  // judged by where it leads and not by how it is spelt.
  std::error_code ec;
  const fs::path absolute = fs::absolute(fs::path(path), ec);
  if (ec) return {};
  return absolute.lexically_normal().string();
}

// The part of `path` (absolute and normal) below `folder` (absolute and normal, no trailing slash
// but for "/"); absent when it does not lie below it.
std::optional<std::string> Below(const std::string& folder, const std::string& path) {
  if (folder == "/") return path.size() > 1 ? std::optional<std::string>(path.substr(1)) : std::nullopt;
  // Needs at least one character after the separator: "/pkg/a" below "/pkg" gives "a", whereas
  // "/pkg", "/pkg/" and "/pkg2/a" give nothing.
  if (path.size() <= folder.size() + 1 || path.compare(0, folder.size(), folder) != 0 ||
      path[folder.size()] != '/')
    return std::nullopt;
  return path.substr(folder.size() + 1);
}

}  // namespace

std::optional<ConfinedPath> IFileSystem::InsideOwnFolders(std::string_view path) const {
  const std::string absolute = NormalAbsoluteForm(path);
  if (absolute.empty()) return std::nullopt;
  std::vector<std::string> folders;
  {
    std::lock_guard lock(mutex_);
    // Gathers more than BelowPackageFolder does: the package folders, the runtime folders and the
    // root of each path prefix that has one.
    folders = packageFolders_;
    folders.insert(folders.end(), runtimeFolders_.begin(), runtimeFolders_.end());
    for (const std::string_view prefix : kPathPrefixes)
      if (const std::string* root = Slot(roots_, PrefixName(prefix)); root && !root->empty())
        folders.push_back(*root);
  }
  std::optional<ConfinedPath> deepest;
  for (const std::string& given : folders) {
    // lexically_normal keeps a trailing slash, which Below does not expect, so it is stripped
    // here.
    const std::string folder = StripTrailingSlashes(NormalAbsoluteForm(given));
    if (folder.empty()) continue;
    std::optional<std::string> below = Below(folder, absolute);
    // The longest matching folder wins; between equal ones the first found stays.
    if (below && (!deepest || folder.size() > deepest->folder.size())) deepest = ConfinedPath{folder, *below};
  }
  return deepest;
}

bool IFileSystem::NamedByHost(std::string_view path) const {
  // Compares in the same absolute, normal form that NameHostFile stores, so different spellings of
  // one path match.
  const std::string absolute = NormalAbsoluteForm(path);
  std::lock_guard lock(mutex_);
  return std::find(hostFiles_.begin(), hostFiles_.end(), absolute) != hostFiles_.end();
}

void IFileSystem::NameHostFile(std::string_view path) {
  if (path.empty() || !PathPrefixOf(path).empty()) return;  // prefixed paths are confined anyway
  std::string absolute = NormalAbsoluteForm(path);
  if (absolute.empty()) return;
  std::lock_guard lock(mutex_);
  // Naming a file again moves it to the end, so that when the list exceeds its limit the one named
  // longest ago goes first.
  std::erase(hostFiles_, absolute);
  hostFiles_.push_back(std::move(absolute));
  while (hostFiles_.size() > kHostFilesKept) hostFiles_.pop_front();
}

void IFileSystem::AddRuntimeFolder(std::string_view folder) {
  if (folder.empty()) return;
  std::lock_guard lock(mutex_);
  // Stored as given and made absolute at each lookup, so a relative folder follows the current
  // folder. ForgetPackageFolders leaves this list alone.
  if (std::find(runtimeFolders_.begin(), runtimeFolders_.end(), folder) == runtimeFolders_.end())
    runtimeFolders_.emplace_back(folder);
}

bool IFileSystem::PackageLoaded() const {
  // The folders a load adds (AddPackageFolder) say that a package is loaded; ress: and gift: alone
  // are set by many readers for their prefixed paths, and only count as folders a path may lie in.
  std::lock_guard lock(mutex_);
  return !packageFolders_.empty();
}

std::optional<ConfinedPath> IFileSystem::ConfinePackageFile(std::string_view path,
                                                            std::string_view reader) const {
  // Prefixed paths already have a folder of their own, and Confine handles them together with the
  // empty path.
  if (!PathPrefixOf(path).empty() || path.empty()) return Confine(path);
  if (std::optional<ConfinedPath> inside = InsideOwnFolders(path)) return inside;
  // Outside the known folders a plain path still opens as it stands in two cases: before a package
  // is loaded, or when the host named that very file.
  if (!PackageLoaded() || NamedByHost(path)) return ConfinedPath{{}, std::string(path)};
  std::string folder;
  {
    std::lock_guard lock(mutex_);
    // The lock was released after PackageLoaded, so the list may have been emptied since; front()
    // on an empty vector would be undefined.
    folder = packageFolders_.empty() ? std::string() : packageFolders_.front();
  }
  Refuse(std::string(reader) + ": " + std::string(path) + " lies outside the package " +
         StripTrailingSlashes(folder) + " and the runtime's folders: refused");
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> IFileSystem::ReadPackageFileBytes(std::string_view path,
                                                                           std::string_view reader,
                                                                           std::uint64_t limit,
                                                                           std::string& error) const {
  const std::optional<ConfinedPath> file = ConfinePackageFile(path, reader);
  if (!file) {
    error = "it lies outside the package";
    return std::nullopt;
  }
  // The smaller limit holds: a reader can tighten the service's read limit but not raise it.
  return ReadConfined(*file, std::min(limit, GetReadLimit()), error);
}

bool IFileSystem::PackageFileExists(std::string_view path) const {
  const std::optional<std::string> full = PackagePathAssembly(path);
  if (!full) return false;
  // The assembled path is split again into folder and rest, so that the open is confined beneath a
  // folder instead of following a full path.
  const std::optional<ConfinedPath> inside = InsideOwnFolders(*full);
  std::string error;
  const std::optional<UniqueFd> fd = inside ? OpenConfined(*inside, OpenFor::Query, error) : std::nullopt;
  return fd && IsRegularFile(*fd);
}

std::optional<std::string> IFileSystem::PackagePathAssembly(std::string_view path) const {
  const std::string_view prefix = PathPrefixOf(path);
  if (!prefix.empty()) {
    const std::string folder = GetRoot(prefix);
    std::optional<std::string> inside =
        folder.empty() ? std::nullopt : NormalRelative(path.substr(prefix.size()));
    std::optional<std::string> full = inside ? JoinInside(folder, *inside) : std::nullopt;
    // Repeats the rules of PathAssembly without its messages, because a caller such as
    // PackageFileExists only asks and a refusal is an ordinary answer.
    if (!full || (IsPackagePrefix(prefix) && !StaysInside(folder, *full))) return std::nullopt;
    return full;
  }
  std::optional<ConfinedPath> inside = InsideOwnFolders(path);
  if (!inside) return std::nullopt;
  return inside->Shown();
}

std::optional<UniqueFd> IFileSystem::Open(std::string_view path, OpenFor mode, bool quiet) const {
  const std::optional<ConfinedPath> confined = Confine(path);
  if (!confined) return std::nullopt;
  std::string error;
  std::optional<UniqueFd> fd = OpenConfined(*confined, mode, error);
  // `quiet` silences a failed open only; a refusal by Confine above is logged in either case.
  if (!fd && !quiet) Refuse("ReadFile: cannot open " + std::string(path) + ": " + error);
  return fd;
}

bool IFileSystem::isFileExist(std::string_view path) const {
  std::optional<UniqueFd> fd = Open(path, OpenFor::Query, /*quiet=*/true);
  // The query open needs no right to read the content, so true means that a regular file is there,
  // not that reading it will succeed.
  return fd && IsRegularFile(*fd);
}

std::string IFileSystem::WhyNoFile(std::string_view path) const {
  // The refusals Confine would log are told here without a log; past them Confine logs nothing.
  const std::string_view prefix = PathPrefixOf(path);
  // Follows the order of Confine (test case, prefix, package folder), so the reason given belongs
  // to the rule that would refuse the path.
  if (const std::optional<TestCasePath> testcase = TestCase(path)) {
    if (testcase->folder.empty() || !testcase->rest) return "it leaves the test-case folder";
  } else if (!prefix.empty()) {
    if (GetRoot(prefix).empty()) return "no folder is set for " + std::string(prefix);
    if (!NormalRelative(path.substr(prefix.size()))) return "it leaves the folder of " + std::string(prefix);
  } else if (std::optional<ConfinedPath> below = BelowPackageFolder(path);
             below && !NormalRelative(below->relative)) {
    return "it leads out of the package folder " + below->folder;
  }
  const std::optional<ConfinedPath> confined = Confine(path);
  if (!confined) return "it cannot be resolved";
  std::string error;
  const std::optional<UniqueFd> fd = OpenConfined(*confined, OpenFor::Query, error);
  // OpenConfined reports failures as text only, so the missing file is recognised by comparing
  // with the system's own wording for ENOENT.
  if (!fd) return error == std::strerror(ENOENT) ? "there is no such file" : error;
  if (!IsRegularFile(*fd)) return "it is " + KindOfFile(*fd) + ", not a regular file";
  return {};
}

namespace {

// The entry file's folder and name, from its full path.
std::optional<ConfinedPath> EntryOf(const std::string& full) {
  // "/a/main" splits into "/a" and "main", "main" into "." and "main", and "/main" into "/" and
  // "main"; "a/" names no file and gives nothing.
  const std::size_t slash = full.rfind('/');
  if (slash == std::string::npos) return ConfinedPath{".", full};
  if (slash + 1 == full.size()) return std::nullopt;
  return ConfinedPath{slash == 0 ? std::string("/") : full.substr(0, slash), full.substr(slash + 1)};
}

}  // namespace

std::string IFileSystem::WhyNoEntryFile(std::string_view path) const {
  if (std::string why = WhyNoFile(path); !why.empty()) return why;
  const std::optional<std::string> full = PathAssembly(path);
  // Checks again the way ReadEntryFile opens: beneath the file's own folder. A link there that
  // leads out of that folder fails here, even when WhyNoFile found a regular file through it.
  const std::optional<ConfinedPath> entry = full ? EntryOf(*full) : std::nullopt;
  if (!entry) return "it names no file";
  std::string error;
  const std::optional<UniqueFd> fd = OpenConfined(*entry, OpenFor::Query, error);
  if (!fd) return error;
  if (!IsRegularFile(*fd)) return "it is " + KindOfFile(*fd) + ", not a regular file";
  return {};
}

std::optional<std::string> IFileSystem::ReadEntryFile(std::string_view path) const {
  const std::optional<std::string> full = PathAssembly(path);
  const std::optional<ConfinedPath> entry = full ? EntryOf(*full) : std::nullopt;
  if (!entry) return std::nullopt;
  std::string error;
  std::optional<UniqueFd> fd = OpenConfined(*entry, OpenFor::Reading, error);
  // `error` carries the reason of whichever step failed, the open or the read, into the one
  // message below.
  std::optional<std::string> text = fd ? ReadRegularFileText(*fd, GetReadLimit(), error) : std::nullopt;
  if (!text) Refuse("ReadFile: cannot read " + std::string(path) + ": " + error);
  return text;
}

std::optional<std::string> IFileSystem::ReadFile(std::string_view path) const {
  std::optional<UniqueFd> fd = OpenRegularForReading(path);
  if (!fd) return std::nullopt;
  std::string error;
  std::optional<std::string> text = ReadRegularFileText(*fd, GetReadLimit(), error);
  if (!text) Refuse("ReadFile: cannot read " + std::string(path) + ": " + error);
  return text;
}

std::optional<std::vector<std::uint8_t>> IFileSystem::ReadFileBytes(std::string_view path) const {
  std::optional<UniqueFd> fd = OpenRegularForReading(path);
  if (!fd) return std::nullopt;
  std::string error;
  std::optional<std::vector<std::uint8_t>> bytes = ReadRegularFile(*fd, GetReadLimit(), error);
  if (!bytes) Refuse("ReadFile: cannot read " + std::string(path) + ": " + error);
  return bytes;
}

std::optional<UniqueFd> IFileSystem::OpenRegularForReading(std::string_view path) const {
  // Only the verdict counts here: a path PathAssembly refuses, such as a package link that leads
  // out, is logged and stops before anything is opened.
  if (!PathAssembly(path)) return std::nullopt;
  // Asked first without opening for reading, so that a special file (a FIFO, a device) is never
  // opened and cannot block or have side effects.
  std::optional<UniqueFd> probe = Open(path, OpenFor::Query, /*quiet=*/false);
  if (!probe) return std::nullopt;
  if (!IsRegularFile(*probe)) {
    Refuse("ReadFile: " + std::string(path) + (IsFolder(*probe) ? " is a folder" : " is not a regular file"));
    return std::nullopt;
  }
  // The path is resolved anew, so the file may differ from the one probed; the readers therefore
  // ask the kind of this descriptor again before reading.
  return Open(path, OpenFor::Reading, /*quiet=*/false);
}

std::optional<std::int64_t> IFileSystem::GetTimestamp(std::string_view path) const {
  // The kind is not checked, so a folder has a timestamp too.
  std::optional<UniqueFd> fd = Open(path, OpenFor::Query, /*quiet=*/true);
  if (!fd) return std::nullopt;
  return ModificationTime(*fd);
}

}  // namespace glimmora::corelib
