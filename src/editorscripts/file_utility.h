#pragma once
// fileutility: the effect editor's file operations as its scripts call them. Every path is a
// prefixed path of the core file service ("proj:assets/a.png") or a full path below one of its
// folders; a path that leaves its folder, or lies under none, is refused with a logged error and
// the operation answers false or nothing. Nothing is written outside the service's folders.
#include <optional>
#include <string>
#include <vector>

#include "platform/corelib/file_system_fwd.h"
#include "value/table.h"

namespace glimmora::editorscripts {

class FileUtility {
 public:
  explicit FileUtility(corelib::IFileSystem& files) : files_(files) {}

  // The path up to and including its last "/" ("proj:a/b.png" -> "proj:a/"; "proj:b.png" ->
  // "proj:"); empty for a path with neither.
  static std::string GetParentDirectory(const std::string& path);
  // The folder's listing: its file names whose extension is one of `extensions` (".png" or "png";
  // every file for an empty list) as a list, sorted; with `recursive`, each sub-folder's name also
  // maps to the sub-folder's own listing. Absent for a folder that cannot be read.
  value::TablePtr GetFilesInDir(const std::string& folder, bool recursive,
                                const std::vector<std::string>& extensions) const;
  // Makes the folder and the folders above it; true when it stands afterwards.
  bool MkDir(const std::string& folder) const;
  // Copies the file into the folder under the file's own name (replacing one there); false when
  // either cannot be used.
  bool copy(const std::string& file, const std::string& folder) const;
  // The texture meta file of the image (its path with ".meta"), when there is one; none otherwise.
  std::optional<std::string> GetTextureMeta(const std::string& image) const;
  // Writes the image's texture meta file (made from the defaults when there is none) with the
  // settings given (a wrap or filter not given keeps the file's), and answers its full path; none when
  // the image lies under none of the folders or the file cannot be written. The settings and their
  // numbers are in docs/formats.md ("Texture meta files of the editor").
  std::optional<std::string> EditTextureMeta(const std::string& image, bool mipmaps, std::optional<int> wrap,
                                             std::optional<int> filter, int anisotropy, bool srgb) const;
  // The prefixed form of a full path below the project folder; other paths unchanged.
  std::string ConverToRelativePath(const std::string& path) const;
  // The full path of a prefixed path, or of a full path below one of the service's folders; none,
  // with a logged error, for anything else.
  std::optional<std::string> FullPath(const std::string& path) const { return Resolve(path); }

 private:
  // The full path of a prefixed path, or of a full path below one of the service's folders.
  std::optional<std::string> Resolve(const std::string& path) const;

  corelib::IFileSystem& files_;
};

}  // namespace glimmora::editorscripts
