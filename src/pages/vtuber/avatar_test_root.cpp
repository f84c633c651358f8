/*
 * Turns a desktop test path into a full path below one root folder and leaves other paths to the
 * file service. The part after the built-in beginning is resolved component by component before it
 * is joined, so ".." is settled on the text alone and cannot climb out of the root.
 */
#include "pages/vtuber/avatar_test_root.h"

#include <vector>

#include "core/logging.h"
#include "platform/corelib/file_system.h"

namespace glimmora::pages::vtuber {
namespace {

std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// The components of a relative path with "." dropped and ".." taken back; nothing when a ".."
// climbs above the start.
std::optional<std::vector<std::string_view>> Components(std::string_view rest) {
  // The parts are views into the caller's text and stay valid only as long as it does. For example
  // "a/./b/../c" gives a and c, while "a/../../c" gives nothing.
  std::vector<std::string_view> parts;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    // Doubled, leading and trailing slashes give empty parts, which are dropped like ".".
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  return parts;
}

}  // namespace

std::string AvatarTestRoot::Folder() const {
  if (!folder_.empty()) return WithSlash(folder_);
  return WithSlash(files_.GetRoot("comm:")) + "vtuberscene2nd/";
}

std::optional<std::string> AvatarTestRoot::Assemble(std::string_view path) const {
  if (!path.starts_with(kAvatarTestBeginning)) return files_.PathAssembly(path);
  const std::string_view rest = path.substr(kAvatarTestBeginning.size());
  const std::optional<std::vector<std::string_view>> parts = Components(rest);
  if (!parts) {
    core::ERROR("main_vtuber: the desktop test path " + std::string(path) +
                " leaves the avatar test root; nothing is read");
    return std::nullopt;
  }
  std::string full = Folder();
  for (std::size_t i = 0; i < parts->size(); ++i) {
    if (i > 0) full += '/';
    full += (*parts)[i];
  }
  // With no parts left, as for "a/../", the folder's own slash already ends the path.
  if (!parts->empty() && rest.ends_with('/')) full += '/';
  return full;
}

}  // namespace glimmora::pages::vtuber
