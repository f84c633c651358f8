#pragma once
// The core library's file service (IFileSystem): paths with prefixes, existence, reading, time stamps.
//
// A prefixed path names a file below the folder that its prefix stands for:
//   comm:  common resources and scripts   (the resources tree of the build by default)
//   docs:  built-in effect documents      (comm's "docs" folder unless set on its own)
//   scrs:  feature scripts                (comm's "scrs" folder unless set on its own)
//   ress:  the package being loaded       (the resource path, set while a package loads)
//   proj:  the editor project             gift:  the gift package
//   root:  detection models               test:  desktop test data (comm's "test" folder unless set
//                                                on its own)
// Built-in test cases: the one beginning "docs:../../testcase/" of the runtime's own built-in paths
// names the test-case root (SetTestCaseRoot; comm's "testcase" folder unless set on its own) and is
// read below it like a prefix below its folder. Every other ".." under "docs:" stays refused.
//
// The folders are settings of the runtime (SetRoot, SetResourcePath, SetGiftResourcePath); a prefix
// without a folder resolves to nothing. A path without one of these prefixes is an operating-system
// path and is used as it stands.
//
// A prefixed path never leaves its folder: ".." components that climb above it are refused with a
// logged error and an absent result. Files are opened in one step beneath the prefix's folder, so a
// link (or a component swapped for one while the path is opened) cannot lead out of it; links that
// stay inside work. PathAssembly also checks package folders (ress:, gift: and PackagePath) with
// their links followed, for callers that open the path themselves.
//
// Package folders: a path without a prefix that names a file below a package folder (ress:, gift:
// and the folders added with AddPackageFolder, the deepest one when they nest) is opened beneath that
// folder the same way, so readers handed a path that PackagePath answered cannot be led out of the
// package by a link, or by one swapped in after the answer.
//
// Paths read from a package's files: the paths a scene bundle, a package config, a material, a
// particle description or a script names are opened through the package rule (ConfinePackageFile).
// While a package is loaded (a package folder was added: the load chain adds the folder of the
// package's config, a sticker the folders it names its files in), such a path resolves inside a
// package folder (ress:, gift: and the added ones) or the folder of one of the runtime's own
// prefixes, or is
// a file the host named itself (NameHostFile); any other path is refused with one logged error that
// names the reader and the path ("... lies outside the package ..."), whatever it names: a file of the
// system, a climb out with "..", a device. Without a package loaded, a path is used as it stands.
// Scripts' own file queries follow the rule always (PackageFileExists, PackagePathAssembly): outside
// those folders they answer false or nothing, without telling what lies there.
//
// Reading takes regular files only (a folder, a FIFO or a device is refused without being opened
// for reading) and no larger than the read limit; every failure is an absent answer with a logged
// error.
//
// The service may be asked from worker threads; its settings are guarded.
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/corelib/beneath_open.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::corelib {

// ReadFile's size limit unless set otherwise.
inline constexpr std::uint64_t kDefaultReadLimit = std::uint64_t{256} << 20;

// The nine prefixes, each with its colon. eddc: holds the engine's own drawing material (the glare
// shapes), by default the resources' eddc folder.
inline constexpr std::string_view kPathPrefixes[] = {
    "comm:", "docs:", "scrs:", "ress:", "proj:", "gift:", "root:", "test:", "eddc:"};

// The built-in beginning that names the test-case root.
inline constexpr std::string_view kTestCaseBeginning = "docs:../../testcase/";

// The prefix that begins `path` ("comm:", ...), or empty when it has none of them.
std::string_view PathPrefixOf(std::string_view path);

class IFileSystem {
 public:
  // The runtime's service: its comm: folder starts as the build's resources tree.
  explicit IFileSystem(runtime::Runtime& runtime);
  explicit IFileSystem(std::string commRoot = {});

  // The folder behind a prefix ("comm:" or "comm"); an empty folder unsets the prefix. Setting comm:
  // moves docs:, scrs:, test: and eddc: with it unless they were set on their own. False (logged) for a name
  // that is no prefix.
  bool SetRoot(std::string_view prefix, std::string folder);
  std::string GetRoot(std::string_view prefix) const;
  // The folder behind ress: (the package being loaded); empty clears it.
  void SetResourcePath(std::string folder);
  std::string GetResourcePath() const;
  // The folder behind gift: (the gift package).
  void SetGiftResourcePath(std::string folder);
  // The folder behind kTestCaseBeginning; empty goes back to comm's "testcase" folder.
  void SetTestCaseRoot(std::string folder);
  std::string GetTestCaseRoot() const;

  // The full path of a prefixed path; other paths unchanged. The bare prefix gives its folder with a
  // trailing "/". Absent (with a logged error) for an unset prefix or a path that leaves its folder.
  std::optional<std::string> PathAssembly(std::string_view path) const;
  // A path read from a package file, relative to the package folder; absolute paths and paths that
  // lead out of the folder are refused with a logged error.
  static std::optional<std::string> PackagePath(std::string_view packageFolder, std::string_view relative);

  // Confines every later open of a path below `folder` to it (see above); the folder of a package
  // being loaded. ForgetPackageFolders drops them all (ress: and gift: stay package folders).
  void AddPackageFolder(std::string_view folder);
  void ForgetPackageFolders();
  // The folder a path is opened beneath and its path below that folder: a prefixed path beneath its
  // prefix's folder, a path below a package folder beneath that folder, any other path as it stands
  // (an empty folder). Absent, with a logged error, for an unset prefix or a path that leaves its
  // folder. Worker threads are handed this and open it with ReadConfined.
  std::optional<ConfinedPath> Confine(std::string_view path) const;

  // The package rule (see above) for a path read from a package's files: the folder it is opened
  // beneath and the path below it, or the path as it stands while no package is loaded. Absent, with
  // one logged error naming `reader` and the path, for a path outside.
  std::optional<ConfinedPath> ConfinePackageFile(std::string_view path, std::string_view reader) const;
  // Every byte of a file read from a package's files, through the package rule: a regular file of at
  // most `limit` bytes. Absent with the reason in `error` (a refusal by the rule is logged as well).
  std::optional<std::vector<std::uint8_t>> ReadPackageFileBytes(std::string_view path,
                                                                std::string_view reader, std::uint64_t limit,
                                                                std::string& error) const;
  // Scripts' file queries: whether a path names a regular file inside a package folder or a prefix's
  // folder, and its full path there. False and nothing (not logged) for a path outside them, loaded
  // package or not.
  bool PackageFileExists(std::string_view path) const;
  std::optional<std::string> PackagePathAssembly(std::string_view path) const;
  // A file the host named itself (a config, a picture, a font it hands by path): the package rule
  // takes it where it lies. The most recent kHostFilesKept names are kept.
  static constexpr std::size_t kHostFilesKept = 64;
  void NameHostFile(std::string_view path);
  // Whether a package folder was added (the package rule refuses paths outside).
  bool PackageLoaded() const;
  // A folder of the runtime's own files outside its prefixes (the system's default font): the package
  // rule takes paths below it as below a prefix's folder.
  void AddRuntimeFolder(std::string_view folder);

  // A package's entry file (its config.json, a makeup config) is one of its files: opened beneath its
  // own folder, so that one that is a link out of the folder is refused before it is read. Why the
  // path names no entry file that can be read (WhyNoFile's reasons, or a link out); empty when it does.
  std::string WhyNoEntryFile(std::string_view path) const;
  // The entry file's text, read beneath its own folder; absent with a logged error.
  std::optional<std::string> ReadEntryFile(std::string_view path) const;

  // Whether the path (prefixed or not) names an existing regular file.
  bool isFileExist(std::string_view path) const;
  // Why the path names no regular file that can be opened (no such file, a folder, a FIFO, a device,
  // a path that leads out of its folder...), for the messages of callers that only ask whether a file
  // exists; empty when it names one. Nothing is logged.
  std::string WhyNoFile(std::string_view path) const;
  // The whole file as text; absent with a logged error when it cannot be read.
  std::optional<std::string> ReadFile(std::string_view path) const;
  // The whole file as bytes; absent with a logged error when it cannot be read.
  std::optional<std::vector<std::uint8_t>> ReadFileBytes(std::string_view path) const;
  // The largest file that ReadFile takes, in bytes (a larger one is refused with a logged error).
  void SetReadLimit(std::uint64_t bytes);
  std::uint64_t GetReadLimit() const;

  // The file's modification time (nanoseconds of the file clock), for comparing two readings;
  // absent when the file is missing.
  std::optional<std::int64_t> GetTimestamp(std::string_view path) const;

 private:
  // The path opened for reading when it names a regular file; refusals are logged.
  std::optional<UniqueFd> OpenRegularForReading(std::string_view path) const;

  struct Roots {
    std::string comm, docs, scrs, ress, proj, gift, root, test, testcase, eddc;
    bool docs_own = false, scrs_own = false, test_own = false, testcase_own = false, eddc_own = false;
  };
  // The test-case root and the rest of a path that begins with kTestCaseBeginning; absent for any
  // other path. The rest is absent when it climbs out of the root.
  struct TestCasePath {
    std::string folder;
    std::optional<std::string> rest;
  };
  std::optional<TestCasePath> TestCase(std::string_view path) const;
  static std::string* Slot(Roots& roots, std::string_view name);
  static const std::string* Slot(const Roots& roots, std::string_view name);

  // The path opened in one step beneath its prefix's folder (other paths as they stand); a path that
  // leaves its folder is logged, a failure to open it unless `quiet`.
  std::optional<UniqueFd> Open(std::string_view path, OpenFor mode, bool quiet) const;

  // The deepest package folder (ress:, gift:, the added ones) that `path` names a file below, with
  // the rest of the path; absent when it lies below none.
  std::optional<ConfinedPath> BelowPackageFolder(std::string_view path) const;
  // Where the package rule admits an unprefixed path: below the deepest package folder or prefix
  // folder that holds its absolute form, with the path below it; absent when none holds it.
  std::optional<ConfinedPath> InsideOwnFolders(std::string_view path) const;
  bool NamedByHost(std::string_view path) const;

  mutable std::mutex mutex_;
  Roots roots_;
  std::vector<std::string> packageFolders_;
  std::deque<std::string> hostFiles_;  // absolute forms, the newest last
  std::vector<std::string> runtimeFolders_;
  std::uint64_t readLimit_ = kDefaultReadLimit;
};

}  // namespace glimmora::corelib
