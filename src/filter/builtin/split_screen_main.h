#pragma once
// The split-screen filter package `halfcolor`: its main script `spiltscreenmain` (under
// "docs:filter/halfcolor/filter/spiltscreenmain") shows the camera image in one pane, then two, then
// three and one again, stepping each time the face leaves the picture after having been seen. It
// watches the faces from a new-frame callback it gives detection; detection holds the callback
// weakly and the script holds it, so the callback ends with the script object.
#include <memory>

#include "filter/builtin/package_main_script.h"
#include "value/function.h"

namespace glimmora::filter {

class SplitScreenMain final : public PackageMainScript {
 public:
  using PackageMainScript::PackageMainScript;

  void Initialize(const value::Value& camera, const value::Value& rootconfig) override;
  void Update(double) override {}
  void OnRecordStart() override;
  void Exit() override;

  // The new-frame callback's step.
  void OnNewFrame();
  int count() const { return count_; }

 private:
  void SendPanes(double panes);

  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  value::FunctionPtr callback_;
  int count_ = 0;
  bool facedetect_ = false;
};

}  // namespace glimmora::filter
