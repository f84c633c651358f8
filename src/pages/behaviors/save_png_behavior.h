#pragma once
// SavePngBehavior ("assets/script/behavior/SavePngBehavior"): records what one camera of its scene
// renders as numbered PNG files, one a frame update while its switch is on, in every mode (the
// editor's included).
//
// Members, in stored order: captureCamera (a Node; GetCaptureCamera, SetCaptureCamera), PngPreName
// ("pic"), SavePngPath ("D:\Png\"), On_Off (false). SetCaptureCamera stores the node and, when it has a
// camera, clears that camera to transparent black and attaches a save target of its own at the
// camera's resolution (one readable colour attachment).
//
// The save step: nothing while off or without an active camera node; the very first such update of
// the instance only counts; then the camera's target is read back and written with the graphics
// system's SaveToPng at SavePngPath + PngPreName + "_" + n + ".png" (no separator added, prefixes
// resolved by the file service), n counting up from 1 and never set back. In a package's scene the
// path follows the package rule: a folder outside the package and the runtime's own folders is
// refused with one logged error naming it, and nothing is written while the counter stays.
#include <string>
#include <string_view>

#include "core/behavior/native_start_behavior.h"
#include "platform/tamrixcore/node.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::pages::behaviors {

inline constexpr const char* kSavePngPath = "assets/script/behavior/SavePngBehavior";

class SavePngBehavior final : public core::NativeStartBehavior {
 public:
  explicit SavePngBehavior(runtime::Runtime& runtime) : runtime_(runtime) {}

  void SetCaptureCamera(const value::Value& node);
  value::Value GetCaptureCamera() const { return camera_; }
  void SetPngPreName(const value::Value& prefix) { rawset("PngPreName", prefix); }
  value::Value GetPngPreName() const { return rawget("PngPreName"); }

  std::int64_t FrameCounter() const { return counter_; }

  // captureCamera is bound to the setter: the bundle reader's write of the resolved reference builds
  // the save target as the inspector's does.
  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

 protected:
  void _OnUpdate(double frameTime) override;
  value::Value _OnPackage() override { return {}; }

 private:
  std::string Text(const char* member) const;
  // Whether files may go to the path: always outside a package's scene; inside one, by the package
  // rule (a refused folder is said once).
  bool MayWrite(const std::string& folder, const std::string& path);

  runtime::Runtime& runtime_;
  value::Value camera_;
  std::int64_t counter_ = 0;
  std::string refusedFolder_;
};

// Describes the class in the runtime's class table (at install).
void DescribeSavePngClass(runtime::Runtime& runtime, value::ClassTable& classes);

}  // namespace glimmora::pages::behaviors
