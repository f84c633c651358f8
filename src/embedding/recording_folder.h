#pragma once
// The frames a render plays, laid out as the desktop's recorded-frames source reads them: the images
// numbered from 1 under the pattern "output%04d.jpg", the point file "point.txt" and, when there is
// one, the landmark point file "landmarks.txt" and the body point file "body.txt" in one folder (copies: the
// images keep their own format, which the decoder reads from their bytes).
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace glimmora::embedding {

// The image files of a folder in name order, or the one image named; nothing, with the reason, when
// there is none.
std::optional<std::vector<std::filesystem::path>> ListFrames(const std::string& frames, std::string& error);

// Fills `folder` (made when missing) with the numbered copies, the point file (an empty one when
// none is given), and the landmark and body point files when given; false, with the reason, when a
// copy fails.
bool LayOutRecording(const std::vector<std::filesystem::path>& frames,
                     const std::optional<std::string>& points, const std::optional<std::string>& landmarks,
                     const std::filesystem::path& folder, std::string& error,
                     const std::optional<std::string>& body = std::nullopt);

// Copies every sub-folder of `testData` (with all it holds) into `folder`; answers their names in
// name order, or nothing, with the reason, when `testData` cannot be read or a copy fails.
std::optional<std::vector<std::string>> LayOutTestData(const std::string& testData,
                                                       const std::filesystem::path& folder,
                                                       std::string& error);

// A folder of its own under the system's temporary folder, removed with the object; empty when none
// could be made. What a run writes into it can be kept: the files it holds at MarkLaidOut are the
// host's own, every file made or rewritten after that the run's.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

  // The files the folder holds now, as they are now, are what the host laid out.
  void MarkLaidOut();
  // Copies the run's files into `into` (made when missing) at their places below the folder,
  // replacing files there; answers their paths relative to the folder in name order (none when the
  // run wrote nothing), or nothing, with the reason, when a copy fails.
  std::optional<std::vector<std::string>> CopyRunFilesInto(const std::filesystem::path& into,
                                                           std::string& error) const;

 private:
  std::filesystem::path path_;
  std::map<std::string, std::filesystem::file_time_type> laidOut_;
};

}  // namespace glimmora::embedding
