#pragma once
// ZptLoader: the face library's portrait detector (`libtolmi`'s native class). Detect takes the
// portrait photo and keeps its landmark record (at least 626 numbers, laid out as the live portrait
// reads it) and its hair mask.
//
// The stand-in detects nothing: it reads what was recorded beside the photo, found by the photo's
// path (docs/platform.md, "The portrait detector"):
//   <photo without its extension>.record    the record, white-space separated numbers
//   <photo without its extension>_hair.png  the hair mask
// A photo without a path or without a record gives an empty record; without a mask file, no mask.
//
//   tolmi::ZptLoader detector;
//   detector.Detect(files, {path, pixels});
//   const std::vector<float>& record = detector.GetTessalyFaceData();
#include <memory>
#include <string>
#include <vector>

#include "platform/corelib/file_system_fwd.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "platform/tamrixcore/texture_entity.h"

namespace glimmora::face::tolmi {

// The photo handed to the detector: its pixels and the file they were read from (empty when the
// host handed pixels alone).
struct PortraitPhoto {
  std::string path;
  tamrixcore::PixelStreamPtr pixels;
};

// The sidecar files of a photo path (no extension is added to a path without one).
std::string PortraitRecordPath(const std::string& photoPath);
std::string PortraitHairMaskPath(const std::string& photoPath);

class ZptLoader {
 public:
  virtual ~ZptLoader() = default;
  // Replaces the results of the last detection; the sidecar files are read through the files given.
  virtual void Detect(const corelib::IFileSystem& files, const PortraitPhoto& photo);
  virtual const std::vector<float>& GetTessalyFaceData() const { return record_; }
  // The hair mask texture; null without one.
  virtual tamrixcore::TexturePtr GetTessalyMaskTexture() const { return mask_; }

 private:
  std::vector<float> record_;
  tamrixcore::TexturePtr mask_;
};

// The numbers of a record text; reading stops at the first word that is not a number (logged).
std::vector<float> ParsePortraitRecord(std::string_view text);

}  // namespace glimmora::face::tolmi
