#pragma once
// denoise_test: the page a host loads by name ("assets/script/imageeffect/denoise_test", or
// "denoise_test") in place of the camera entry to try the denoise filter: the camera picture of the
// detection input with a sticker package of the sticker system over it, the filter's quad between them
// (denoise.h), toggled by every touch press.
//
// At load it sets g_callbackhandle to the entry in every mode (no gMain, no _NeedPause, no Exec) and
// writes "turn off jit" on Android or with the profiler switch; it keeps the default scene name, so
// its nodes belong to "glimmoraScene". Its callback registry holds its functions itself
// (shell::StrongCallbacks).
//
//   Initialize            between the debug hooks: isloaded false; on iOS the collector's pause 100 and
//                         step multiplier 2000; an empty registry and the texture loader; the main
//                         camera (real-camera projection near 0.1 far 10, from the origin towards -z,
//                         up y, cleared in (0, 1, 1, 1), culling by sequence on); the render queue with
//                         it (a host target attached before becomes the queue's output); the detection
//                         input over "comm:documents/noise/" ("output%04d.png", "point.txt"); the
//                         sticker system with the camera; on Windows the built-in package
//                         "docs:glimmora/football/football.json" loaded, elsewhere image sequences
//                         capped at 15 frames a second; the filter; the update callback "Update"
//                         (synchronous on Windows with _PROFILER or _DEBUG, asynchronous otherwise,
//                         each with its log line); the touch callback "OnTouch"; the unclamped clock;
//                         "initialize done"; the profiler started; true;
//   AttachRenderTarget(fbo, texture)  "platform android, fbo:ID"; a target over the host's frame buffer
//                         and texture at the framework's resolution, attached to the main camera and
//                         made the queue's output (the queue re-attaches its last camera when it
//                         relinks); no answer;
//   SetVideoTexture(size, id)  the detection input's SetTexture with them and no pixel format;
//   GlimmoraLoadResource(path)  isloaded := the sticker system's LoadConfig, a full collection; that answer;
//   GlimmoraUnloadResource  isloaded false; the sticker system's ReleaseResource; the render queue
//                         forgets what the package filed (RenderQueue::ForgetReleased), the filter's
//                         quad stays; a full collection; true;
//   OnResizeView(x, y, w, h)  the sticker system's OnResizeView(w, h);
//   Update, Ontime        between the hooks, while a package is loaded: the clock's step ("logic fps "
//                         every 5 s), the detection input by it, the head-pose module reset for the
//                         frame, the sticker system by the step, the profiler's frame; nothing else
//                         (the clock is not read while nothing is loaded);
//   OnTouch(touch)        between the hooks: the filter's Switch for each pressed point, first to last;
//   Abort                 the update callback of the kind Initialize registered removed, then the
//                         application asked to end;
//   RegisterCallback(f)   `_Agent` and the registry's new length; CallbackFunction(i, ...) between the
//                         hooks, the function's answer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "pages/imageeffect/denoise.h"
#include "pages/shell/frame_clock.h"
#include "pages/shell/host_target.h"
#include "pages/shell/page.h"
#include "pages/shell/page_callbacks.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/camera_node.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::pages::imageeffect {

inline constexpr const char* kDenoiseTest = "assets/script/imageeffect/denoise_test";
inline constexpr const char* kDenoiseTestShort = "denoise_test";
inline constexpr const char* kNoiseFolder = "comm:documents/noise/";
inline constexpr const char* kNoisePattern = "output%04d.png";
inline constexpr const char* kNoisePoints = "point.txt";
inline constexpr const char* kFootballPackage = "docs:glimmora/football/football.json";

class DenoiseTest : public shell::Page, public shell::HostOutput {
 public:
  static constexpr float kNear = 0.1f, kFar = 10.0f;
  static constexpr double kSequenceFps = 15;
  static constexpr int kIosGcPause = 100, kIosGcStepMultiplier = 2000;

  explicit DenoiseTest(runtime::Runtime& runtime);
  ~DenoiseTest() override;

  bool Initialize();
  void AttachRenderTarget(std::int64_t fbo, std::int64_t texture);
  void SetVideoTexture(const value::Value& size, std::optional<std::uint32_t> id);
  bool GlimmoraLoadResource(const std::string& path);
  bool GlimmoraUnloadResource();
  void OnResizeView(float x, float y, float w, float h);
  void Update();
  void OnTouch(const tamrixcore::TouchInfo& touch);
  void Abort();

  bool isloaded = false;
  std::shared_ptr<render::CameraNode> maincamera;
  shell::StrongCallbacks servicecallbacks;
  shell::FrameClock clock;  // begintime, cumtime, fps
  Denoise denoise;
  // Whether Initialize took the synchronous update callback (else the asynchronous one).
  bool synchronousUpdate = false;

 private:
  void MakeCamera();
  void UseHostTarget();

  bool updateRegistered_ = false;
};

}  // namespace glimmora::pages::imageeffect
