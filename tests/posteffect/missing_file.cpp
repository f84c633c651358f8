/*
 * Hides one path below a file system root by pointing the prefix at a mirror folder of symbolic
 * links that lacks it, and puts the real root back on destruction.
 */
#include "missing_file.h"

namespace glimmora::posteffect::testing {
namespace {

namespace fs = std::filesystem;

void Mirror(const fs::path& from, const fs::path& to, const fs::path& missing) {
  fs::create_directories(to);
  const fs::path first = *missing.begin();
  const fs::path rest = missing.lexically_relative(first);
  for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
    const fs::path name = entry.path().filename();
    if (name != first) {
      fs::create_symlink(entry.path(), to / name);
    } else if (!rest.empty() && rest != ".") {
      // For a/b.png, folder a is rebuilt and only b.png dropped; linking a whole would bring the
      // file back.
      Mirror(entry.path(), to / name, rest);
    }
  }
}

}  // namespace

RootWithout::RootWithout(corelib::IFileSystem& files, std::string prefix, const fs::path& folder,
                         const fs::path& relative)
    : files_(files), prefix_(std::move(prefix)), real_(files.GetRoot(prefix_)) {
  const fs::path mirror = folder / ("without-" + std::to_string(std::hash<std::string>{}(relative.string())));
  // Links left by an earlier run would make create_symlink fail.
  fs::remove_all(mirror);
  Mirror(real_, mirror, relative);
  files_.SetRoot(prefix_, mirror.string());
}

RootWithout::~RootWithout() {
  files_.SetRoot(prefix_, real_);
}

}  // namespace glimmora::posteffect::testing
