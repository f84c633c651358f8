#pragma once
// A fresh folder below the system's temporary folder, removed with everything in it at the end of
// the scope, and small helpers for writing fixture files into it.
#include <filesystem>
#include <string>
#include <string_view>

namespace glimmora::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The full path of a name below the folder, as text.
  std::string operator/(std::string_view relative) const { return (path_ / relative).string(); }
  // Writes the file (making its folders) and answers its full path.
  std::string Write(std::string_view relative, std::string_view contents) const;

 private:
  std::filesystem::path path_;
};

// Moves the file's modification time by `seconds`, so that a rewrite is seen as a change even on
// file systems with coarse time stamps.
void TouchLater(const std::string& file, int seconds = 2);

}  // namespace glimmora::testing
