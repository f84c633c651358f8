#include "embedding/recording_folder.h"

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <system_error>

#include "detection_sources/file_video_detect.h"

namespace glimmora::embedding {
namespace {

namespace fs = std::filesystem;

bool IsImageName(const fs::path& path) {
  constexpr std::array<std::string_view, 6> kExtensions = {".png", ".jpg", ".jpeg", ".bmp", ".tga", ".gif"};
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::find(kExtensions.begin(), kExtensions.end(), extension) != kExtensions.end();
}

std::string NumberedName(std::size_t number) {
  std::array<char, 32> name{};
  std::snprintf(name.data(), name.size(), "output%04zu.jpg", number);
  return name.data();
}

// The regular files below `folder` with their last write times, by path relative to it.
std::map<std::string, fs::file_time_type> FilesBelow(const fs::path& folder) {
  std::map<std::string, fs::file_time_type> files;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder, ec)) {
    std::error_code each;
    if (entry.is_regular_file(each))
      files.emplace(fs::relative(entry.path(), folder, each).generic_string(), entry.last_write_time(each));
  }
  return files;
}

}  // namespace

std::optional<std::vector<fs::path>> ListFrames(const std::string& frames, std::string& error) {
  std::error_code ec;
  if (fs::is_regular_file(frames, ec)) return std::vector<fs::path>{fs::path(frames)};
  if (!fs::is_directory(frames, ec)) {
    error = frames + ": no such folder or image";
    return std::nullopt;
  }
  std::vector<fs::path> images;
  for (const fs::directory_entry& entry : fs::directory_iterator(frames, ec))
    if (entry.is_regular_file(ec) && IsImageName(entry.path())) images.push_back(entry.path());
  std::sort(images.begin(), images.end());
  if (images.empty()) {
    error = frames + ": the folder holds no image";
    return std::nullopt;
  }
  return images;
}

std::optional<std::vector<std::string>> LayOutTestData(const std::string& testData, const fs::path& folder,
                                                       std::string& error) {
  std::error_code ec;
  std::vector<fs::path> folders;
  for (const fs::directory_entry& entry : fs::directory_iterator(testData, ec))
    if (entry.is_directory(ec)) folders.push_back(entry.path());
  if (ec) {
    error = testData + ": the test data folder cannot be read: " + ec.message();
    return std::nullopt;
  }
  std::sort(folders.begin(), folders.end());
  std::vector<std::string> names;
  for (const fs::path& from : folders) {
    fs::copy(from, folder / from.filename(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) {
      error = from.string() + ": the test data cannot be laid out: " + ec.message();
      return std::nullopt;
    }
    names.push_back(from.filename().string());
  }
  return names;
}

bool LayOutRecording(const std::vector<fs::path>& frames, const std::optional<std::string>& points,
                     const std::optional<std::string>& landmarks, const fs::path& folder, std::string& error,
                     const std::optional<std::string>& body) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  for (std::size_t index = 0; index < frames.size() && !ec; ++index)
    fs::copy_file(frames[index], folder / NumberedName(index + 1), fs::copy_options::overwrite_existing, ec);
  if (!ec && points) fs::copy_file(*points, folder / "point.txt", fs::copy_options::overwrite_existing, ec);
  if (!ec && !points) std::ofstream(folder / "point.txt", std::ios::trunc);
  if (!ec && landmarks)
    fs::copy_file(*landmarks, folder / detection_sources::windowsvideodetect_file::kLandmarkFile,
                  fs::copy_options::overwrite_existing, ec);
  if (!ec && body)
    fs::copy_file(*body, folder / detection_sources::windowsvideodetect_file::kBodyFile,
                  fs::copy_options::overwrite_existing, ec);
  if (ec) error = ec.message();
  return !ec;
}

ScratchFolder::ScratchFolder() {
  std::string pattern = (fs::temp_directory_path() / "glimmora-XXXXXX").string();
  if (mkdtemp(pattern.data())) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

void ScratchFolder::MarkLaidOut() {
  if (!path_.empty()) laidOut_ = FilesBelow(path_);
}

std::optional<std::vector<std::string>> ScratchFolder::CopyRunFilesInto(const fs::path& into,
                                                                        std::string& error) const {
  std::vector<std::string> copied;
  if (path_.empty()) return copied;
  for (const auto& [file, written] : FilesBelow(path_)) {
    const auto laid = laidOut_.find(file);
    if (laid != laidOut_.end() && laid->second == written) continue;
    std::error_code ec;
    fs::create_directories((into / file).parent_path(), ec);
    if (!ec) fs::copy_file(path_ / file, into / file, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      error = (into / file).string() + ": " + ec.message();
      return std::nullopt;
    }
    copied.push_back(file);
  }
  return copied;
}

}  // namespace glimmora::embedding
