#pragma once
// VideoPageEntry: the entry of the video-editing page, which lays mix effects, touch-drawn particle
// magic and subtitles over a decoded video. It holds the page scene "video_cutter" with the main
// camera (sequence -100), which draws the video frame over the host's target, the mix-effect layer
// (sequence base 3000), the touch-magic layer (base 4000) and the subtitle layer (base 5000, in the
// page scene). The host hands each decoded frame (SetVideoFrame: it is published as "DEVICE_CAPTURE"
// and "LAST_QUEUE_TEXTURE", where the items' materials sample it), its output target
// (AttachRenderTarget, handed to the three layers with SetMainrt), the frame index and presentation
// time in milliseconds it shows (UpdateFrameIndexAndPts), touches (OnTouch), the answers to the
// page's requests (PushResponse, to the transaction centre, whose requests go to the host bridge's
// OnRequest) and the layers' operations by name (CallEntry), which are forwarded one to one with the
// layer's answer. Update, once per host frame before the drawing, runs the transaction centre's
// update with the frame time and then each layer's per-frame update with the frame index and time.
//
// While the touch-magic preview runs the video stands still: the touch layer's time runs on from the
// last presentation time by the measured frame time, the mix and subtitle layers' stay where they were
// when the preview started. On Windows the host passes no presentation times: the layers get the frame
// time in seconds as the step and a frame index the entry counts itself. Exit deletes the page scene
// with everything in it and then lets the subtitle layer drop its fonts.
//
// The page's services (src/pages/cutter) are reached by name too: the audio stretch and record nodes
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
#include <unordered_map>
#include <vector>

#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/texture_entity.h"
#include "platform/tamrixcore/touch_info.h"
#include "value/value.h"

namespace glimmora::runtime {
class Runtime;
}
namespace glimmora::pages::cutter {
class AudioRecord;
class AudioStretch;
class SmartEnhanceProxy;
}  // namespace glimmora::pages::cutter
namespace glimmora::scenefx {
class EditorMixEffectManager;
class EditorSDFSubtitleManager;
class EditorTouchMagicManager;
}  // namespace glimmora::scenefx

namespace glimmora::camera {

inline constexpr const char* kVideoPageScene = "video_cutter";
inline constexpr int kVideoMainCameraSequence = -100;
inline constexpr int kMixEffectSequenceBase = 3000;
inline constexpr int kTouchMagicSequenceBase = 4000;
inline constexpr int kSubtitleSequenceBase = 5000;

class VideoPageEntry {
 public:
  // Seconds of the frame clock.
  using Clock = std::function<double()>;
  // `ptsIsFrameTime`: the host passes no presentation times (Windows).
  VideoPageEntry(runtime::Runtime& runtime, bool ptsIsFrameTime, Clock clock);
  ~VideoPageEntry();
  VideoPageEntry(const VideoPageEntry&) = delete;
  VideoPageEntry& operator=(const VideoPageEntry&) = delete;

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

  bool HasEntry(std::string_view name) const { return entries_.contains(std::string(name)); }
  // A host entry by name; nothing (logged) for a name that is none or arguments of the wrong kind.
  std::optional<value::Values> CallEntry(std::string_view name, const value::Values& args);
  // One call written as text (Name(literal, ...)); false (logged) when malformed or unknown.
  value::Values Exec(std::string_view command);

  const tamrixcore::ScenePtr& PageScene() const { return page_; }
  std::int64_t FrameIndex() const { return frameIndex_; }
  double Pts() const { return pts_; }
  bool Previewing() const { return previewing_; }

 private:
  using Entry = std::function<value::Values(const value::Values&)>;
  void MakeMainCamera();
  void BindEntries();
  void BindSubtitleEntries();  // video_page_subtitle_entries.cpp
  void BindServiceEntries();   // video_page_service_entries.cpp
  bool SetMixeffect(const std::string& path);
  bool SetTouchMagic(const std::string& path);

  runtime::Runtime& runtime_;
  scenefx::EditorMixEffectManager& mix_;
  scenefx::EditorTouchMagicManager& touch_;
  scenefx::EditorSDFSubtitleManager& subtitles_;
  pages::cutter::AudioStretch& stretch_;
  pages::cutter::AudioRecord& record_;
  pages::cutter::SmartEnhanceProxy& proxy_;
  bool ptsIsFrameTime_;
  Clock clock_;
  std::unordered_map<std::string, Entry> entries_;
  tamrixcore::ScenePtr page_;
  tamrixcore::NodePtr mainCamera_;
  tamrixcore::RenderTargetPtr target_;
  tamrixcore::TexturePtr video_;
  std::int64_t frameIndex_ = 0;
  double pts_ = 0.0;
  bool previewing_ = false;
  double previewPts_ = 0.0;       // the touch layer's time while the preview runs
  double previewStartPts_ = 0.0;  // the mix layer's, standing still meanwhile
  std::optional<double> lastClock_;
};

}  // namespace glimmora::camera
