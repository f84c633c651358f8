#pragma once
// windowsvideodetect_vnect: a desktop test source for body tracking: it plays recorded images as a
// 184 x 368 frame and hands out the current image's pixels; the test entry estimates the pose with
// its own estimator and writes its body points back (SetBodyPoints), passed through unchanged. Its
// Update reports no new frame and calls no callback.
#include <cstdint>
#include <optional>
#include <string>

#include "detection_sources/base_video_detect.h"
#include "detection_sources/detection_names.h"
#include "detection_sources/newframe_callbacks.h"
#include "detection_sources/sequence_playback.h"

namespace glimmora::detection_sources {

class windowsvideodetect_vnect : public basevideodetect {
 public:
  static constexpr float kWidth = 184.0f, kHeight = 368.0f;

  explicit windowsvideodetect_vnect(runtime::Runtime& runtime, render::RenderQueue* queue = nullptr)
      : runtime_(runtime), queue_(queue) {}

  bool Offers(SourceOperation operation) const override;
  void Initialize(const std::string& imagedoc, const std::string& imagefile,
                  const std::string& pointfile) override;
  // Advances the player only.
  bool Update(double frameTime) override;
  std::optional<NumberList> GetBodyPoints() override { return bodypoints; }
  void SetBodyPoints(const NumberList& points) override { bodypoints = points; }
  tamrixcore::TexturePtr GetVideoTexture() override { return playback.Texture(); }
  tamrixcore::TexturePtr GetCurrentFrame() { return playback.Texture(); }
  tamrixcore::PixelStreamPtr GetVideoFrameRGB() override { return playback.FrameStream(); }
  std::optional<FrameSize> GetVideoSize() override { return FrameSize(kWidth, kHeight); }
  void ActiveActions(const std::vector<std::int64_t>& codes) override { ForwardActions(runtime_, codes); }
  void AddNewframeCallback(const value::FunctionPtr& func) override { newframecallback.Add(func); }

  bool WaitForLoads() { return WaitForRecordings(runtime_, nullptr); }

  NewframeCallbacks newframecallback;
  RecordedPlayback playback;
  std::optional<NumberList> bodypoints;

 protected:
  FaceFrameSize* SharedFrameSize() override;

 private:
  runtime::Runtime& runtime_;
  render::RenderQueue* queue_;
};

}  // namespace glimmora::detection_sources
