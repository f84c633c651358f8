#pragma once
// spine: the skeletal demo, which a test host loads by module name ("assets/script/spine", or
// "spine"): two animated skeletons of one character, dropped and made anew by touch. Its operations:
//   Initialize  between the debug hooks: with near 1, far 1000, eye (0, 0, 1), the origin looked at
//               and up (0, 1, 0): the main camera (perspective, activated), an off-screen target
//               (2D, swap tag A, the framework's viewport and resolution, a colour attachment 0 of the
//               resolution) and the output camera drawing into it (perspective, the same view, its
//               sequence one above the main camera's); registers Update (synchronous update) and
//               OnTouch (touch) for its agent; makes the skeletons; starts the demo clock; logs
//               "initialize done" and answers true;
//   Update      the clock's step (unclamped) to the first skeleton's UpdateAnimation, then the
//               second's, each while it is held;
//   OnTouch     between the debug hooks, each pressed point of the touch record in order: with a first
//               skeleton, drops it (its node stays in the scene, no longer advanced) and asks for a full
//               collection (feature::ScriptGarbage); without one, makes both anew (the second held until
//               then is dropped the same way, without a collection); other points do nothing;
//   Abort       removes the synchronous update (the touch callback stays), then ends the application;
//   AttachRenderTarget(fbo, texture)  the host's target, which the main camera draws into.
// Making the skeletons: two SpineNodes of kAtlas, kSkeleton and kMaterial; the first at (150, -480, 0)
// scaled (0.5, 0.5, 0) playing "run" in a loop (then its bone "gun" is looked up and held), the second
// at (-150, -480, 0) scaled the same playing "idle" in a loop.
#include <memory>

#include "feature/page_entry.h"
#include "pages/demos/host_target.h"
#include "pages/shell/frame_clock.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/spine_component.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/spine_node.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::pages::demos {

inline constexpr const char* kSpine = "assets/script/spine";
inline constexpr const char* kSpineShort = "spine";

class SpineDemo : public feature::PageEntry {
 public:
  static constexpr const char* kAtlas = "docs:spinedemo/spineboy.atlas";
  static constexpr const char* kSkeleton = "docs:spinedemo/spineboy-ess.skel";
  static constexpr const char* kMaterial = "comm:documents/material/spine_noraml.material";

  explicit SpineDemo(runtime::Runtime& runtime);
  ~SpineDemo() override;

  bool Initialize();
  void Update();
  void OnTouch(const tamrixcore::TouchInfo& touch);
  void Abort();

  std::shared_ptr<render::CameraNode> maincamera;
  std::shared_ptr<render::CameraNode> outputcamera;
  tamrixcore::RenderTargetPtr rendertarget;
  tamrixcore::TexturePtr outputtexture;
  std::shared_ptr<render::SpineNode> spineboy1;  // either may be absent
  std::shared_ptr<render::SpineNode> spineboy2;
  std::shared_ptr<tamrixcore::SpineBone> gun;
  shell::FrameClock clock;
  HostTarget screen;  // the host's target, when it hands one

 private:
  void CreateCameras();
  void CreateSkeletons();

  runtime::Runtime& runtime_;
};

}  // namespace glimmora::pages::demos
