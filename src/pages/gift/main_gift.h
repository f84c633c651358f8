#pragma once
// main_gift: the gift player's entry, which the host's gift page loads in place of the camera entry
// (Page::Gift, `glimmora render --entry main_gift`; module "assets/script/main_gift"). It plays the
// gifts of the gift manager (gift_manager.h) on the host's render target: no render queue, no
// default scene, no main camera, no detection. Log lines that begin "[%s::" carry kTag for %s.
//
// At load (the page, pages/shell/page.h): "turn off jit" on Android or with _PROFILER; `_NeedPause`
// in every mode; outside editor mode `g_callbackhandle`, `gMain` and the registry (RegisterCallback,
// CallbackFunction). No Exec, no PushResponse, no camera texture operation. The Windows shell
// (windows_shell.h) exists only when _PLATFORM_WINDOWS is set at load.
//
//   Initialize      "[main_gift::initialize]"; the manager's Initialize (handles from 1001 again); on
//                   Windows the shell built; "SyncUpdate" and "OnTouch" registered for `_Agent`;
//                   cumtime and fps 0; no target remembered; "[main_gift::initialize] done"; true
//   Exit            both callbacks removed; on Windows the shell scene deleted by its static id; every
//                   gift released (the manager's handle counter stays); true
//   SyncUpdate, Update  the frame step between the debug hooks: the gift clock's step (the first 0, a
//                   step of 0.2 s or more 0.2), the screen-rotation and gesture dispatch, the manager's
//                   Update(def)
//   OnTouch(touch)  the touch dispatch
//   OnResizeView(x, y, w, h)  "[main_gift::OnResizeView]x y w h"
//   OnRecordStart   true
//   SetOutputTarget(fbo, texture)  "main:SetOutputTarget" (warning); with OpenGL a new synchronous 2D
//                   target over the host's frame buffer at the framework's resolution, its colour 0 the
//                   host's texture (outputtexture), on every call; otherwise (Metal) the framework's
//                   gift target, taken only when none is remembered (absent or released), the
//                   arguments unused; the remembered target handed to the manager; true
//   AddGift(path)   the manager's; on Windows then the remembered target handed to the manager
//   RemoveGift(handle), ReleaseAllGift()  the manager's release, then no target remembered; true
//   SetAttribute(name, value)  the manager's answer
//   PlayGift, PreviewGift  the clock restarted (the next step is 0), then the manager's answer
//   ZoomGift(zoom), RotateGift(x, y), ResetGift(), CaptureGift()  the manager's (StartCapture for the
//                   capture); true
#include <cstdint>
#include <optional>
#include <string>

#include "pages/gift/windows_shell.h"
#include "pages/shell/frame_clock.h"
#include "pages/shell/input_dispatch.h"
#include "pages/shell/page.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::pages::gift {

class GiftManager;

inline constexpr const char* kMainGift = "assets/script/main_gift";
inline constexpr const char* kMainGiftShort = "main_gift";

class main_gift : public shell::Page {
 public:
  static constexpr const char* kTag = "main_gift";

  explicit main_gift(runtime::Runtime& runtime);
  ~main_gift() override;

  bool Initialize();
  bool Exit();
  // One frame step (SyncUpdate and Update).
  void FrameStep();
  void OnTouch(const value::Value& touchinfo);
  bool SetOutputTarget(std::int64_t fbo, std::int64_t texture);
  std::int64_t AddGift(const std::string& path);
  bool RemoveGift(std::int64_t handle);
  bool ReleaseAllGift();
  bool PlayGift();
  bool PreviewGift();

  bool OnWindows() const { return windows_; }
  const WindowsShell& Shell() const { return shell_; }

  tamrixcore::RenderTargetPtr rendertarget;  // the remembered output target
  tamrixcore::TexturePtr outputtexture;      // its colour attachment over the host's texture (OpenGL)
  double def = 0;                            // the last frame step, in seconds
  shell::FrameClock clock;                   // begintime, cumtime, fps

 private:
  void BindLifecycle();
  void BindGiftOperations();
  GiftManager& Manager() const { return manager_; }
  // The remembered target as the manager hands it on (nothing when none).
  value::Value Remembered() const;

  GiftManager& manager_;
  shell::DispatchNames names_;
  bool windows_ = false;  // _PLATFORM_WINDOWS at load
  WindowsShell shell_;
};

}  // namespace glimmora::pages::gift
