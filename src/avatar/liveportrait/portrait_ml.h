#pragma once
// portraitml: the module `portraitml`, the portrait detector of the desktop live portrait. It runs
// the face library's ZptLoader on the still photo and keeps its landmark record and hair mask.
//
//   ml.Initialize(w, h);                 // always true; the size is not used
//   if (ml.Run(files, {path, pixels})) record = ml.landmarks, mask = ml.hair_mask;
#include <memory>
#include <vector>

#include "platform/face/tolmi/zpt_loader.h"

namespace glimmora::avatar::liveportrait {

class portraitml {
 public:
  std::shared_ptr<face::tolmi::ZptLoader> detector;
  bool started = false;
  // The results of the last run.
  std::vector<float> landmarks;
  tamrixcore::TexturePtr hair_mask;

  // A new native detector, started; the photo size is not used. Always true.
  bool Initialize(double width, double height);
  // False when not started or cleared; else detects (reading through the files) and keeps the
  // results (whatever the native detector leaves), true.
  bool Run(const corelib::IFileSystem& files, const face::tolmi::PortraitPhoto& stream);
  // Always true, also before Initialize.
  bool GetInitStatus() const { return true; }
  // Drops the native detector and the results.
  void Clear();
};

}  // namespace glimmora::avatar::liveportrait
