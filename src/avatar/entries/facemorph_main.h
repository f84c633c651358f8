#pragma once
// facemorph_main: the face morph's test entry, which a desktop test host loads by name (it sets the
// entry's agent `_Agent` first). Its operations, each between the debug hooks:
//   Initialize  makes and activates a camera (perspective from near 1 and far 10, at (0, 0, 5) looking
//               at the origin, up (0, 1, 0)) over the framework's resolution, initialises the module
//               FaceMorph and loads "docs:facemorph/facemorph.json" into it (keeping whether it
//               loaded), registers Update as the framework's synchronous update for its agent, starts
//               its clock, logs "initialize done" and answers true;
//   Update      the clock's time to the module's Update, when the configuration loaded;
//   Abort       removes the synchronous update, then ends the application (IApplication).
// The clock adds up the core timer's differences (seconds) from frame to frame and starts again from
// 0 once the sum passes 50, so the module's timeline starts over about every 50 seconds. The entry
// gives the module no output size and starts no morph: by itself it draws nothing.
#include <memory>

#include "feature/page_entry.h"
#include "render/nodes/camera_node.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::avatar::entries {

inline constexpr const char* kFaceMorphMain = "facemorph_main";
inline constexpr const char* kFaceMorphConfig = "docs:facemorph/facemorph.json";

class facemorph_main : public feature::PageEntry {
 public:
  static constexpr double kClockPeriod = 50;  // seconds

  explicit facemorph_main(runtime::Runtime& runtime);

  bool Initialize();
  void Update();
  void Abort();

  std::shared_ptr<render::CameraNode> camera;
  bool configLoaded = false;
  double time = 0;  // the clock: what Update hands the module

 private:
  void Tick();

  runtime::Runtime& runtime_;
  double last_ = 0;
};

}  // namespace glimmora::avatar::entries
