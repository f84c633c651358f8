#pragma once
// pupilmanager: pupil stickers, an animated frame sequence over the irises of up to three detected
// people, as a package's `pupil` description asks for them. The camera entry initialises it with
// its main camera, updates it every frame while a package runs and releases it at unload; its
// package-load chain does not call LoadConfig, so in the camera page it stays uninitialised and
// Update returns at once. LoadConfig is how a caller that loads a package starts them.
//
// The iris detector (the detector registry's IrisDetection) gives 40 points a person, in the order
// of the faces: the first 20 for the eye called left, the next 20 for the right (19 outline points
// and the centre each). Each frame the pairs of the people found are shown and updated with their
// points; the pairs of people not found are hidden; points beyond the third person, and points
// beyond whole groups of 40, are ignored. A frame on which the detector answers nothing changes
// nothing (logged "Iris detect result is null").
#include <memory>
#include <string>
#include <vector>

#include "render/nodes/camera_node.h"
#include "runtime/runtime_fwd.h"
#include "sticker/pupil/pupil.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::sticker {

class pupilmanager {
 public:
  explicit pupilmanager(runtime::Runtime& runtime);
  pupilmanager(const pupilmanager&) = delete;
  pupilmanager& operator=(const pupilmanager&) = delete;

  // Keeps the camera, empties the pairs and asks the iris detector to run whenever it is on.
  void Initialize(std::shared_ptr<render::CameraNode> camera);
  // Makes the three pairs and sets them up from the file's `pupil`; with one the module is
  // initialised and the iris detector switched on. True (also without `pupil`).
  bool LoadConfig(const std::string& path);
  void Update(double frameTime);
  // Deletes the pairs' renders, uninitialises and switches the iris detector off.
  void ReleaseResource();
  // The iris detector's judge: it runs on every frame while it is on.
  bool NeedIrisDetect() const { return true; }

  std::shared_ptr<render::CameraNode> maincamera;
  std::vector<std::unique_ptr<pupil>> pupils;
  bool isInitialized = false;

 private:
  runtime::Runtime& runtime_;
  // The judge and its owner: the registry holds both weakly.
  value::TablePtr judgeOwner_ = value::Table::Make();
  value::FunctionPtr judge_;
};

}  // namespace glimmora::sticker
