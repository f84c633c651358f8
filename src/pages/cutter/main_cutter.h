#pragma once
// main_cutter (module "assets/script/main_cutter"): the entry of the video-editing page, a page entry
// of the shell (pages/shell/page.h: outside editor mode its callback registry, g_callbackhandle, gMain
// and _NeedPause; in editor mode its own _Agent), served by the host API's Page::VideoEdit. When it
// loads it makes "video_cutter" the default scene (defiend.default_scene_name) before anything of
// the page is made, then on Android or with the profiler switched on logs "turn off jit". It lays
// mix effects, touch-drawn particle
// magic and subtitles over a decoded video. It holds the page scene "video_cutter" with the main
// camera (sequence -100), which draws the video frame over the host's target, the mix-effect layer
// (sequence base 3000), the touch-magic layer (base 4000) and the subtitle layer (base 5000, in the
// page scene). The host hands each decoded frame (SetVideoFrame: it is published as "DEVICE_CAPTURE"
// and "LAST_QUEUE_TEXTURE", where the items' materials sample it), its output target
// (AttachRenderTarget, handed to the three layers with SetMainrt), the frame index and presentation
// time in milliseconds it shows (UpdateFrameIndexAndPts), touches (OnTouch), the answers to the
// page's requests (PushResponse, to the transaction centre, whose requests go to the host bridge's
// OnRequest) and the layers' operations by name (CallEntry, Exec), which are forwarded one to one with
// the layer's answer; any operation starts the page when the host has not. Update, once per host frame before
// the drawing, runs the transaction centre's update with the frame time and then each layer's per-frame
// update with the frame index and time.
//
// While the touch-magic preview runs the video stands still: the touch layer's time runs on from the
// last presentation time by the measured frame time, the mix and subtitle layers' stay where they were
// when the preview started. On Windows the host passes no presentation times: the layers get the frame
// time in seconds as the step and a frame index the entry counts itself. Exit deletes the page scene
// with everything in it and then lets the subtitle layer drop its fonts.
//
// The page's services (this library) are reached by name too: the audio stretch and record nodes
// (CreartAudioStretch, AudioStretchSetParam, AudioStretchStart, AudioStretchStop, AudioStretchClear,
// CreartAudioRecord, StartRecord, StopRecord, AudioRecordClear: the page's scene passed where needed,
// the module's answer answered; Initialize resets both modules, Exit calls no Clear) and the smart
// enhancement (EnableSmartEnhance(enable, level, shiftMs): true initialises the proxy on the main
// camera when it is not, then enables; any other value disables), whose reveal advances in Update,
// after the transaction centre.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pages/shell/page.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/texture_entity.h"
#include "platform/tamrixcore/touch_info.h"
#include "value/value.h"

namespace glimmora::runtime {
class Runtime;
}
namespace glimmora::scenefx {
class EditorMixEffectManager;
class EditorSDFSubtitleManager;
class EditorTouchMagicManager;
}  // namespace glimmora::scenefx

namespace glimmora::pages::cutter {

class AudioRecord;
class AudioStretch;
class SmartEnhanceProxy;

inline constexpr const char* kMainCutter = "main_cutter";
inline constexpr const char* kMainCutterModule = "assets/script/main_cutter";
inline constexpr const char* kVideoPageScene = "video_cutter";
inline constexpr int kVideoMainCameraSequence = -100;
inline constexpr int kMixEffectSequenceBase = 3000;
inline constexpr int kTouchMagicSequenceBase = 4000;
inline constexpr int kSubtitleSequenceBase = 5000;

class main_cutter : public shell::Page {
 public:
  static constexpr const char* TAG = kMainCutter;
  static constexpr int SEQUENCE_MIX_EFFECT = kMixEffectSequenceBase;
  static constexpr int SEQUENCE_TOUCH_MAGIC = kTouchMagicSequenceBase;
  static constexpr int SEQUENCE_SDF_SUBTITLE = kSubtitleSequenceBase;

  // Seconds of the frame clock.
  using Clock = std::function<double()>;
  // `ptsIsFrameTime`: the host passes no presentation times (Windows).
  main_cutter(runtime::Runtime& runtime, bool ptsIsFrameTime, Clock clock);
  ~main_cutter() override;

  // Makes the page scene, the main camera and its video quad, starts the layers and sends the
  // transaction centre's requests to the host bridge.
  bool Initialize();
  // Deletes the page scene, then releases the subtitle layer's fonts; a later call starts afresh.
  void Exit();
  // The host's output frame buffer and its colour texture (GL names of the runtime's context).
  bool AttachRenderTarget(std::int64_t fbo, std::int64_t texture);
  // The decoded frame, RGBA, the top row first.
  bool SetVideoFrame(int width, int height, std::vector<std::uint8_t> rgba);
  void OnTouch(const tamrixcore::TouchInfo& touchinfo);
  // The transaction centre's and the layers' per-frame update.
  void Update();

  // An operation by name (the page entry's), nothing for a name the page lacks and for arguments of
  // the wrong kind (refused with the argument's message).
  std::optional<value::Values> CallEntry(std::string_view name, const value::Values& args = {});

  // The page's scene, its main camera (the node "MainCamera"), the output target over the host's frame
  // buffer and its colour attachment (absent until AttachRenderTarget), the frame index and the
  // presentation time the host last gave, and whether a touch-magic preview runs.
  tamrixcore::ScenePtr cutterScene;
  tamrixcore::NodePtr mainCamera;
  tamrixcore::RenderTargetPtr rendertarget;
  tamrixcore::TexturePtr outputtexture;
  std::int64_t frameIndex = 0;
  double lastpts = 0.0;
  bool previewMode = false;

 private:
  static shell::PageSetup Setup();
  void RunLoadEffects();
  // Offers the operation by name (shell::Page's Bind), the page started first when it is not.
  void Offer(const std::string& name, Operation operation);
  void MakeMainCamera();
  void BindEntries();
  void BindSubtitleEntries();  // main_cutter_subtitles.cpp
  void BindServiceEntries();   // main_cutter_services.cpp
  bool SetMixeffect(const std::string& path);
  bool SetTouchMagic(const std::string& path);

  runtime::Runtime& runtime_;
  scenefx::EditorMixEffectManager& mix_;
  scenefx::EditorTouchMagicManager& touch_;
  scenefx::EditorSDFSubtitleManager& subtitles_;
  AudioStretch& stretch_;
  AudioRecord& record_;
  SmartEnhanceProxy& proxy_;
  bool ptsIsFrameTime_;
  Clock clock_;
  tamrixcore::TexturePtr video_;
  double previewPts_ = 0.0;       // the touch layer's time while the preview runs
  double previewStartPts_ = 0.0;  // the mix layer's, standing still meanwhile
  std::optional<double> lastClock_;
  bool refused_ = false;  // the last operation refused its arguments
};

}  // namespace glimmora::pages::cutter
