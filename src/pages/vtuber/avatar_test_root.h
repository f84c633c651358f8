#pragma once
// AvatarTestRoot: where the avatar app's desktop test data lies (a service of the runtime). The
// avatar entry names that data by the built-in beginning "test:../../vtuberscene2nd/" (the desktop
// scene, its dress, hair and configuration); the beginning names this root, and what follows it is
// read below the root as a path below its prefix's folder: a ".." that climbs above the root is
// refused with a logged error and nothing is read. The root is comm's "vtuberscene2nd" folder unless
// set on its own.
//
// Assemble answers the full path of such a path (with the trailing "/" of a folder kept); any other
// path goes to the file service's PathAssembly.
#include <optional>
#include <string>
#include <string_view>
#include "platform/corelib/file_system_fwd.h"

namespace glimmora::pages::vtuber {

inline constexpr std::string_view kAvatarTestBeginning = "test:../../vtuberscene2nd/";

class AvatarTestRoot {
 public:
  explicit AvatarTestRoot(corelib::IFileSystem& files) : files_(files) {}

  // Empty goes back to comm's "vtuberscene2nd" folder.
  void SetFolder(std::string folder) { folder_ = std::move(folder); }
  // The root, with a trailing "/".
  std::string Folder() const;
  std::optional<std::string> Assemble(std::string_view path) const;

 private:
  corelib::IFileSystem& files_;
  std::string folder_;
};

}  // namespace glimmora::pages::vtuber
