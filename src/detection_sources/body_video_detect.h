#pragma once
// windowsvideodetect_body: a desktop test source that plays recorded images with 14 body points per
// image from a body point file (line N for image N, parsed off the script thread by
// "videodecet.paserservice_body"). The frame is taken as 1080 x 1920; one green point render shows
// the current image's points. It neither feeds the detector registry nor publishes DEVICE_CAPTURE.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "detection_sources/base_video_detect.h"
#include "detection_sources/detection_names.h"
#include "detection_sources/newframe_callbacks.h"
#include "detection_sources/sequence_playback.h"
#include "platform/corelib/services/service_proxy.h"
#include "render/nodes/point_node.h"

namespace glimmora::detection_sources {

class windowsvideodetect_body : public basevideodetect {
 public:
  static constexpr float kWidth = 1080.0f, kHeight = 1920.0f;
  static constexpr std::size_t kBodyPoints = 14;

  explicit windowsvideodetect_body(runtime::Runtime& runtime, render::RenderQueue* queue = nullptr);

  bool Offers(SourceOperation operation) const override;
  void Initialize(const std::string& imagedoc, const std::string& imagefile,
                  const std::string& pointfile) override;
  // True on a new image number; the point render then shows the line's first 14 points (an image
  // without a line leaves it as it was).
  bool Update(double frameTime) override;
  // The numbers of the current image's line (less its last); none when the line is missing.
  std::optional<NumberList> GetBodyPoints() override;
  tamrixcore::TexturePtr GetVideoTexture() override { return playback.Texture(); }
  std::optional<FrameSize> GetVideoSize() override { return FrameSize(kWidth, kHeight); }
  void ActiveActions(const std::vector<std::int64_t>& actions) override { ForwardActions(runtime_, actions); }
  void AddNewframeCallback(const value::FunctionPtr& func) override { newframecallback.Add(func); }

  // Waits for the parse and the requested frames, then delivers them (WaitForRecordings).
  bool WaitForLoads();

  NewframeCallbacks newframecallback;
  RecordedPlayback playback;
  corelib::ServiceProxyPtr paserservice;
  std::shared_ptr<render::PointNode> pointrender;
  std::vector<NumberList> lines;
  std::int64_t frameindex = 0;

 protected:
  FaceFrameSize* SharedFrameSize() override;

 private:
  render::RenderQueue& Queue() const;
  void TakeLine(const value::Value& numbers);
  const NumberList* Line(std::int64_t frame) const;

  runtime::Runtime& runtime_;
  render::RenderQueue* queue_;
  value::FunctionPtr insertfunction_;
  corelib::ServiceReply parse_;
};

}  // namespace glimmora::detection_sources
