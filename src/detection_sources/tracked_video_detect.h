#pragma once
// windowsvideodetect_video: a desktop test source that plays recorded images and takes each new
// image's faces from the native face tracker (mlpelk's PelkShell, at most 3 faces asked), built for
// the image's own size; its actions are always three empty person lists. Three green point renders
// show the first three faces. It neither feeds the detector registry nor publishes DEVICE_CAPTURE.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "detection_sources/base_video_detect.h"
#include "detection_sources/debug_points.h"
#include "detection_sources/detection_names.h"
#include "detection_sources/newframe_callbacks.h"
#include "detection_sources/sequence_playback.h"
#include "platform/mlservice/pelk_shell.h"

namespace glimmora::detection_sources {

class windowsvideodetect_video : public basevideodetect {
 public:
  static constexpr int kMaxFaces = 3;

  explicit windowsvideodetect_video(runtime::Runtime& runtime, render::RenderQueue* queue = nullptr);

  bool Offers(SourceOperation operation) const override;
  void Initialize(const std::string& imagedoc, const std::string& imagefile,
                  const std::string& pointfile) override;
  bool Update(double frameTime) override;
  const FaceList& GetFaces() override { return faces; }
  const PersonActions& GetActions() override { return actions; }
  std::optional<NumberList> GetBodyPoints() override { return NumberList{}; }
  tamrixcore::TexturePtr GetVideoTexture() override { return playback.Texture(); }
  void ActiveActions(const std::vector<std::int64_t>& codes) override { ForwardActions(runtime_, codes); }
  // The list holds its callbacks.
  void AddNewframeCallback(const value::FunctionPtr& func) override { newframecallback.Add(func); }

  bool WaitForLoads() { return WaitForRecordings(runtime_, nullptr); }

  NewframeCallbacks newframecallback{true};
  RecordedPlayback playback;
  std::shared_ptr<mlservice::PelkShell> tracker;
  DebugPoints pointrenders;
  FaceList faces;
  PersonActions actions;
  std::optional<FrameSize> size;

 protected:
  FaceFrameSize* SharedFrameSize() override;

 private:
  void TrackFaces();

  runtime::Runtime& runtime_;
  render::RenderQueue* queue_;
};

}  // namespace glimmora::detection_sources
