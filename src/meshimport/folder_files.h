#pragma once
// The files a glTF asset names (buffers, images), read only from inside the asset's own folder:
// a URI that leads out of it (`../x.bin`, an absolute path, a link to an outside file) is
// refused as if the file did not exist. Only regular files within a size limit are read, and the
// check is made on the file that was opened, not on its name, so nothing can be swapped in between.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace glimmora::meshimport {

// Every file an import reads: the asset, its buffers and images.
inline constexpr std::size_t kMostFileBytes = std::size_t{256} << 20;

class FolderFiles {
 public:
  // `folder` need not be canonical; a folder that does not exist admits nothing.
  explicit FolderFiles(const std::string& folder);

  const std::string& folder() const { return folder_; }
  // The canonical path of `path` (relative paths are taken from the folder) when it names a
  // regular file inside the folder.
  std::optional<std::string> Resolve(const std::string& path) const;
  // The bytes of the file at `path`, or none with the reason in `error`.
  std::optional<std::vector<std::uint8_t>> Read(const std::string& path, std::string& error) const;

 private:
  bool Inside(const std::string& canonical) const;
  std::string folder_;  // canonical, empty when the folder does not exist
};

// The bytes of one file named by the user (the asset itself): a regular file within the limit.
std::optional<std::vector<std::uint8_t>> ReadAssetFile(const std::string& path, std::string& error);

}  // namespace glimmora::meshimport
