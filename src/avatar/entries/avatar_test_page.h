#pragma once
// AvatarTestPage: the host plumbing the avatar test entries share (tavia_test and the entries after
// it), a page of the shell (pages/shell/page.h) that a desktop test host loads by name. As its module
// loads (the page's construction) it sets the global `g_callbackhandle` to itself (no `gMain`, no
// `_NeedPause`). Its operations, for `_Agent` as the host set it:
//   RegisterCallback(function)    stores the function weakly under the next index (from 1) and answers
//                                 `_Agent` and the index;
//   CallbackFunction(index, ...)  between the debug hooks: the answer of the function under the index,
//                                 or nothing (nothing called) for an index never handed out or whose
//                                 function was collected;
//   OnTouch(touch)                between the debug hooks, the camera orbit: only the first point of
//                                 the record counts; a press remembers it; a move (once a press was
//                                 remembered) turns the main camera's position and forward about the
//                                 world's vertical axis through the origin by minus the horizontal change
//                                 since the remembered point, in radians, and remembers the point; other
//                                 types change nothing;
//   GlimmoraLoadResource(path)    between the debug hooks: one more garment package through the avatar
//                                 facade's LoadResource; its answer (false, logged by the facade, for a
//                                 package that does not load);
//   Abort()                       removes the synchronous update `SyncUpdate` of `_Agent`, then asks the
//                                 application to abort;
//   Timespan()                    the frame step (the clock below);
//   CreateCameras(near, far, pos, lookat, up)  the main camera.
// The frame clock reads the core timer: the step since the previous call (the first measures from
// StartClock), not clamped; "FPS " + frames / accumulated time each time the accumulated time exceeds
// 5 seconds, then both restart (pages/shell/frame_clock.h, the Demo policy).
//
// An entry derives from it, binds its own Initialize and SyncUpdate (AvatarTestEntry::Initialize and
// ::SyncUpdate bracket them), calls StartClock, CreateCameras and StartAvatarScene at start-up, and
// RegisterFrameCallbacks once it can take frames.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "maths/maths.h"
#include "pages/shell/frame_clock.h"
#include "pages/shell/page.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "render/nodes/camera_node.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::avatar::entries {

class AvatarTestPage : public pages::shell::Page {
 public:
  AvatarTestPage(runtime::Runtime& runtime, std::string name);
  // The main camera leaves the scene with the page.
  ~AvatarTestPage() override;

  double Timespan() { return clock.Step(); }
  void CreateCameras(float nearPlane, float farPlane, const maths::vector3& pos, const maths::vector3& lookat,
                     const maths::vector3& up);
  void OnTouch(const tamrixcore::TouchInfo& touch);
  bool GlimmoraLoadResource(std::string_view path);
  void Abort();

  std::shared_ptr<render::CameraNode> maincamera;
  pages::shell::FrameClock clock;
  std::optional<maths::vector2> touchPoint;  // the remembered touch point

 protected:
  // The timer's start: the first step measures from now; accumulated time and frames 0.
  void StartClock() { clock.Initialize(); }
  // The avatar facade (without a root node), the texture loader, the empty image and, unless it was
  // made before, the render queue over the main camera.
  void StartAvatarScene();
  // SyncUpdate as the framework's synchronous update and OnTouch as its touch callback, for `_Agent`.
  void RegisterFrameCallbacks();
  // CreateCameras as the page's operation, handing (near, far, pos, lookat, up) to `create`; a call
  // without all five is refused and logged.
  using CameraMaker =
      std::function<void(float, float, const maths::vector3&, const maths::vector3&, const maths::vector3&)>;
  void BindCreateCameras(CameraMaker create);

 private:
  void Orbit(float angle);
};

}  // namespace glimmora::avatar::entries
