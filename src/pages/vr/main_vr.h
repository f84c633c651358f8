#pragma once
// main_vr: the VR player's entry, which the VR player's host page loads in place of the camera entry
// (Page::VR, `glimmora render --entry main_vr`; module "assets/script/main_vr"). It plays one VR
// scene: an editor-made scene bundle named by a package's JSON file under `scene`, read by the scene
// loader into a scene of its own and advanced once a frame. It runs no detection and builds no main
// camera and no render queue: the VR scene's cameras draw as its bundle sets them up, those without a
// target into the main window (the device's output), which the host's frame buffer is for this page
// (DrawsIntoMainWindow).
//
// At load (the page, pages/shell/page.h): the global `_NeedPause`, which calls the host's `_NeedPause`
// (also the bundle readers' pause outside editor mode). No callback registry, no Exec, neither
// g_callbackhandle nor gMain. With the profiler flag _ENABLED_ORVEL_PROFILER set at load, SyncUpdate,
// the clock (Timespan), AttachRenderTarget, AttachExtraRenderTarget and the frame work run inside the
// scopes "main_vr:SyncUpdate", "main_vr:Timespan", "main_vr:AttachRenderTarget",
// "main_vr:AttachExtraRenderTarget" and "main_vr:_Running", and the loader's update inside
// "SceneLoader:UpdateVRScene" (ProfiledVRUpdate, dropped at Exit); without the flag nothing is wrapped.
//
//   Initialize     between the debug hooks: the scene of default_scene_name fetched or created and
//                  held (this page does not rename it); the loader initialised; on Windows and macOS
//                  the desktop test package loaded (VRPlayerSettings, its answer unused); "SyncUpdate",
//                  "OnKeyboard" and "OnTouch" registered for `_Agent`, in this order; running false;
//                  the clock started (begintime now, cumtime and fps 0); "initialize done"; true;
//   SyncUpdate     the threshold clock's step (the measured step counted for "logic fps "; below 0.1 s
//                  it passes, else 0.03 s) into def; then the frame work between the debug hooks: while
//                  a package is loaded and no update runs (one suspended inside the scene update),
//                  the loader's UpdateVRScene(def) with running set around it;
//   OnResizeView, OnTouch, OnKeyboard, AttachRenderTarget, AttachExtraRenderTarget  nothing, no answer;
//   GlimmoraLoadResource(path)  between the debug hooks: for a file that does not exist the error
//                  "GlimmoraLoadResource PATH not exist" and false, nothing changed; else isloaded is
//                  the loader's LoadVRScene(path) (which releases the VR scene held first), begintime
//                  now (the first step after it does not span the load), a full collection; isloaded;
//   GlimmoraUnloadResource  between the debug hooks: isloaded false, the loader's ReleaseVRScene, the
//                  resource path cleared, a full collection; true;
//   Exit           the three callbacks removed (SyncUpdate, OnTouch, OnKeyboard), the held default
//                  scene deleted by its static id, a VR scene still loaded released (its behaviours'
//                  destroy hooks run: the loader's ReleaseAllResource releases a sticker scene only),
//                  the loader's ReleaseAllResource; true.
#include <memory>
#include <optional>
#include <string>

#include "pages/shell/frame_clock.h"
#include "pages/shell/page.h"
#include "pages/vr/vr_loader.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime_fwd.h"
#include "value/function.h"

namespace glimmora::corelib {
class ITimerSystem;
}

namespace glimmora::pages::vr {

inline constexpr const char* kMainVR = "assets/script/main_vr";
inline constexpr const char* kMainVRShort = "main_vr";

// The VR player's settings, a service a host may provide before the page is made.
struct VRPlayerSettings {
  std::string desktopPackage = "D:/Filters/VRTest/scene.json";  // what Initialize loads on the desktops
};

struct VROptions {
  // The loader the page asks; the runtime's scene loader when none.
  std::shared_ptr<VRLoader> loader{};
};

class main_vr : public shell::Page {
 public:
  explicit main_vr(runtime::Runtime& runtime, VROptions options = {});
  ~main_vr() override;

  bool DrawsIntoMainWindow() const override { return true; }

  bool Initialize();
  void SyncUpdate();
  // The frame clock's step (the threshold policy).
  double Timespan();
  bool GlimmoraLoadResource(const std::string& path);
  bool GlimmoraUnloadResource();
  bool Exit();

  // The loader as the page asks it now (the profiled form while there is one).
  VRLoader& Loader();
  bool Profiled() const { return profiled_ != nullptr; }

  tamrixcore::ScenePtr defScene;  // the default scene, held from Initialize to Exit
  bool isloaded = false;
  bool running = false;
  double def = 0;           // the last frame step, in seconds
  shell::FrameClock clock;  // begintime, cumtime, fps

 private:
  void BindOperations();
  // Each operation as a function, in its profiler scope when the flag is set at load.
  void WrapOperations();
  void FrameWork();

  corelib::ITimerSystem& timer_;
  std::shared_ptr<VRLoader> loader_;
  std::unique_ptr<ProfiledVRUpdate> profiled_;
  VRPlayerSettings settings_;
  value::FunctionPtr syncUpdate_, timespan_, attach_, attachExtra_, frameWork_;
  bool scoped_ = false;  // the profiler flag at load: the inner steps run through their scopes
};

}  // namespace glimmora::pages::vr
