/*
 * Finds a portrait's landmark record and hair mask by deriving two sidecar paths from the photo's
 * path. Detect clears the earlier results, parses the record text into floats and creates a
 * texture for the mask, each independently of the other.
 */
#include "platform/face/tolmi/zpt_loader.h"

#include <cctype>
#include <charconv>

#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/metadata.h"

namespace glimmora::face::tolmi {
namespace {

std::string WithoutExtension(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder: "v1.2/face" is returned whole, while
  // "v1.2/face.jpg" becomes "v1.2/face".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

}  // namespace

std::string PortraitRecordPath(const std::string& photoPath) {
  return WithoutExtension(photoPath) + ".record";
}

std::string PortraitHairMaskPath(const std::string& photoPath) {
  return WithoutExtension(photoPath) + "_hair.png";
}

std::vector<float> ParsePortraitRecord(std::string_view text) {
  std::vector<float> numbers;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size()) break;
    std::size_t end = i;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    float value = 0.0f;
    const auto [at, error] = std::from_chars(text.data() + i, text.data() + end, value);
    // The whole word has to be consumed, so "1.5x" is refused although it starts with a number.
    // Numbers already read are kept: "1 2 x 4" gives 1 and 2.
    if (error != std::errc() || at != text.data() + end) {
      corelib::LogError("portrait record: \"" + std::string(text.substr(i, end - i)) +
                        "\" is not a number; the record ends before it");
      break;
    }
    numbers.push_back(value);
    i = end;
  }
  return numbers;
}

void ZptLoader::Detect(const corelib::IFileSystem& files, const PortraitPhoto& photo) {
  // Cleared before any early return, so a photo without sidecar files cannot show the previous
  // photo's results.
  record_.clear();
  mask_.reset();
  if (photo.path.empty()) return;
  const std::string recordPath = PortraitRecordPath(photo.path);
  if (files.isFileExist(recordPath))
    if (std::optional<std::string> text = files.ReadFile(recordPath)) record_ = ParsePortraitRecord(*text);
  const std::string maskPath = PortraitHairMaskPath(photo.path);
  if (!files.isFileExist(maskPath)) return;
  auto mask = std::make_shared<tamrixcore::TextureEntity>();
  mask->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(
      tamrixcore::TU_STATIC, tamrixcore::PF_AUTO, 1, false, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, maskPath));
  mask->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  // The member is set only once the resource exists, so a mask that could not be created reads as
  // null, like a missing one.
  if (mask->CreateResource()) mask_ = std::move(mask);
}

}  // namespace glimmora::face::tolmi
