#pragma once
// A built-in root with one file taken away: a folder of the test's own mirrors the root by links,
// except along the path of the missing file, and stands in for the root while the scope lasts.
#include <filesystem>
#include <string>

#include "platform/corelib/file_system.h"

namespace glimmora::posteffect::testing {

class RootWithout {
 public:
  // `relative`: the file's path below the root of `prefix` ("comm:"), missing while this lives.
  RootWithout(corelib::IFileSystem& files, std::string prefix, const std::filesystem::path& folder,
              const std::filesystem::path& relative);
  ~RootWithout();
  RootWithout(const RootWithout&) = delete;
  RootWithout& operator=(const RootWithout&) = delete;

 private:
  corelib::IFileSystem& files_;
  std::string prefix_, real_;
};

}  // namespace glimmora::posteffect::testing
