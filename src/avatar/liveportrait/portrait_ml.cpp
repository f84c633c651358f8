/*
 * Runs the face library's detector on a photo and keeps its results as members for the caller to
 * read.
 */
#include "avatar/liveportrait/portrait_ml.h"

namespace glimmora::avatar::liveportrait {

bool portraitml::Initialize(double /*width*/, double /*height*/) {
  detector = std::make_shared<face::tolmi::ZptLoader>();
  started = true;
  return true;
}

bool portraitml::Run(const corelib::IFileSystem& files, const face::tolmi::PortraitPhoto& stream) {
  if (!started || !detector) return false;
  detector->Detect(files, stream);
  // Replaces the last run's results; returning true does not mean that a face was found.
  landmarks = detector->GetTessalyFaceData();
  hair_mask = detector->GetTessalyMaskTexture();
  return true;
}

void portraitml::Clear() {
  detector.reset();
  started = false;
  landmarks.clear();
  hair_mask.reset();
}

}  // namespace glimmora::avatar::liveportrait
