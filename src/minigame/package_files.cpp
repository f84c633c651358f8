/*
 * Decides whether a path that a script names resolves into an allowed folder. The file system
 * first assembles it to a full path; then path and folder are both made canonical, and the
 * folder's components must open the path's. InsideGamePackage only answers, while GameFile also
 * accepts the docs: root and logs a refusal.
 */
#include "minigame/package_files.h"

#include <filesystem>
#include <system_error>

#include "core/logging.h"
#include "minigame/lightgame.h"
#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"

namespace glimmora::minigame {
namespace {

// The path with its links followed; absent when some part of it does not exist (so that a link
// whose target is missing answers as one that leads out: neither tells what lies outside).
std::optional<std::filesystem::path> Canonical(const std::string& path) {
  std::error_code error;
  std::filesystem::path canonical = std::filesystem::canonical(path, error);
  if (error) return std::nullopt;
  return canonical;
}

// Compares whole components, so /a/pkg2 is not below /a/pkg, while a folder counts as below
// itself.
bool Below(const std::filesystem::path& folder, const std::filesystem::path& path) {
  auto f = folder.begin(), p = path.begin();
  for (; f != folder.end() && !f->empty(); ++f, ++p)
    if (p == path.end() || *f != *p) return false;
  return true;
}

bool InsideFolder(const std::string& folder, const std::string& full) {
  if (folder.empty()) return false;
  const std::optional<std::filesystem::path> root = Canonical(folder), path = Canonical(full);
  return root && path && Below(*root, *path);
}

}  // namespace

bool InsideGamePackage(runtime::Runtime& runtime, const std::string& path) {
  const lightgame* host = runtime.Find<lightgame>();
  if (!host || host->PackageFolder().empty()) return false;
  const std::optional<std::string> full = runtime.Get<corelib::IFileSystem>().PathAssembly(path);
  return full && !full->empty() && InsideFolder(host->PackageFolder(), *full);
}

std::optional<std::string> GameFile(runtime::Runtime& runtime, const std::string& path,
                                    const std::string& who) {
  auto& files = runtime.Get<corelib::IFileSystem>();
  const std::optional<std::string> full = files.PathAssembly(path);
  // A file that does not exist has no canonical form, so it is refused with the same message. The
  // path returned is the assembled one, not the canonical one.
  if (full && !full->empty() &&
      (InsideGamePackage(runtime, *full) || InsideFolder(files.GetRoot("docs:"), *full)))
    return full;
  core::ERROR(who + ": " + path + " lies outside the game's package");
  return std::nullopt;
}

}  // namespace glimmora::minigame
