/*
 * Gives each test its own folder, and lets it fill the folder with files and shift their times.
 */
#include "testing/temp_dir.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <stdexcept>

namespace glimmora::testing {
namespace fs = std::filesystem;

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  // The process id keeps parallel test executables apart, the counter the folders within one
  // process.
  path_ = fs::temp_directory_path() /
          ("glimmora_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
  // An earlier process with the same id may have left this folder behind.
  fs::remove_all(path_);
  fs::create_directories(path_);
}

TempDir::~TempDir() {
  // With an error code the removal reports failure instead of throwing, which would end the
  // process from a destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string TempDir::Write(std::string_view relative, std::string_view contents) const {
  const fs::path file = path_ / relative;
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  if (!out) throw std::runtime_error("cannot write fixture " + file.string());
  return file.string();
}

void TouchLater(const std::string& file, int seconds) {
  fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(seconds));
}

}  // namespace glimmora::testing
