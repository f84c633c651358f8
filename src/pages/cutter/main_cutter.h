#pragma once
// main_cutter (module "assets/script/main_cutter"): the entry of the video-editing page, a page entry
// of the shell (pages/shell/page.h: outside editor mode its callback registry, g_callbackhandle, gMain
// and _NeedPause; in editor mode only its own _Agent), registered by name and served by the host
// API's Page::VideoEdit. It has no Exec operation: a host parses its command texts itself and calls
// by name. When it loads it makes "video_cutter" the default scene (defiend.default_scene_name)
// before anything of the page is made, then on Android or with the profiler switched on logs
// "turn off jit".
//
// The page lays mix effects (sequence base 3000), touch-drawn particle magic (base 4000) and subtitles
// (base 5000) over a decoded video. It owns the scene "video_cutter", the main camera "MainCamera"
// (real-camera projection, sequence -100, sequence culling off) under which the video input draws the
// clip's frame, and the output target over the host's frame buffer. Its operations (cutter_operations.h
// lists them with the ones run between the debug hooks):
//
//   Initialize       the scene, the main camera, the texture loader and the empty image, the video
//                    input (video_cutter.h) over "test:palm/", "output%04d.jpg", "point.txt", the three
//                    managers, the audio stretch and record modules, the transaction centre's requests
//                    to the host bridge's OnRequest (dropped when the bridge offers none), SyncUpdate
//                    and OnTouch registered with the framework for `_Agent`, the clock and the fields
//                    at 0; any other operation runs it first when the host has not. A start after
//                    Exit runs the whole start-up again (the smart-enhance proxy forgets the effect
//                    that went with the old scene).
//   SyncUpdate, Update  the frame step: dt from the core timer, unclamped (the first step measures
//                    the whole time since Initialize; "logic fps " every 5 s); the transaction
//                    centre, the video input and the proxy advance by dt; then the clock:
//                      on Windows      curdef := dt, frameIndex := (frameIndex + 24 dt) mod 100,
//                                      mixEffectPts := dt (the managers take the time as the step);
//                      in a preview    curdef += dt x 1000, the others stay;
//                      otherwise       curdef := mixEffectPts := lastpts;
//                    and the mix, touch and subtitle managers get (frameIndex, time) in that order.
//   OnTouch          the touch-magic manager's SetTouchInfo.
//   SetVideoTexture(size, texid)  the video input's SetTexture, a full collection, its current
//                    texture published as "LAST_QUEUE_TEXTURE".
//   AttachRenderTarget(fbo, texture)  a new output target; the main camera draws into it and the
//                    managers give it to every item, present and later.
//   UpdateFrameIndexAndPts(index, pts)  stored; the next step hands them on.
//   EnableSmartEnhance(enable, level, shiftMs)  true: the proxy on the main camera (once), Enable;
//                    any other value: Disable; a full collection.
//   PushResponse(type, id, json)  logged, then the transaction centre's Response.
//   Exit             the callbacks removed, the scene deleted with everything in it (camera, video,
//                    items, audio nodes), the subtitle manager's fonts released; the managers, the
//                    audio modules and the proxy keep their state.
// The item, subtitle and audio operations forward to their manager or module (main_cutter_items.cpp,
// main_cutter_subtitles.cpp, main_cutter_services.cpp). Arguments are bound by the operation's
// signature (entry_arguments.h): one of the wrong kind is refused with its message and no answer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "pages/cutter/cutter_operations.h"
#include "pages/shell/frame_clock.h"
#include "pages/shell/host_target.h"
#include "pages/shell/page.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/texture_entity.h"
#include "platform/tamrixcore/touch_info.h"
#include "render/render_fwd.h"
#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::scenefx {
class EditorMixEffectManager;
class EditorSDFSubtitleManager;
class EditorTouchMagicManager;
}  // namespace glimmora::scenefx

namespace glimmora::pages::cutter {

class AudioRecord;
class AudioStretch;
class SmartEnhanceProxy;
class VideoCutter;
class VideoSource;

inline constexpr const char* kMainCutter = "main_cutter";
inline constexpr const char* kMainCutterModule = "assets/script/main_cutter";
inline constexpr const char* kVideoPageScene = "video_cutter";
inline constexpr int kVideoMainCameraSequence = -100;
inline constexpr int kMixEffectSequenceBase = 3000;
inline constexpr int kTouchMagicSequenceBase = 4000;
inline constexpr int kSubtitleSequenceBase = 5000;
// What the page hands the video input to play on Windows.
inline constexpr const char* kVideoFolder = "test:palm/";
inline constexpr const char* kVideoPattern = "output%04d.jpg";
inline constexpr const char* kVideoPointFile = "point.txt";
// The Windows clock's frame rate and the index it wraps at.
inline constexpr double kWindowsFrameRate = 24.0;
inline constexpr double kWindowsFrameWrap = 100.0;

class main_cutter : public shell::Page, public shell::HostOutput {
 public:
  static constexpr const char* TAG = kMainCutter;
  static constexpr int SEQUENCE_MIX_EFFECT = kMixEffectSequenceBase;
  static constexpr int SEQUENCE_TOUCH_MAGIC = kTouchMagicSequenceBase;
  static constexpr int SEQUENCE_SDF_SUBTITLE = kSubtitleSequenceBase;

  explicit main_cutter(runtime::Runtime& runtime);
  ~main_cutter() override;

  bool Initialize();
  bool Exit();
  // One frame step (SyncUpdate and Update alike).
  void FrameStep();
  void OnTouch(const tamrixcore::TouchInfo& touchinfo);
  bool SetVideoTexture(const value::Value& size, const value::Value& texId);
  bool AttachRenderTarget(std::int64_t fbo, std::int64_t texture);
  bool EnableSmartEnhance(const value::Value& enable, std::int64_t level, std::int64_t shiftMs);
  bool Started() const { return cutterScene != nullptr; }

  // An operation by name; nothing for a name the page lacks and for arguments of the wrong kind
  // (refused with the argument's message).
  std::optional<value::Values> CallEntry(std::string_view name, const value::Values& args = {}) override;

  // ---- the entry's fields ----
  tamrixcore::ScenePtr cutterScene;
  std::shared_ptr<render::CameraNode> mainCamera;
  double frameIndex = 0;    // the host's; a fraction on Windows
  double lastpts = 0;       // milliseconds, the host's
  double curdef = 0;        // the touch items' time
  double mixEffectPts = 0;  // the mix effects' and subtitles' time
  bool previewMode = false;
  shell::FrameClock clock;  // begintime, cumtime, fps

 private:
  using Op = feature::CutterMainEntry;
  static shell::PageSetup Setup();
  void RunLoadEffects();
  // Binds the operation with its table flags; it starts the page first when the host has not, and an
  // argument of the wrong kind is refused with its message and no answer.
  void Offer(Op operation, Operation body);
  void BindLifecycle();
  void BindItemEntries();      // main_cutter_items.cpp
  void BindSubtitleEntries();  // main_cutter_subtitles.cpp
  void BindServiceEntries();   // main_cutter_services.cpp
  void MakeMainCamera();
  bool SetMixeffect(const std::string& path);
  bool SetTouchMagic(const std::string& path);
  // The frame index as the managers take it (whole frames).
  std::int64_t ManagerIndex() const;
  void Collect();

  runtime::Runtime& runtime_;
  scenefx::EditorMixEffectManager& mix_;
  scenefx::EditorTouchMagicManager& touch_;
  scenefx::EditorSDFSubtitleManager& subtitles_;
  AudioStretch& stretch_;
  AudioRecord& record_;
  SmartEnhanceProxy& proxy_;
  VideoCutter& videoCutter_;
  VideoSource* video_ = nullptr;  // the platform's video input, once started
  bool refused_ = false;          // the last operation refused its arguments
};

}  // namespace glimmora::pages::cutter
